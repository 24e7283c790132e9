#include "lanthorn/scene/core/template.h"

#include "lanthorn/fileio/xml/collada_template.h"
#include "lanthorn/fileio/xml/collada_writer.h"
#include "lanthorn/scene/animation/fcurve.h"
#include "lanthorn/scene/core/parameter_path.h"
#include "lanthorn/scene/core/scene.h"
#include "lanthorn/scene/core/sync_steps.h"
#include "lanthorn/scene/custom/custom_pset.h"
#include "lanthorn/scene/custom/user_data.h"
#include "lanthorn/scene/model/model.h"
#include "lanthorn/scene/proxies/number_proxy.h"
#include "lanthorn/scene/proxies/string_proxy.h"

namespace lanthorn {
namespace {

/// A set named "Model.Props" also answers to "Props".
TextView PathInsideSet(const CSLCustomPSet& set, TextView path) {
    const TextView name = set.GetName();
    const TextView rest = PathAfter(name, path);
    return rest.IsNull() && name.Contains(".") ? PathAfter(name.substr(name.rfind('.') + 1), path) : rest;
}

/// Two proxies can show one parameter, as those of a transform and of the stack that it has converted do.
const void* ValueShownBy(const CSLAnimatableType* proxy) {
    const void* parameter = proxy ? proxy->ParameterReference() : nullptr;
    return parameter ? parameter : proxy;
}

}  // namespace

void DeleteTemplatesOf(std::span<CSLTemplate* const> objects) {
    if (objects.empty()) return;
    std::vector<CdotQELTemplate*> templates;
    for (const CSLTemplate* object : objects) object->ListTemplates(templates);
    objects.front()->Scene()->RemoveTemplates(templates);
}

CSLTemplate::CSLTemplate(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source)
    : m_scene(scene), m_parentModel(parent), m_template(source) {
    if (source && !source->InstanceName().GetText()) source->InstanceName() = "";
    SetName(source ? source->InstanceName().View() : "");
}

CSLTemplate::~CSLTemplate() = default;

int CSLTemplate::Fix() {
    return kOk;
}

int CSLTemplate::Synchronize() {
    SetTemplateName(GetName());
    return SyncSteps()
        .Then(m_customPSets, "CSLCustomPSet::Synchronize")
        .Then(m_blobs, "m_UserDataBlobs::Synchronize")
        .Then(m_fcurves, "CSLFCurve::Synchronize")
        .Status();
}

std::string CSLTemplate::GetQualifiedName() const {
    const CSLModel* root = m_scene->Root();
    const CSLModel* scope = IsLegacyFile() ? nullptr : ParentModel();
    while (scope && scope->Parent() != root && scope->Primitive()) scope = scope->Parent();

    if (!scope || scope->Parent() == root || scope->GetName().empty()) return std::string(GetName());
    return Join(scope->GetName(), m_scene->IsCOLLADA() ? "_" : ".", GetName());
}

int CSLTemplate::SetParentModel(CSLModel* model) {
    m_parentModel = model;
    return kOk;
}

bool CSLTemplate::IsLegacyFile() const {
    return !m_scene->IsVersionAtLeast(5, 0);
}

int CSLTemplate::ConnectProxies(CdotQELTemplate* /*source*/) {
    return kBadArgument;
}

CSLAnimatableType* CSLTemplate::ParameterFromName(TextView path) {
    CSLAnimatableType* member = OwnParameters().Find(path);
    return member ? member : CustomParameterFromName(path);
}

CSLAnimatableType* CSLTemplate::CustomParameterFromName(TextView path) const {
    for (CSLCustomPSet* set : m_customPSets) {
        const TextView rest = PathInsideSet(*set, path);
        if (rest.IsNull()) continue;
        if (CSLAnimatableType* parameter = set->ParameterFromName(rest)) return parameter;
    }
    return nullptr;
}

CSLAnimatableType* CSLTemplate::GetParameterForFCurve(EFCurveType type, TextView name) {
    const ParameterTable members = OwnParameters();
    if (type != EFCurveType::kParameter) return members.Find(type);
    return members.IsEmpty() || name.IsNull() ? nullptr : ParameterFromName(name);
}

TextView CSLTemplate::ParameterNameFromProxy(const CSLAnimatableType* /*proxy*/) {
    return nullptr;
}

CSLFCurve* CSLTemplate::FindFCurve(EFCurveType type) const {
    for (CSLFCurve* curve : m_fcurves) {
        if (curve->GetFCurveType() == type) return curve;
    }
    return nullptr;
}

CSLFCurve* CSLTemplate::FindFCurve(const CSLAnimatableType* parameter) const {
    if (!parameter) return nullptr;
    const auto drivenValue = [](const CSLFCurve& curve) { return ValueShownBy(curve.GetParameter()); };
    return m_fcurvesByValue.Find(FCurves(), ValueShownBy(parameter), drivenValue, m_scene->IsLoading());
}

CSLFCurve* CSLTemplate::FindParameterFCurve(TextView name) const {
    for (CSLFCurve* curve : m_fcurves) {
        const CdotQELParam* driven = curve->GetParameter() ? curve->GetParameter()->ParameterReference() : nullptr;
        if (driven && driven->IsNamed(name)) return curve;
    }
    return nullptr;
}

CSLFCurve* CSLTemplate::ConnectFCurve(std::unique_ptr<CSLFCurve>&& curve) {
    if (!curve) return nullptr;
    CSLAnimatableType* parameter = GetParameterForFCurve(curve->GetFCurveType(), nullptr);
    if (!parameter)
        parameter = GetParameterForFCurve(EFCurveType::kParameter, curve->StoredText(CSLFCurve::kTargetName));
    if (!parameter || FindFCurve(parameter)) return nullptr;
    curve->ConnectParameter(parameter);
    return m_fcurves.Connect(std::move(curve));
}

CSLFCurve* CSLTemplate::CreateFCurve(TextView name, EFCurveInterpolationType interpolation) {
    CSLScene::AnimationTarget target{GetParameterForFCurve(EFCurveType::kParameter, name), EFCurveType::kParameter,
                                     name};
    if (!target.parameter) target = m_scene->FindAnimationTarget(*this, name);
    const EFCurveType type = kFCurveTypeNames.ToEnum(target.name).value_or(target.type);
    return AddFCurve(target.parameter, type, target.name, interpolation);
}

CSLFCurve* CSLTemplate::CreateFCurve(EFCurveType type, EFCurveInterpolationType interpolation) {
    return AddFCurve(GetParameterForFCurve(type, nullptr), type, nullptr, interpolation);
}

CSLFCurve* CSLTemplate::AddFCurve(CSLAnimatableType* parameter, EFCurveType type, TextView name,
                                  EFCurveInterpolationType interpolation) {
    if (!parameter || FindFCurve(parameter)) return nullptr;
    CSLFCurve* curve =
        m_fcurves.Connect(m_scene->MakeFCurve(*this, FCurveHost(!name.IsNull()), type, interpolation, *parameter));
    if (!curve) return nullptr;
    curve->ConnectParameter(parameter);
    // Saved under the name that finds the member again, which need not be that of the template's parameter.
    curve->StoreText(CSLFCurve::kTargetName, name);
    return curve;
}

CdotQELTemplate* CSLTemplate::FCurveHost(bool /*createdByName*/) const {
    return Template();
}

int CSLTemplate::RemoveFCurve(EFCurveType type) {
    return m_fcurves.Remove(FindFCurve(type), kNotFound);
}

int CSLTemplate::ClearFCurves() {
    return m_fcurves.Clear();
}

CSLFCurve* CSLTemplate::TakeFCurve(CSLTemplate& owner, const CSLFCurve* curve) {
    return m_fcurves.Connect(owner.m_fcurves.Release(curve));
}

int CSLTemplate::EvaluateFCurves(float time) {
    for (CSLFCurve* curve : m_fcurves) curve->EvaluateFCurves(time);
    return kOk;
}

CSLCustomPSet* CSLTemplate::FindCustomPSet(TextView name) const {
    return m_customPSets.Find(name);
}

CSLCustomPSet* CSLTemplate::ConnectCustomPSet(std::unique_ptr<CSLCustomPSet>&& set) {
    return m_customPSets.Connect(std::move(set));
}

CSLCustomPSet* CSLTemplate::AddCustomPSet() {
    CSLCustomPSet* set = m_customPSets.Add(*this, "QEL_CustomPSet");
    if (set && m_scene->IsCOLLADA()) {
        set->Template()->SetWriteCallback(WriteCOLLADACustomPSet);
        set->Template()->SetWriteEndCallback(WriteCOLLADAElementEnd);
    }
    return set;
}

int CSLTemplate::RemoveCustomPSet(int index) {
    return m_customPSets.Remove(index);
}

int CSLTemplate::RemoveCustomPSet(const CSLCustomPSet* set) {
    return m_customPSets.Remove(set, kOk);
}

int CSLTemplate::ClearCustomPSets() {
    return m_customPSets.Clear();
}

CSLUserDataBlob* CSLTemplate::ConnectUserDataBlob(std::unique_ptr<CSLUserDataBlob>&& blob) {
    return IsLegacyFile() ? nullptr : m_blobs.Connect(std::move(blob));
}

CSLUserDataBlob* CSLTemplate::AddUserDataBlob() {
    return IsLegacyFile() ? nullptr : m_blobs.Add(*this, "QEL_UserDataBlob", this);
}

int CSLTemplate::RemoveUserDataBlob(int index) {
    return IsLegacyFile() ? kRefused : m_blobs.Remove(index);
}

int CSLTemplate::RemoveUserDataBlob(const CSLUserDataBlob* blob) {
    return IsLegacyFile() ? kRefused : m_blobs.Remove(blob, kOk);
}

int CSLTemplate::ClearUserDataBlobs() {
    return IsLegacyFile() ? kRefused : m_blobs.Clear();
}

void CSLTemplate::AdoptTemplate(std::unique_ptr<CdotQELTemplate> detached) {
    if (!detached) return;
    m_template = detached.get();
    m_detachedTemplate = std::move(detached);
}

void CSLTemplate::ListTemplates(std::vector<CdotQELTemplate*>& templates) const {
    if (Template()) templates.push_back(Template());
    for (const CSLTemplate* set : m_customPSets) set->ListTemplates(templates);
    for (const CSLTemplate* blob : m_blobs) blob->ListTemplates(templates);
    for (const CSLTemplate* curve : m_fcurves) curve->ListTemplates(templates);
}

void CSLTemplate::DeleteTemplates() {
    CSLTemplate* const self = this;
    DeleteTemplatesOf({&self, 1});
}

CdotQELTemplate* CSLTemplate::AddChildTemplate(TextView typeName) {
    return m_scene->AddTemplate(typeName, Template());
}

CdotQELTemplate* CSLTemplate::AddExtraChildTemplate(TextView typeName) {
    CCOLLADATemplate* element = AsElement(Template());
    if (!element) return AddChildTemplate(typeName);
    return element->AddToExtraTechnique(CCOLLADATemplate::CreateFromSchema(typeName, m_scene->Parser()));
}

int CSLTemplate::DiscardPart(std::unique_ptr<CSLTemplate> part) {
    if (!part) return kNotFound;
    if (part->m_detachedTemplate) return kOk;
    return TraceFailure(m_scene->RemoveTemplate(part->Template()), "CSLScene::RemoveTemplate");
}

void CSLTemplate::SetTemplateName(TextView instanceName) {
    if (Template()) Template()->SetInstanceName(instanceName);
}

TextView CSLTemplate::NameOrModelName() const {
    return GetName().empty() && ParentModel() ? ParentModel()->GetName() : GetName();
}

int CSLTemplate::StoredInt(int index) const {
    return CSLIntProxy(Template(), index).Get();
}

void CSLTemplate::StoreInt(int index, int value) {
    CSLIntProxy(Template(), index).Set(value);
}

TextView CSLTemplate::StoredText(int index) const {
    return CSLStringProxy(Template(), index).Get();
}

void CSLTemplate::StoreText(int index, TextView text) {
    CSLStringProxy(Template(), index).Set(text);
}

}  // namespace lanthorn
