// Building a COLLADA scene in code: each factory makes a child model together with its elements.
#include "lanthorn/collada/animation/collada_mixer.h"
#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/geometry/collada_mesh.h"
#include "lanthorn/collada/model/collada_camera.h"
#include "lanthorn/collada/model/collada_instance.h"
#include "lanthorn/collada/model/collada_light.h"
#include "lanthorn/collada/model/collada_model.h"

namespace lanthorn {
namespace {

/// A "camera" in its library, with a perspective of zeros, and its instance in the node.
CCOLLADATemplate& AddCameraElement(CSLCOLLADAScene& scene, CCOLLADATemplate& node) {
    CCOLLADATemplate& camera = *scene.GetLibrary("cameras").AddChild("camera");
    CCOLLADATemplate* perspective = camera.AddChild("optics")->AddChild("technique_common")->AddChild("perspective");
    perspective->AddChild("yfov")->AddFloatParameter("fov", 0);
    perspective->AddChild("znear")->AddFloatParameter("near", 0);
    perspective->AddChild("zfar")->AddFloatParameter("far", 0);
    scene.RegisterInstance(node, camera, "cameras");
    return camera;
}

}  // namespace

// A second call returns null rather than the mixer that is already connected.
CSLMixer* CSLCOLLADAModel::AddMixer() {
    return Mixer() ? nullptr : ConnectMixer(CSLCOLLADAMixer::CreateFor(*this));
}

// Returns null, with no node added, when HostOfChildren gives no element. The factories that start
// from this one pass that null on to their caller.
CSLModel* CSLCOLLADAModel::AddModel() {
    CCOLLADATemplate* host = HostOfChildren();
    return host ? Fixed(AddChild(std::make_unique<CSLCOLLADAModel>(Scene(), this, host->AddChild("node")))) : nullptr;
}

CSLModel* CSLCOLLADAModel::AddQELMesh() {
    CSLModel* child = AddModel();
    // Leaving before the library is touched keeps it free of a geometry that no node would
    // instance.
    if (!child) return nullptr;
    CSLCOLLADAScene& scene = COLLADASceneOf(*this);
    CCOLLADATemplate* geometry = scene.GetLibrary("geometries").AddChild("geometry");
    Fixed(child->ConnectPrimitive(std::make_unique<CSLCOLLADAMesh>(&scene, child, geometry)));
    scene.RegisterInstance(*NodeOf(child), *geometry, "geometries");
    return child;
}

CSLModel* CSLCOLLADAModel::AddInstance() {
    CSLModel* child = AddModel();
    if (!child) return nullptr;
    CCOLLADATemplate* instance = NodeOf(child)->AddChild("instance_node");
    // The instance refers to no node yet, and RenameReferences passes over an empty url.
    instance->AddAttribute("url", "");
    Fixed(child->ConnectPrimitive(std::make_unique<CSLCOLLADAInstance>(Scene(), child, instance)));
    return child;
}

// The camera sits in an ordinary child from AddModel, whose own node holds the camera's instance.
// AddCamera differs: there the primitive, not the model, is given the node.
CSLModel* CSLCOLLADAModel::AddQELCamera() {
    CSLModel* child = AddModel();
    if (!child) return nullptr;
    const CameraElements camera(AddCameraElement(COLLADASceneOf(*this), *NodeOf(child)), *Scene()->Parser());
    CSLPrimitive* placed = child->ConnectPrimitive(std::make_unique<LibraryCamera>(Scene(), child, camera));
    placed->SetName("");
    NotePlacement(*placed, *ElementOf(placed));
    return child;
}

// Makes a child whose primitive stands on the new "node" element, while the model itself is
// constructed with no element. The result is the primitive, from which callers reach the model
// through ParentModel; it is null, with nothing added, when there is no host.
template <typename T>
T* CSLCOLLADAModel::AddSelfPlaced(const char* defaultID) {
    CCOLLADATemplate* host = HostOfChildren();
    if (!host) return nullptr;
    CCOLLADATemplate* node = host->AddChild("node");
    node->AddAttribute("id", defaultID);

    auto child = std::make_unique<CSLCOLLADAModel>(Scene(), this, nullptr);
    // WantedID falls back on this for as long as the model has no name, so it has to agree with
    // the "id" written on the node above.
    child->Rare().defaultID = defaultID;
    // The primitive takes a plain pointer to the child, which stays valid when ownership moves to
    // AddChild on the next line.
    child->ConnectPrimitive(std::make_unique<T>(Scene(), child.get(), node));
    return PrimitiveAs<T>(AddChild(std::move(child)));
}

// Notes in the parent model which primitive was placed, and appends the elements that belong to
// it. A later call replaces the primitive but adds to the list.
void CSLCOLLADAModel::NotePlacement(CSLPrimitive& placed, CCOLLADATemplate& element) {
    auto* model = dynamic_cast<CSLCOLLADAModel*>(placed.ParentModel());
    if (!model) return;
    RareParts& rare = model->Rare();
    rare.placed = &placed;
    rare.placement.emplace_back(&element);
    // A model without a template has its node held by the primitive, so that node is listed too.
    // For a light from AddLight the list is then the "light" element followed by the "node".
    if (!model->Template()) rare.placement.emplace_back(ElementOf(&placed));
}

CSLModel* CSLCOLLADAModel::AddCamera() {
    using enum lanthorn::EFCurveType;
    auto* camera = AddSelfPlaced<CSLCOLLADACamera>("cameraID");
    if (!camera) return nullptr;
    CCOLLADATemplate* lookAt = AddLookAt(*camera, camera->GetPositionProxy(), camera->GetInterestPositionProxy());
    // A lookat holds nine numbers: position, interest and up vector, three each. The up vector is
    // the third triple, so its X is at 2 * 3 + 0 = 6 and its Z at 8.
    camera->GetUpVectorProxy().ConnectSID(
        *camera, lookAt, {{{6, kRoll, nullptr, "UPx"}, {7, kRoll, nullptr, "UPy"}, {8, kRoll, nullptr, "UPz"}}});

    CCOLLADATemplate& element = AddCameraElement(COLLADASceneOf(*this), *ElementOf(camera));
    NotePlacement(*camera, element);
    // AddCameraElement has just given each of these three elements a single float, hence index 0
    // for each.
    camera->GetFieldOfViewProxy().ConnectSID(*camera, element.FindDescendant("yfov"), 0, nullptr, kFov, nullptr);
    camera->GetNearPlaneProxy().ConnectSID(*camera, element.FindDescendant("znear"), 0, nullptr, kNear, nullptr);
    camera->GetFarPlaneProxy().ConnectSID(*camera, element.FindDescendant("zfar"), 0, nullptr, kFar, nullptr);
    return camera->ParentModel();
}

// The kind becomes the name of the element under "technique_common", so it has to suit the class
// T, which must convert to CSLLight.
template <typename T>
CSLModel* CSLCOLLADAModel::AddLight(TextView kind) {
    CSLLight* light = AddSelfPlaced<T>("lightID");
    if (!light) return nullptr;
    CSLCOLLADAScene& scene = COLLADASceneOf(*this);
    CCOLLADATemplate& element = *scene.GetLibrary("lights").AddChild("light");
    CCOLLADATemplate* color = element.AddChild("technique_common")->AddChild(kind)->AddChild("color");
    for (const char* channel : {"red", "green", "blue"}) color->AddFloatParameter(channel, 0);

    AddLightPlacement(*light);
    LightElements(element, *scene.Parser()).Bind(*light);
    // The light's own element is the node that AddSelfPlaced made, so the instance goes there and
    // the "light" stays in its library.
    scene.RegisterInstance(*ElementOf(light), element, "lights");
    NotePlacement(*light, element);
    return light->ParentModel();
}

CSLModel* CSLCOLLADAModel::AddPointLight() {
    return AddLight<CSLPointLight>("point");
}

CSLModel* CSLCOLLADAModel::AddDirectionalLight() {
    return AddLight<CSLDirectionalLight>("directional");
}

CSLModel* CSLCOLLADAModel::AddSpotLight() {
    return AddLight<CSLCOLLADASpotLight>("spot");
}

}  // namespace lanthorn
