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

/// A model whose stack is spelled outermost step first: "T 1 2 3", "S 1 2 3", "X 45", "Y 45" or "Z 45".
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
        } else if (float angle = 0; numbers >> angle) {
            v[kind - 'X'] = 1;
            CSLQELRotate* rotate = stack.AddRotate();
            rotate->SetAxis(v);
            rotate->SetAngle(angle);
            product = M::Rotation(kind, Radians(angle)) * product;
        }
    }

    void ExpectRefusal() {
        const std::string before = Written();
        EXPECT_FALSE(transform.ConvertPolymatricksToSRT());
        EXPECT_EQ(transform.GetPolymatricks(), &stack);
        transform.ComputeLocalMatrix();
        EXPECT_TRUE(transform.GetMatrix().IsIdentity());
        EXPECT_EQ(Written(), before);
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
// A quarter turn gives the same scaling whichever way round it is applied.
constexpr const char* kOrientedStretch = " X 0 Y 0 Z -90  S 2 3 0.5  Z 90 Y 0 X 0 ";

TEST(StackConversion, GivesTheMatrixOfTheSteps) {
    const std::string core = Join(kMove, kPivot, kTurn, kOrientedStretch, kUnpivot);
    const struct {
        std::string steps;
        int length;
        const char* order;
    } cases[] = {
        {Join(kMove, kTurn, kStretch), 5, "XZY"},
        {Join(kMove, kTurn, kOrientedStretch), 11, "XZY"},
        {Join(kMove, kPivot, kTurn, kStretch, kUnpivot), 15, "XZY"},
        {core, 21, "XZY"},
        {Join(kCompensation, core), 26, "XZY"},
        {Join(kNeutral, "S 0.5 1.25 0.75", kCompensation, core), 31, "XZY"},
        {Join(kNeutral, "X -90 Y 0 Z 0  S 0.5 1.25 0.75  Z 0 Y 0 X 90", kCompensation, core), 37, "XZY"},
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

    StackScene flipped(kMove);
    flipped.stack.AddRotate()->SetAxis({0, 0, -1});
    flipped.ExpectRefusal();
    StackScene matrix(kMove);
    matrix.stack.AddMatrix();
    matrix.ExpectRefusal();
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
