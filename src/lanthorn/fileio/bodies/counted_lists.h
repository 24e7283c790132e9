// The callbacks of templates that hold plain lists of numbers or names, counted by earlier parameters.
#pragma once

#include "lanthorn/fileio/templates/template.h"

namespace lanthorn {

int ReadTemplate_DY_Cluster(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target);
int WriteTemplate_DY_Cluster(CQELParser& parser, CdotQELTemplate& source, int indentation);

int ReadTemplate_DY_Constraint(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target);
int WriteTemplate_DY_Constraint(CQELParser& parser, CdotQELTemplate& source, int indentation);

/// The weights are pairs of a vertex index, stored as a float, and a weight.
int ReadTemplate_DY_Envelope(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target);
int WriteTemplate_DY_Envelope(CQELParser& parser, CdotQELTemplate& source, int indentation);

/// A key is its time followed by the values of every curve.
int ReadTemplate_DY_FCurve(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target);
int WriteTemplate_DY_FCurve(CQELParser& parser, CdotQELTemplate& source, int indentation);

int ReadTemplate_DY_IK_Root(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target);
int WriteTemplate_DY_IK_Root(CQELParser& parser, CdotQELTemplate& source, int indentation);

int ReadTemplate_DY_ImageClip(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target);
int WriteTemplate_DY_ImageClip(CQELParser& parser, CdotQELTemplate& source, int indentation);

int ReadTemplate_QEL_ImageData(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target);
int WriteTemplate_QEL_ImageData(CQELParser& parser, CdotQELTemplate& source, int indentation);

int ReadTemplate_QEL_UserData(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target);
int WriteTemplate_QEL_UserData(CQELParser& parser, CdotQELTemplate& source, int indentation);

int ReadTemplate_QEL_UserDataBlob(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target);
int WriteTemplate_QEL_UserDataBlob(CQELParser& parser, CdotQELTemplate& source, int indentation);

}  // namespace lanthorn
