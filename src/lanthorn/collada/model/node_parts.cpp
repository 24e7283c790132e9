#include "lanthorn/collada/model/node_parts.h"

#include <algorithm>
#include <cstdint>

#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/document/elements.h"
#include "lanthorn/collada/document/product_elements.h"
#include "lanthorn/collada/model/collada_model.h"
#include "lanthorn/fileio/xml/collada_writer.h"
#include "lanthorn/scene/core/scene.h"
#include "lanthorn/scene/model/visibility.h"
#include "lanthorn/scene/transform/transform_step.h"

namespace lanthorn {
namespace {

struct StepKind {
    ETemplateType type;
    std::string_view elementName;
};

constexpr StepKind kStepKinds[] = {
    {ETemplateType::kQELTranslate, "translate"}, {ETemplateType::kQELRotate, "rotate"},
    {ETemplateType::kQELScale, "scale"},         {ETemplateType::kQELShear, "skew"},
    {ETemplateType::kQELLookat, "lookat"},       {ETemplateType::kQELMatrix, "matrix"},
};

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

constexpr SidGroupKind kStepValues{ValuesOfStep, MemberText, EFCurveType::kParameter};

}  // namespace

bool IsTransformElement(const CdotQELTemplate& candidate) {
    // The name is taken once: most elements that are asked about are of none of the kinds.
    const std::string_view name = candidate.TypeName();
    return std::ranges::any_of(kStepKinds, [&](const StepKind& kind) { return name == kind.elementName; });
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
    CdotQELTemplate* const element = step.Template();
    std::uint32_t present = 0;
    for (std::size_t index = 0; index < names.size(); ++index) {
        CdotQELParam* const parameter = ParameterAt(element, static_cast<int>(index));
        if (!parameter) continue;
        // A parameter that has a name of its own keeps it, as it is written.
        if (parameter->Name().GetLength() == 0 && names[index].GetText()) parameter->Name() = names[index];
        present |= std::uint32_t{1} << index;
    }
    table.AddGroup(&step, sid, present, kStepValues);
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
