/*
 * Turns the light, camera and node instances below a node into the primitive of that node's model.
 * Each reader goes through AcceptInstance first, which refuses all but the node's first instance.
 * Lights and cameras then resolve their URL to a library member, whose elements are kept for the
 * load and shared by the instances that name it. A node instance gets its primitive here but its
 * reference only in ResolveNodeInstances, after the load. A reader that returns null leaves the
 * model without a primitive, for AddNullUnlessShown to fill.
 */
#include "lanthorn/collada/reader/node_instance.h"

#include "lanthorn/collada/document/elements.h"
#include "lanthorn/collada/document/kept_references.h"
#include "lanthorn/collada/document/warnings.h"
#include "lanthorn/collada/geometry/geometry_table.h"
#include "lanthorn/collada/model/collada_camera.h"
#include "lanthorn/collada/model/collada_instance.h"
#include "lanthorn/collada/model/collada_light.h"
#include "lanthorn/collada/model/collada_model.h"
#include "lanthorn/collada/model/node_transform.h"

namespace lanthorn {
namespace {

// The entry is built from the member and the parser only when the member is not yet a key, so ten
// nodes with the same light search its elements once. The reference outlasts later insertions,
// since an unordered_map does not move its elements when it grows.
template <typename Elements>
const Elements& ElementsOf(CCOLLADATemplate& member, std::unordered_map<const CCOLLADATemplate*, Elements>& known,
                           const SLLoadContext& context) {
    return known.try_emplace(&member, member, *context.scene.Parser()).first->second;
}

/// Each instance of a light or camera has animation targets of its own, with copies of the "sid"s that they share.
void PayForTargets(std::size_t firstRecord, CSLCOLLADAScene& scene) {
    // New records are at the end: with 40 before the reading and 43 after it, those at 40, 41 and
    // 42 are paid for.
    const std::deque<SidRecord>& records = scene.SIDs().Records();
    for (std::size_t i = firstRecord; i < records.size(); ++i) scene.Geometries().Afford(std::ssize(records[i].target));
}

// The node is that of the model, not the library's element, which Bind brings in afterwards. A
// kind other than spot or directional gives a point light.
std::unique_ptr<CSLLight> MakeLight(CSLLight::EKind kind, CCOLLADATemplate& node, const SLLoadContext& context) {
    switch (kind) {
        case CSLLight::EKind::kSpot: return context.Make<LoadedLight<CSLCOLLADASpotLight>>(node);
        case CSLLight::EKind::kDirectional: return context.Make<LoadedLight<CSLDirectionalLight>>(node);
        default: return context.Make<LoadedLight<CSLPointLight>>(node);
    }
}

/// The flags stay false.
void SetDefaults(CSLLightInfo& info) {
    info.SetIntensity(1);
    info.SetUmbra(0.75f);
    info.SetFalloffMode(CSLLightInfo::EFallofMode{1});
    info.SetStart(1);
    info.SetEnd(100);
    info.SetFactor(0.75f);
}

std::unique_ptr<CSLPrimitive> ReadLight(CCOLLADATemplate& element, CSLModel& model, const SLLoadContext& context) {
    if (NodeTransform* transform = NodeTransform::Of(model)) transform->DropStack();
    const LightElements& elements = ElementsOf(element, DocumentLoad::Of(context).lights, context);
    std::unique_ptr<CSLLight> light = MakeLight(elements.kind, *NodeOf(&model), context);
    elements.Bind(*light);
    // The flag belongs to the shared entry, so each light of this member gets the defaults, not
    // just the first.
    if (elements.hasNewInfo) SetDefaults(*light->GetLightInfo());
    return light;
}

std::unique_ptr<CSLPrimitive> ReadCamera(CCOLLADATemplate& element, CSLModel& model, const SLLoadContext& context) {
    const CameraElements& elements = ElementsOf(element, DocumentLoad::Of(context).cameras, context);
    auto camera = std::make_unique<LibraryCamera>(&context.scene, &model, elements);
    if (elements.hasNewSettings) {
        camera->SetStd(9);
        camera->SetProjection(1);
        camera->SetInterestDistance(20);
    }
    // Without such an element the camera keeps the type it has. A name other than "yfov" counts as
    // horizontal.
    if (elements.fov) {
        camera->SetFovType(elements.fov->IsNamed("yfov") ? CSLQELCamera::kVerticalFov : CSLQELCamera::kHorizontalFov);
    }
    return camera;
}

CSLPrimitive* ReadSharedPrimitive(const CCOLLADATemplate& instance, const SLLoadContext& context, TextView keptAs,
                                  decltype(&ReadLight) read) {
    CSLCOLLADAScene& scene = DocumentLoad::Of(context).scene;
    CSLModel* model = AcceptInstance(instance, context);
    CCOLLADATemplate* element = model ? ResolveInstance(instance, context, keptAs) : nullptr;
    // Tested after the URL is resolved, so that one that names nothing is kept even when the table
    // is exhausted. The cost of this instance is charged only below, and so can stop later ones
    // but not this one.
    if (!element || scene.Geometries().IsExhausted()) return nullptr;

    // Must be taken before the reading, which may add records.
    const std::size_t firstTarget = scene.SIDs().Records().size();
    std::unique_ptr<CSLPrimitive> primitive = read(*element, *model, context);
    PayForTargets(firstTarget, scene);
    // The model of a light or camera has the whole id as its name, "MDL-" included.
    model->SetName(Join(NodeOf(model)->Attribute("id")));
    return model->ConnectPrimitive(std::move(primitive));
}

/// A model has one primitive, so a node shows one instance.
void WarnOfHiddenInstance(const CCOLLADATemplate& node, const CCOLLADATemplate& instance, CSLScene& scene) {
    // A node without an id is told by its name.
    const TextView id = node.Attribute("id");
    Warn(scene, Join("Node ", Quoted(id.empty() ? node.Attribute("name") : id),
                     " shows only its first instance, and not its \"", instance.TypeName(), "\" of ",
                     Quoted(instance.Attribute("url")), "."));
}

}  // namespace

CSLCOLLADAModel* AcceptInstance(const CCOLLADATemplate& instance, const SLLoadContext& context) {
    auto* model = dynamic_cast<CSLCOLLADAModel*>(context.model.Get());
    CCOLLADATemplate* node = model ? model->Node() : nullptr;
    // An element below some other node than the current model's is refused without a warning.
    if (!node || instance.GetParent() != node) return nullptr;
    if (model->InstanceElement() != &instance) {
        WarnOfHiddenInstance(*node, instance, context.scene);
        return nullptr;
    }
    // The node holds the element, and so all that a name of the instance would tell. One that names nothing in
    // the document stays in it whatever the model shows.
    model->ShowReadInstance(!LocalID(instance.Attribute("url")).empty());
    return model;
}

// Needs a model in the context, which is not checked here: call it only once AcceptInstance has
// given one.
CCOLLADATemplate* ResolveInstance(const CCOLLADATemplate& instance, const SLLoadContext& context, TextView keptAs) {
    const TextView url = instance.Attribute("url");
    CCOLLADATemplate* target = DocumentLoad::Of(context).index.ResolveURL(instance.TypeName(), url);
    if (!target) KeepReference(*context.model.Get(), keptAs, url);
    return target;
}

CSLTemplate* ReadLightInstance(CCOLLADATemplate& instance, SLLoadContext& context) {
    return ReadSharedPrimitive(instance, context, kLightReference, ReadLight);
}

CSLTemplate* ReadCameraInstance(CCOLLADATemplate& instance, SLLoadContext& context) {
    return ReadSharedPrimitive(instance, context, kCameraReference, ReadCamera);
}

// The URL is not looked up yet, as its node may come later in the document and have no model.
// ReadNotedNodeInstance has to be the caller: without the flag that it sets, ResolveNodeInstances
// returns at once and the reference is not set.
CSLTemplate* ReadNodeInstance(CCOLLADATemplate& instance, SLLoadContext& context) {
    CSLModel* model = AcceptInstance(instance, context);
    return model ? model->ConnectPrimitive(context.Make<CSLCOLLADAInstance>(instance)) : nullptr;
}

}  // namespace lanthorn
