// What the readers of "instance_" elements share, and those of them that belong to the nodes.
#pragma once

#include "lanthorn/collada/reader/document_load.h"

namespace lanthorn {

class CSLCOLLADAModel;

/// The model that shows the instance: the current one, provided that the element is the first instance in its node.
/// Null otherwise, and the reader is then to ignore the element; for a further instance of the node, the scene
/// warns that it is not shown. Marks the model as one that shows the instance, which it stays if it gets a primitive.
CSLCOLLADAModel* AcceptInstance(const CCOLLADATemplate& instance, const SLLoadContext& context);

/// The library member that an accepted instance names. When there is none, the current model keeps the URL in a set
/// of that name.
CCOLLADATemplate* ResolveInstance(const CCOLLADATemplate& instance, const SLLoadContext& context, TextView keptAs);

CSLTemplate* ReadLightInstance(CCOLLADATemplate& instance, SLLoadContext& context);
CSLTemplate* ReadCameraInstance(CCOLLADATemplate& instance, SLLoadContext& context);
CSLTemplate* ReadNodeInstance(CCOLLADATemplate& instance, SLLoadContext& context);

/// Gives each node instance its reference. A target that has a primitive is put below a new model, named after it with
/// "_ModelProxy", which takes over its transform and is referred to in its place. An instance whose target would
/// repeat itself without end gets no reference.
int ResolveNodeInstances(SLLoadContext& context);

/// The model of a "node" element, with its transform and what its extras hold. `context.FindModel` finds it by its id
/// and, failing that, by its name.
std::unique_ptr<CSLCOLLADAModel> MakeNodeModel(CCOLLADATemplate& node, CSLModel& parent, SLLoadContext& context);

}  // namespace lanthorn
