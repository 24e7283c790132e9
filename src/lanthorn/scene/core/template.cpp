/*
 * Binds scene objects to templates of the parsed file: the name is taken from the template at
 * construction and written back by Synchronize. Custom sets, blobs and f-curves are optional and
 * sit in one block that Rare() makes on first use, so queries test m_rare while the paths that add
 * something call Rare(). Curves enter the list through ConnectFCurve, AddFCurve or TakeFCurve, and
 * the first two refuse a value that already has one. For removal, ListTemplates gathers an
 * object's templates and those of its parts, and the scene then removes them in one call.
 */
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
    // For a set named "Model.Props", the path "Props.Size" does not fit the full name, so it is
    // tried again with "Props", the part after the last dot, which leaves "Size". A null result
    // means that the path does not lead into this set.
    const TextView name = set.GetName();
    const TextView rest = PathAfter(name, path);
    return rest.IsNull() && name.Contains(".") ? PathAfter(name.substr(name.rfind('.') + 1), path) : rest;
}

/// Two proxies can show one parameter, as those of a transform and of the stack that it has converted do.
const void* ValueShownBy(const CSLAnimatableType* proxy) {
    // The template parameter is the identity where there is one, so two proxies on it compare
    // equal. A proxy without one is identified by its own address, and a null proxy gives null.
    const void* parameter = proxy ? proxy->ParameterReference() : nullptr;
    return parameter ? parameter : proxy;
}

/// What the templates without an instance name are given: most of those that the objects of a load stand on.
const CDYBCString& EmptyInstanceName() {
    static const CDYBCString empty("");
    return empty;
}

/// The instance name of the template, which is empty when the file gives none.
const CDYBCString& NameInstance(CdotQELTemplate& source) {
    // Changes the template itself: a null text, which is told apart from an empty one, is replaced
    // by the shared empty string.
    CDYBCString& instanceName = source.InstanceName();
    if (!instanceName.GetText()) instanceName = EmptyInstanceName();
    return instanceName;
}

}  // namespace

void DeleteTemplatesOf(std::span<CSLTemplate* const> objects) {
    // front() below needs at least one object. Its scene serves for the whole span, so the objects
    // must belong to one scene.
    if (objects.empty()) return;
    std::vector<CdotQELTemplate*> templates;
    for (const CSLTemplate* object : objects) object->ListTemplates(templates);
    objects.front()->Scene()->RemoveTemplates(templates);
}

CSLTemplate::CSLTemplate(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source)
    : m_scene(scene), m_parentModel(parent), m_template(source) {
    if (!source) {
        SetName("");
        return;
    }
    // Shares the text until one of the two changes.
    Name() = NameInstance(*source);
}

// Called for its effect on the template alone; the object's own name is not touched.
void CSLTemplate::NameOwedTemplate(CdotQELTemplate& made) {
    NameInstance(made);
}

// Defined here because the header only forward-declares the curve, set and blob classes, whose
// full types are needed to destroy the owned lists.
CSLTemplate::~CSLTemplate() = default;

CSLTemplate::RareMembers& CSLTemplate::Rare() {
    if (!m_rare) m_rare = std::make_unique<RareMembers>();
    return *m_rare;
}

int CSLTemplate::Fix() {
    return kOk;
}

int CSLTemplate::Synchronize() {
    // The name is written even when the object has no optional parts. After the first failure the
    // remaining parts are left unsynchronized.
    SetTemplateName(GetName());
    if (!m_rare) return kOk;
    return SyncSteps()
        .Then(m_rare->customPSets, "CSLCustomPSet::Synchronize")
        .Then(m_rare->blobs, "m_UserDataBlobs::Synchronize")
        .Then(m_rare->fcurves, "CSLFCurve::Synchronize")
        .Status();
}

std::string CSLTemplate::GetQualifiedName() const {
    // Climbs past models that have a primitive and stops at the first without one, or at a child
    // of the root. With root, A, B and C nested in that order and a primitive on C alone, an
    // object "Dof" in C becomes "B.Dof", or "B_Dof" in a COLLADA scene, while one directly in A
    // stays "Dof".
    const CSLModel* root = m_scene->Root();
    const CSLModel* scope = IsLegacyFile() ? nullptr : ParentModel();
    while (scope && scope->Parent() != root && scope->Primitive()) scope = scope->Parent();

    if (!scope || scope->Parent() == root || scope->GetName().empty()) return std::string(GetName());
    return Join(scope->GetName(), m_scene->IsCOLLADA() ? "_" : ".", GetName());
}

// Changes the link only; the template keeps its place in the file's tree.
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
    // Own members come first, so a custom parameter that answers to the same path is hidden by
    // them.
    CSLAnimatableType* member = OwnParameters().Find(path);
    return member ? member : CustomParameterFromName(path);
}

CSLAnimatableType* CSLTemplate::CustomParameterFromName(TextView path) const {
    for (CSLCustomPSet* set : GetCustomPSetList()) {
        const TextView rest = PathInsideSet(*set, path);
        if (rest.IsNull()) continue;
        // A set that fits the path but lacks the parameter does not end the search, since
        // "A.Props" and "B.Props" both answer to "Props".
        if (CSLAnimatableType* parameter = set->ParameterFromName(rest)) return parameter;
    }
    return nullptr;
}

CSLAnimatableType* CSLTemplate::GetParameterForFCurve(EFCurveType type, TextView name) {
    const ParameterTable members = OwnParameters();
    // Types other than kParameter identify a member by themselves, so the name is ignored for
    // them.
    if (type != EFCurveType::kParameter) return members.Find(type);
    // An object without own members gives null here even if one of its custom sets knows the name.
    return members.IsEmpty() || name.IsNull() ? nullptr : ParameterFromName(name);
}

TextView CSLTemplate::ParameterNameFromProxy(const CSLAnimatableType* /*proxy*/) {
    return nullptr;
}

CSLFCurve* CSLTemplate::FindFCurve(EFCurveType type) const {
    // The first match wins. Several curves can have the type kParameter, so that type does not
    // single one out.
    for (CSLFCurve* curve : FCurves()) {
        if (curve->GetFCurveType() == type) return curve;
    }
    return nullptr;
}

CSLFCurve* CSLTemplate::FindFCurve(const CSLAnimatableType* parameter) const {
    if (!parameter || !m_rare) return nullptr;
    // Compares the values shown and not the proxies, so a curve is also found through another
    // proxy of the same template parameter.
    const auto drivenValue = [](const CSLFCurve& curve) { return ValueShownBy(curve.GetParameter()); };
    return m_rare->fcurvesByValue.Find(FCurves(), ValueShownBy(parameter), drivenValue, m_scene->IsLoading());
}

CSLFCurve* CSLTemplate::FindParameterFCurve(TextView name) const {
    for (CSLFCurve* curve : FCurves()) {
        const CdotQELParam* driven = curve->GetParameter() ? curve->GetParameter()->ParameterReference() : nullptr;
        if (driven && driven->IsNamed(name)) return curve;
    }
    return nullptr;
}

CSLFCurve* CSLTemplate::ConnectFCurve(std::unique_ptr<CSLFCurve>&& curve) {
    if (!curve) return nullptr;
    // The type is tried first, and the stored target name counts only when the type finds no
    // member. A curve of type kParameter gets no match in the base here, as the name is null.
    CSLAnimatableType* parameter = GetParameterForFCurve(curve->GetFCurveType(), nullptr);
    if (!parameter)
        parameter = GetParameterForFCurve(EFCurveType::kParameter, curve->StoredText(CSLFCurve::kTargetName));
    // On refusal the curve stays with the caller, because nothing has been moved out of the
    // reference yet.
    if (!parameter || FindFCurve(parameter)) return nullptr;
    curve->ConnectParameter(parameter);
    return Rare().fcurves.Connect(std::move(curve));
}

CSLFCurve* CSLTemplate::CreateFCurve(TextView name, EFCurveInterpolationType interpolation) {
    CSLScene::AnimationTarget target{GetParameterForFCurve(EFCurveType::kParameter, name), EFCurveType::kParameter,
                                     name};
    // The scene is asked only when the object itself has no such member. Its answer replaces the
    // whole target, name and type included, so the code below must read the target and not the
    // arguments.
    if (!target.parameter) target = m_scene->FindAnimationTarget(*this, name);
    // A name that is also the name of a curve type selects that type; otherwise the target's type
    // stays.
    const EFCurveType type = kFCurveTypeNames.ToEnum(target.name).value_or(target.type);
    return AddFCurve(target.parameter, type, target.name, interpolation);
}

CSLFCurve* CSLTemplate::CreateFCurve(EFCurveType type, EFCurveInterpolationType interpolation) {
    // The null name tells AddFCurve that the curve was not created by name, and it is also what
    // gets stored as the target name.
    return AddFCurve(GetParameterForFCurve(type, nullptr), type, nullptr, interpolation);
}

CSLFCurve* CSLTemplate::AddFCurve(CSLAnimatableType* parameter, EFCurveType type, TextView name,
                                  EFCurveInterpolationType interpolation) {
    // Keeps the rule of one curve for each value, even if the existing curve was bound through
    // another proxy.
    if (!parameter || FindFCurve(parameter)) return nullptr;
    // Rare() runs whether or not a curve results, so an existing block does not prove that the
    // object has curves.
    CSLFCurve* curve =
        Rare().fcurves.Connect(m_scene->MakeFCurve(*this, FCurveHost(!name.IsNull()), type, interpolation, *parameter));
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
    const CSLFCurve* curve = FindFCurve(type);
    // A curve that was found came out of m_rare, so the block exists. One call removes one curve,
    // even if more have the type.
    return curve ? m_rare->fcurves.Remove(curve) : kNotFound;
}

int CSLTemplate::ClearFCurves() {
    return m_rare ? m_rare->fcurves.Clear() : kOk;
}

CSLFCurve* CSLTemplate::TakeFCurve(CSLTemplate& owner, const CSLFCurve* curve) {
    // The curve changes lists without a call to ConnectParameter, so it goes on driving what it
    // drove before. Rare() is reached only once the owner has given the curve up.
    std::unique_ptr<CSLFCurve> taken = owner.m_rare ? owner.m_rare->fcurves.Release(curve) : nullptr;
    return taken ? Rare().fcurves.Connect(std::move(taken)) : nullptr;
}

int CSLTemplate::EvaluateFCurves(float time) {
    for (CSLFCurve* curve : FCurves()) curve->EvaluateFCurves(time);
    return kOk;
}

CSLCustomPSet* CSLTemplate::FindCustomPSet(TextView name) const {
    return m_rare ? m_rare->customPSets.Find(name) : nullptr;
}

CSLCustomPSet* CSLTemplate::ConnectCustomPSet(std::unique_ptr<CSLCustomPSet>&& set) {
    return set ? Rare().customPSets.Connect(std::move(set)) : nullptr;
}

CSLCustomPSet* CSLTemplate::AddCustomPSet() {
    CSLCustomPSet* set = Rare().customPSets.Add(*this, "QEL_CustomPSet");
    // The same pair of callbacks that a custom set gets when it is read from a COLLADA element, so
    // new sets and read ones are written alike.
    if (set && m_scene->IsCOLLADA()) {
        set->Template()->SetWriteCallback(WriteCOLLADACustomPSet);
        set->Template()->SetWriteEndCallback(WriteCOLLADAElementEnd);
    }
    return set;
}

int CSLTemplate::RemoveCustomPSet(int index) {
    return m_rare ? m_rare->customPSets.Remove(index) : kBadArgument;
}

int CSLTemplate::RemoveCustomPSet(const CSLCustomPSet* set) {
    // The second argument is the status for a set that is not in the list, which matches the
    // result without a block.
    return m_rare ? m_rare->customPSets.Remove(set, kOk) : kOk;
}

int CSLTemplate::ClearCustomPSets() {
    return m_rare ? m_rare->customPSets.Clear() : kOk;
}

CSLUserDataBlob* CSLTemplate::ConnectUserDataBlob(std::unique_ptr<CSLUserDataBlob>&& blob) {
    // A refused blob stays with the caller, since only the last branch moves from the reference.
    return IsLegacyFile() || !blob ? nullptr : Rare().blobs.Connect(std::move(blob));
}

CSLUserDataBlob* CSLTemplate::AddUserDataBlob() {
    return IsLegacyFile() ? nullptr : Rare().blobs.Add(*this, "QEL_UserDataBlob", this);
}

int CSLTemplate::RemoveUserDataBlob(int index) {
    // The version is tested before the index, so a legacy file gives kRefused for a bad index too.
    if (IsLegacyFile()) return kRefused;
    return m_rare ? m_rare->blobs.Remove(index) : kBadArgument;
}

int CSLTemplate::RemoveUserDataBlob(const CSLUserDataBlob* blob) {
    if (IsLegacyFile()) return kRefused;
    return m_rare ? m_rare->blobs.Remove(blob, kOk) : kOk;
}

int CSLTemplate::ClearUserDataBlobs() {
    if (IsLegacyFile()) return kRefused;
    return m_rare ? m_rare->blobs.Clear() : kOk;
}

void CSLTemplate::AdoptTemplate(std::unique_ptr<CdotQELTemplate> detached) {
    if (!detached) return;
    // Must come before the move, which leaves the argument null. The link does not own; ownership
    // lies in the block, where DiscardPart looks for it.
    m_template = detached.get();
    Rare().detachedTemplate = std::move(detached);
}

void CSLTemplate::ListTemplates(std::vector<CdotQELTemplate*>& templates) const {
    // Template() makes a template that is still owed, so listing can create one.
    if (Template()) templates.push_back(Template());
    for (const CSLTemplate* set : GetCustomPSetList()) set->ListTemplates(templates);
    for (const CSLTemplate* blob : GetUserDataBlobList()) blob->ListTemplates(templates);
    for (const CSLTemplate* curve : FCurves()) curve->ListTemplates(templates);
}

void CSLTemplate::DeleteTemplates() {
    // The span needs the address of a pointer variable, which `this` is not. The object itself
    // lives on; only its templates go.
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
    // A detached template is not in the tree for the scene to remove. It is destroyed with the
    // part on return.
    if (part->m_rare && part->m_rare->detachedTemplate) return kOk;
    return TraceFailure(m_scene->RemoveTemplate(part->Template()), "CSLScene::RemoveTemplate");
}

void CSLTemplate::SetTemplateName(TextView instanceName) {
    if (Template()) Template()->SetInstanceName(instanceName);
}

TextView CSLTemplate::NameOrModelName() const {
    return GetName().empty() && ParentModel() ? ParentModel()->GetName() : GetName();
}

int CSLTemplate::StoredInt(int index) const {
    // The proxy lives for this one access, which spares the object a member for a value that it
    // seldom needs.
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
