/*
 * Checks how envelopes and base poses are written as skin controllers, both for scenes built
 * through the API and for loaded ones that are then edited. A test sets up models, writes the
 * document, and has it read by XPath, by pycollada or by a second TestDocument. Two rules run
 * through the tests: the node of a newly made skin must come out with the identity as its world
 * matrix, and a loaded skin that nobody edited stays as it was. Writing can also change the scene
 * itself, so some checks look at the models after the document was made.
 */
#include <functional>

#include <gmock/gmock.h>

#include "collada/controllers/controller_fixtures.h"
#include "lanthorn/scene/transform/qel_base_pose.h"
#include "lanthorn/scene/transform/qel_polymatricks.h"
#include "lanthorn/scene/transform/qel_transform.h"
#include "support/reference_matrix.h"

namespace lanthorn::test {
namespace {

using testing::HasSubstr;
using testing::Not;

/// Prints "identity" for each skin that an independent reader finds in world space.
constexpr const char* kWorldSpaceScript = R"(
import numpy
for skin in doc.scene.objects('controller'):
    print('identity' if numpy.allclose(skin.matrix, numpy.identity(4), atol=1e-4) else skin.matrix)
)";

TEST(SkinWriting, AnIndependentReaderSeesTheJointsMatricesAndWeights) {
    TestDocument scene;
    CSLModel& hip = AddBone(*scene.Root(), "hip");
    CSLModel& foot = AddBone(hip, "left foot");
    hip.QELTransform()->SetTranslation({1, 0, 0});
    // The hip now stands at (1, 0, 0) but has a base pose at (4, 0, 0), and the base pose is what
    // the skin must use. The foot has none, so its present place (1, 2, 0) is taken.
    hip.AddQELBasePose()->SetMatrix(
        (ReferenceMatrix::EulerDegrees(10, 20, 30) * ReferenceMatrix::Translation(4, 0, 0)).ToMatrix());
    foot.QELTransform()->SetTranslation({0, 2, 0});
    CSLModel& body = AddTriangle(*scene.Root(), "body");
    CSLModel& hat = AddTriangle(*scene.Root(), "hat");
    // The same holds for the meshes: the body's bind shape comes from its base pose at z = 3, the
    // hat's from where it stands, at y = 6.
    body.AddQELBasePose()->SetMatrix(ReferenceMatrix::Translation(0, 0, 3).ToMatrix());
    hat.QELTransform()->SetTranslation({0, 6, 0});
    // The envelopes of the two meshes are added in mixed order, and each skin has to gather its
    // own. 50.0001 is close enough to 50 to share one entry in the list of weights.
    Bind(body, hip, {{0, 50}, {1, 50.0001f}, {2, 51}});
    // Entries come out of order here. Vertex 1 is not listed and gets 0, and the indexes -1 and,
    // below, 7 belong to no vertex and are dropped.
    Bind(hat, foot, {{2, 100}, {0, 25}, {-1, 10}});
    Bind(body, foot, {{2, 49}, {7, 10}});

    const std::string document = ExpectStableDocument(scene);
    // The joint matrices are inverted back to show bind poses. Adding 0 in the script turns a
    // negative zero into a plain one, so the printed text is the same either way. The blank in
    // "left foot" becomes an underscore.
    EXPECT_EQ(AskPyCollada(document, R"(
for skin in doc.controllers:
    print(skin.id, skin.geometry.id, skin.bind_shape_matrix[:3, 3].tolist())
    for name, matrix in skin.joint_matrices.items():
        print(name, [round(float(x), 3) + 0 for x in __import__('numpy').linalg.inv(matrix)[:3, 3]])
    print([[round(float(skin.weights[w][0]), 3) for w in vertex] for vertex in skin.weight_index])
)"),
              "controllers_0 geometries_0 [0.0, 0.0, 3.0]\nhip [4.0, 0.0, 0.0]\nleft_foot [1.0, 2.0, 0.0]\n"
              "[[0.5, 0.0], [0.5, 0.0], [0.51, 0.49]]\n"
              "controllers_1 geometries_1 [0.0, 6.0, 0.0]\nleft_foot [1.0, 2.0, 0.0]\n[[0.25], [0.0], [1.0]]\n");
    EXPECT_EQ(Ask(document, R"(//source[@id="controllers_0-Weights"]/float_array)"), "0.5 0.51 0 0.49");
    // Pairs of joint and weight index, two for each vertex. Vertex 2 reads "0 1 1 3": 0.51 from
    // the hip and 0.49 from the foot. Zero weights are written as well.
    EXPECT_EQ(Ask(document, R"(concat(//vertex_weights/@count, ":", //vcount, ":", //v))"),
              "3:2 2 2 :0 0 1 2 0 0 1 2 0 1 1 3");
    EXPECT_EQ(AskPyCollada(document, kWorldSpaceScript), "identity\nidentity\n");
    EXPECT_EQ(Envelopes(TestDocument(document).Model("body")), "hip 50 50 51; left_foot 0 0 49");
}

// With no skin to hold its matrix, the pose goes into an element of its own. The second count
// shows that a loaded pose is written again, and just once.
TEST(SkinWriting, ABasePoseThatNoSkinUsesLoadsBack) {
    TestDocument scene;
    AddBone(*scene.Root(), "spare").AddQELBasePose()->SetTranslation({1, 2, 3});
    TestDocument loaded(scene.Written());
    EXPECT_THAT(loaded.Model("spare").AddQELBasePose()->GetTranslation(), VectorNear(1, 2, 3));
    EXPECT_EQ(Ask(loaded.Written(), "count(//QEL_BasePose)"), "1");
}

TEST(SkinWriting, TheNodeUndoesItsStillAncestors) {
    struct Case {
        const char* name;
        std::function<void(CSLQELTransform& parent, CSLQELTransform& own)> prepare;
        // Whether the ancestors can be undone only by a full matrix, which is then found by its
        // sid. Translations and plain rotations do without.
        bool needsMatrix;
    };
    const Case cases[] = {
        {"rigid",
         [](auto& parent, auto&) {
             parent.SetRotation({10, 20, 30});
         },
         false},
        {"oriented",
         [](auto& parent, auto&) {
             parent.SetScalingOrientation({0, 0, 30});
         },
         true},
        {"mirrored",
         [](auto& parent, auto&) {
             parent.SetScale({-1, 1, 1});
         },
         true},
        {"own stack", [](auto&, auto& own) { own.AddPolymatricks()->AddScale(); }, true},
        {"stack above",
         [](auto& parent, auto&) {
             parent.AddPolymatricks()->AddTranslate()->SetTranslation({1, 2, 3});
             CSLQELRotate* rotate = parent.GetPolymatricks()->AddRotate();
             rotate->SetAxis({0.6f, 0, 0.8f});
             rotate->SetAngle(40);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDocument scene;
        CSLModel& top = AddBone(*scene.Root(), "top");
        CSLModel& parent = AddBone(top, "parent");
        CSLModel& body = AddTriangle(parent, "body");
        top.QELTransform()->SetRotation({0, 90, 0});
        parent.QELTransform()->SetTranslation({4, 5, 6});
        body.QELTransform()->SetPivotPosition({1, 1, 1});
        // A curve on the skinned node itself. It must not reach the document as a channel, since
        // it would move the node away from the identity.
        Animate(body, "posx", 0, 1);
        // Runs after the common setup, so a case adds to those transforms. Only the parent or the
        // body itself differs between the cases; the turn of "top" is always there to be undone.
        c.prepare(*parent.QELTransform(), *body.QELTransform());
        Bind(body, top, {{0, 100}});

        const std::string document = ExpectStableDocument(scene);
        EXPECT_EQ(AskPyCollada(document, kWorldSpaceScript), "identity\n");
        EXPECT_EQ(Ask(document, R"(count(//matrix[@sid="worldspaceidentity"]))"), c.needsMatrix ? "1" : "0");
        EXPECT_THAT(document, Not(HasSubstr("<channel")));
        // As no ancestor moves, the node can stay where it is in the tree.
        EXPECT_EQ(body.Parent(), &parent);
    }
}

TEST(SkinWriting, BelowAnAnimatedAncestorAPlaceholderTakesTheNodesPlace) {
    TestDocument scene;
    CSLModel& parent = AddBone(*scene.Root(), "parent");
    CSLModel& body = AddTriangle(parent, "body");
    CSLModel& badge = AddBone(body, "badge");
    body.QELTransform()->SetTranslation({1, 2, 3});
    // A moving parent cannot be undone by a fixed transform, so the skinned node has to leave it.
    Animate(parent, "rotx", 0, 90);
    Animate(body, "rotx", 0, 90);
    Bind(body, parent, {{0, 100}});

    const std::string document = ExpectStableDocument(scene);
    const CSLModel& placeholder = scene.Model("body_PlaceHolder");
    // The placeholder is the parent's one child now. The body has moved to the root, and its own
    // child has gone to the placeholder, which still moves with the parent.
    EXPECT_EQ(parent.GetChildrenCount(), 1);
    EXPECT_EQ(body.Parent(), scene.Root());
    EXPECT_EQ(badge.Parent(), &placeholder);
    // The transform was handed over with its curve, so its link to the owning model must point to
    // the new one.
    EXPECT_EQ(placeholder.QELTransform()->ParentModel(), &placeholder);
    EXPECT_EQ(AskPyCollada(document, kWorldSpaceScript), "identity\n");
    EXPECT_EQ(Ask(document, R"(//node[@id="parent"]/node[@id="body_PlaceHolder"]/translate)"), "1 2 3");
    // The body's own animation follows its transform and now targets the placeholder.
    EXPECT_THAT(document, HasSubstr(R"(target="body_PlaceHolder/rotation_x.ANGLE")"));
}

TEST(SkinWriting, ALoadedNodeThatGetsASkinIsPlacedToo) {
    // There is no controller yet, so the skin is made for a node whose place comes from matrices.
    // The body's origin (5, 0, 0) goes through the upper matrix to (0 + 1, 5 + 2, 3) = (1, 7, 3),
    // the bind place expected below.
    TestDocument scene(ControllerDocument("", R"(<node id="top"><matrix>0 2 0 1  1 0 0 2  0 0 1 3  0 0 0 1</matrix>
        <node id="body"><matrix>1 0 0 5  0 1 0 0  0 0 1 0  0 0 0 1</matrix><instance_geometry url="#tri"/></node></node>)"));
    Bind(scene.Model("body"), scene.Model("foot"), {{1, 100}});
    const std::string document = ExpectStableDocument(scene);
    EXPECT_EQ(AskPyCollada(document, kWorldSpaceScript), "identity\n");
    EXPECT_THAT(TestDocument(document).Model("body").GetQELBasePose()->GetMatrix().GetTranslation(),
                VectorNear(1, 7, 3));
}

TEST(SkinWriting, UneditedSkinsStayAsTheyAreEvenWhenTheyDisagreeOnAJoint) {
    // The joints are listed the other way round with the same matrices, so this skin binds the
    // foot at x = 1 and the hip at x = 2, where the first has 2 and 1. One base pose for each
    // joint cannot hold both.
    const SkinText other{.id = "other", .arrayName = "Name_array", .joints = "j1 j0"};
    const std::string text = ControllerDocument(SkinText().Text() + other.Text() + SkinText{.id = "unused"}.Text(),
                                                NodeText("body", "skin") + NodeText("hat", "other"));
    TestDocument scene(text);
    const std::string document = ExpectStableDocument(scene);
    // All three skins are left, also the one that no node uses, and no base pose had to be stored
    // beside them.
    EXPECT_EQ(Ask(document, R"(concat(count(//controller), " ", count(//QEL_BasePose), ": ", //v))"),
              "3 0: 0 0 0 1 1 2 1 0");
    // The node keeps its translation: only a skin that is newly made gets its node placed at the
    // identity.
    EXPECT_EQ(Ask(document, R"(//node[@id="body"]/translate)"), "7 8 9");

    // An edit of the weights keeps the skin's own matrices, where the base poses are those of the other.
    scene.Model("body").GetEnvelopeList()[0]->GetVertexWeightList()[2].weight = 10;
    EXPECT_EQ(Ask(scene.Written(), R"(//source[@id="skin-Matrices"]/float_array)"),
              Ask(document, R"(//source[@id="skin-poses"]/float_array)"));

    // The edit is in the scene's own document as well, so reading again brings it back. Vertex 2
    // now totals 110, which nothing scales down.
    ASSERT_EQ(scene.Read(), kOk);
    EXPECT_EQ(Envelopes(scene.Model("body")), "hip 100 25 10; foot 0 75 100");
}

TEST(SkinWriting, EditsOfALoadedSkinReachTheDocument) {
    struct Case {
        const char* expected;
        std::function<void(TestDocument& scene, CSLEnvelope& first)> edit;
    };
    // Each edit comes with the envelopes expected after a reload. Clearing the hip's children
    // deletes the foot and with it the foot's envelope. A renamed or exchanged joint has to be
    // found again under its new name.
    const Case cases[] = {
        {"hip 100 5 0; foot 0 75 100", [](auto&, auto& first) { first.GetVertexWeightList()[1].weight = 5; }},
        {"pelvis 100 25 0; foot 0 75 100", [](auto& scene, auto&) { scene.Model("hip").SetName("pelvis"); }},
        {"foot 0 75 100", [](auto& scene, auto& first) { scene.EnvelopeList()->RemoveEnvelope(&first); }},
        {"hip 100 25 0", [](auto& scene, auto&) { scene.Model("hip").ClearChildren(); }},
        {"tail 100 25 0; foot 0 75 100",
         [](auto& scene, auto& first) { first.SetDeformer(&AddBone(*scene.Root(), "tail")); }},
        {"hip 100 25 0; foot 0 75 100; tail 0 0 30",
         [](auto& scene, auto&) {
             Bind(scene.Model("body"), AddBone(*scene.Root(), "tail"), {{2, 30}});
         }},
    };
    // Joints listed by id and by sid must both survive the edits, although a new or renamed joint
    // has no sid from the document.
    for (const SkinText& skin : {SkinText(), SkinText{.arrayName = "Name_array", .joints = "j0 j1"}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(skin.arrayName + " " + c.expected);
            TestDocument scene(ControllerDocument(skin.Text(), NodeText("body", "skin", "<skeleton>#foot</skeleton>")));
            c.edit(scene, *scene.Model("body").GetEnvelopeList()[0]);
            const std::string document = scene.Written();
            TestDocument loaded(document);
            EXPECT_EQ(Envelopes(loaded.Model("body")), c.expected);
            EXPECT_THAT(loaded.errors, testing::IsEmpty());
            // Unlike a skin that is built, an edited one that was loaded leaves its node in place.
            EXPECT_THAT(loaded.Model("body").QELTransform()->GetTranslation(), VectorNear(7, 8, 9));
            // The edited skin keeps its id and its extra element. The skeleton reference stays
            // just as long as the model it names.
            EXPECT_EQ(Ask(document, "concat(count(//controller), //controller/@id, //skin/extra//note, //skeleton)"),
                      scene.FindModel("foot") ? "1skinkept#foot" : "1skinkept");
        }
    }
}

TEST(SkinWriting, EditedBasePosesAreWrittenAndInfluencesOutsideTheSceneStay) {
    // Vertex 0 is held by -1, the bind shape itself, and vertex 1 by "knee", which no node
    // matches. Neither gives an envelope, so both could be lost when the skin is written again.
    const SkinText skin{.joints = "hip knee foot", .matrixCount = 3, .vcount = "1 1 1", .v = "-1 0  1 1  2 2"};
    TestDocument scene(ControllerDocument(skin.Text(), NodeText("body", "skin")));
    scene.Model("body").GetQELBasePose()->SetMatrix(ReferenceMatrix::Scaling(1, 2, 3).ToMatrix());
    scene.Model("foot").GetQELBasePose()->SetMatrix(ReferenceMatrix::EulerDegrees(0, 0, 30).ToMatrix());

    const std::string document = ExpectStableDocument(scene);
    TestDocument loaded(document);
    EXPECT_THAT(loaded.Model("body").GetQELBasePose()->GetMatrix(), MatrixNear(ReferenceMatrix::Scaling(1, 2, 3)));
    EXPECT_THAT(loaded.Model("foot").GetQELBasePose()->GetRotation(), VectorNear(0, 0, 30, 1e-4));
    // The weights are listed as 0, 0.25, 0.75 and 1.
    EXPECT_EQ(Ask(document, "concat(//IDREF_array, //v)"),
              "hip knee foot0 0 1 0 2 0 -1 3 0 0 1 1 2 0 -1 0 0 0 1 0 2 2 -1 0");
}

TEST(SkinWriting, NodesThatShareASkinAreEditedAndRemovedOneByOne) {
    TestDocument scene(
        ControllerDocument(SkinText().Text(), NodeText("a", "skin") + NodeText("b", "skin") + NodeText("c", "skin")));
    EXPECT_EQ(Ask(scene.Written(), "count(//controller)"), "1");

    // The edit must give "a" a skin of its own, since "c" goes on using the shared one. Removing
    // "b" must not take that one away either.
    scene.Model("a").GetEnvelopeList()[0]->GetVertexWeightList()[0].weight = 60;
    scene.Root()->DeleteChild(&scene.Model("b"));
    TestDocument loaded(ExpectStableDocument(scene));
    EXPECT_EQ(Envelopes(loaded.Model("a")), "hip 60 25 0; foot 0 75 100");
    EXPECT_EQ(Envelopes(loaded.Model("c")), "hip 100 25 0; foot 0 75 100");

    scene.Root()->DeleteChild(&scene.Model("c"));
    // With its last user gone the shared skin is dropped, and the one made for "a" is left.
    EXPECT_EQ(Ask(scene.Written(), "concat(count(//controller), //controller/@id)"), "1controllers_0");
}

TEST(SkinWriting, RemovedEnvelopesLeaveAPlainGeometry) {
    // The skeleton reference is there to show that it goes with the skin; an instance of a plain
    // geometry has no use for it.
    TestDocument loaded(ControllerDocument(SkinText().Text(), NodeText("body", "skin", "<skeleton>#hip</skeleton>")));
    EXPECT_EQ(loaded.RemoveEnvelopeList(), kOk);

    TestDocument built;
    const CSLEnvelope& envelope = Bind(AddTriangle(*built.Root(), "body"), AddBone(*built.Root(), "hip"), {{0, 100}});
    // Written once before the removal, so that there is a controller to take out again.
    built.Written();
    built.EnvelopeList()->RemoveEnvelope(&envelope);

    // Both ways of removal, the whole list at once or its one envelope, must end in the same kind
    // of document.
    for (TestDocument* scene : {&loaded, &built}) {
        const std::string document = ExpectStableDocument(*scene);
        EXPECT_THAT(document,
                    AllOf(HasSubstr("<instance_geometry"), Not(HasSubstr("controller")), Not(HasSubstr("skeleton"))));
    }
}

}  // namespace
}  // namespace lanthorn::test
