// The write callbacks that the templates of a COLLADA document carry. `level` is the template's depth plus 1, and
// each returns 0.
//
// With these, an end tag is written exactly when the write callback has left a tag open: the write-end callback only
// chooses its indentation. `WriteTemplateAsCOLLADA` stands in for a callback that writes dotQEL. An application's own
// write callback is called as it is, and so is the write-end callback that goes with it.
#pragma once

#include <cstdint>

namespace lanthorn {

class CdotQELTemplate;
class CQELParser;

/// The start tag with the attributes, then the values.
int WriteCOLLADAElement(CQELParser& parser, CdotQELTemplate& source, int level);
int WriteCOLLADAElementEnd(CQELParser& parser, CdotQELTemplate& source, int level);
int WriteCOLLADAElementAndEnd(CQELParser& parser, CdotQELTemplate& source, int level);

/// One of the toolkit's own templates: a start tag, then a "qel_param" element for each parameter.
int WriteTemplateAsCOLLADA(CQELParser& parser, CdotQELTemplate& source, int level);
int WriteTemplateAsCOLLADAEnd(CQELParser& parser, CdotQELTemplate& source, int level);

/// A start tag, the two leading parameters as elements, then a "QEL_Parameter" element for each further one.
int WriteCOLLADACustomPSet(CQELParser& parser, CdotQELTemplate& source, int level);
/// One "QEL_ParameterInfo" element with the parameters as attributes.
int WriteCOLLADAParameterInfo(CQELParser& parser, CdotQELTemplate& source, int level);
/// One "instance_animation" element that refers to the instance name.
int WriteCOLLADAInstanceAnimation(CQELParser& parser, CdotQELTemplate& source, int level);

/// For the placeholder that stands for a node's transform. Writes, from the "QEL_Transform" of its extra technique,
/// either the steps of the "QEL_Polymatricks" child or the needed groups of the 37 prepared children, whose inverse
/// elements it brings up to date.
int WriteCOLLADATransform(CQELParser& parser, CdotQELTemplate& source, int level);
/// As a write flag of a prepared child: its group is needed whatever the values are, as when a curve animates it.
inline constexpr std::uint32_t kWriteEvenIfIdentity = 1;

/// Leaves the template out, but not its children.
int WriteCOLLADANothing(CQELParser& parser, CdotQELTemplate& source, int level);

}  // namespace lanthorn
