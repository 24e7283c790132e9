// Building a scene in code: each factory makes an object together with its template.
#include "lanthorn/scene/animation/mixer.h"
#include "lanthorn/scene/appearance/camera.h"
#include "lanthorn/scene/appearance/fx_tree.h"
#include "lanthorn/scene/appearance/global_material.h"
#include "lanthorn/scene/appearance/light.h"
#include "lanthorn/scene/appearance/qel_camera.h"
#include "lanthorn/scene/core/scene.h"
#include "lanthorn/scene/geometry/cluster.h"
#include "lanthorn/scene/geometry/nurbs_curve.h"
#include "lanthorn/scene/geometry/nurbs_surface.h"
#include "lanthorn/scene/geometry/qel_mesh.h"
#include "lanthorn/scene/kinematics/ik.h"
#include "lanthorn/scene/legacy/mesh.h"
#include "lanthorn/scene/legacy/transform.h"
#include "lanthorn/scene/model/model.h"
#include "lanthorn/scene/transform/qel_base_pose.h"

namespace lanthorn {
namespace {

/// A light is written with the parameters that its kind uses and no others.
CSLModel* KeepLightParameters(CSLModel* light, CSLLight::Parameter firstUnused) {
    // Null passes straight through, so a light that could not be added reaches the caller as null.
    if (!light) return nullptr;
    // The loop removes at one fixed index until `firstUnused` parameters are left, so those below
    // it keep their positions. With 5 parameters and `firstUnused` 3, it removes twice at index 3.
    // A template that is already short enough is left alone.
    CdotQELParams& parameters = light->Primitive()->Template()->Params();
    while (parameters.GetCount() > firstUnused) parameters.Remove(firstUnused);
    return light;
}

}  // namespace

// A model without a template gets no mixer: the result is null and `Rare()` is not even called.
// The factories below that test `Template()` follow the same rule.
CSLMixer* CSLModel::AddMixer() {
    return Template() ? Rare().mixer.Add(*this, "QEL_Mixer") : nullptr;
}

CSLTransform* CSLModel::AddBasePose() {
    CSLTransform* pose = Template() ? Rare().basePose.Add(*this, "DY_Transform") : nullptr;
    // A pose that could not be added is null and is passed on as such.
    if (pose) pose->SetIdentity();
    return pose;
}

CSLQELBasePose* CSLModel::AddQELBasePose() {
    // Only a pose that this call added is set to identity.
    if (Template() && Rare().qelBasePose.Add(*this, "QEL_BasePose")) GetQELBasePose()->SetIdentity();
    // Reads the model's pose again instead of using the result of `Add`, so a call that adds
    // nothing returns what the model already holds.
    return GetQELBasePose();
}

int CSLModel::AddGlobalMaterial() {
    // Tested before the template, so a model that has a global material answers `kRefused`, while
    // `kFailed` means that none could be made.
    if (GlobalMaterial()) return kRefused;
    return Template() && Rare().globalMaterial.Add(*this, "DY_GlobalMaterial") ? kOk : kFailed;
}

CSLConstraint* CSLModel::AddConstraint(CSLConstraint::EConstraintType type) {
    return Template() ? ConnectConstraint(CreateChild<CSLConstraint>("DY_Constraint", type)) : nullptr;
}

CSLCluster* CSLModel::AddCluster() {
    return Template() ? Fixed(Rare().clusters.Add(*this, "DY_Cluster")) : nullptr;
}

CSLFXTree* CSLModel::AddFXTree() {
    return Template() ? Rare().fxTrees.Add(*this, "QEL_FxTree") : nullptr;
}

CSLModel* CSLModel::AddModel() {
    return Fixed(m_children.Add(*this, "DY_Model"));
}

template <typename T, typename... Arguments>
CSLModel* CSLModel::AddPrimitiveChild(TextView typeName, Arguments... arguments) {
    // The type is looked up before the model is made, so a scene that lacks it gives null and this
    // model gains no empty child.
    CSLModel* child = Scene()->HasTemplateType(typeName) ? AddModel() : nullptr;
    // The primitive's template goes below the new child, not below this model.
    if (child) Fixed(child->m_primitive.Add<T>(*child, typeName, arguments...));
    return child;
}

/// In the file the template of a light or camera stands for its model, which therefore has none.
template <typename T>
CSLModel* CSLModel::AddSelfPlacedChild(TextView typeName) {
    // The template is made first, directly under this model. If that fails, no child has been
    // added yet.
    CdotQELTemplate* source = AddChildTemplate(typeName);
    if (!source) return nullptr;
    // The child's own template is null, so the factories here that test `Template()` also give
    // null when called on a light or camera model.
    CSLModel* child = AddChild(std::make_unique<CSLModel>(Scene(), this, nullptr));
    child->ConnectPrimitive(std::make_unique<T>(Scene(), child, source));
    return child;
}

CSLModel* CSLModel::AddNull() {
    return AddPrimitiveChild<CSLNull>("DY_Null");
}

CSLModel* CSLModel::AddInstance() {
    return AddPrimitiveChild<CSLInstance>("DY_Instance");
}

CSLModel* CSLModel::AddMesh() {
    return AddPrimitiveChild<CSLMesh>("DY_Mesh");
}

CSLModel* CSLModel::AddQELMesh() {
    return AddPrimitiveChild<CSLQELMesh>("QEL_Mesh");
}

CSLModel* CSLModel::AddCurveList() {
    return AddPrimitiveChild<CSLCurveList>("QEL_CurveList");
}

CSLModel* CSLModel::AddSurfaceMesh() {
    return AddPrimitiveChild<CSLSurfaceMesh>("QEL_SurfaceMesh");
}

CSLModel* CSLModel::AddQELCamera() {
    return AddPrimitiveChild<CSLQELCamera>("QEL_Camera");
}

CSLModel* CSLModel::AddCamera() {
    return AddSelfPlacedChild<CSLCamera>("DY_Camera");
}

CSLModel* CSLModel::AddPointLight() {
    return KeepLightParameters(AddSelfPlacedChild<CSLPointLight>("DY_Light"), CSLLight::kAim);
}

CSLModel* CSLModel::AddInfiniteLight() {
    return KeepLightParameters(AddSelfPlacedChild<CSLInfiniteLight>("DY_Light"), CSLLight::kAim);
}

// Cut at `kConeAngle` where point and infinite lights are cut at `kAim`.
CSLModel* CSLModel::AddDirectionalLight() {
    return KeepLightParameters(AddSelfPlacedChild<CSLDirectionalLight>("DY_Light"), CSLLight::kConeAngle);
}

// A spot light keeps each parameter of the fresh template, so nothing is cut here.
CSLModel* CSLModel::AddSpotLight() {
    return AddSelfPlacedChild<CSLSpotLight>("DY_Light");
}

CSLModel* CSLModel::AddIKRoot() {
    return AddPrimitiveChild<CSLIKRoot>("DY_IK_Root");
}

CSLModel* CSLModel::AddIKEffector() {
    return AddPrimitiveChild<CSLIKEffector>("DY_IK_Effector");
}

// Extends a chain from its root or from a joint; the new joint becomes a child of this model. Null
// on an effector, on a model whose primitive is no part of a chain, and on a link that has no
// chain.
CSLModel* CSLModel::AddIKJoint() {
    const CSLIK* link = PrimitiveAs<CSLIK>(this);
    CSLIKRoot* chain = link && link->Type() != ETemplateType::kIKEffector ? link->GetChain() : nullptr;
    // The chain is known before the child is made, so a refused call leaves the scene unchanged.
    return chain ? chain->ConnectJoint(AddPrimitiveChild<CSLIKJoint>("DY_IK_Joint", link->GetRoot())) : nullptr;
}

CSLModel* CSLModel::AddIKChain(int jointCount) {
    // A count of zero or less returns null before anything is made.
    CSLModel* root = jointCount > 0 ? AddIKRoot() : nullptr;
    if (!root) return nullptr;
    // The effector is a child of the root, not of the last joint.
    PrimitiveAs<CSLIKRoot>(root)->ConnectEffector(root->AddPrimitiveChild<CSLIKEffector>("DY_IK_Effector", root));
    CSLModel* last = root;
    // Each joint goes below the one before: a count of 2 gives the root, a joint under it and a
    // second joint under the first.
    for (int i = 0; i < jointCount; ++i) last = last->AddIKJoint();
    return root;
}

}  // namespace lanthorn
