// What the readers of nodes and the factories of models share: elements that place a node, and its visibility.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "lanthorn/fileio/xml/collada_template.h"
#include "lanthorn/scene/core/template_type.h"

namespace lanthorn {

class CSLModel;
class CSLQELPolymatricks;
class NodeTransform;
class SidTable;
class TransformStep;

/// A "translate", "rotate", "scale", "skew", "lookat" or "matrix".
bool IsTransformElement(const CdotQELTemplate& candidate);
/// The class of the step that the element holds; none for an element of no step.
std::optional<ETemplateType> StepTypeOf(const CdotQELTemplate& element);
/// Connects to the stack a new step of the model, on the element, named by its "sid". Null, with nothing made, for
/// an element of no step.
TransformStep* ConnectStep(CSLQELPolymatricks& stack, CCOLLADATemplate& element, CSLModel* model);
/// The name of the element that holds a step of that kind.
TextView ElementNameOf(const TransformStep& step);
/// The element in whose place the chain of a `NodeTransform` is written.
bool IsChainPlaceholder(const CdotQELTemplate& candidate);

/// The wanted "sid", lengthened until no child of the node has it.
std::string FreeSID(const CCOLLADATemplate& node, TextView wanted);

/// Makes each value of the step an animation target under its element's "sid": "X", "ANGLE", "(0)(3)".
void RegisterStep(TransformStep& step);
/// The names of the step's values in their order, the same for every step of its class. A step's parameters share
/// their texts.
std::vector<CDYBCString> ValueNames(TransformStep& step);
/// `RegisterStep` for a step that was made on its element, whose members are bound to the element's values already,
/// with the names that `ValueNames` gives for its class, and the element's "sid".
void RegisterNewStep(TransformStep& step, SidTable& table, std::span<const CDYBCString> names, TextView sid);
/// The same for the step that the transform owes at that place, on an element without a "sid". The records are made
/// for the step, and the step with them, when they are first needed.
void RegisterOwedStep(NodeTransform& transform, std::uint32_t index, CdotQELTemplate& element, SidTable& table,
                      std::span<const CDYBCString> names);

/// Connects the "DY_Visibility" in the extra technique of the model's node; a new one is visible.
void FindOrAddVisibility(CSLModel& model);

}  // namespace lanthorn
