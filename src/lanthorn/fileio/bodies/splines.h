// The callbacks of NURBS curves, NURBS surfaces and patches. Knots are defined as doubles but read as floats, so a
// template may hold either.
#pragma once

#include "lanthorn/fileio/templates/template.h"

namespace lanthorn {

int ReadTemplate_DY_NurbsCurve(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target);
int WriteTemplate_DY_NurbsCurve(CQELParser& parser, CdotQELTemplate& source, int indentation);

int ReadTemplate_DY_NurbsSurface(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target);
int WriteTemplate_DY_NurbsSurface(CQELParser& parser, CdotQELTemplate& source, int indentation);

int ReadTemplate_DY_PatchSurface(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target);
int WriteTemplate_DY_PatchSurface(CQELParser& parser, CdotQELTemplate& source, int indentation);

}  // namespace lanthorn
