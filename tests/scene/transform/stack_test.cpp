#include <cmath>
#include <sstream>

#include <gmock/gmock.h>

#include "lanthorn/fileio/xml/collada_template.h"
#include "lanthorn/scene/animation/fcurve.h"
#include "lanthorn/scene/transform/qel_polymatricks.h"
#include "lanthorn/scene/transform/qel_transform.h"
#include "scene/test_scene.h"
#include "support/reference_matrix.h"

namespace lanthorn::test {
namespace {

using testing::HasSubstr;
using testing::Not;
using M = ReferenceMatrix;

/// A model whose stack is spelled outermost step first: "T 1 2 3", "S 1 2 3", "X 45", "Y 45" or "Z 45", a rotation
/// about any axis "R 0 0 -1 45", or a matrix "M" of 16 numbers in the order of a document.
struct StackScene : TestScene {
    explicit StackScene(const std::string& steps) : TestScene(6, 0) {
        transform.ParentModel()->SetName("a");
        std::istringstream words(steps);
        for (char kind = 0; words >> kind;) AddStep(kind, words);
    }

    void AddStep(char kind, std::istream& numbers) {
        CDYBCVector3D v;
        if (kind == 'T' && numbers >> v.x >> v.y >> v.z) {
            stack.AddTranslate()->SetTranslation(v);
            product = M::Translation(v.x, v.y, v.z) * product;
        } else if (kind == 'S' && numbers >> v.x >> v.y >> v.z) {
            stack.AddScale()->SetScale(v);
            product = M::Scaling(v.x, v.y, v.z) * product;
        } else if (kind == 'R' && numbers >> v.x >> v.y >> v.z) {
            float angle = 0;
            numbers >> angle;
            CSLQELRotate* rotate = stack.AddRotate();
            rotate->SetAxis(v);
            rotate->SetAngle(angle);
            product = M::Rotation({v.x, v.y, v.z}, Radians(angle)) * product;
        } else if (kind == 'M') {
            M cells;
            float values[16] = {};
            for (int i = 0; i < 16; ++i) numbers >> values[i], cells.rows[i / 4][i % 4] = values[i];
            stack.AddMatrix()->SetMatrix(CDYBCMatrix4x4(values));
            product = cells.Transposed() * product;
        } else if (float angle = 0; numbers >> angle) {
            v[kind - 'X'] = 1;
            CSLQELRotate* rotate = stack.AddRotate();
            rotate->SetAxis(v);
            rotate->SetAngle(angle);
            product = M::Rotation(kind, Radians(angle)) * product;
        }
    }

    /// The stack stays, and places the model in the members' stead.
    void ExpectRefusal() {
        const std::string before = Written();
        EXPECT_FALSE(transform.ConvertPolymatricksToSRT());
        EXPECT_EQ(transform.GetPolymatricks(), &stack);
        EXPECT_EQ(Written(), before);
        transform.SetTranslation({9, 9, 9});
        transform.ComputeLocalMatrix();
        EXPECT_THAT(transform.GetMatrix(), MatrixNear(product, 1e-4));
    }

    CSLQELTransform& transform = *Root()->AddModel()->QELTransform();
    CSLQELPolymatricks& stack = *transform.AddPolymatricks();
    M product;
};

// Pieces of the chain, in the rotation order XZY.
constexpr const char* kMove = " T 1 2 3 ";
constexpr const char* kTurn = " Y 20 Z 30 X 10 ";
constexpr const char* kStretch = " S 2 3 0.5 ";
constexpr const char* kPivot = " T -1 4 2  Y -50 Z 60 X 40  S 0.5 2 4 ";
constexpr const char* kUnpivot = " S 2 0.5 0.25  X -40 Z -60 Y 50  T 1 -4 -2 ";
constexpr const char* kCompensation = " T 3 -2 1  Y 80 Z 5 X -70  S 1.5 0.25 2 ";
constexpr const char* kNeutral = " T 5 6 -7  Y -34 Z 56 X 12 ";
constexpr const char* kOrientedStretch = " X -15 Y -25 Z -35  S 2 3 0.5  Z 35 Y 25 X 15 ";

TEST(StackConversion, GivesTheMatrixOfTheSteps) {
    const std::string core = Join(kMove, kPivot, kTurn, kOrientedStretch, kUnpivot);
    const struct {
        std::string steps;
        int length;
        const char* order;
    } cases[] = {
        {Join(kMove, kTurn, kStretch), 5, "XZY"},
        // Steps of the same kinds as those before, with values of their own.
        {"T 4 5 6  Y 10 Z 20 X 30  S 1 2 3", 5, "XZY"},
        {Join(kMove, kTurn, kOrientedStretch), 11, "XZY"},
        {Join(kMove, kPivot, kTurn, kStretch, kUnpivot), 15, "XZY"},
        {core, 21, "XZY"},
        {Join(kCompensation, core), 26, "XZY"},
        {Join(kNeutral, "S 0.5 1.25 0.75", kCompensation, core), 31, "XZY"},
        {Join(kNeutral, "X -12 Y 0 Z -56  S 0.5 1.25 0.75  Z 56 Y 0 X 12", kCompensation, core), 37, "XZY"},
        {Join(kMove, kPivot, kStretch, kUnpivot), 12, "XZY"},
        {"Z 30 Y 20 X 10", 3, "XYZ"},
        {"Z 30 X 10 Y 20", 3, "YXZ"},
        {"X 10 Z 30 Y 20", 3, "YZX"},
        {"Y 20 X 10 Z 30", 3, "ZXY"},
        {"X 10 Y 20 Z 30", 3, "ZYX"},
        {kMove, 1, "XYZ"},
        {kStretch, 1, "XYZ"},
        {"Y 45", 1, "XYZ"},
        {"T 1 2 3  X 10 Z 30", 3, "YZX"},
        {Join(kMove, kPivot, "Y 20 X 10", kStretch, kUnpivot), 14, "XZY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        StackScene scene(c.steps);
        ASSERT_EQ(scene.stack.GetTransformCount(), c.length);
        scene.transform.SetScale({9, 9, 9});
        scene.transform.SetNeutralPoseScale({0, 0, 0});
        scene.transform.SetRotationOrder(ERotationOrder::kZXY);

        ASSERT_TRUE(scene.transform.ConvertPolymatricksToSRT());
        EXPECT_EQ(scene.transform.GetRotationOrderName(), c.order);
        EXPECT_TRUE(scene.transform.GetMatrix().IsIdentity());
        scene.transform.ComputeLocalMatrix();
        EXPECT_THAT(scene.transform.GetMatrix(), MatrixNear(scene.product, 1e-4));
    }
}

TEST(StackConversion, ScalingOrientationIsThatOfTheInnerRotations) {
    StackScene scene(Join(kMove, kTurn, "X -15 Y -25 Z -35", kStretch, "Z 35 Y 25 X 15"));
    ASSERT_TRUE(scene.transform.ConvertPolymatricksToSRT());
    EXPECT_THAT(scene.transform.GetScalingOrientation(), VectorNear(15, 25, 35));
}

TEST(StackConversion, RefusesOtherShapesAndChangesNothing) {
    const std::string pivoted = Join(kMove, kPivot, kTurn, kStretch);
    std::string tooLong;
    for (int i = 0; i < 38; ++i) tooLong += kMove;

    for (const std::string& steps : {
             Join(kMove, kMove, kTurn),
             Join(kStretch, kMove),
             Join("S 4 4 4  T 0 1 0"),
             Join("X 10 X 20"),
             Join("Z 10 X 20 Z 30"),
             Join(kMove, kTurn, "X 5", kStretch, "X -5"),
             Join(kMove, kTurn, "Z -1 Y -2 X -3", kStretch, "X 3 Y 2 Z 1"),
             Join(kMove, kPivot, "Z 30 Y 20 X 10", kStretch, kUnpivot),
             Join(kMove, kPivot, "Z 30 Y 20", kStretch, kUnpivot),
             Join(pivoted, "S 2 0.4999 0.25  X -40 Z -60 Y 50  T 1 -4 -2"),
             Join(pivoted, "S 2 0 0.25  X -40 Z -60 Y 50  T 1 -4 -2"),
             Join(pivoted, "X -40 Z -60 Y 50  T 1 -4 -2"),
             Join(pivoted, "S 2 0.5 0.25  X -40 Z -60 Y 51  T 1 -4 -2"),
             Join(pivoted, "S 2 0.5 0.25  Z -40 X -60 Y 50  T 1 -4 -2"),
             Join(pivoted, "S 2 0.5 0.25  X -40 Z -60 Y 50  T 0.999 -4 -2"),
             Join(pivoted, "S 2 0.5 0.25  X -40 Z -60 Y 50"),
             tooLong,
         }) {
        SCOPED_TRACE(steps);
        StackScene(steps).ExpectRefusal();
    }

    StackScene(Join(kMove, "R 0 0 -1 30")).ExpectRefusal();
    StackScene(Join(kMove, "M 0 -1 0 7  1 0 0 8  0 0 1 9  0 0 0 1")).ExpectRefusal();
    StackScene(Join(kMove, " T 4 0 0  Z 30 Y 20 X 10  T -4 0 0")).ExpectRefusal();
    StackScene(Join(kMove, "R 0 3 4 40", kStretch)).ExpectRefusal();
}

TEST(TransformStack, LookAtAndSkewPlaceAsTheirGeometrySays) {
    StackScene lookAt(kMove);
    CSLQELLookat* eye = lookAt.stack.AddLookat();
    eye->SetPosition({0, 0, 0});
    eye->SetInterest({5, 0, 0});
    eye->SetUpVector({0, 0, 2});
    ASSERT_FALSE(lookAt.transform.ConvertPolymatricksToSRT());
    lookAt.transform.ComputeLocalMatrix();
    // The eye looks down its negative z axis, which is x here, and its y axis is the up vector.
    M aim;
    aim.rows[0][0] = aim.rows[0][2] = aim.rows[1][1] = aim.rows[2][2] = 0;
    aim.rows[0][1] = -1, aim.rows[1][2] = 1, aim.rows[2][0] = -1;
    EXPECT_THAT(lookAt.transform.GetMatrix(), MatrixNear(aim * M::Translation(1, 2, 3)));

    eye->SetInterest({0, 0, 5});
    lookAt.transform.ComputeLocalMatrix();
    EXPECT_THAT(lookAt.transform.GetMatrix(), MatrixNear(M::Translation(1, 2, 3))) << "up along the view";

    // Along y, so that the axis (1, 1, 0) turns by 15 degrees toward it, from 45 to 60.
    StackScene skew("");
    CSLQELShear* shear = skew.stack.AddShear();
    shear->SetFirstAxis({1, 1, 0});
    shear->SetSecondAxis({0, 2, 0});
    shear->SetAngle(15);
    skew.transform.ComputeLocalMatrix();
    const CDYBCMatrix4x4 sheared = skew.transform.GetMatrix();
    EXPECT_THAT(sheared.TransformPoint({1, 1, 0}), VectorNear(1, std::sqrt(3.0), 0));
    EXPECT_THAT(sheared.TransformPoint({0, 1, 0}), VectorNear(0, 1, 0));
    EXPECT_THAT(sheared.TransformPoint({0, 0, 1}), VectorNear(0, 0, 1));
    EXPECT_THAT(sheared.TransformPoint({2, 0, 0}), VectorNear(2, 2 * (std::sqrt(3.0) - 1), 0));

    shear->SetAngle(45);
    skew.transform.ComputeLocalMatrix();
    EXPECT_TRUE(skew.transform.GetMatrix().IsIdentity()) << "the axis cannot reach the other";
}

TEST(TransformStack, ItsCurvesMoveTheModelAndItsChildren) {
    StackScene scene("T 1 2 3  R 0 0 -1 0");
    CSLModel& child = *scene.transform.ParentModel()->AddModel();
    child.QELTransform()->SetIdentity();
    auto& turn = dynamic_cast<CSLQELRotate&>(*scene.stack.GetTransformList()[1]);
    CSLFCurve* curve = turn.CreateFCurve("angle", EFCurveInterpolationType::kLinear);
    curve->GetLinearKeyList()->Add({0, 0});
    curve->GetLinearKeyList()->Add({10, 180});

    scene.transform.ComputeLocalMatrix(5);
    const M placed = M::Rotation({0, 0, -1}, Radians(90)) * M::Translation(1, 2, 3);
    EXPECT_THAT(scene.transform.GetMatrix(), MatrixNear(placed));
    child.QELTransform()->ComputeGlobalMatrix(10);
    EXPECT_THAT(child.QELTransform()->GetGlobalMatrix(),
                MatrixNear(M::Rotation({0, 0, -1}, Radians(180)) * M::Translation(1, 2, 3)));
}

TEST(TransformStack, AModelOfAFileIsPlacedByAStackThatDoesNotFold) {
    constexpr const char* kIdentity =
        "0,0,0, 0,0,0, \"XYZ\", 1,1,1, 0, 0,0,0, 0,0,0, 0,0,0, 1,1,1, 0,0,0, 0,0,0, 1,1,1, 0,0,0, 0,0,0, 1,1,1, 0,0,0,";
    TestScene scene(6, 0,
                    Join("DY_Model MDL-a { QEL_Transform { ", kIdentity,
                         " QEL_Polymatricks { QEL_Translate { 1,2,3, } QEL_Rotate { 0,0,-1,90, } } }",
                         " DY_Model MDL-b { QEL_Transform { 5", std::string_view(kIdentity).substr(1), " } } }"));
    CSLQELTransform& child = *scene.Model("b").QELTransform();
    child.ComputeGlobalMatrix(0);
    EXPECT_THAT(child.GetGlobalMatrix(),
                MatrixNear(M::Translation(5, 0, 0) * M::Rotation({0, 0, -1}, Radians(90)) * M::Translation(1, 2, 3)));
}

TEST(StackConversion, TransformTakesOverTheValuesAndCurvesOfTheSteps) {
    StackScene scene(Join(kMove, kTurn));
    auto& turnX = dynamic_cast<CSLQELRotate&>(*scene.stack.GetTransformList()[3]);
    CSLFCurve* curve = turnX.CreateFCurve("angle", EFCurveInterpolationType::kLinear);
    curve->GetLinearKeyList()->Add({0, 0});
    curve->GetLinearKeyList()->Add({10, 80});
    turnX.CreateFCurve("x", EFCurveInterpolationType::kLinear);

    CSLQELTransform& transform = scene.transform;
    ASSERT_TRUE(transform.ConvertPolymatricksToSRT());
    EXPECT_EQ(transform.GetPolymatricks(), nullptr);
    EXPECT_TRUE(transform.ConvertPolymatricksToSRT());
    EXPECT_EQ(transform.GetDetachedPolymatricks(), &scene.stack);
    EXPECT_EQ(transform.FindParameterFCurve("rotx"), curve);
    EXPECT_EQ(transform.GetFCurveCount(), 1);
    EXPECT_EQ(turnX.GetFCurveCount(), 1);
    EXPECT_EQ(turnX.ParameterNameFromProxy(&turnX.GetAngleProxy()), "rotx");
    EXPECT_EQ(transform.CreateFCurve("rotx", EFCurveInterpolationType::kLinear), nullptr);

    transform.SetTranslation({7, 8, 9});
    transform.ComputeLocalMatrix(5);
    const M expected = M::EulerDegrees(40, 20, 30, "XZY") * M::Translation(7, 8, 9);
    EXPECT_THAT(transform.GetMatrix(), MatrixNear(expected));

    TestScene copy(scene.Written());
    CSLQELTransform& loaded = *copy.Model("a").QELTransform();
    ASSERT_TRUE(loaded.ConvertPolymatricksToSRT());
    loaded.ComputeLocalMatrix(10);
    EXPECT_THAT(loaded.GetRotation(), VectorNear(80, 20, 30));
    EXPECT_THAT(loaded.GetTranslation(), VectorNear(7, 8, 9));
}

TEST(StackConversion, AValueWhoseStepParameterIsGoneReadsZeroWhileTheOthersFollowTheirs) {
    StackScene scene("T 1 2 3 Z 30 S 2 3 4");
    CSLQELTransform& transform = scene.transform;
    ASSERT_TRUE(transform.ConvertPolymatricksToSRT());
    const PointerRange<TransformStep> steps = scene.stack.GetTransformList();
    CdotQELParams& offsets = steps[0]->Template()->Params();
    offsets.Remove(1).reset();
    EXPECT_EQ(transform.GetTranslation(), CDYBCVector3D(1, 0, 3));
    EXPECT_EQ(transform.GetRotation(), CDYBCVector3D(0, 0, 30));
    EXPECT_EQ(transform.GetScale(), CDYBCVector3D(2, 3, 4));

    transform.SetScale({5, 6, 7});
    transform.SetRotation({0, 0, 45});
    EXPECT_EQ(dynamic_cast<CSLQELScale&>(*steps[2]).GetScale(), CDYBCVector3D(5, 6, 7));
    EXPECT_EQ(dynamic_cast<CSLQELRotate&>(*steps[1]).GetAngle(), 45);
    scene.stack.RemoveTransform(2);
    EXPECT_EQ(transform.GetScale(), CDYBCVector3D(0, 0, 0)) << "the step of the scale is gone";
    EXPECT_EQ(transform.GetRotation(), CDYBCVector3D(0, 0, 45));
}

TEST(StackConversion, AnEditAfterItSurvivesASave) {
    StackScene scene(Join(kMove, kTurn));
    ASSERT_TRUE(scene.transform.ConvertPolymatricksToSRT());
    scene.transform.SetTranslation({7, 8, 9});

    TestScene copy(scene.Written());
    CSLQELTransform& loaded = *copy.Model("a").QELTransform();
    EXPECT_THAT(loaded.GetTranslation(), VectorNear(7, 8, 9));
    EXPECT_THAT(loaded.GetRotation(), VectorNear(10, 20, 30));
    EXPECT_EQ(loaded.GetRotationOrderName(), "XZY");
    loaded.ComputeLocalMatrix();
    EXPECT_THAT(loaded.GetMatrix(), MatrixNear(M::EulerDegrees(10, 20, 30, "XZY") * M::Translation(7, 8, 9)));
}

TEST(TransformStack, LoadsEveryKindOfStepInFileOrder) {
    TestScene scene(6, 0, R"(
        DY_Model MDL-a {
            QEL_Polymatricks { QEL_Scale { 9,9,9, } }
            QEL_Transform { 0,0,0, 0,0,0, "XYZ", 1,1,1, 0, 0,0,0, 0,0,0, 0,0,0, 1,1,1, 0,0,0, 0,0,0, 1,1,1,
                            0,0,0, 0,0,0, 1,1,1, 0,0,0,
                QEL_Translate { 9,9,9, }
                QEL_Polymatricks {
                    QEL_Shear { 1,2,3,4,5,6,7, }
                    QEL_Lookat gone { 1,2,3,4,5,6,7,8,9, }
                    QEL_Matrix { 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16, }
                    QEL_Scale { 1,2,3, }
                    QEL_Rotate { 1,2,3,4, }
                    QEL_Translate { 1,2,3, }
                }
            }
        })");
    CSLQELTransform& transform = *scene.Model("a").QELTransform();
    EXPECT_EQ(transform.AddPolymatricks(), nullptr);
    CSLQELPolymatricks& stack = *transform.GetPolymatricks();

    std::vector<int> types;
    for (TransformStep* step : stack.GetTransformList()) {
        types.push_back(static_cast<int>(step->Type()));
        const ParameterTable values = step->Values();
        ASSERT_EQ(values.Count(), step->Template()->Params().GetCount());
        for (int i = 0; i < values.Count(); ++i) {
            EXPECT_EQ(step->ParameterFromName(values[i].name)->GetFloatValue(), i + 1) << values[i].name;
            EXPECT_EQ(transform.ParameterNameFromProxy(values[i].proxy), values[i].name);
        }
    }
    ASSERT_THAT(types, testing::ElementsAre(99, 100, 101, 98, 97, 96));
    EXPECT_EQ(dynamic_cast<CSLQELMatrix&>(*stack.GetTransformList()[2]).GetMatrix().Get(1, 2), 7);

    EXPECT_EQ(stack.RemoveTransform(6), kBadArgument);
    EXPECT_EQ(stack.RemoveTransform(&transform), kBadArgument);
    EXPECT_EQ(stack.RemoveTransform(1), kOk);
    EXPECT_EQ(stack.GetTransformList()[1]->Type(), ETemplateType::kQELMatrix);
    EXPECT_THAT(scene.Written(), Not(HasSubstr("gone")));
}

TEST(TransformStack, IsMadeOfElementsInCOLLADAAndUnknownBeforeVersion6) {
    TestScene collada(1, 41, EFileFormat::kCOLLADA);
    CSLQELPolymatricks* stack = collada.Root()->AddModel()->QELTransform()->AddPolymatricks();
    const auto* element = dynamic_cast<CCOLLADATemplate*>(stack->AddRotate()->Template());
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(TextView(element->TypeName()), "QEL_Rotate");
    EXPECT_EQ(element->GetParent(), stack->Template());
    EXPECT_EQ(element->Params().GetCount(), 4);

    EXPECT_EQ(TestScene(5, 0).Root()->AddModel()->QELTransform()->AddPolymatricks(), nullptr);
}

}  // namespace
}  // namespace lanthorn::test
