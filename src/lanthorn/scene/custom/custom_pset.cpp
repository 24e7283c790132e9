/*
 * Presents the user-defined values of a set as parameter objects, each bound by index to an entry
 * in the template's parameter list. A COLLADA element is first rewritten into that form: its
 * children become list entries and descriptor templates, and are then deleted. After that, both
 * kinds of file go through the same calls. BindParameter decides by version whether a parameter
 * can have a descriptor, and the descriptor calls rely on the class that it chose.
 */
#include "lanthorn/scene/custom/custom_pset.h"

#include <algorithm>

#include "lanthorn/fileio/bodies/custom_param_info.h"
#include "lanthorn/fileio/xml/collada_template.h"
#include "lanthorn/fileio/xml/collada_writer.h"
#include "lanthorn/scene/animation/fcurve.h"
#include "lanthorn/scene/core/scene.h"
#include "lanthorn/scene/proxies/string_proxy.h"

namespace lanthorn {
namespace {

struct TypeLabel {
    std::string_view label;
    EVariantType type;
};

constexpr TypeLabel kTypeLabels[] = {
    {"Boolean", EVariantType::kBool}, {"Small Integer Number", EVariantType::kUByte},
    {"Integer", EVariantType::kInt},  {"Floating Point Number", EVariantType::kFloat},
    {"Text", EVariantType::kString},
};

/// The child elements that hold a set's content.
constexpr std::string_view kContentNames[] = {"propagation", "type", "QEL_Parameter", "QEL_ParameterInfo"};

/// `type` must be a number's or a text's.
TinyVariant ParseValue(TextView text, EVariantType type) {
    return ParseCustomParamValue(text, type)->GetValue();
}

void ReadLimit(CSLVariantProxy& limit, TextView text) {
    TinyVariant current;
    // The text carries no type, so the limit's current value supplies it; CreateInfo has put the
    // parameter's value there. With a null text that value stays, so a parameter of 2.5 without a
    // minimum in the file keeps 2.5 as its minimum.
    if (!text.IsNull() && limit.GetValue(&current) == kOk) limit.SetValue(ParseValue(text, current.Type()));
}

TextView ChildText(const CCOLLADATemplate& element, TextView name) {
    const CCOLLADATemplate* child = element.Child(name);
    return child ? child->Text() : nullptr;
}

}  // namespace

CSLCustomPSet::CSLCustomPSet(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source)
    : CSLTemplate(scene, parent, source) {
    CCOLLADATemplate* element = AsElement(source);
    // ReadElement deletes this child, so an element that has been rewritten once is bound by index
    // like any other template.
    if (element && element->Child("propagation")) {
        ReadElement(*element);
    } else {
        // A legacy set has no type entry, so its user-defined parameters begin right after the
        // propagation. The loop ends at the first index without a parameter.
        const int first = (IsLegacyFile() ? kPropagation : kType) + 1;
        for (int index = first; ParameterAt(source, index); ++index) BindParameter(index);
    }
    SetPropagation(GetPropagation());
}

void CSLCustomPSet::ReadElement(CCOLLADATemplate& element) {
    SetName(Join(element.Attribute("name")));
    element.InstanceName().SetText(GetName());
    // The list must be empty here, so that propagation and type come first and the user-defined
    // parameters follow them.
    element.Params().Clear();
    element.AddParameter("propagation", ChildText(element, "propagation"));
    element.AddParameter("type", ChildText(element, "type"));
    m_propagation.Connect(&element, kPropagation);

    // Parameters come before descriptors, because ReadInfoElement finds the described parameter by
    // name.
    for (const CCOLLADATemplate* child : element.Children("QEL_Parameter")) ReadParameterElement(*child);
    for (const CCOLLADATemplate* child : element.Children("QEL_ParameterInfo")) ReadInfoElement(*child);

    // Waits until the loops above have read these children. The descriptor templates that
    // ReadInfoElement added have another type name and stay.
    element.GetChildren().DeleteIf(
        [](const CdotQELTemplate& child) { return std::ranges::count(kContentNames, child.TypeName()) > 0; });
    element.SetWriteCallback(WriteCOLLADACustomPSet);
    element.SetWriteEndCallback(WriteCOLLADAElementEnd);
}

void CSLCustomPSet::ReadParameterElement(const CCOLLADATemplate& element) {
    const auto* known = std::ranges::find(kTypeLabels, element.Attribute("type"), &TypeLabel::label);
    CSLVariantParameter* parameter = AddParameter();
    parameter->SetName(Join(element.Attribute("id")));
    // A parameter with an unknown label is kept as a Boolean false, so a descriptor can still find
    // it.
    parameter->SetValue(known == std::end(kTypeLabels) ? TinyVariant::Bool(false)
                                                       : ParseValue(element.Attribute("value"), known->type));
}

void CSLCustomPSet::ReadInfoElement(const CCOLLADATemplate& element) {
    const TextView url = element.Attribute("url");
    // The first character is dropped, so "#Size" looks up "Size". The element is skipped when the
    // url is empty, no parameter has the name, or the parameter already has a descriptor.
    CSLQELCustomParamInfo* info = url.empty() ? nullptr : CreateInfo(FindParameter(url.substr(1)));
    if (!info) return;
    ReadLimit(info->GetMinValueProxy(), element.Attribute("MinValue"));
    ReadLimit(info->GetMaxValueProxy(), element.Attribute("MaxValue"));
    info->SetCapabilities(static_cast<std::uint32_t>(ParseInt(element.Attribute("Capabilities"))));
}

int CSLCustomPSet::Synchronize() {
    // A curve finds its parameter again by name, so it follows one that has been renamed.
    for (const CSLFCurve* curve : FCurves()) {
        if (curve->GetParameter())
            CSLStringProxy(curve->Template(), CSLFCurve::kTargetName) = curve->GetParameterName();
    }
    int status = CSLTemplate::Synchronize();
    // An element does not take every name through `SetInstanceName`, and a set is written under this one.
    if (Template()) Template()->InstanceName().SetText(GetName());
    for (const CSLVariantParameter* parameter : m_parameters) {
        // Descriptors hang on the parameters and not in the lists that the base walks. Each is
        // synchronized even after a failure, and the combined status tells only whether something
        // failed: 16 and 36 together give 52.
        if (CSLQELCustomParamInfo* info = parameter->GetInfo()) status |= info->Synchronize();
    }
    return status;
}

CSLAnimatableType* CSLCustomPSet::ParameterFromName(TextView path) {
    CSLAnimatableType* parameter = FindParameter(path);
    return parameter ? parameter : CSLTemplate::ParameterFromName(path);
}

CSLAnimatableType* CSLCustomPSet::GetParameterForFCurve(EFCurveType type, TextView name) {
    // Curves of other types find nothing in a set, and the name is looked up among its parameters
    // alone, without the path search of ParameterFromName.
    return type == EFCurveType::kParameter ? FindParameter(name) : nullptr;
}

bool CSLCustomPSet::SetType(TextView type) {
    // A legacy set has no type entry; its user-defined parameters begin where the type would
    // stand.
    CdotQELParam* parameter = IsLegacyFile() ? nullptr : ParameterAt(Template(), kType);
    if (parameter) parameter->SetValue(TinyVariant::String(type));
    return parameter != nullptr;
}

CSLVariantParameter* CSLCustomPSet::AddParameter() {
    if (!Template()) return nullptr;
    // The entry starts without a name and with a placeholder value, both for the caller to set.
    Template()->Params().Add("", TinyVariant(EVariantType::kPointer));
    return BindParameter(Template()->Params().GetCount() - 1);
}

CSLVariantParameter* CSLCustomPSet::BindParameter(int index) {
    // Only CSLCustomParameter can hold a descriptor, and CreateInfo and ConnectCustomParamInfo
    // test for that class.
    if (Scene()->IsVersionAtLeast(3, 60)) {
        return ConnectParameter(std::make_unique<CSLCustomParameter>(Template(), index));
    }
    return ConnectParameter(std::make_unique<CSLVariantParameter>(Template(), index));
}

int CSLCustomPSet::RemoveParameter(const CSLVariantParameter* parameter) {
    // Holds the parameter until the function ends, since its descriptor and its reference are
    // still needed below.
    const std::unique_ptr<CSLVariantParameter> removed = m_parameters.Release(parameter);
    if (!removed) return kBadArgument;
    if (CSLQELCustomParamInfo* info = removed->GetInfo()) info->DeleteTemplates();
    // The position is looked up through the reference, as the template's list also counts the
    // entries in front of the user-defined ones.
    if (Template()) Template()->Params().Remove(Template()->Params().IndexOf(removed->ParameterReference()));
    return kOk;
}

int CSLCustomPSet::ClearParameters() {
    // Last first, since the lists are searched from their ends.
    while (GetParameterCount() > 0) RemoveParameter(GetParameterCount() - 1);
    return kOk;
}

CSLQELCustomParamInfo* CSLCustomPSet::CreateCustomParamInfo(int index) {
    // The index counts user-defined parameters only, so it is not the position in the template's
    // list.
    return CreateInfo(GetParameterList()[index]);
}

CSLQELCustomParamInfo* CSLCustomPSet::CreateInfo(CSLVariantParameter* parameter) {
    auto* described = dynamic_cast<CSLCustomParameter*>(parameter);
    // The cast also gives null for a null parameter and for one made before version 3.60.
    if (!described || described->GetInfo() || !Template()) return nullptr;
    CdotQELTemplate* source = AddChildTemplate("QEL_CustomParamInfo");
    if (!source) return nullptr;

    if (Scene()->IsCOLLADA()) source->SetWriteCallback(WriteCOLLADAParameterInfo);
    source->SetInstanceName(described->GetName());
    // Both limits start as the parameter's present value, which also gives them its type.
    // ReadLimit depends on this.
    for (const int limit : {CSLQELCustomParamInfo::kMinimum, CSLQELCustomParamInfo::kMaximum}) {
        CSLVariantParameter(source, limit).SetValue(described->GetValue());
    }
    return described->ConnectInfo(std::make_unique<CSLQELCustomParamInfo>(Scene(), ParentModel(), source));
}

CSLQELCustomParamInfo* CSLCustomPSet::ConnectCustomParamInfo(std::unique_ptr<CSLQELCustomParamInfo>&& info) {
    if (!info || !Scene()->IsVersionAtLeast(3, 60)) return nullptr;
    // The descriptor is matched by its name, so its parameter must already be in the set under
    // that name.
    auto* described = dynamic_cast<CSLCustomParameter*>(FindParameter(info->GetName()));
    return described ? described->ConnectInfo(std::move(info)) : nullptr;
}

}  // namespace lanthorn
