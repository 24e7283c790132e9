/*
 * Checks animation curves by driving a parameter with them and comparing what it receives with
 * worked numbers and with a second, slower evaluation. Curves are given as text: the
 * interpolation, the channels, the values per key, the number of keys, and then each key with its
 * time first. DrivenValue holds such a curve in a scene of its own, and At runs the whole path
 * from the set's curves to the parameter. Further tests cover key lookup, binding, saving, and the
 * loader's splitting of three-channel curves.
 */
#include "lanthorn/scene/animation/fcurve.h"

#include <array>
#include <cmath>

#include <gmock/gmock.h>

#include "lanthorn/scene/custom/custom_pset.h"
#include "lanthorn/scene/legacy/transform.h"
#include "scene/test_scene.h"

namespace lanthorn {
namespace {

using test::Squeezed;
using test::TestScene;
using testing::HasSubstr;
using testing::Not;
using enum EFCurveInterpolationType;

/// A scene in which one curve, given by its values from "Interpolation" on, drives a custom parameter.
struct DrivenValue {
    // The parameter starts at -99, a value outside the tested curves, so reading -99 later means
    // that the curve wrote nothing.
    explicit DrivenValue(TextView curveValues)
        : scene(6, 0,
                Join(R"(DY_Model MDL-m { QEL_CustomPSet s { "NODE" "" 1 "v" "Floating Point Number" -99)",
                     R"( DY_FCurve { "m" "v" )", curveValues, " } } }")),
          set(*scene.Model("m").FindCustomPSet("s")),
          curve(*set.FCurves()[0]),
          value(*set.GetParameterList()[0]) {}

    float At(float time) {
        // Evaluation goes through the set, so the binding of the curve to its parameter is tested
        // along with the interpolation.
        set.EvaluateFCurves(time);
        return value.GetFloatValue();
    }

    // The references below point into the scene, so it has to be declared, and thereby built,
    // before them.
    TestScene scene;
    CSLCustomPSet& set;
    CSLFCurve& curve;
    CSLVariantParameter& value;
};

TEST(FCurve, GivesWorkedValues) {
    // At 12 this is 5 + (7 - 5) * 2 / 10 = 5.4. Outside the keys the nearest end value holds, and
    // NAN counts as a time before the first key.
    constexpr const char* kLine = R"("LINEAR" 1 1 3  0 1  10 5  20 7)";
    // After its time and value a key has its incoming and then its outgoing slope. At 4, with u =
    // 0.4, the value is 0.648 * 1 + 0.144 * 10 * 0.25 + 0.352 * 5 - 0.096 * 10 * 0.75 = 2.048.
    constexpr const char* kSlopes = R"("HERMITE" 1 3 2  0 1 0.5 0.25  10 5 0.75 0.125)";
    // The last rows are the edge cases. Keys 0.00005 apart are not interpolated, so the earlier
    // value stays; of two keys at the same time the later one wins; and a curve without keys
    // leaves the parameter at -99.
    const struct {
        const char* curve;
        float time, value;
    } cases[] = {
        {kLine, 12, 5.4f},
        {kLine, -9999, 1},
        {kLine, 10, 5},
        {kLine, 25, 7},
        {kLine, NAN, 1},
        {kSlopes, 4, 2.048f},
        {kSlopes, 7.5f, 3.4375f},
        {R"("CONSTANT" 1 1 3  0 1  10 5  20 7)", 19.9f, 5},
        {R"("CUBIC" 1 5 1  3 8 -1 -1 1 1)", 4, 8},
        {R"("LINEAR" 1 1 2  0 1  0.00005 9)", 0.00003f, 1},
        {R"("LINEAR" 1 1 4  0 0  5 1  5 3  7 5)", 5, 3},
        {R"("LINEAR" 1 1 0)", 1, -99},
    };
    for (const auto& [curve, time, value] : cases) {
        // Every case builds a new scene, so no value or time from the case before can affect it.
        EXPECT_FLOAT_EQ(DrivenValue(curve).At(time), value) << curve << " at " << time;
    }
}

using Controls = std::array<double, 4>;

// Evaluates a cubic Bezier curve by repeated interpolation between neighbours, in a copy of the
// points. For 0, 0, 1, 1 at 0.5 the rounds give 0, 0.5, 1, then 0.25, 0.75, then 0.5.
double DeCasteljau(Controls points, double u) {
    for (int last = 3; last > 0; --last) {
        for (int i = 0; i < last; ++i) points[i] = std::lerp(points[i], points[i + 1], u);
    }
    return points[0];
}

/// Treats every kind of segment as a Bezier curve in the plane. `from` and `to` are the floats of its keys.
double ReferenceValue(EFCurveInterpolationType kind, const float* from, const float* to, double time) {
    const double third = (to[0] - from[0]) / 3.0;
    // With the inner points at thirds of the segment, x grows evenly with u. The kinds without
    // handles of their own rely on that.
    Controls x{from[0], from[0] + third, to[0] - third, to[0]};
    // Four equal values make the curve flat, which is already the answer for a constant segment.
    Controls y{from[1], from[1], from[1], from[1]};
    if (kind == kLinear) y = {from[1], (2.0 * from[1] + to[1]) / 3, (from[1] + 2.0 * to[1]) / 3, to[1]};
    // A slope times a third of the duration is the height of the matching Bezier handle. The
    // segment uses the outgoing slope of its first key and the incoming slope of its second.
    if (kind == kHermite) y = {from[1], from[1] + from[3] * third, to[1] - to[2] * third, to[1]};
    // The comparison takes in the cubic kind too, so it depends on the order of the enumerators.
    // Handles are offsets from their key: the outgoing one in fields 4 and 5, the incoming one in
    // 2 and 3.
    if (kind >= kBezier) {
        x = {from[0], from[0] + from[4], to[0] + to[2], to[0]};
        y = {from[1], from[1] + from[5], to[1] + to[3], to[1]};
    }
    double u = 0.5;
    // Halves the step until u gives the wanted time. This needs x to increase along the curve,
    // which the test's keys ensure.
    for (double step = 0.25; step > 1e-12; step /= 2) u += DeCasteljau(x, u) < time ? step : -step;
    return DeCasteljau(y, u);
}

TEST(FCurve, MatchesAnIndependentEvaluationInAnyOrderOfSampling) {
    constexpr int kKeys = 12;
    constexpr int kSamples = 101;
    for (const auto& [kind, width] :
         {std::pair{kConstant, 1}, {kLinear, 1}, {kHermite, 3}, {kBezier, 5}, {kCubic, 5}}) {
        std::vector<std::array<float, 6>> keys;
        std::string text = Join(kInterpolationNames.ToText(kind), " 1 ", FormatInt(width), " ", FormatInt(kKeys));
        for (int i = 0; i < kKeys; ++i) {
            const auto cycle = [i](int step, int period) { return static_cast<float>(i * step % period); };
            // Times are 0, 5, 8, 13 and so on up to 45, so gaps of 5 and 3 alternate. Outgoing
            // handles reach at most 1.25 and incoming ones at most 1.5 in time, together less than
            // the shortest gap, so x never turns back.
            keys.push_back({4 * cycle(1, kKeys) + cycle(1, 2), cycle(5, 7) - 3, -0.5f - cycle(1, 3) / 2,
                            cycle(3, 4) - 1, 0.25f + cycle(2, 5) / 4, 2 - cycle(2, 3)});
            // Only the time and the first `width` values are written; the remaining floats of the
            // array are not part of that kind's keys.
            for (int field = 0; field <= width; ++field) text += Join(" ", FormatFloat(keys[i][field]));
        }

        // One curve serves all three strides, so anything it remembers from one sample is put to
        // the test by the next.
        DrivenValue driven(text);
        // Forwards, backwards and in jumps.
        for (const int stride : {1, kSamples - 1, 37}) {
            for (int sample = 0; sample < kSamples; ++sample) {
                // The factor stays below 1, so the time is always before the last key and the
                // search for the segment ends inside the array.
                const float time = keys.back()[0] * static_cast<float>(sample * stride % kSamples) / kSamples;
                int segment = 0;
                while (keys[segment + 1][0] <= time) ++segment;
                ASSERT_NEAR(driven.At(time), ReferenceValue(kind, keys[segment].data(), keys[segment + 1].data(), time),
                            1e-3)
                    << kInterpolationNames.ToText(kind) << " at " << time << ", stride " << stride;
            }
        }
    }
}

TEST(FCurve, SkipsARepeatedTimeAndOutlivesItsParameter) {
    DrivenValue driven(R"("LINEAR" 1 1 2  0 0  10 10)");
    EXPECT_EQ(driven.At(4), 4);
    driven.value.SetFloatValue(-1);
    // A time this close to the last one counts as the same, so the curve is not evaluated and the
    // -1 set by hand remains.
    EXPECT_EQ(driven.At(4.00005f), -1);
    EXPECT_EQ(driven.At(5), 5);
    // A curve that is already bound refuses another parameter with null and keeps the first, as
    // the removal below confirms.
    EXPECT_EQ(driven.curve.ConnectParameter(driven.set.AddParameter()), nullptr);

    // From here on driven.value must not be used, because it refers to the removed parameter.
    driven.set.RemoveParameter(0);
    EXPECT_EQ(driven.curve.GetParameter(), nullptr);
    // Evaluating without a parameter is not an error.
    EXPECT_EQ(driven.curve.Evaluate(6), kOk);
    EXPECT_NO_THROW(TestScene(driven.scene.Written()));
}

TEST(FCurve, LooksUpKeysAndClampsAtTheEnds) {
    DrivenValue driven(R"("HERMITE" 1 3 3  0 1 9 9  10 5 9 9  20 7 9 9)");
    CSLFCurve& curve = driven.curve;
    // Index -1 stands for a time before the first key, where both lookups give the first value.
    // The values are those of keys, not interpolated: at 12 the current one is 5 and the next is
    // 7. At the last key, next is that key itself.
    const struct {
        float time;
        int index;
        float value, next;
    } cases[] = {{-1, -1, 1, 1}, {0, 0, 1, 5}, {12, 1, 5, 7}, {20, 2, 7, 7}};
    // Sampling first gives the curve a current position, which the lookups below must not depend
    // on.
    driven.At(12);
    for (const auto& [time, index, value, next] : cases) {
        EXPECT_EQ(curve.FindKeyIndex(time), index) << time;
        EXPECT_EQ(curve.GetKeyValueAt(time), value) << time;
        EXPECT_EQ(curve.GetNextKeyValue(time), next) << time;
    }
    EXPECT_EQ(curve.GetKeyTime(2), 20);
    // An index past the end gives 0 and does not throw.
    EXPECT_EQ(curve.GetKeyTime(3), 0);
    // Only the list of the curve's own kind exists; asking for another gives null.
    EXPECT_EQ(curve.GetLinearKeyList(), nullptr);
    EXPECT_EQ(curve.GetCubicKeyListPtr(), nullptr);

    // The list is emptied behind the back of a curve that has been sampled; the lookups then give
    // -1 and 0.
    curve.GetHermiteKeyList()->Resize(0);
    EXPECT_EQ(curve.FindKeyIndex(12), -1);
    EXPECT_EQ(curve.GetNextKeyValue(12), 0);
}

TEST(FCurve, LeavesKeysOfAnotherLayoutAsRead) {
    // The first curve has two channels, the second an unknown interpolation. Neither yields keys,
    // yet the text must be written back unchanged.
    for (const char* stored : {R"("LINEAR", 2, 1, 1, 0.000000,1.000000,2.000000,)",
                               R"("STEP", 1, 1, 3, 0.000000,1.000000, 2.000000,3.000000, 4.000000,5.000000,)"}) {
        DrivenValue driven(stored);
        EXPECT_EQ(driven.curve.GetKeyCount(), 0) << stored;
        EXPECT_EQ(driven.At(1), -99) << stored;
        EXPECT_THAT(Squeezed(driven.scene.Written()), HasSubstr(stored));
    }
}

TEST(FCurve, FallsBackToItsArgumentsWhereTheTemplateNamesNothing) {
    TestScene scene(6, 0);
    const auto make = [&](int type, int kind) {
        // The enumerations are made from plain integers so that values without a name can be
        // passed in.
        return std::make_unique<CSLFCurve>(&scene, nullptr, scene.AddTemplate("DY_FCurve", nullptr), EFCurveType{type},
                                           EFCurveInterpolationType{kind});
    };
    const auto roll = make(6, 2);
    EXPECT_EQ(roll->Synchronize(), kOk);
    // Type 70 falls back to a parameter curve and kind 7 to cubic. The curve is gone after this
    // statement, but its template stays in the scene and shows both choices.
    EXPECT_EQ(make(70, 7)->GetFCurveType(), EFCurveType::kParameter);
    EXPECT_THAT(Squeezed(scene.Written()), HasSubstr(R"("ROLL", "HERMITE", 1, 3, 0,)"));
    EXPECT_THAT(Squeezed(scene.Written()), HasSubstr(R"("", "CUBIC", 1, 5, 0,)"));

    // Without a template the keys live only in memory, and Synchronize succeeds with nowhere to
    // write them.
    CSLFCurve unbound(&scene, nullptr, nullptr, EFCurveType::kRoll, kLinear);
    EXPECT_EQ(unbound.GetLinearKeyList()->Add({1, 2}), 0);
    EXPECT_EQ(unbound.Synchronize(), kOk);
}

TEST(FCurve, AppendsTheKeysOfItsOwnKindOnly) {
    DrivenValue target(R"("LINEAR" 1 1 1  0 2)");
    EXPECT_EQ(target.curve.AppendKeysOf(DrivenValue(R"("CONSTANT" 1 1 1  5 5)").curve), kWrongType);
    // The source curve and its scene are destroyed at the end of this statement, so the appended
    // keys have to be copies.
    EXPECT_EQ(target.curve.AppendKeysOf(DrivenValue(R"("LINEAR" 1 1 2  4 6  8 0)").curve), kOk);
    EXPECT_THAT(Squeezed(target.scene.Written()),
                HasSubstr(R"("m", "v", "LINEAR", 1, 1, 3, 0.000000,2.000000, 4.000000,6.000000, 8.000000,0.000000,)"));
}

TEST(FCurve, IsSavedUnderTheNameThatFindsItsParameterAgain) {
    TestScene scene(3, 0);
    CSLModel* model = scene.Root()->AddModel();
    model->SetName("m");
    CSLFCurve* curve = model->Transform()->CreateFCurve("posx", kLinear);
    curve->GetLinearKeyList()->Add({0, 3});
    // The curve was requested as posx but reports the name under which the transform finds the
    // parameter again when the file is read.
    EXPECT_EQ(curve->GetParameterName(), "transX");

    TestScene reread(scene.Written());
    reread.Model("m").Transform()->EvaluateFCurves(0);
    EXPECT_EQ(reread.Model("m").Transform()->GetTranslation().x, 3);
}

TEST(FCurveLoad, SplitsThreeChannelsAndWaitsForTheTransform) {
    TestScene scene(3, 0, R"(DY_Model MDL-m { Frame f {
        DY_FCurve SCALING-XYZ { "m" "SCALING-XYZ" "LINEAR" 3 1 2  0 1 2 3  10 5 8 11 }
        DY_FCurve turn { "m" "ROTATION-XYZ" "HERMITE" 3 3 1  7 1 2 3 4 5 6 7 8 9 } }
        DY_FCurve { "m" "SCALING-X" "LINEAR" 1 1 1  0 99 }
        DY_Transform SRT-m { 1 1 1 0 0 0 0 0 0 } })");

    CSLTransform& transform = *scene.Model("m").Transform();
    // Two curves of three channels make six. The later SCALING-X is not counted, since that
    // channel already has a curve.
    ASSERT_EQ(transform.GetFCurveCount(), 6);
    transform.EvaluateFCurves(5);
    // Halfway between the keys the channels are (1 + 5) / 2, (2 + 8) / 2 and (3 + 11) / 2. The 99
    // of the surplus curve does not appear.
    EXPECT_EQ(transform.GetScale(), CDYBCVector3D(3, 5, 7));

    const std::string written = Squeezed(scene.Written());
    // A template named after the three axes is renamed for each part, while one with another name,
    // such as turn, keeps it.
    EXPECT_THAT(written, HasSubstr(R"(DY_FCurve SCALING-Y { "m", "SCALING-Y", "LINEAR", 1, 1, 2, )"
                                   R"(0.000000,2.000000, 10.000000,8.000000, } DY_FCurve SCALING-Z {)"));
    // Within a key the values are grouped by channel: 1 2 3 belong to X, 4 5 6 to Y and 7 8 9 to
    // Z.
    EXPECT_THAT(written, HasSubstr(R"(DY_FCurve turn { "m", "ROTATION-Z", "HERMITE", 1, 3, 1, )"
                                   R"(7.000000,7.000000,8.000000,9.000000, })"));
}

TEST(FCurveLoad, LeavesAloneWhatCannotBeSplit) {
    // In turn: two axes for three channels, an unknown property, no property at all, and three
    // axes for a single channel.
    for (const char* values : {R"("SCALING-XY" "LINEAR" 3 1 1  0 1 2 3)", R"("SIZE-XYZ" "LINEAR" 3 1 1  0 1 2 3)",
                               R"("XYZ" "LINEAR" 3 1 1  0 1 2 3)", R"("SCALING-XYZ" "LINEAR" 1 1 2  0 1  2 3)"}) {
        TestScene scene(3, 0, Join(R"(DY_Model MDL-m { DY_FCurve { "m" )", values, " } }"));
        EXPECT_EQ(scene.Model("m").Transform()->GetFCurveCount(), 0) << values;
        // No part may have been made for a Z axis, not even one that is left unconnected.
        EXPECT_THAT(scene.Written(), Not(HasSubstr("-Z"))) << values;
    }
}

}  // namespace
}  // namespace lanthorn
