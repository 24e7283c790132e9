/*
 * Covers the model tree and the parts attached to a model: visibility, transforms, primitives,
 * instances, envelopes and the factories that create them. A model usually stands on a template,
 * the node that is written to the file, so an edit has to keep the tree of models and the tree of
 * templates in step. Many cases therefore check the live objects first and then write the scene,
 * and some load the result again. Lights and cameras are the exception, because their own template
 * stands for the model. Refused calls are checked for leaving the scene as it was.
 */
#include <gmock/gmock.h>

#include "lanthorn/scene/animation/mixer.h"
#include "lanthorn/scene/appearance/fx_tree.h"
#include "lanthorn/scene/appearance/light.h"
#include "lanthorn/scene/custom/custom_pset.h"
#include "lanthorn/scene/geometry/cluster.h"
#include "lanthorn/scene/geometry/envelope.h"
#include "lanthorn/scene/legacy/transform.h"
#include "lanthorn/scene/model/visibility.h"
#include "lanthorn/scene/transform/qel_base_pose.h"
#include "lanthorn/scene/transform/qel_transform.h"
#include "scene/test_scene.h"
#include "support/trace_capture.h"

namespace lanthorn {
namespace {

using test::Squeezed;
using test::TestScene;
using testing::FieldsAre;
using testing::HasSubstr;
using testing::Not;

/// The names of the models below this one, with each one's children in brackets.
std::string Outline(const CSLModel& model) {
    // For kFamily this gives "a(b(c) lamp) d cam". A question mark after a name means that the
    // child does not point back to the model listing it, which makes any comparison with a plain
    // outline fail.
    std::string outline;
    for (const CSLModel* child : model.GetChildrenList()) {
        outline += Join(outline.empty() ? "" : " ", child->GetName(), child->Parent() == &model ? "" : "?");
        if (child->GetChildrenCount() > 0) outline += Join("(", Outline(*child), ")");
    }
    return outline;
}

// Checks the live tree and then the tree read from the written text. The second check fails when a
// model moved but its template did not.
void ExpectTreeAndFile(TestScene& scene, std::string_view outline) {
    EXPECT_EQ(Outline(*scene.Root()), outline);
    EXPECT_EQ(Outline(*TestScene(scene.Written()).Root()), outline);
}

// "lamp" and "cam" have no DY_Model around them, yet each is loaded as a model of its own, "lamp"
// below "a" and "cam" at the top.
constexpr std::string_view kFamily = R"(
    DY_Model MDL-a { DY_Model MDL-b { DY_Model MDL-c { } } DY_Light lamp { 0, 1 1 1, 0 0 0 } }
    DY_Model MDL-d { } DY_Camera cam { 0 0 0, 0 0 0, 0, 0, 0, 0 })";

TEST(Model, IsNamedWithoutThePrefixAndWrittenWithIt) {
    // The prefix counts in upper case, with its hyphen, and once: "mdl-b" and "MDL" are plain
    // names, and "MDL-MDL-c" keeps its second prefix.
    TestScene scene(3, 0, "DY_Model MDL-a { } DY_Model mdl-b { } DY_Model MDL { } DY_Model MDL-MDL-c { }");
    ExpectTreeAndFile(scene, "a mdl-b MDL MDL-c");

    scene.Model("a").SetName("z");
    // The legacy transforms carry the model's name behind prefixes of their own, so a rename has
    // to reach them as well.
    scene.Model("z").AddBasePose();
    for (const char* name : {"DY_Model MDL-mdl-b {", "DY_Transform SRT-z {", "DY_Transform BASEPOSE-z {"}) {
        EXPECT_THAT(scene.Written(), HasSubstr(name));
    }
}

TEST(Model, GetsAVisibleIdentityOnlyWhereTheFileHasNothing) {
    TestScene old(
        3, 60,
        "DY_Model MDL-bare { } DY_Model MDL-flat { DY_Visibility { 0 } DY_Transform SRT-flat { 0 0 0 0 0 0 0 0 0 } }");
    // "bare" has no transform and gets a scale of 1, while the zero scale and the hidden state
    // written for "flat" are kept as read.
    EXPECT_EQ(old.FindParameter("bare.kine.local.scly")->GetFloatValue(), 1);
    EXPECT_EQ(old.FindParameter("flat.kine.local.scly")->GetFloatValue(), 0);
    EXPECT_FALSE(old.Model("flat").Visibility()->GetVisibility());
    EXPECT_EQ(old.Model("bare").QELTransform(), nullptr);

    TestScene scene(5, 0);
    CSLModel& model = *scene.Root()->AddModel();
    model.Fix();
    // The two children are the templates of the visibility and the transform that a version 5
    // model gets by default.
    EXPECT_EQ(model.Template()->GetChildren().GetCount(), 2);
    EXPECT_TRUE(model.Visibility()->GetVisibility());
    EXPECT_THAT(model.QELTransform()->GetPivotCompScale(), FieldsAre(1, 1, 1));
    EXPECT_THAT(model.AddQELBasePose()->GetScale(), FieldsAre(1, 1, 1));
    EXPECT_THAT(scene.Written(), HasSubstr("\"XYZ\""));
}

TEST(Model, AVisibilityFirstAskedForLateStandsOnTheOneTemplateThatFixAdded) {
    TestScene scene(5, 0);
    CSLModel& model = *scene.Root()->AddModel();
    // The template exists as soon as the model is added, before anything has asked for the
    // visibility object.
    const std::vector<CdotQELTemplate*> added = model.Template()->FindChildren("DY_Visibility");
    ASSERT_EQ(added.size(), 1u);
    model.AddModel();
    // Adding a child and fixing again must not add a second visibility template.
    model.Fix();
    // Refused even though Visibility() has not been called yet: the template that is already there
    // belongs to the model's own visibility.
    EXPECT_EQ(model.ConnectVisibility(std::make_unique<CSLVisibility>(&scene, &model, nullptr)), nullptr);

    CSLVisibility* visibility = model.Visibility();
    ASSERT_NE(visibility, nullptr);
    EXPECT_EQ(visibility->Template(), added[0]);
    EXPECT_EQ(model.Template()->FindChildren("DY_Visibility"), added);
    EXPECT_TRUE(visibility->GetVisibility());
    EXPECT_EQ(model.Visibility(), visibility);
}

TEST(Model, AFailedPartStopsTheMembersButNotTheNamesOrTheOptionalParts) {
    struct FailingSet : CSLCustomPSet {
        using CSLCustomPSet::CSLCustomPSet;
        // Returns a code of its own, so that the result can be recognised when it comes back
        // through the visibility and the model.
        int Synchronize() override { return kWrongType; }
    };
    TestScene scene(3, 60, R"(DY_Model MDL-m { DY_Instance { "c" } DY_Model MDL-c { } })");
    CSLModel& model = scene.Model("m");
    const CSLInstance& instance = scene.PrimitiveOf<CSLInstance>("m");
    CSLModel& child = scene.Model("c");
    CSLVisibility& visibility = *model.Visibility();
    // Hangs the failing set below the visibility, a part that the model synchronizes before its
    // primitive and its children.
    visibility.ConnectCustomPSet(visibility.CreateChild<FailingSet>("QEL_CustomPSet"));
    ASSERT_TRUE(model.AddBasePose() && model.AddCluster() && model.AddFXTree());
    CSLConstraint& constraint = *model.AddConstraint(CSLConstraint::EConstraintType::kPosition);
    model.GetFXTreeList()[0]->SetName("fx");
    // The names are changed after loading and not yet written, so each template still shows the
    // old name until its part is synchronized.
    model.SetName("z");
    child.SetName("renamed");

    const test::TraceCapture trace;
    EXPECT_EQ(model.Synchronize(), kWrongType);
    // The innermost part reports first, and each part above it adds its own line.
    EXPECT_EQ(trace.Text(), "ERROR : CSLCustomPSet::Synchronize\nERROR : CSLVisibility::Synchronize\n");

    // The names of the model and its legacy transforms are written all the same...
    EXPECT_EQ(model.Template()->InstanceName(), "MDL-z");
    EXPECT_EQ(model.Transform()->Template()->InstanceName(), "SRT-z");
    EXPECT_EQ(model.BasePose()->Template()->InstanceName(), "BASEPOSE-z");
    // ...and so are the clusters, the constraints and the FX trees...
    EXPECT_EQ(model.GetClusterList()[0]->Template()->Params().Value(0).Text(), "z");
    EXPECT_EQ(constraint.Template()->Params().Value(0).Text(), "z");
    EXPECT_EQ(model.GetFXTreeList()[0]->Template()->InstanceName(), "fx");
    // ...whereas the primitive and the children after the failure are not.
    EXPECT_EQ(instance.StoredReferenceName(), "c");
    EXPECT_EQ(child.Template()->InstanceName(), "MDL-c");
}

TEST(Visibility, IsReachedByItsTwoNamesAndByItsCurveTypeAlone) {
    TestScene scene(6, 0, "DY_Model MDL-m { DY_Visibility { 0 } }");
    CSLVisibility& visibility = *scene.Model("m").Visibility();
    CSLAnimatableType* proxy = &visibility.GetVisibilityProxy();
    // The two names reach the same proxy and are matched with their case, so "VIEWVIS" finds
    // nothing. A curve finds it by its type and needs no name; the name with a general parameter
    // curve does not lead there.
    EXPECT_EQ(visibility.ParameterFromName("viewvis"), proxy);
    EXPECT_EQ(visibility.ParameterFromName("NODEVIS"), proxy);
    EXPECT_EQ(visibility.ParameterFromName("VIEWVIS"), nullptr);
    EXPECT_EQ(visibility.GetParameterForFCurve(EFCurveType::kNodeVisibility, nullptr), proxy);
    EXPECT_EQ(visibility.GetParameterForFCurve(EFCurveType::kParameter, "viewvis"), nullptr);
    EXPECT_EQ(scene.Model("m").ParameterFromName("visibility"), nullptr);
    EXPECT_EQ(scene.Model("m").ParameterFromName("visibility.NODEVIS"), proxy);

    // Without a template the model is shown.
    EXPECT_TRUE(CSLVisibility(&scene, nullptr, nullptr).GetVisibility());
}

TEST(Model, MovesWithItsTemplateButNeverBelowItself) {
    TestScene scene(6, 0, kFamily);
    // "c" lies below "b", so this covers the model itself, an indirect descendant and no parent at
    // all. Accepting either of the first two would cut the subtree off from the root.
    for (CSLModel* parent : {&scene.Model("a"), &scene.Model("c"), static_cast<CSLModel*>(nullptr)}) {
        EXPECT_EQ(scene.Model("a").Reparent(parent), kBadArgument);
    }
    EXPECT_EQ(scene.Root()->Reparent(&scene.Model("d")), kBadArgument);
    ExpectTreeAndFile(scene, "a(b(c) lamp) d cam");

    // After the first two moves the tree is a(lamp) cam b(c(d)). "lamp" then goes below "d" and
    // "cam" below "a", which also moves models that have no template of their own.
    EXPECT_EQ(scene.Model("b").Reparent(scene.Root()), kOk);
    EXPECT_EQ(scene.Model("d").Reparent(&scene.Model("c")), kOk);
    EXPECT_EQ(scene.Model("lamp").Reparent(&scene.Model("d")), kOk);
    EXPECT_EQ(scene.Model("cam").Reparent(&scene.Model("a")), kOk);
    ExpectTreeAndFile(scene, "a(cam) b(c(d(lamp)))");
    EXPECT_TRUE(CSLModel::IsDescendant(&scene.Model("b"), &scene.Model("lamp")));
    // "lamp" started below "a", so an answer based on its old place would be true.
    EXPECT_FALSE(CSLModel::IsDescendant(&scene.Model("a"), &scene.Model("lamp")));
}

TEST(Model, IsDeletedWithAllItsTemplates) {
    TestScene scene(6, 0, kFamily);
    CSLModel& root = *scene.Root();
    // Deleting works on direct children, and "b" is a grandchild of the root.
    EXPECT_EQ(root.DeleteChild(&scene.Model("b")), kBadArgument);
    // The root has the three children "a", "d" and "cam", so the valid indices are 0 to 2.
    EXPECT_EQ(root.DeleteChildAt(3), kBadArgument);
    EXPECT_EQ(root.DeleteChildAt(-1), kBadArgument);

    // Until the next write these stand at the top level, since a light's model has no template.
    scene.Model("lamp").AddCustomPSet();
    scene.Model("lamp").AddModel();
    EXPECT_EQ(scene.Model("a").DeleteChild(&scene.Model("lamp")), kOk);
    EXPECT_EQ(root.DeleteChildAt(2), kOk);
    // The property set and the model added to "lamp" must have gone with it, although their
    // templates did not stand below the light's.
    ExpectTreeAndFile(scene, "a(b(c)) d");

    EXPECT_EQ(root.ClearChildren(), kOk);
    // Compares with a scene that never had models, so a leftover template at any level is noticed.
    EXPECT_EQ(scene.Written(), TestScene(6, 0).Written());
}

TEST(Model, HandsAChildOverWithoutTouchingTheFile) {
    TestScene scene(6, 0, kFamily);
    std::unique_ptr<CSLModel> removed;
    EXPECT_EQ(scene.Root()->RemoveChild(nullptr, removed), kNotFound);
    ASSERT_EQ(scene.Model("a").RemoveChild(&scene.Model("b"), removed), kOk);
    // Ownership passes to the caller, but the template still stands below "a". The model should be
    // given a new parent before the scene is written, as happens next.
    EXPECT_EQ(removed->Template()->GetParent(), scene.Model("a").Template());

    // Connecting to "d" and fixing brings the template along with its whole subtree.
    scene.Model("d").AddChild(std::move(removed))->Fix();
    ExpectTreeAndFile(scene, "a(lamp) d(b(c)) cam");
}

TEST(Model, KeepsItsFirstVisibilityButReplacesItsPrimitive) {
    TestScene scene(6, 0, "DY_Model MDL-m { DY_Null { } }");
    CSLModel& model = scene.Model("m");

    auto visibility = std::make_unique<CSLVisibility>(&scene, &model, nullptr);
    EXPECT_EQ(model.ConnectVisibility(std::move(visibility)), nullptr);
    // When the connection is refused the pointer has not been emptied, so the caller still owns
    // the object despite the std::move.
    EXPECT_NE(visibility, nullptr);

    // The link turns null when its target is destroyed, which proves that the replaced primitive
    // was deleted and not merely detached.
    const Link<CSLPrimitive> displaced(model.Primitive());
    model.ConnectPrimitive(std::make_unique<CSLInstance>(&scene, nullptr, nullptr));
    EXPECT_FALSE(displaced);
    // The instance was built without a parent and receives it on being connected.
    EXPECT_EQ(model.Primitive()->ParentModel(), &model);
    model.ConnectPrimitive(nullptr);
    // Connecting null removes the primitive, and the type falls back to that of a plain model.
    EXPECT_EQ(model.GetPrimitiveType(), ETemplateType::kModel);
}

TEST(Model, TakesTheTemplateOfAPrimitiveFromAnotherModel) {
    TestScene scene(6, 0, R"(DY_Model MDL-a { DY_Instance { "c", } }
        DY_Model MDL-group { DY_Model MDL-b { } } DY_Model MDL-c { })");
    CSLModel& b = scene.Model("b");
    // Release hands over ownership, and connecting moves the primitive's template below the new
    // model. Otherwise the file would still give the instance to "a".
    b.ConnectPrimitive(scene.Model("a").ReleasePrimitive());
    EXPECT_EQ(b.Primitive()->Template()->GetParent(), b.Template());
    for (const EFileFormat format : {EFileFormat::kText, EFileFormat::kBinary}) {
        const TestScene copy(scene.Written(format));
        EXPECT_EQ(copy.Model("a").Primitive(), nullptr);
        EXPECT_EQ(copy.PrimitiveOf<CSLInstance>("b").GetReference(), &copy.Model("c"));
    }

    // A light's template stands for its model, which has none.
    TestScene lit(6, 0, R"(DY_Model MDL-room { } DY_Light lamp { 2, 1 2 3, 4 5 6, 7 8 9, 10, 11, })");
    CSLModel& moved = *lit.Model("room").AddChild(std::make_unique<CSLModel>(&lit, nullptr, nullptr));
    moved.SetName("spot");
    // The new model has no template, so the released light's template has to stand for it. After
    // the reload the light is called "spot", lies below "room" and is still a spot light with its
    // cone angle of 10.
    moved.ConnectPrimitive(lit.Model("lamp").ReleasePrimitive());
    const TestScene copy(lit.Written());
    EXPECT_EQ(copy.FindModel("lamp"), nullptr);
    EXPECT_EQ(copy.Model("spot").Parent(), &copy.Model("room"));
    EXPECT_EQ(copy.PrimitiveOf<CSLSpotLight>("spot").GetConeAngle(), 10);
}

TEST(ModelFactories, MakeNothingWhereTheyRefuse) {
    TestScene scene(5, 0, "DY_Model MDL-m { }");
    CSLModel& model = scene.Model("m");
    CSLModel& root = *scene.Root();
    const CSLQELBasePose* pose = model.AddQELBasePose();
    ASSERT_TRUE(model.AddMixer() && model.AddGlobalMaterial() == kOk && model.AddBasePose());
    // Taken after each part was added once, so that the later comparison shows whether a refused
    // second attempt changed anything.
    const std::string before = scene.Written();

    // A second request for this pose returns the existing one, whereas the legacy pose, the mixer
    // and the global material refuse to be added twice.
    EXPECT_EQ(model.AddQELBasePose(), pose);
    EXPECT_EQ(model.AddGlobalMaterial(), kRefused);
    EXPECT_EQ(root.AddGlobalMaterial(), kFailed);
    EXPECT_FALSE(model.AddMixer() || model.AddBasePose() || model.AddIKJoint() || model.AddIKChain(0));
    EXPECT_FALSE(model.AddMesh() || model.AddQELCamera()) << "types of other versions";
    // The scene root takes none of these parts.
    EXPECT_FALSE(root.AddMixer() || root.AddBasePose() || root.AddQELBasePose() || root.AddCluster() ||
                 root.AddFXTree() || root.AddConstraint(CSLConstraint::EConstraintType::kPosition));
    EXPECT_EQ(scene.Written(), before);
}

TEST(ModelFactories, PartsLeaveTheFileAgain) {
    TestScene scene(6, 0, "DY_Model MDL-m { }");
    CSLModel& model = scene.Model("m");
    const std::string bare = scene.Written();
    EXPECT_EQ(model.RemoveBasePose(), kBadArgument);
    EXPECT_EQ(model.RemoveQELBasePose(), kBadArgument);
    // Codes are joined with a bitwise or: when each call gives the same code, the result is that
    // code.
    EXPECT_EQ(model.DeleteCluster(nullptr) | model.DeleteClusterAt(0) | model.DeleteFXTreeAt(0), kBadArgument);
    // Clearing an empty list and detaching a mixer that does not exist succeed, unlike removing a
    // particular part that is absent.
    EXPECT_EQ(model.ClearClusters() | model.ClearFXTrees() | model.DetachMixerTemplate(), kOk);
    EXPECT_EQ(model.ReleaseMixer(), nullptr);
    ASSERT_TRUE(model.AddBasePose() && model.AddQELBasePose() && model.AddCluster() && model.AddFXTree());
    model.AddMixer()->SetNormalize(true);

    // Detaching takes the mixer out of the file but keeps the object, which is why its setting can
    // still be read at the end.
    EXPECT_EQ(model.RemoveBasePose() | model.RemoveQELBasePose() | model.DetachMixerTemplate(), kOk);
    // Each call adds a second part and deletes just that one; the first cluster and FX tree are
    // left for the clearing below.
    EXPECT_EQ(model.DeleteCluster(model.AddCluster()) | model.DeleteFXTree(model.AddFXTree()), kOk);
    EXPECT_EQ(model.ClearClusters() | model.ClearFXTrees(), kOk);
    EXPECT_EQ(scene.Written(), bare);
    EXPECT_TRUE(model.Mixer()->GetNormalize());
}

TEST(Instance, IsWrittenWithWhatItRefersTo) {
    TestScene scene(6, 0, R"(DY_Model MDL-box { } DY_Model MDL-copy { DY_Instance { "box" } }
        DY_Model MDL-stray { DY_Instance { "absent" } })");
    // The instance follows the model and not the name it was read with, so it is written with the
    // new name.
    scene.Model("box").SetName("crate");
    EXPECT_THAT(Squeezed(scene.Written()), HasSubstr(R"(DY_Instance copy { "crate", })"));

    // Once its master is gone it names none, so that a later model of that name does not become its master. A name
    // that never found its model stays as it was read.
    scene.Root()->DeleteChildAt(0);
    EXPECT_EQ(scene.PrimitiveOf<CSLInstance>("copy").GetReference(), nullptr);
    // A new model with the old name must not be adopted, neither now nor when the written scene is
    // loaded again.
    scene.Root()->AddModel()->SetName("crate");
    const std::string written = Squeezed(scene.Written());
    EXPECT_THAT(written, HasSubstr(R"(DY_Instance copy { "", })"));
    EXPECT_THAT(written, HasSubstr(R"(DY_Instance stray { "absent", })"));
    for (const EFileFormat format : {EFileFormat::kText, EFileFormat::kBinary}) {
        EXPECT_EQ(TestScene(scene.Written(format)).PrimitiveOf<CSLInstance>("copy").GetReference(), nullptr);
    }
}

TEST(Envelope, IsListedByExactlyItsEnvelopedModel) {
    TestScene scene(6, 0, kFamily);
    CSLModel& first = scene.Model("b");
    CSLModel& second = scene.Model("d");
    CSLEnvelope& envelope = *scene.AddEnvelopeList()->AddEnvelope();
    envelope.SetEnvelopedModel(&first);
    // Connecting to the second model has to take the envelope off the first one's list, since an
    // envelope deforms one model at a time.
    second.ConnectEnvelope(&envelope);
    envelope.SetDeformer(&scene.Model("c"));
    envelope.GetVertexWeightList().Add({3, 50});

    EXPECT_EQ(first.GetEnvelopeCount(), 0);
    EXPECT_EQ(first.RemoveEnvelope(&envelope), kBadArgument);
    // One envelope is listed, with its model, its deformer and one weight pair: vertex 3 with 50.
    // The deformer "c" is written with "b" before its name.
    EXPECT_THAT(Squeezed(scene.Written()), HasSubstr(R"(1, DY_Envelope { "MDL-d", "MDL-b.c", 1, 3,50.000000, })"));

    scene.Root()->DeleteChild(&second);
    // Deleting the model clears the envelope's link but not the envelope, which can be given
    // another model.
    EXPECT_EQ(envelope.GetEnvelopedModel(), nullptr);
    envelope.SetEnvelopedModel(&first);
    // Removing it from the scene's list must also take it off the list of the model it was
    // attached to, or that model would keep a pointer to a deleted envelope.
    EXPECT_EQ(scene.EnvelopeList()->RemoveEnvelope(&envelope), kOk);
    EXPECT_EQ(first.GetEnvelopeCount(), 0);
    EXPECT_THAT(scene.Written(), Not(HasSubstr("DY_Envelope {")));
}

}  // namespace
}  // namespace lanthorn
