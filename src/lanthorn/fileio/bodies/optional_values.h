// The callbacks of templates that hold some of their definition's values only in some cases.
#pragma once

#include "lanthorn/fileio/templates/template.h"

namespace lanthorn {

/// Files older than version 3 have no originator.
int ReadTemplate_DY_FileInfo(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target);
int WriteTemplate_DY_FileInfo(CQELParser& parser, CdotQELTemplate& source, int indentation);

/// A spot light goes on with its interest and angles, and a directional light with its orientation.
int ReadTemplate_DY_Light(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target);

/// A file holds start and end only when the timing is "SECONDS" or "FRAMES", in any case. Otherwise they are read as
/// 0, so that the frame rate keeps its index.
int ReadTemplate_DY_Scene(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target);
int WriteTemplate_DY_Scene(CQELParser& parser, CdotQELTemplate& source, int indentation);

}  // namespace lanthorn
