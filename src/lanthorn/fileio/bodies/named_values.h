// The callbacks of templates whose values bring their own names and types. A type word stands for several types, so a
// value may be read back as another type than it was written from. An unknown type word is error 13.
#pragma once

#include "lanthorn/fileio/templates/template.h"

namespace lanthorn {

/// Arrays and lists of texts have no type word and are not written. A value without a type is written as integer 0.
int ReadTemplate_QEL_CustomPSet30(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target);
int WriteTemplate_QEL_CustomPSet30(CQELParser& parser, CdotQELTemplate& source, int indentation);
int ReadTemplate_QEL_CustomPSet50(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target);
int WriteTemplate_QEL_CustomPSet50(CQELParser& parser, CdotQELTemplate& source, int indentation);

/// A connection is one string, named after the connection.
int ReadTemplate_QEL_Material(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target);
int WriteTemplate_QEL_Material(CQELParser& parser, CdotQELTemplate& source, int indentation);

/// Also for "QEL_FxOperator". After the values, a connection is two strings that are both named after it.
int ReadTemplate_QEL_Shader(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target);
int WriteTemplate_QEL_Shader(CQELParser& parser, CdotQELTemplate& source, int indentation);

int ReadTemplate_QEL_ShaderInstanceData(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target);
int WriteTemplate_QEL_ShaderInstanceData(CQELParser& parser, CdotQELTemplate& source, int indentation);

}  // namespace lanthorn
