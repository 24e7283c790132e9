// The schema of a dotQEL version: for each type of template its callbacks, and the names, types and order of its
// parameters. Files hold values in that order, and the scene layer binds to them by index.
#pragma once

#include "lanthorn/fileio/templates/template.h"

namespace lanthorn {

/// Appends a definition for each type that the version knows, with every parameter at its zero. The minor number is
/// the header's: 3.50 is (3, 50). Appends nothing unless the version is 3.0, 3.50, 3.60, 5.0 or 6.0.
void CreateSchemaTemplates(CdotQELTemplates& schema, int major, int minor);

/// Whether the body is nothing but a value for each parameter, so that another format can write it its own way.
bool HasGenericLayout(const CdotQELTemplate& definition);

/// Whether it is the write callback of a definition of any version, and so writes dotQEL text.
bool IsDotQELWriter(TemplateWriter writer);

}  // namespace lanthorn
