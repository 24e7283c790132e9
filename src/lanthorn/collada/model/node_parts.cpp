#include "lanthorn/collada/model/node_parts.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/document/elements.h"
#include "lanthorn/collada/document/product_elements.h"
#include "lanthorn/collada/model/collada_model.h"
#include "lanthorn/collada/model/node_transform.h"
#include "lanthorn/fileio/xml/collada_writer.h"
#include "lanthorn/scene/core/scene.h"
#include "lanthorn/scene/model/visibility.h"
#include "lanthorn/scene/transform/qel_polymatricks.h"

namespace lanthorn {
namespace {

using ConnectNew = TransformStep* (*)(CSLQELPolymatricks& stack, CSLModel* model, CdotQELTemplate& element);

template <typename Step, auto kConnect>
TransformStep* Connect(CSLQELPolymatricks& stack, CSLModel* model, CdotQELTemplate& element) {
    return (stack.*kConnect)(std::make_unique<Step>(stack.Scene(), model, &element));
}

struct StepKind {
    ETemplateType type;
    std::string_view elementName;
    ConnectNew connect;
};

using Stack = CSLQELPolymatricks;

constexpr StepKind kStepKinds[] = {
    {ETemplateType::kQELTranslate, "translate", Connect<CSLQELTranslate, &Stack::ConnectTranslate>},
    {ETemplateType::kQELRotate, "rotate", Connect<CSLQELRotate, &Stack::ConnectRotate>},
    {ETemplateType::kQELScale, "scale", Connect<CSLQELScale, &Stack::ConnectScale>},
    {ETemplateType::kQELShear, "skew", Connect<CSLQELShear, &Stack::ConnectShear>},
    {ETemplateType::kQELLookat, "lookat", Connect<CSLQELLookat, &Stack::ConnectLookat>},
    {ETemplateType::kQELMatrix, "matrix", Connect<CSLQELMatrix, &Stack::ConnectMatrix>},
};

const StepKind* KindOf(const CdotQELTemplate& element) {
    // The name is taken once: most elements that are asked about are of none of the kinds.
    const std::string_view name = element.TypeName();
    const auto* kind = std::ranges::find(kStepKinds, name, &StepKind::elementName);
    return kind == std::end(kStepKinds) ? nullptr : kind;
}

/// "x1" is addressed as "X1", and the cell "_03" as "(0)(3)".
std::string MemberText(std::string_view parameterName) {
    if (parameterName.starts_with('_')) return {'(', parameterName[1], ')', '(', parameterName[2], ')'};
    std::string text(parameterName);
    for (char& letter : text) {
        if (letter >= 'a') letter = static_cast<char>(letter - 'a' + 'A');
    }
    return text;
}

ParameterTable ValuesOfStep(CSLTemplate& step) {
    return static_cast<TransformStep&>(step).Values();
}

constexpr SidGroupKind kStepValues{ValuesOfStep, MemberText, EFCurveType::kParameter, nullptr};

CSLTemplate* StepOwedBy(CSLTemplate& transform, std::uint32_t index) {
    return static_cast<NodeTransform&>(transform).StepOwedAt(index);
}

/// The records of a step that is owed are added by its transform, and belong to the step once it is made.
constexpr SidGroupKind kOwedStepValues{ValuesOfStep, MemberText, EFCurveType::kParameter, StepOwedBy};

/// Gives the values that have no name of their own the names of their step's class, and sets the bit of each value
/// that is there.
std::uint32_t NameValues(CdotQELTemplate& element, std::span<const CDYBCString> names) {
    std::uint32_t present = 0;
    std::size_t index = 0;
    for (CdotQELParam* const parameter : element.Params()) {
        if (index == names.size()) break;
        // A parameter that has a name of its own keeps it, as it is written.
        if (parameter->Name().GetLength() == 0 && names[index].GetText()) parameter->Name() = names[index];
        present |= std::uint32_t{1} << index++;
    }
    return present;
}

}  // namespace

bool IsTransformElement(const CdotQELTemplate& candidate) {
    return KindOf(candidate) != nullptr;
}

std::optional<ETemplateType> StepTypeOf(const CdotQELTemplate& element) {
    const StepKind* kind = KindOf(element);
    return kind ? std::optional(kind->type) : std::nullopt;
}

TransformStep* ConnectStep(CSLQELPolymatricks& stack, CCOLLADATemplate& element, CSLModel* model) {
    const StepKind* kind = KindOf(element);
    TransformStep* step = kind ? kind->connect(stack, model, element) : nullptr;
    if (!step) return nullptr;
    // Its name is a "sid", which other nodes use too. Most elements have none, and the step's name is then empty
    // already, as its element's.
    const TextView sid = element.Attribute("sid");
    const TextView name = step->GetName();
    if (!sid.IsNull() || name.IsNull() || !name.empty()) step->SetName(sid.IsNull() ? TextView("") : sid);
    return step;
}

TextView ElementNameOf(const TransformStep& step) {
    const auto* kind = std::ranges::find(kStepKinds, step.Type(), &StepKind::type);
    return kind == std::end(kStepKinds) ? "" : kind->elementName;
}

bool IsChainPlaceholder(const CdotQELTemplate& candidate) {
    return candidate.GetWriteCallback() == WriteCOLLADATransform;
}

std::string FreeSID(const CCOLLADATemplate& node, TextView wanted) {
    std::string sid(wanted);
    const auto hasIt = [&](const CdotQELTemplate* child) { return AttributeOf(child, "sid") == sid; };
    while (std::any_of(node.GetChildren().begin(), node.GetChildren().end(), hasIt)) sid += '_';
    return sid;
}

void RegisterStep(TransformStep& step) {
    CdotQELTemplate* const element = step.Template();
    const ParameterTable values = step.Values();
    for (int index = 0; index < values.Count(); ++index) {
        if (ParameterAt(element, index)) values[index].proxy->Connect(element, index);
    }
    RegisterNewStep(step, COLLADASceneOf(step).SIDs(), ValueNames(step), SIDAttribute(element));
}

std::vector<CDYBCString> ValueNames(TransformStep& step) {
    const ParameterTable values = step.Values();
    std::vector<CDYBCString> names;
    names.reserve(static_cast<std::size_t>(values.Count()));
    for (int index = 0; index < values.Count(); ++index) names.emplace_back(values[index].name);
    return names;
}

void RegisterNewStep(TransformStep& step, SidTable& table, std::span<const CDYBCString> names, TextView sid) {
    table.AddGroup(&step, sid, NameValues(*step.Template(), names), kStepValues);
}

void RegisterOwedStep(NodeTransform& transform, std::uint32_t index, CdotQELTemplate& element, SidTable& table,
                      std::span<const CDYBCString> names) {
    const std::uint32_t present = NameValues(element, names);
    // A step that is read holds all its values, and then shares one entry with the others of its node.
    const std::uint32_t all = static_cast<std::uint32_t>((std::uint64_t{1} << names.size()) - 1);
    table.AddGroup(&transform, nullptr, present == all ? SidTable::kEveryMember : present, kOwedStepValues, index);
}

void FindOrAddVisibility(CSLModel& model) {
    const auto [element, isNew] = FindOrAddProduct(*NodeOf(&model), "DY_Visibility", *model.Scene()->Parser());
    CSLVisibility* visibility =
        model.ConnectVisibility(std::make_unique<CSLVisibility>(model.Scene(), &model, element));
    visibility->GetVisibilityProxy().ConnectSID(model, element, CSLVisibility::kVisibility, nullptr,
                                                EFCurveType::kParameter, "visibility");
    if (isNew) visibility->SetVisibility(true);
}

}  // namespace lanthorn
