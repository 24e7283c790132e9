/*
 * Checks how a mixer, its actions and its tracks of clips are read, linked, changed and written.
 * Clips name their actions and shape references name shapes that come later in the text, so links
 * can be complete only after the whole scene has been read. ExpectRigActions and ExpectRigTracks
 * describe the scene kRig and are applied to the first load and to both rereads. The other tests
 * change a scene or build one in code, and mostly judge it by the text it writes.
 */
#include "lanthorn/scene/animation/mixer.h"

#include <gmock/gmock.h>

#include "lanthorn/scene/geometry/qel_mesh.h"
#include "lanthorn/scene/geometry/qel_shape_animation.h"
#include "scene/test_scene.h"

namespace lanthorn {
namespace {

using test::Squeezed;
using test::TestScene;
using testing::HasSubstr;
using testing::Not;
using EExtrapolationType = CSLExtrapolation::EExtrapolationType;

/// The tracks precede the actions, and the mixer precedes the mesh.
constexpr std::string_view kRig = R"(
    DY_Model MDL-rig { QEL_Mixer mix { 1 0 1 0 1 0
        QEL_Track main { 0 1 0
            QEL_ActionClip first { 5 20 "walk" 1 0.5 0 3
                QEL_TimeControl { 1 21 4 2
                    QEL_Extrapolation PostAfter { "BOUNCE" 2.5 }
                    QEL_Extrapolation { "HOLD" 1 } QEL_Extrapolation { "hold" 7 } }
                DY_FCurve { "rig" "starttime" "LINEAR" 1 1 2  0 0  10 30 } }
            QEL_ActionClipContainer group { 0 9 "smile" 0 1 1 0
                QEL_Track { 1 0 1 QEL_ActionClip { 0 1 "walk" 1 1 0 0 } QEL_ActionClip { 0 1 "lost" 1 1 0 0 } } } }
        QEL_Action walk { 1 21 12
            DY_FCurve { "0" "leg.kine.local.posx" "LINEAR" 1 1 2  1 0  21 4 }
            DY_FCurve { "00" "leg.kine.local.posy" "CONSTANT" 1 1 0 }
            DY_FCurve { "1" "leg.kine.local.posz" "linear" 1 1 0 }
            QEL_StaticValues { 1 "leg.kine.local.sclx" 0.1 } }
        QEL_Action smile { 0 0 -1 QEL_ShapeReference { "rig.face.polymsh.cls.Shape.grin" } }
        QEL_Action walk { 0 0 0 QEL_ShapeReference { "face.grin" } } } }
    DY_Model MDL-face { QEL_Mesh { QEL_ShapeAnimation { "LINEAR" 3
        QEL_Shape SHP-face-0 { "INDEXED" QEL_SubComponentAttributeList frown { "POSITION" "FLOAT4" 0 } }
        QEL_Shape SHP-face-2 { "INDEXED" QEL_SubComponentAttributeList grin { "POSITION" "FLOAT4" 0 } } } } })";

// Both steps are dereferenced unchecked, so the scene must have a face mesh with a shape
// animation.
CSLQELShapeAnimation& FaceShapes(const TestScene& scene) {
    return *scene.PrimitiveOf<CSLQELMesh>("face").ShapeAnimation();
}

void ExpectRigActions(const TestScene& scene) {
    const auto actions = scene.Model("rig").Mixer()->GetActionList();
    // Two of the three actions are called walk, and both are kept. The fatal assertion protects
    // the indexing below.
    ASSERT_EQ(actions.size(), 3u);
    const CSLAction& walk = *actions[0];
    EXPECT_EQ(std::pair(walk.GetStartTime(), walk.GetEndTime()), std::pair(1.0f, 21.0f));
    // The type in the text is 12 but reads as 7, whereas the -1 of the next action is kept as it
    // is.
    EXPECT_EQ(walk.GetType(), CSLAction::EActionType{7});
    EXPECT_EQ(actions[1]->GetType(), CSLAction::EActionType{-1});

    // The text has three curves; the one whose interpolation is spelled in lower case is not among
    // the action's curves.
    ASSERT_EQ(walk.GetAnimationCount(), 2);
    // Only the exact text 0 makes a curve inactive, so the second curve, marked 00, is active.
    EXPECT_FALSE(walk.GetAnimationList()[0]->GetActive());
    EXPECT_TRUE(walk.GetAnimationList()[1]->GetActive());
    EXPECT_EQ(walk.GetAnimationList()[0]->GetParameterQELPath(), "leg.kine.local.posx");
    EXPECT_EQ(walk.GetAnimationList()[0]->GetLinearKeyListPtr()[1].value, 4);
    EXPECT_EQ(walk.GetStaticValueList()[0]->GetParameterName(), "leg.kine.local.sclx");
    EXPECT_EQ(walk.GetStaticValueList()[0]->GetValue(), 0.1f);

    // The last part of the path is matched with the name of the shape's position list, not with
    // the name of the shape.
    EXPECT_EQ(actions[1]->GetShapeReference()->GetShape()->GetVertexPositionList()->GetName(), "grin");
    // The path face.grin lacks the longer form of the other reference and therefore finds no
    // shape, although there is a list called grin.
    EXPECT_EQ(actions[2]->GetShapeReference()->GetShape(), nullptr);
}

void ExpectRigTracks(const TestScene& scene) {
    const CSLMixer& mixer = *scene.Model("rig").Mixer();
    EXPECT_TRUE(mixer.GetNormalize() && mixer.GetRemoveSpins() && !mixer.GetActive());
    const CSLTrack& track = *mixer.GetTrackList()[0];
    EXPECT_TRUE(track.GetMute() && !track.GetRipple() && !track.GetSolo());

    const CSLActionClip& clip = *track.GetActionClipList()[0];
    // Of the two actions called walk, the clip gets the first.
    EXPECT_EQ(clip.GetAction(), mixer.GetActionList()[0]);
    EXPECT_EQ(std::tuple(clip.GetStartTime(), clip.GetDuration(), clip.GetActive(), clip.GetWeight(),
                         clip.GetFillAction(), clip.GetFillPriority()),
              std::tuple(5, 20, true, 0.5f, false, 3));
    const CSLTimeControl& control = *clip.GetTimeControlList()[0];
    EXPECT_EQ(std::tuple(control.GetIn(), control.GetOut(), control.GetStartOffset(), control.GetScale()),
              std::tuple(1, 21, 4, 2));
    EXPECT_EQ(control.GetExtrapolation(true)->GetExtrapolationType(), EExtrapolationType::kBounce);
    // Two unnamed extrapolations both apply before the clip, and the later one wins. Its type hold
    // is in lower case and unknown, so it becomes no contribution, while its value 7 is kept.
    EXPECT_EQ(control.GetExtrapolation(false)->GetExtrapolationType(), EExtrapolationType::kNoContribution);
    EXPECT_EQ(control.GetExtrapolation(false)->GetValue(), 7);

    // The cast throws if the group was not loaded as a container.
    const auto& group = dynamic_cast<CSLActionClipContainer&>(*track.GetActionClipList()[1]);
    EXPECT_EQ(group.GetAction(), mixer.FindAction("smile"));
    const auto nested = group.GetTrackList()[0]->GetActionClipList();
    // A clip inside a container still finds its action in the mixer that surrounds them all.
    EXPECT_EQ(nested[0]->GetAction(), mixer.GetActionList()[0]);
    EXPECT_EQ(nested[1]->GetAction(), nullptr);
    // A clip whose action does not exist keeps the name, so that it can be written again.
    EXPECT_EQ(nested[1]->GetActionSource(), "lost");
}

TEST(Mixer, LoadsWithForwardReferencesAndSurvivesBothEncodings) {
    TestScene scene(6, 0, kRig);
    ExpectRigActions(scene);
    ExpectRigTracks(scene);
    for (const EFileFormat format : {EFileFormat::kText, EFileFormat::kBinary}) {
        const TestScene reread(scene.Written(format));
        ExpectRigActions(reread);
        ExpectRigTracks(reread);
    }
    // Writing has to be stable: what has been read back gives the same text a second time.
    EXPECT_EQ(TestScene(scene.Written()).Written(), scene.Written());
    // The unknown extrapolation is saved under the type it was replaced with, not under its
    // original spelling.
    EXPECT_THAT(Squeezed(scene.Written()), HasSubstr(R"("NO_CONTRIBUTION", 7.000000,)"));
}

TEST(Mixer, ClipsFollowARenamedActionAndOutliveARemovedOne) {
    TestScene scene(6, 0, kRig);
    CSLMixer& mixer = *scene.Model("rig").Mixer();
    // The list is taken before the removal, and its clips are still used afterwards, so removing
    // an action must leave them in place.
    const auto clips = mixer.GetTrackList()[0]->GetActionClipList();

    // The argument is the number in SHP-face-2, the shape that smile refers to.
    FaceShapes(scene).RemoveShape(2);
    EXPECT_EQ(mixer.FindAction("smile")->GetShapeReference()->GetShape(), nullptr);
    // This finds the first walk, the one that the clips are linked to; the second keeps its name.
    mixer.FindAction("walk")->SetName("run");
    EXPECT_EQ(mixer.RemoveAction(mixer.FindAction("smile")), kOk);
    // With one of three actions gone the valid indices are 0 and 1, so 2 is refused.
    EXPECT_EQ(mixer.RemoveActionAt(2), kBadArgument);
    EXPECT_EQ(clips[1]->GetAction(), nullptr);

    const std::string written = Squeezed(scene.Written());
    // Linked clips write the current name of their action, even though the file they came from
    // said walk.
    EXPECT_THAT(written, HasSubstr(R"(first { 5.000000, 20.000000, "run",)"));
    EXPECT_THAT(written, HasSubstr(R"(QEL_ActionClip { 0.000000, 1.000000, "run",)"));
    // The group has lost its action and falls back on the last name it knew.
    EXPECT_THAT(written, HasSubstr(R"(group { 0.000000, 9.000000, "smile",)"));
    EXPECT_THAT(written, Not(HasSubstr("QEL_Action smile")));
}

TEST(Mixer, ClipsAreAnimatedUnderTheirOwnSpelling) {
    TestScene scene(6, 0, kRig);
    CSLActionClip& clip = *scene.Model("rig").Mixer()->GetTrackList()[0]->GetActionClipList()[0];
    clip.EvaluateFCurves(5);
    // The curve runs from 0 at time 0 to 30 at time 10, so time 5 gives 15 in place of the stored
    // 5.
    EXPECT_EQ(clip.GetStartTime(), 15);
    // Clip parameters are found only by their exact spelling, in lower case.
    EXPECT_EQ(clip.ParameterFromName("startTime"), nullptr);
    // The curve type must fit as well: weight is not found for a roll curve.
    EXPECT_EQ(clip.GetParameterForFCurve(EFCurveType::kRoll, "weight"), nullptr);
    EXPECT_THAT(scene.Written(), HasSubstr(R"("starttime")"));
}

TEST(Mixer, WritesWhatIsBuiltInCode) {
    TestScene scene(6, 0);
    CSLMixer& mixer = *scene.Root()->AddModel()->AddMixer();
    CSLAction& action = *mixer.AddAction();
    // A null name is a permitted argument and matches nothing.
    EXPECT_EQ(mixer.FindAction(nullptr), nullptr);
    action.SetName("jump");
    action.SetEndTime(8);
    CSLActionFCurve& curve = *action.AddFCurve();
    curve.SetParameterQELPath("a.kine.local.posy");
    // A curve added without an argument is constant, so this is the list that exists.
    curve.GetConstantKeyList()->Add({2, 3});
    action.AddFCurve(EFCurveInterpolationType::kCubic)->SetActive(false);
    action.AddStaticValue()->SetValue(2.5f);
    action.AddShapeReference()->SetReference("old");
    // The second reference replaces the first, and old no longer appears in the output.
    action.AddShapeReference()->SetReference("new");
    const CSLQELShapeReference* forgotten = action.GetShapeReference();
    // Clearing only detaches the reference from the action. The object can still be read through
    // the earlier pointer, and its template is still written below.
    action.ClearShapeReference();
    EXPECT_EQ(action.GetShapeReference(), nullptr);
    EXPECT_EQ(forgotten->GetReference(), "new");

    CSLActionClip& clip = *mixer.AddTrack()->AddActionClip();
    clip.ConnectAction(&action);
    clip.AddTimeControl()->SetIn(77);
    CSLTimeControl& control = *clip.AddTimeControl();
    // The second control was obtained before the first is removed; the reference must stay valid,
    // as it is used right after.
    EXPECT_EQ(clip.RemoveTimeControl(0), kOk);
    control.AddExtrapolation(true, EExtrapolationType::kHold);
    // Each side takes one extrapolation. A second one for the same side is refused with null and
    // HOLD remains.
    EXPECT_EQ(control.AddExtrapolation(true, EExtrapolationType::kCycles), nullptr);
    // A type without a name is written as NO_CONTRIBUTION.
    control.AddExtrapolation(false, EExtrapolationType{9});

    const std::string written = Squeezed(scene.Written());
    EXPECT_THAT(written, HasSubstr(R"(QEL_Action jump { 0.000000, 8.000000, 0, )"
                                   R"(DY_FCurve { "1", "a.kine.local.posy", "CONSTANT", 1, 1, 1, 2.000000,3.000000, } )"
                                   R"(DY_FCurve { "0", "", "CUBIC", 1, 5, 0, } )"
                                   R"(QEL_StaticValues { 0, "", 2.500000, } QEL_ShapeReference { "new", } })"));
    // Connecting an action sets only the name; active and weight are still zero in a clip made in
    // code. The removed control with its 77 is absent.
    EXPECT_THAT(written, HasSubstr(R"("jump", 0, 0.000000, 0, 0, )"
                                   R"(QEL_TimeControl { 0.000000, 0.000000, 0.000000, 0.000000, )"
                                   R"(QEL_Extrapolation After { "HOLD", 0.000000, } )"
                                   R"(QEL_Extrapolation Before { "NO_CONTRIBUTION", 0.000000, } } })"));

    TestScene older(5, 0);
    // A scene created with 5, 0 refuses shape references, so callers have to expect null here.
    EXPECT_EQ(older.Root()->AddModel()->AddMixer()->AddAction()->AddShapeReference(), nullptr);
}

// Turns a track or static value into one whose Synchronize always fails, so that a test can follow
// where the failure goes. Base must have a constructor that takes the scene and two null pointers.
template <typename Base>
struct Failing : Base {
    explicit Failing(CSLScene& scene) : Base(&scene, nullptr, nullptr) {}
    int Synchronize() override { return kFailed; }
};

TEST(Mixer, IgnoresTheFailuresThatItsPartsReport) {
    TestScene scene(6, 0, kRig);
    CSLMixer& mixer = *scene.Model("rig").Mixer();
    CSLTrack& track = *mixer.GetTrackList()[0];
    // The failing track sits two levels down, inside a container on the mixer's first track.
    dynamic_cast<CSLActionClipContainer&>(*track.GetActionClipList()[1])
        .ConnectTrack(std::make_unique<Failing<CSLTrack>>(scene));
    mixer.FindAction("walk")->ConnectStaticValue(std::make_unique<Failing<CSLStaticValue>>(scene));

    // The failure passes up through the container to the track, and likewise from the static value
    // to its action, but the mixer reports success.
    EXPECT_EQ(track.Synchronize(), kFailed);
    EXPECT_EQ(mixer.FindAction("walk")->Synchronize(), kFailed);
    EXPECT_EQ(mixer.Synchronize(), kOk);
}

TEST(Mixer, MakesNothingOfMisplacedTemplates) {
    TestScene scene(6, 0, R"(
        QEL_Mixer { 0 0 0 0 0 0 } DY_FCurve { "" "ROLL" "LINEAR" 1 1 0 }
        DY_Model MDL-m { QEL_Action { 0 0 0 } QEL_Track { 0 0 0 } QEL_Extrapolation { "HOLD" 0 }
            QEL_Mixer displaced { 0 0 0 0 0 0 QEL_Track { 0 0 0 QEL_ActionClip { 0 1 "a" 1 1 0 0 } } }
            QEL_Mixer { 0 0 0 0 0 0 QEL_ActionClip { 0 1 "a" 1 1 0 0 } QEL_ShapeReference { "m.polymsh.x" }
                QEL_Action a { 0 0 0 QEL_Track { 0 0 0 } QEL_ShapeReference { "m.polymsh.x" } } } })");

    // A mixer outside any model is not given to the root model.
    EXPECT_EQ(scene.Root()->Mixer(), nullptr);
    // Of the model's two mixers the later one counts: it has one action, while the first has only
    // a track. Its own stray clip and shape reference, and the track inside the action, are passed
    // over.
    EXPECT_EQ(scene.Model("m").Mixer()->GetActionCount(), 1);
    EXPECT_EQ(scene.Model("m").Mixer()->GetTrackCount(), 0);
    // The misplaced templates must not prevent the scene from being written and read again.
    EXPECT_NO_THROW(TestScene(scene.Written()));
}

}  // namespace
}  // namespace lanthorn
