// The libraries, instances and animation targets of a COLLADA scene.
#include "lanthorn/collada/document/collada_scene.h"

#include <algorithm>
#include <filesystem>

#include "lanthorn/base/uri.h"
#include "lanthorn/collada/animation/collada_fcurve.h"
#include "lanthorn/collada/controllers/collada_envelope.h"
#include "lanthorn/collada/controllers/controller_table.h"
#include "lanthorn/collada/document/elements.h"
#include "lanthorn/collada/effects/collada_libraries.h"
#include "lanthorn/collada/geometry/geometry_table.h"
#include "lanthorn/collada/model/collada_model.h"
#include "lanthorn/scene/appearance/image_library.h"

namespace lanthorn {
namespace {

CCOLLADATemplate* AddInstanceTo(CCOLLADATemplate& parent, TextView elementName, TextView id) {
    CCOLLADATemplate* instance = AddEmptyElement(parent, elementName);
    instance->AddAttribute("url", Join("#", id));
    return instance;
}

std::string InstanceElementName(TextView kind) {
    // Kinds are plural: "controllers" loses its last letter and gives "instance_controller", while
    // "geometries" needs a case of its own.
    return Join("instance_", kind == "geometries" ? "geometry" : kind.substr(0, kind.size() - 1));
}

/// The materials and scenes of a physical simulation are none of the scene's, and only a library of that very name
/// can hold a visual scene.
bool IsOfKind(TextView libraryName, TextView kind) {
    if (kind == "visual_scenes") return libraryName == "library_visual_scenes";
    // "library_physics_materials" contains "materials" but is refused for that kind, because only
    // one of the two names contains "physics".
    return libraryName.Contains(kind) && libraryName.Contains("physics") == kind.Contains("physics");
}

/// Whether the URL names an element of the document in that file: as "#id", or by a relative path to the file and
/// "#id".
bool IsWithinDocument(TextView url, TextView fileName) {
    const std::size_t hash = url.find('#');
    CDYBCString reference(url.substr(0, hash));
    // Nothing before the "#" means this document, whatever its file name. Without a "#" no element
    // is named.
    if (hash == TextView::npos || reference.GetLength() == 0) return hash != TextView::npos;
    // A colon or a question mark shows a scheme, a drive or a query, none of which a relative path
    // has. The test comes before unescaping, so an escaped colon in a file name does not count as
    // one.
    if (reference.View().find_first_of(":?") != TextView::npos || fileName.empty()) return false;
    DYUnescapeURI(&reference);

    std::error_code error;
    // Resolves links and ".." in both paths, and the file need not exist. For a document
    // /a/b/x.dae, "../b/x.dae#s" leads to the same path and is accepted. Failures come back in
    // `error` and count as another document.
    const std::filesystem::path document = std::filesystem::weakly_canonical(std::string(fileName), error);
    if (error) return false;
    const std::filesystem::path named =
        std::filesystem::weakly_canonical(document.parent_path() / std::string(reference.View()), error);
    return !error && named == document;
}

}  // namespace

CSLCOLLADAScene::CSLCOLLADAScene()
    : m_geometries(std::make_unique<GeometryTable>(*this)), m_controllers(std::make_unique<ControllerTable>(*this)) {}

CSLCOLLADAScene::~CSLCOLLADAScene() {
    // Done here because the members of this class are still alive; the destructor of the base runs
    // after they are gone.
    CSLCOLLADAScene::Clear();
}

int CSLCOLLADAScene::Clear() {
    m_nodeLibrary = {};
    m_loadedVisualScene = nullptr;
    // The base scene, and then the effect library, are cleared ahead of m_document, since
    // libraries are built on templates that lie in the document.
    const int status = CSLScene::Clear();
    m_effectLibrary = {};
    m_document = nullptr;
    m_instancingElements.clear();
    ClearSIDs();
    // The two tables are made anew instead of being left null, so the scene can be filled again
    // after this.
    m_geometries = std::make_unique<GeometryTable>(*this);
    m_channels = {};
    m_controllers = std::make_unique<ControllerTable>(*this);
    return status;
}

// Prefers the visual scene that was loaded, then the one that the document instances, and asks the
// library last. That last way needs a document, as GetLibrary does.
CCOLLADATemplate& CSLCOLLADAScene::GetVisualScene() {
    if (m_loadedVisualScene) return *m_loadedVisualScene.Get();
    CCOLLADATemplate* instanced = InstancedVisualScene();
    return instanced ? *instanced : *GetLibrary("visual_scenes").GetVisualScene(*this);
}

CCOLLADATemplate* CSLCOLLADAScene::InstancedVisualScene() const {
    if (!m_document) return nullptr;
    std::vector<CCOLLADATemplate*> visualScenes;
    for (const CCOLLADATemplate* library : m_document->Children("library_visual_scenes")) {
        std::ranges::copy(library->Children("visual_scene"), std::back_inserter(visualScenes));
    }
    const CCOLLADATemplate* scene = m_document->Child("scene");
    const CCOLLADATemplate* instance = scene ? scene->Child("instance_visual_scene") : nullptr;
    // Without an instance the first visual scene counts. An instance that names none of them gives
    // null instead, so no other is shown in its place.
    if (!instance) return visualScenes.empty() ? nullptr : visualScenes.front();

    const TextView url = instance->Attribute("url");
    // With no parser the file name is empty, and then only the plain "#id" form is accepted.
    const TextView id = IsWithinDocument(url, Parser() ? Parser()->FileName().View() : "") ? FragmentOf(url) : "";
    const auto named = std::ranges::find_if(visualScenes, [&](const CCOLLADATemplate* visualScene) {
        // The test for an empty id keeps a URL that resolves to nothing from matching a visual
        // scene without an id.
        return !id.empty() && visualScene->Attribute("id") == id;
    });
    return named == visualScenes.end() ? nullptr : *named;
}

CSLModel& CSLCOLLADAScene::AddNodeLibrary() {
    if (!m_nodeLibrary) m_nodeLibrary.Replace(std::make_unique<CSLCOLLADAModel>(this, nullptr, nullptr));
    return *m_nodeLibrary.Get();
}

std::vector<CSLModel*> CSLCOLLADAScene::NodeModels() const {
    std::vector<CSLModel*> models = m_root ? m_root->Descendants() : std::vector<CSLModel*>();
    // The model that holds the node library is left out itself; only those below it are listed.
    if (m_nodeLibrary) std::ranges::copy(m_nodeLibrary->Descendants(), std::back_inserter(models));
    return models;
}

CSLEnvelopeList* CSLCOLLADAScene::AddEnvelopeList() {
    if (m_envelopeList || !m_document) return EnvelopeList();
    // Controllers carry the envelopes, so the list's own template stays outside the document.
    auto storage = CdotQELTemplate::Create();
    storage->Params().Add("nEnvelopes", TinyVariant::Int(0));
    // The list is built on the template first and takes ownership of it in the next statement, so
    // `storage` must live until then.
    m_envelopeList.Connect(std::make_unique<CSLCOLLADAEnvelopeList>(this, Root(), storage.get()));
    m_envelopeList->AdoptTemplate(std::move(storage));
    return Fixed(EnvelopeList());
}

CSLImageLibrary* CSLCOLLADAScene::AddImageLibrary() {
    // Returns the present library if there is one. The document is tested before GetLibrary is
    // called, which uses it unchecked.
    if (m_imageLibrary || !m_document) return GetImageLibrary();
    return m_imageLibrary.Connect(std::make_unique<CSLImageLibrary>(this, Root(), &GetLibrary("images")));
}

CSLMaterialLibrary* CSLCOLLADAScene::AddMaterialLibrary() {
    if (m_materialLibrary || !m_document) return GetMaterialLibrary();
    return m_materialLibrary.Connect(
        std::make_unique<CSLCOLLADAMaterialLibrary>(this, Root(), &GetLibrary("materials")));
}

CSLCOLLADAEffectLibrary* CSLCOLLADAScene::AddEffectLibrary() {
    if (m_effectLibrary || !m_document) return GetEffectLibrary();
    return m_effectLibrary.Connect(std::make_unique<CSLCOLLADAEffectLibrary>(this, Root(), &GetLibrary("effects")));
}

CSLCOLLADAEffectLibrary* CSLCOLLADAScene::ConnectEffectLibrary(std::unique_ptr<CSLCOLLADAEffectLibrary>&& library) {
    // The library is moved from only if there is a parser. Otherwise null is returned and the
    // caller still owns it.
    return Parser() ? m_effectLibrary.Connect(std::move(library)) : nullptr;
}

// Needs a document. Takes the first library that fits the kind, and adds one to the document if
// none does, so a mere lookup can change it.
CSLCOLLADALibrary& CSLCOLLADAScene::GetLibrary(TextView kind) {
    for (CdotQELTemplate* child : m_document->GetChildren()) {
        auto* library = dynamic_cast<CSLCOLLADALibrary*>(child);
        if (library && IsOfKind(library->TypeName(), kind)) return *library;
    }
    return *m_document->GetChildren().Add(std::make_unique<CSLCOLLADALibrary>(kind));
}

CdotQELTemplate* CSLCOLLADAScene::AddDocumentExtra(std::unique_ptr<CdotQELTemplate> product) {
    return m_document->AddToExtraTechnique(std::move(product));
}

void CSLCOLLADAScene::RegisterVisualScene(CCOLLADATemplate& visualScene) {
    // "scenes" also finds "library_visual_scenes", because that name contains it, but not a
    // library of physics scenes.
    const std::string id = GetLibrary("scenes").NextName();
    visualScene.SetInstanceName(id);
    visualScene.InstancedName().SetText(id);
    // A document shows one visual scene, and a loaded one may name one that it lacks.
    RemoveChildren(GetSceneElement(), "instance_visual_scene");
    AddInstanceTo(GetSceneElement(), "instance_visual_scene", id);
    // Remembered so that RetargetInstance can find the element by its id later.
    m_instancingElements.emplace_back(&visualScene);
}

// Ties the two elements by a fresh id from the library of that kind: `instanced` gets the id as
// its name, and `parent` a child element whose "url" is "#" and the id.
CCOLLADATemplate* CSLCOLLADAScene::RegisterInstance(CCOLLADATemplate& parent, CdotQELTemplate& instanced,
                                                    TextView kind) {
    const std::string id = GetLibrary(kind).NextName();
    instanced.SetInstanceName(id);
    parent.InstancedName().SetText(id);
    m_instancingElements.emplace_back(&parent);
    return AddInstanceTo(parent, InstanceElementName(kind), id);
}

// Here the kind is singular and used as it stands, unlike in RegisterInstance. The search ends at
// the first instance that has a "url".
bool CSLCOLLADAScene::RetargetInstance(CCOLLADATemplate& parent, TextView kind, TextView url) {
    for (CCOLLADATemplate* child : parent.Children()) {
        if (!child->TypeName().Contains("instance")) continue;
        child->Name().SetText(Join("instance_", kind));
        if (child->Attribute("url").IsNull()) continue;
        // "skin1" and "#skin1" both give "#skin1".
        child->SetAttribute("url", Join("#", url.WithoutPrefix("#")));
        return true;
    }
    return false;
}

bool CSLCOLLADAScene::RetargetInstance(TextView id, TextView kind, TextView url) {
    for (const Link<CCOLLADATemplate>& element : m_instancingElements) {
        // An element may be gone by now, so the link is tested first. If one with this id has no
        // instance to change, the search goes on.
        if (element && element->Attribute("id") == id && RetargetInstance(*element.Get(), kind, url)) return true;
    }
    return false;
}

void CSLCOLLADAScene::AddSID(CSLTemplate* owner, TextView sid, TextView member, CSLAnimatableType* parameter,
                             EFCurveType type, TextView parameterName) {
    m_sids.Add(owner, sid, member, parameter, type, parameterName);
}

TextView CSLCOLLADAScene::GetParameterNameByProxy(const CSLAnimatableType* proxy) const {
    const SidRecord* record = FindSIDByProxy(proxy);
    return record ? TextView(record->parameterName) : nullptr;
}

// An unknown target gives an empty AnimationTarget, not an error.
CSLScene::AnimationTarget CSLCOLLADAScene::FindAnimationTarget(const CSLTemplate& owner, TextView target) const {
    const SidRecord* record = FindSID(&owner, target);
    return record ? AnimationTarget{record->proxy.Get(), record->type, record->parameterName} : AnimationTarget{};
}

std::unique_ptr<CSLFCurve> CSLCOLLADAScene::MakeFCurve(CSLTemplate& owner, CdotQELTemplate* /*host*/, EFCurveType type,
                                                       EFCurveInterpolationType interpolation,
                                                       CSLAnimatableType& parameter) {
    // An "animation" element carries the keys, so the curve's own template stays outside the document.
    auto storage = CdotQELTemplate::Create();
    // The schema fills the template before the curve is built on it. The curve takes ownership
    // afterwards, as with the envelope list.
    storage->InitFromSchema("DY_FCurve", Parser());
    auto curve =
        std::make_unique<CSLCOLLADAFCurve>(this, owner.ParentModel(), storage.get(), type, interpolation, &parameter);
    curve->AdoptTemplate(std::move(storage));
    return curve;
}

}  // namespace lanthorn
