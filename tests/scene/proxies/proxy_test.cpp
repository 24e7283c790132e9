#include <limits>

#include <gmock/gmock.h>

#include "lanthorn/fileio/xml/collada_template.h"
#include "lanthorn/scene/proxies/array_proxy.h"
#include "lanthorn/scene/proxies/composite_proxy.h"
#include "lanthorn/scene/proxies/enum_proxy.h"
#include "lanthorn/scene/proxies/string_proxy.h"
#include "scene/test_scene.h"

namespace lanthorn {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

/// A template with a zero of each of the types.
std::unique_ptr<CdotQELTemplate> Holding(std::initializer_list<EVariantType> types) {
    auto holder = CdotQELTemplate::Create();
    for (const EVariantType type : types) holder->Params().Add("value", TinyVariant(type));
    return holder;
}

template <typename Proxy>
double Stored(EVariantType type, float value) {
    const auto holder = Holding({type});
    Proxy(holder.get(), 0).SetFloatValue(value);
    return holder->Params().Value(0).AsDouble();
}

TEST(NumberProxy, ConvertsAFloatToItsOwnWidth) {
    using enum EVariantType;
    EXPECT_EQ(Stored<CSLBoolProxy>(kBool, 0.5f), 1);
    EXPECT_EQ(Stored<CSLBoolProxy>(kBool, kNaN), 1);
    EXPECT_EQ(Stored<CSLByteProxy>(kByte, 255), -1);
    EXPECT_EQ(Stored<CSLUByteProxy>(kUByte, 300), 44);
    EXPECT_EQ(Stored<CSLShortProxy>(kShort, 65537), 1);
    EXPECT_EQ(Stored<CSLIntProxy>(kInt, -3.9f), -3);
    EXPECT_EQ(Stored<CSLULongProxy>(kULong, -1), 4294967295.0);
    EXPECT_EQ(Stored<CSLDoubleProxy>(kDouble, 0.1f), double{0.1f});
}

TEST(NumberProxy, IsHarmlessWithoutAFittingParameter) {
    auto holder = Holding({EVariantType::kInt, EVariantType::kFloat, EVariantType::kString});
    CSLIntProxy(holder.get(), 0) = 7;

    CSLFloatProxy number(holder.get(), 0);
    number = 2;
    EXPECT_EQ(number.Get(), 0);
    EXPECT_FALSE(number == 0.0f);
    EXPECT_EQ(number.ParameterReference(), holder->Params().Item(0));
    CSLStringProxy(holder.get(), 0) = "text";
    CSLIntProxy(holder.get(), 2) = 1;
    EXPECT_EQ(holder->Params().Value(0).AsInt(), 7);
    EXPECT_EQ(holder->Params().Value(2).Type(), EVariantType::kString);

    EXPECT_EQ(number.Connect(holder.get(), 3), kFailed);
    EXPECT_EQ(number.Connect(holder.get(), -1), kFailed);
    CSLBoolProxy flag;
    EXPECT_EQ(flag.Connect(holder.get(), 3), kOk);
    EXPECT_TRUE(flag.Get());
    EXPECT_EQ(flag.GetFloatValue(), 0);

    ASSERT_EQ(number.Connect(holder.get(), 1), kOk);
    number = 2;
    holder.reset();
    EXPECT_EQ(number.Get(), 0);
    EXPECT_TRUE(number.GetName().IsNull());
}

TEST(NumberProxy, ComparesWithinItsToleranceAndAssignsValues) {
    const auto holder = Holding({EVariantType::kFloat, EVariantType::kFloat});
    CSLFloatProxy first(holder.get(), 0);
    CSLFloatProxy second(holder.get(), 1);
    first = 1;
    second = 1.00005f;
    EXPECT_TRUE(first == second);
    second = 1.0002f;
    EXPECT_FALSE(first == second);

    first = second;
    second = 5;
    EXPECT_EQ(first.Get(), 1.0002f);
}

TEST(NumberProxy, ComparesWithAnyNumberInEitherOrder) {
    const auto holder = Holding({EVariantType::kFloat, EVariantType::kInt, EVariantType::kBool});
    CSLFloatProxy real(holder.get(), 0);
    CSLIntProxy integer(holder.get(), 1);
    CSLBoolProxy flag(holder.get(), 2);
    real = 2.00005f;
    integer = 3;
    flag = true;
    EXPECT_TRUE(real == 2 && 2 == real && real == 2.0 && real == 2u);
    EXPECT_FALSE(real != 2 || 3 == real);
    EXPECT_TRUE(integer == 3 && 3L == integer && integer != 3.5 && integer != 4);
    EXPECT_TRUE(flag == true && flag == 1 && flag != 0);

    const CSLIntProxy unbound;
    EXPECT_FALSE(unbound == 0 || 0 == unbound);
}

TEST(EnumProxy, IgnoresValuesOutOfRange) {
    enum class ECode : int {};
    const auto holder = Holding({EVariantType::kInt, EVariantType::kString});
    CSLEnumProxy<ECode, 16> code(holder.get(), 0);
    EXPECT_EQ(code.GetName(), "value");
    for (const float value : {16.0f, 1.7f, 16.5f, -1.0f, kNaN}) code.SetFloatValue(value);
    EXPECT_EQ(code.Get(), ECode{1});

    CSLStrEnumProxy order(kRotationOrderNames, holder.get(), 1);
    CSLStringProxy text(holder.get(), 1);
    // Bound in the base too, so that a curve on it is saved under the parameter's name.
    EXPECT_EQ(order.ParameterReference(), holder->Params().Item(1));
    text = "xyz";
    EXPECT_FALSE(order.IsValid());
    EXPECT_EQ(order.GetFloatValue(), 6);
    for (const float value : {2.9f, 6.0f, -1.0f, kNaN}) order.SetFloatValue(value);
    order = static_cast<ERotationOrder>(6);
    EXPECT_EQ(text.Get(), "YXZ");
}

TEST(ArrayProxy, CountsWholeRecordsAndGrowsInTheParameter) {
    struct Pair {
        float first, second;
    };
    const auto holder = Holding({EVariantType::kFloatArray, EVariantType::kIntArray});
    CSLArrayProxy<float> floats(holder.get(), 0);
    CSLArrayProxy<Pair, float, 2> pairs(holder.get(), 0);

    EXPECT_EQ(pairs.Add({1, 2}), 1);
    EXPECT_EQ(pairs.GetSize(), 2);
    EXPECT_EQ(pairs.Extend(2), 3);
    EXPECT_EQ(pairs.GetSize(), 6);
    EXPECT_EQ(floats.Add(9), 7);
    EXPECT_EQ(pairs.GetUsed(), 3);
    EXPECT_EQ(std::vector(floats.Records().begin(), floats.Records().end()), (std::vector<float>{1, 2, 0, 0, 0, 0, 9}));

    EXPECT_EQ(pairs.Resize(-1), 3);
    EXPECT_EQ(pairs.Extend(std::numeric_limits<int>::max()), 3);
    EXPECT_EQ(pairs.Resize(1), 1);
    EXPECT_EQ(floats.GetUsed(), 2);
    EXPECT_EQ(pairs.GetSize(), 6);
    EXPECT_EQ(CSLArrayProxy<float>(holder.get(), 1).Add(1), 0);
}

TEST(CompositeProxy, MovesItsComponentsInOrder) {
    const auto holder = CCOLLADATemplate::CreateWithParameters("matrix", 16, EVariantType::kFloat);
    CSLMatrix4x4Proxy matrix(holder.get(), 0);
    for (int i = 0; i < 16; ++i) matrix.GetElement(i / 4, i % 4) = static_cast<float>(i + 1);

    EXPECT_EQ(matrix.Get().Get(14), 15);
    EXPECT_EQ(&matrix.GetElement(4, 0), &matrix.GetElement(0, 0));
    for (const auto& [row, column] : {std::pair{-1, 0}, {0, 16}, {0, 4}, {-1, 5}, {1, -1}}) {
        EXPECT_EQ(&matrix.GetElement(row, column), &matrix.GetElement(0, 0)) << row << ", " << column;
    }
    EXPECT_EQ(matrix.GetElement(3, 3).Get(), 16);
    EXPECT_THAT(CSLVector3DProxy(holder.get(), 5, 3, 1).Get(), FieldsAre(6, 4, 2));
    EXPECT_THAT(CSLColorProxy(holder.get(), 4).Get(), FieldsAre(5, 6, 7, 1));
    EXPECT_THAT(CSLRGBAColorProxy(holder.get(), 4, 5, 6, 9).Get(), FieldsAre(5, 6, 7, 10));

    matrix.Set({});
    EXPECT_THAT(holder->Floats(), ElementsAre(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
    EXPECT_EQ(CSLMatrix4x4Proxy(nullptr, 0).Get().Get(0), 0);
}

TEST(ConnectSID, RegistersUnderTheElementsSIDOrElseTheParameterName) {
    struct RecordingScene : CSLScene {
        void AddSID(CSLTemplate*, TextView sid, TextView member, CSLAnimatableType*, EFCurveType,
                    TextView name) override {
            targets.push_back(Join(sid, "/", member, "/", name));
        }
        std::vector<std::string> targets;
    } scene;
    CSLNull owner(&scene, nullptr, nullptr);
    const auto element = CCOLLADATemplate::CreateWithParameters("color", 4, EVariantType::kFloat);
    CSLFloatProxy number;
    CSLRGBAColorProxy color(nullptr, 0, 1, 2, 3);
    CSLVector3DProxy vector(nullptr, 0);
    constexpr auto kType = EFCurveType::kParameter;

    EXPECT_EQ(number.ConnectSID(owner, element.get(), 4, nullptr, kType, "beyond"), kFailed);
    EXPECT_EQ(number.ConnectSID(owner, element.get(), 3, nullptr, kType, "size"), kOk);
    EXPECT_EQ(color.ConnectSID(owner, element.get(), {{{0}, {1}, {2}, {3}}}), kOk);
    number = 0.25;
    EXPECT_EQ(color.Get().w, 0.25);

    element->AddAttribute("sid", "tint");
    number.ConnectSID(owner, element.get(), 3, "W", kType, nullptr);
    color.ConnectSID(owner, element.get(), {{{0}, {1}, {2}, {3}}});
    vector.ConnectSID(owner, element.get(), {{{0, kType, "x", "X"}, {1, kType, "y", "Y"}, {2, kType, "z", "Z"}}}, "at");
    EXPECT_THAT(scene.targets, ElementsAre("size//size", "tint/W/size", "tint/R/", "tint/G/", "tint/B/", "tint/A/",
                                           "at/X/x", "at/Y/y", "at/Z/z"));
}

}  // namespace
}  // namespace lanthorn
