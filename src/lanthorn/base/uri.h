// Splitting and escaping of paths and URIs. A null output is skipped, and a part that is absent is the empty text.
#pragma once

#include "lanthorn/base/string.h"

namespace lanthorn {

/// Only "/" separates directories, and the drive is always empty. The directory keeps its last "/"; the extension
/// has no dot, and a dot inside the directory starts none.
void DYSplitPath(TextView path, CDYBCString* drive, CDYBCString* directory, CDYBCString* name, CDYBCString* extension);

/// Cuts parts off the end, each at its first separator: the fragment at "#", the query at "?", the path at "/" or
/// else at a backslash, the colon part at ":". The prefix is what remains. Cannot fail.
int DYSplitURI(TextView uri, CDYBCString* prefix, CDYBCString* colonPart, CDYBCString* path, CDYBCString* query,
               CDYBCString* fragment);

/// Decodes each "%" with two hexadecimal digits. "%00" is dropped, and any other "%" stays as it is.
void DYUnescapeURI(CDYBCString* text);
/// Encodes every byte but letters, digits and - . _ ~ / : so that a path can stand in a URI.
void DYEscapeURI(CDYBCString* text);

}  // namespace lanthorn
