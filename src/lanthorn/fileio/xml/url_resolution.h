// Finds the library element that a reference within a document names.
#pragma once

#include "lanthorn/base/text_view.h"

namespace lanthorn {

class CCOLLADATemplate;
class CdotQELTemplate;

/// The child with that "id" of an element whose name contains "library_" and the kind ("_geometries"), searched
/// depth first from the top. Null when none has it.
CCOLLADATemplate* FindInLibrary(const CdotQELTemplate& top, TextView kind, TextView id);

}  // namespace lanthorn
