// What the finishing of the visual scene does for the document's animation clips.
#pragma once

namespace lanthorn {

struct SLLoadContext;

/// Hands the clips to the first top-level model that has no primitive, or a null, which it loses even when there are no
/// clips. Without such a model they go to one named "__globalmixer__", which has no node. The paths that their curves
/// get name the members as they are now, so the transform stacks must have been converted.
int FinishClips(SLLoadContext& context);

}  // namespace lanthorn
