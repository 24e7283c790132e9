// The callbacks of the mesh templates of version 5.0 and later. A file holds their indices row by row; a template holds
// an array for each column: the vertex indices of a list of faces, then one for each name in "Attributes".
#pragma once

#include "lanthorn/fileio/templates/template.h"

namespace lanthorn {

/// Has no array unless the type is "FLOAT" or one of "FLOAT2" to "FLOAT5".
int ReadTemplate_QEL_SubComponentAttributeList(CQELParser& parser, const CdotQELTemplate& definition,
                                               CdotQELTemplate& target);
int WriteTemplate_QEL_SubComponentAttributeList(CQELParser& parser, CdotQELTemplate& source, int indentation);

int ReadTemplate_QEL_VertexList(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target);
int WriteTemplate_QEL_VertexList(CQELParser& parser, CdotQELTemplate& source, int indentation);

int ReadTemplate_QEL_TriangleList(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target);
int WriteTemplate_QEL_TriangleList(CQELParser& parser, CdotQELTemplate& source, int indentation);

/// Polygons and strips share a layout. Their node counts must add up to "NbPolynodes".
int ReadTemplate_QEL_PolygonList(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target);
int WriteTemplate_QEL_PolygonList(CQELParser& parser, CdotQELTemplate& source, int indentation);

int ReadTemplate_QEL_TriangleStripList(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target);
int WriteTemplate_QEL_TriangleStripList(CQELParser& parser, CdotQELTemplate& source, int indentation);

}  // namespace lanthorn
