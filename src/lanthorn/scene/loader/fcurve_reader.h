#pragma once

#include "lanthorn/scene/loader/load_context.h"

namespace lanthorn {

/// The reader of "DY_FCurve". A curve of three channels, such as "SCALING-XYZ", is split in the tree: the template
/// keeps the first channel, and two new siblings behind it get the others.
CSLTemplate* ReadFCurve(CdotQELTemplate& source, SLLoadContext& context);

}  // namespace lanthorn
