/*
 * Checks the transform, limit and base pose classes by loading short scene texts, or building
 * scenes through setters, and comparing the results with matrices multiplied out independently by
 * ReferenceMatrix. The rule behind much of it is that values follow their template parameters at
 * once, while the newer transforms' matrices stay as they were until a compute call. Matrix
 * products are written for row vectors, so the leftmost factor acts on a point first and a
 * parent's matrix stands to the right of its child's. Other tests cover transforms that a load
 * postpones until first use, curves evaluated at a frame, and what is written back to text.
 */
#include "lanthorn/scene/legacy/transform.h"

#include <array>
#include <sstream>
#include <thread>

#include <gmock/gmock.h>

#include "lanthorn/scene/animation/fcurve.h"
#include "lanthorn/scene/kinematics/qel_limit.h"
#include "lanthorn/scene/transform/qel_base_pose.h"
#include "lanthorn/scene/transform/qel_polymatricks.h"
#include "lanthorn/scene/transform/qel_transform.h"
#include "scene/test_scene.h"
#include "support/files.h"
#include "support/reference_matrix.h"

namespace lanthorn::test {
namespace {

using testing::HasSubstr;
using testing::Not;
using M = ReferenceMatrix;

constexpr auto kLinear = EFCurveInterpolationType::kLinear;

/// A transform in which every member does something.
std::string BusyTransform(TextView order) {
    // The 44 values follow the parameter order of the template: translation 0 to 2, rotation 3 to
    // 5, the order name at 6, scale 7 to 9, the scaling flag at 10, scaling orientation 11 to 13,
    // then nine each for pivot and compensation and twelve for the neutral pose. BusyMatrix
    // repeats these numbers, so the two functions must be changed together.
    return Join(" QEL_Transform { 1,2,3, 10,20,30, \"", order, "\", 2,3,0.5, 1, 15,25,35,",
                "-1,4,2, 40,-50,60, 0.5,2,4,  3,-2,1, -70,80,5, 1.5,0.25,2,",
                "5,6,-7, 12,-34,56, 0.5,1.25,0.75, -45,30,65, }\n");
}

// Builds the expected local matrix from the numbers in BusyTransform. The pivot is undone first,
// scale and rotation act in its space, and the pivot is then restored before translation,
// compensation and neutral pose follow.
M BusyMatrix(TextView order) {
    const M pivot = M::Scaling(0.5, 2, 4) * M::EulerDegrees(40, -50, 60, order) * M::Translation(-1, 4, 2);
    // Scaling orientations take no order argument, here and in the neutral pose, so the rotation
    // order under test must not affect them.
    const M axes = M::EulerDegrees(15, 25, 35);
    const M compensation = M::Scaling(1.5, 0.25, 2) * M::EulerDegrees(-70, 80, 5, order) * M::Translation(3, -2, 1);
    const M neutralAxes = M::EulerDegrees(-45, 30, 65);
    // A scaling orientation turns a point first and is undone after the scale, as a document's elements do it.
    const M neutral = neutralAxes * M::Scaling(0.5, 1.25, 0.75) * neutralAxes.Inverse() *
                      M::EulerDegrees(12, -34, 56, order) * M::Translation(5, 6, -7);
    // The main scale is turned the other way round from the neutral one: the axes are applied
    // before the scale and their inverse after it, with both matrices on the left of the rotation.
    return pivot.Inverse() * axes * M::Scaling(2, 3, 0.5) * axes.Inverse() * M::EulerDegrees(10, 20, 30, order) *
           pivot * M::Translation(1, 2, 3) * compensation * neutral;
}

/// From 0 at frame 0 to `end` at frame 10.
void AddRamp(CSLFCurve* curve, float end) {
    // A fatal assertion leaves only this helper, which keeps a null curve from being dereferenced;
    // the calling test goes on. With linear keys, a ramp to 20 reads 10 at frame 5.
    ASSERT_NE(curve, nullptr);
    curve->GetLinearKeyList()->Add({0, 0});
    curve->GetLinearKeyList()->Add({10, end});
}

TEST(QELTransform, MatricesEqualTheReferenceProductInEveryOrder) {
    // A fresh scene for each order means that the matrices compared come straight from a load,
    // with no setter involved.
    for (const char* order : kRotationOrderNames.names) {
        SCOPED_TRACE(order);
        // The middle model keeps ZXY while the outer two take the order under test, so a transform
        // that borrowed its parent's order would give a wrong product.
        TestScene scene(5, 0,
                        Join("DY_Model MDL-a {", BusyTransform(order), "DY_Model MDL-b {", BusyTransform("ZXY"),
                             "DY_Model MDL-c {", BusyTransform(order), "} } }"));
        const CSLQELTransform& leaf = *scene.Model("c").QELTransform();
        const M local = BusyMatrix(order);
        EXPECT_THAT(leaf.GetMatrix(), MatrixNear(local, 1e-4));
        // The global product runs from leaf to root, c then b then a. Its tolerance is wider than
        // the local one because rounding errors grow over three chained matrices.
        EXPECT_THAT(leaf.GetGlobalMatrix(), MatrixNear(local * BusyMatrix("ZXY") * local, 1e-3));
    }
}

TEST(QELTransform, LoadedMatricesStayThoseOfTheFileUntilComputed) {
    using Change = void (*)(CSLQELTransform & parent, CSLQELTransform & child);
    // Each entry is a different way to alter an input of the child's matrices. Captureless lambdas
    // convert to the plain function pointer, so everything a change needs must arrive through the
    // two parameters.
    const std::pair<const char*, Change> changes[] = {
        {"a setter",
         [](CSLQELTransform&, CSLQELTransform& child) {
             child.SetTranslation({9, 9, 9});
         }},
        {"a member's proxy",
         [](CSLQELTransform&, CSLQELTransform& child) {
             child.GetProxy(ETransformMember::kRotation).GetXProxy().SetFloatValue(77);
         }},
        {"a parameter by name",
         [](CSLQELTransform&, CSLQELTransform& child) { child.ParameterFromName("sclx")->SetFloatValue(5); }},
        {"the order", [](CSLQELTransform&, CSLQELTransform& child) { child.SetRotationOrder(ERotationOrder::kZYX); }},
        {"the order's proxy",
         [](CSLQELTransform&, CSLQELTransform& child) { child.GetRotationOrderProxy() = ERotationOrder::kYXZ; }},
        {"a stack",
         [](CSLQELTransform&, CSLQELTransform& child) {
             child.AddPolymatricks()->AddTranslate()->SetTranslation({1, 1, 1});
         }},
        {"the parent's matrix",
         [](CSLQELTransform& parent, CSLQELTransform&) {
             parent.SetTranslation({-5, 7, 1});
             // The parent's own global matrix is recomputed here, yet the child's must still show
             // the old product: a compute call does not spread down to children.
             parent.ComputeGlobalMatrix();
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // The scene is rebuilt for each change, so that one change cannot hide or cause the effect
        // of the next.
        TestScene scene(
            6, 0, Join("DY_Model MDL-a {", BusyTransform("YZX"), "DY_Model MDL-b {", BusyTransform("ZXY"), "} }"));
        CSLQELTransform& parent = *scene.Model("a").QELTransform();
        CSLQELTransform& child = *scene.Model("b").QELTransform();
        // The matrices are first read after the change, so a transform that worked them out late
        // from its current values would fail here.
        change(parent, child);
        EXPECT_THAT(child.GetMatrix(), MatrixNear(BusyMatrix("ZXY"), 1e-4));
        EXPECT_THAT(child.GetGlobalMatrix(), MatrixNear(BusyMatrix("ZXY") * BusyMatrix("YZX"), 1e-3));
    }

    TestScene scene(6, 0, Join("DY_Model MDL-a {", BusyTransform("XYZ"), "}"));
    CSLQELTransform& transform = *scene.Model("a").QELTransform();
    // Held by reference across the recomputation, to show that callers may keep the address and
    // will see the new contents through it.
    const CDYBCMatrix4x4& global = transform.GetGlobalMatrix();
    transform.SetTranslation({0, 0, 0});
    transform.ComputeGlobalMatrix();
    EXPECT_EQ(&global, &transform.GetGlobalMatrix()) << "the matrix stays where it was";
    EXPECT_THAT(global, Not(MatrixNear(BusyMatrix("XYZ"), 1e-4)));
}

TEST(QELTransform, UnknownOrderActsAsXYZAndStaysInTheFile) {
    // Order names are matched by case, so the lower case name counts as unknown although its
    // letters form a valid order.
    TestScene scene(5, 0, Join("DY_Model MDL-a {", BusyTransform("zyx"), "}"));
    CSLQELTransform& transform = *scene.Model("a").QELTransform();
    EXPECT_FALSE(transform.SetRotationOrder("xyz"));
    // The unknown order keeps a value of its own, 6, while its name and its matrix fall back to
    // XYZ. The refused setter call changes nothing, which is why the original text is still
    // written out below.
    EXPECT_EQ(static_cast<int>(transform.GetRotationOrder()), 6);
    EXPECT_EQ(transform.GetRotationOrderName(), "XYZ");
    EXPECT_THAT(transform.GetMatrix(), MatrixNear(BusyMatrix("XYZ"), 1e-4));
    EXPECT_THAT(scene.Written(), HasSubstr("\"zyx\""));

    EXPECT_TRUE(transform.SetRotationOrder("ZYX"));
    EXPECT_EQ(transform.GetRotationOrder(), ERotationOrder::kZYX);
}

TEST(QELTransform, EveryParameterButTheScalingFlagAnswersToItsName) {
    TestScene scene(6, 0);
    CSLQELTransform& transform = *scene.Root()->AddModel()->QELTransform();
    ASSERT_EQ(transform.Template()->Params().GetCount(), 44);
    for (const CdotQELParam* parameter : transform.Template()->Params()) {
        const TextView name = parameter->Name();
        const CSLAnimatableType* proxy = transform.ParameterFromName(name);
        // Passes when exactly one of the two holds: a proxy exists, or the name is that of the
        // scaling flag. The flag has a parameter but cannot be reached by name.
        ASSERT_EQ(proxy == nullptr, name == "dyscaling") << name;
        if (!proxy) continue;
        // The lookup has to work both ways: the proxy leads back to the very parameter it was
        // asked for, and from the proxy the same name is found again.
        EXPECT_EQ(proxy->ParameterReference(), parameter) << name;
        EXPECT_EQ(transform.ParameterNameFromProxy(proxy), name);
    }
    EXPECT_EQ(transform.GetParameterForFCurve(EFCurveType::kTranslationX, nullptr), nullptr);
}

TEST(QELTransform, MatricesChangeOnlyWhenComputed) {
    TestScene scene(6, 0);
    CSLModel* top = scene.Root()->AddModel();
    CSLQELTransform& parent = *top->QELTransform();
    CSLQELTransform& child = *top->AddModel()->QELTransform();
    parent.SetTranslation({0, 0, 5});
    child.SetTranslation({1, 0, 0});
    child.SetPivotPosition({2, 0, 0});
    child.SetRotation({0, 0, 90});
    // Four setters have run and the local matrix is still identity, which shows that setters store
    // values only.
    EXPECT_TRUE(child.GetMatrix().IsIdentity());

    // The call reports kRefused and still refreshes the matrices, so the result must not be taken
    // to mean that nothing happened.
    EXPECT_EQ(child.ComputeGlobalMatrix(), kRefused);
    // The point (1,0,0) becomes (-1,0,0) relative to the pivot at x 2, turns by 90 degrees to
    // (0,-1,0), returns to (2,-1,0) and is moved to (3,-1,0). Its z stays 0 because the parent's
    // translation of 5 has not been computed into the parent's matrix.
    EXPECT_THAT(child.GetGlobalMatrix().TransformPoint({1, 0, 0}), VectorNear(3, -1, 0));

    AddRamp(parent.CreateFCurve("posy", kLinear), 20);
    AddRamp(child.CreateFCurve("nposx", kLinear), 8);
    child.ComputeGlobalMatrix(5);
    // At frame 5 nposx is 4 and the parent's posy is 10. The child's (3,-1,0) becomes (7,-1,0),
    // and the parent adds (0,10,5). Computing with a frame therefore brings the parent up to date
    // too.
    EXPECT_THAT(child.GetGlobalMatrix().TransformPoint({1, 0, 0}), VectorNear(7, 9, 5));
    child.ComputeLocalMatrix(10);
    // At frame 10 nposx is 8, which gives 3 + 8 = 11. The parent's posy of 20 does not show, as
    // only the local matrix is involved.
    EXPECT_THAT(child.GetMatrix().TransformPoint({1, 0, 0}), VectorNear(11, -1, 0));
}

TEST(QELTransform, AMemberWhoseParameterIsGoneReadsZeroWhileTheOthersFollowTheirs) {
    TestScene scene(5, 0, Join("DY_Model MDL-a {", BusyTransform("XYZ"), "}"));
    CSLQELTransform& transform = *scene.Model("a").QELTransform();
    CdotQELParams& params = transform.Template()->Params();
    // Remove hands over ownership, and the reset destroys the parameter at once. The parameters
    // behind it all move up by one place, so a transform that looked them up by position would now
    // read its neighbours' values.
    params.Remove(params.FindIndex("posy")).reset();
    EXPECT_EQ(transform.GetTranslation(), CDYBCVector3D(1, 0, 3));
    EXPECT_EQ(transform.GetRotation(), CDYBCVector3D(10, 20, 30));

    // Writing through the links, and then asking for a proxy, keeps the bindings as they are.
    transform.SetTranslation({7, 8, 9});
    // The 8 written to y has nowhere to go and reads back as 0, while x and z reach their own
    // parameters.
    EXPECT_EQ(transform.GetTranslation(), CDYBCVector3D(7, 0, 9));
    EXPECT_EQ(transform.GetProxy(ETransformMember::kTranslation).GetYProxy().ParameterReference(), nullptr);
    EXPECT_EQ(params.Value("posz").AsFloat(), 9);
    // Had the write gone by position, the 9 meant for posz would have landed in rotx, the next
    // parameter.
    EXPECT_EQ(params.Value("rotx").AsFloat(), 10);

    params.Remove(params.FindIndex("rotz")).reset();
    EXPECT_EQ(transform.GetRotation(), CDYBCVector3D(10, 20, 0));
}

TEST(QELTransform, AParameterTakenOutOfTheTemplateLeavesItsMemberWhileOneMovedWithinItStays) {
    TestScene scene(5, 0, Join("DY_Model MDL-a {", BusyTransform("XYZ"), "}"));
    CSLQELTransform& transform = *scene.Model("a").QELTransform();
    CdotQELParams& params = transform.Template()->Params();
    // The removed parameter is kept alive, unlike in the test above, so the transform must notice
    // that it left the template and not merely that it was destroyed.
    const std::unique_ptr<CdotQELParam> kept = params.Remove(params.FindIndex("posx"));
    params.Move(params.FindIndex("scly"), params.GetCount() - 1);
    EXPECT_EQ(transform.GetTranslation(), CDYBCVector3D(0, 2, 3));
    EXPECT_EQ(transform.GetScale(), CDYBCVector3D(2, 3, 0.5));

    transform.SetTranslation({7, 8, 9});
    transform.SetScale({4, 5, 6});
    // The detached parameter keeps its loaded 1, which proves that the 7 was not written through a
    // stale link.
    EXPECT_EQ(kept->GetValue().AsFloat(), 1);
    // The moved scly, now last, receives the 5: the binding follows the parameter and not its old
    // place.
    EXPECT_EQ(params.Item(params.GetCount() - 1)->GetValue().AsFloat(), 5);
    EXPECT_EQ(transform.GetProxy(ETransformMember::kTranslation).GetXProxy().ParameterReference(), nullptr);
    EXPECT_EQ(transform.GetProxy(ETransformMember::kScale).GetYProxy().ParameterReference(), params.Find("scly"));
    EXPECT_EQ(transform.GetTranslation(), CDYBCVector3D(0, 8, 9));
}

TEST(QELTransform, TheOrderAndTheScalingFlagFollowTheirParametersBeforeAndAfterTheirProxiesAreMade) {
    TestScene scene(5, 0, Join("DY_Model MDL-a {", BusyTransform("ZXY"), "}"));
    CSLQELTransform& transform = *scene.Model("a").QELTransform();
    CdotQELParams& params = transform.Template()->Params();
    // Pointers are taken before the move because it shifts the positions: the flag goes from index
    // 10 to 9 once the order is moved to the end.
    CdotQELParam* order = params.Item(6);
    CdotQELParam* flag = params.Item(10);
    params.Move(6, params.GetCount() - 1);
    EXPECT_EQ(transform.GetRotationOrder(), ERotationOrder::kZXY);
    EXPECT_TRUE(transform.GetDYScaling());

    transform.SetRotationOrder(ERotationOrder::kYZX);
    transform.SetDYScaling(false);
    EXPECT_EQ(order->GetValue().Text(), "YZX");
    EXPECT_EQ(flag->GetValue().AsDouble(), 0);

    params.Remove(params.IndexOf(flag)).reset();
    // An unbound vector member reads as zero, but the flag falls back to true, and writing false
    // to it does not change that.
    EXPECT_TRUE(transform.GetDYScaling()) << "an unbound flag reads as set";
    transform.SetDYScaling(false);
    // The proxies are first requested only after the move and the removal, so they must bind to
    // what the transform follows by now and not to positions 6 and 10.
    EXPECT_EQ(transform.GetRotationOrderProxy().ParameterReference(), order);
    EXPECT_EQ(transform.GetDYScalingProxy().ParameterReference(), nullptr);
    transform.SetRotationOrder(ERotationOrder::kXZY);
    EXPECT_EQ(order->GetValue().Text(), "XZY");
}

TEST(QELTransform, ParametersThatLieFarApartAreFollowedAsThoseOfOneBlockAre) {
    TestScene scene(6, 0);
    // Declared before the transform that refers to it, so that it is destroyed after it.
    CdotQELTemplate source("QEL_Transform");
    // Blocks between the parameters, which each have storage of their own, put them far apart in memory.
    std::vector<std::vector<char>> spacers;
    for (int index = 0; index < 44; ++index) {
        // The parameters have no names, so the transform can bind them only by position. Each
        // value equals its index, which lets a wrong binding show itself in the number read.
        source.Params().Add("", TinyVariant::Float(static_cast<float>(index)));
        spacers.emplace_back(64 * 1024);
    }
    CSLQELTransform transform(&scene, nullptr, &source);
    EXPECT_EQ(transform.GetTranslation(), CDYBCVector3D(0, 1, 2));
    EXPECT_EQ(transform.GetNeutralPoseScalingOrientation(), CDYBCVector3D(41, 42, 43));

    source.Params().Remove(1).reset();
    transform.SetScale({7, 8, 9});
    EXPECT_EQ(transform.GetTranslation(), CDYBCVector3D(0, 0, 2));
    // Removing index 1 moves scly from index 8 to index 7, where the 8 written to the y scale must
    // now be found.
    EXPECT_EQ(source.Params().Value(7).AsFloat(), 8);
}

TEST(QELTransform, SingularPivotIsNotUndone) {
    TestScene scene(6, 0);
    CSLQELTransform& transform = *scene.Root()->AddModel()->QELTransform();
    transform.SetPivotScale({0, 2, 1});
    transform.SetPivotPosition({1, 1, 1});
    transform.ComputeLocalMatrix();
    // A pivot with a zero scale has no inverse. The leading inverse is left out and the pivot
    // itself is still applied, so the result is the pivot matrix alone.
    EXPECT_THAT(transform.GetMatrix(), MatrixNear(M::Scaling(0, 2, 1) * M::Translation(1, 1, 1)));

    CSLQELTransform unbound(&scene, nullptr, nullptr);
    // Without a template there are no parameters to store the identity in, so every member reads
    // zero and the scale of 0 collapses the matrix.
    unbound.SetIdentity();
    EXPECT_THAT(unbound.GetGlobalMatrix(), MatrixNear(M::Scaling(0, 0, 0)));
    EXPECT_EQ(unbound.Synchronize(), kOk);
}

/// Transforms that a load can leave until they are first asked for, beside ones that it makes: a child's under a
/// transform that was read, and so that parent's too, a model's second, and one whose template has a name. "d" is
/// read before its parent "c" has a transform.
std::string PlacedModels() {
    std::string named = BusyTransform("YXZ");
    // Puts an instance name between the type name and the opening brace.
    named.insert(named.find('{'), "named ");
    return Join("DY_Model MDL-a {", BusyTransform("YZX"), "DY_Model MDL-b {", BusyTransform("ZXY"), "} }\n",
                "DY_Model MDL-c { DY_Model MDL-d {", BusyTransform("XZY"), "}", BusyTransform("XYZ"), "}\n",
                "DY_Model MDL-e {", BusyTransform("ZYX"), BusyTransform("YXZ"), "}\n", "DY_Model MDL-f {", named,
                "}\n");
}

/// Each template's type name and instance name, "-" where it has none, with its children in brackets.
std::string Outline(const CdotQELTemplates& templates) {
    std::string outline;
    for (const CdotQELTemplate* each : templates) {
        const CDYBCString& name = each->InstanceName();
        // A name with no text pointer prints as a dash and an empty string as a pair of quotes, so
        // the comparison tells the two apart.
        outline += Join(each->TypeName(), " ", name.GetText() ? Join("'", name.View(), "'") : "-");
        if (each->GetChildren().GetCount() > 0) outline += Join(" (", Outline(each->GetChildren()), ")");
        outline += " ";
    }
    return outline;
}

/// The members, the order, the flag, the name, and both matrices as they are first read.
std::string StateOf(const CSLQELTransform& transform) {
    std::ostringstream text;
    for (const TransformMemberInfo& info : kTransformMembers) {
        const CDYBCVector3D value = transform.Get(info.member);
        text << value.x << ' ' << value.y << ' ' << value.z << " / ";
    }
    text << transform.GetRotationOrderName() << ' ' << transform.GetDYScaling() << " '" << transform.GetName() << "'";
    for (const CDYBCMatrix4x4& matrix : {transform.GetMatrix(), transform.GetGlobalMatrix()}) {
        for (int index = 0; index < 16; ++index) text << ' ' << matrix.Get(index);
    }
    return text.str();
}

TEST(QELTransform, OneThatTheLoadLeftForItsFirstAskIsMadeAsTheLoadWouldHaveMadeIt) {
    const std::string file = PlacedModels();
    constexpr std::array kModels{"a", "b", "c", "d", "e", "f"};
    TestScene asked(6, 0, file);
    // Asking right away makes every transform in this scene, which then serves as the reference
    // for the one left untouched.
    for (const char* name : kModels) asked.Model(name).QELTransform();
    TestScene scene(6, 0, file);
    // Compared before the second scene is asked for anything: postponed transforms must not leave
    // the template tree any different.
    EXPECT_EQ(Outline(scene.Parser()->Roots()), Outline(asked.Parser()->Roots()));
    for (const char* owed : {"c", "d"}) EXPECT_EQ(scene.Model(owed).MadeQELTransform(), nullptr) << owed;

    // Before the first ask, a value changes in the template, and "d" moves below a transform.
    for (TestScene* each : {&asked, &scene}) {
        each->Model("c").Template()->FindChildren("QEL_Transform")[0]->Params().Find("posx")->GetValue().SetNumber(-4);
        // Both scenes get the same edits, so differences found later can come only from when the
        // transforms were made.
        ASSERT_EQ(each->Model("d").Reparent(&each->Model("a")), kOk);
    }
    for (const char* name : kModels) {
        const CSLQELTransform& made = *scene.Model(name).QELTransform();
        const std::vector<CdotQELTemplate*> templates = scene.Model(name).Template()->FindChildren("QEL_Transform");
        // Model e has two transform templates, and the later one is the one that the model answers
        // with.
        EXPECT_EQ(made.Template(), templates.back()) << name;
        EXPECT_EQ(StateOf(made), StateOf(*asked.Model(name).QELTransform())) << name;
    }
    EXPECT_EQ(scene.Model("c").QELTransform()->GetTranslation(), CDYBCVector3D(-4, 2, 3));
    // Although d now lies below a, which has a transform, its global matrix is its local one
    // alone, because at load time its parent c had none yet.
    EXPECT_THAT(scene.Model("d").QELTransform()->GetGlobalMatrix(), MatrixNear(BusyMatrix("XZY"), 1e-4))
        << "as under no transform, as the load found it";
}

TEST(QELTransform, OneThatNobodyAskedForIsWrittenAsTheLoadMadeIt) {
    const std::string file = PlacedModels();
    TestScene asked(6, 0, file);
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) asked.Model(name).QELTransform();
    TestScene scene(6, 0, file);
    const std::string written = scene.Written();
    EXPECT_EQ(written, asked.Written());
    std::size_t templates = 0;
    for (std::size_t at = written.find("QEL_Transform"); at != std::string::npos;
         at = written.find("QEL_Transform", at + 1))
        ++templates;
    // One each for a, b, c, d and f, and two for e.
    EXPECT_EQ(templates, 7u) << "no model is given another";
}

TEST(QELTransform, OneThatTheLoadLeftIsMadeOnceForReadersThatShareTheScene) {
    const TestScene scene(6, 0, Join("DY_Model MDL-a {", BusyTransform("ZXY"), "}"));
    // Makes sure that the transform is still unmade, since otherwise the threads would not compete
    // to create it.
    ASSERT_EQ(scene.Model("a").MadeQELTransform(), nullptr);
    std::array<CSLQELTransform*, 4> seen{};
    {
        // The inner scope joins the threads when it ends, so the array is complete before it is
        // read. Each thread writes its own element and needs no lock for that.
        std::vector<std::jthread> readers;
        for (CSLQELTransform*& transform : seen) {
            readers.emplace_back([&] { transform = scene.Model("a").QELTransform(); });
        }
    }
    EXPECT_NE(seen[0], nullptr);
    EXPECT_THAT(seen, testing::Each(seen[0]));
    EXPECT_THAT(seen[0]->GetMatrix(), MatrixNear(BusyMatrix("ZXY"), 1e-4));
}

TEST(QELTransform, WhatRunsAfterItsTemplateIsHandedEachTransformThatIsRead) {
    const ScratchFolder folder;
    CSLScene scene;
    ASSERT_EQ(scene.Open(folder.Write("in.qel", Join("qel 0600txt 0032\n\n", PlacedModels()))), kOk);
    std::vector<std::string> handed;
    // Set between Open and Read, so that it is in place when the templates are loaded. A callback
    // that wants every transform keeps the load from passing over the ones it would otherwise
    // postpone.
    scene.GetCallbacks("QEL_Transform")->PostChildrenCallback = [&](CSLTemplate& object, SLLoadContext&) {
        handed.push_back(
            Join(object.ParentModel()->GetName(), object.Type() == ETemplateType::kQELTransform ? "" : "?"));
        return kOk;
    };
    ASSERT_EQ(scene.Read(), kOk);
    // The order is that in which the transform blocks end in the text: d comes before c because
    // the child model stands ahead of its parent's own transform.
    EXPECT_EQ(handed, (std::vector<std::string>{"a", "b", "d", "c", "e", "e", "f"}));
}

TEST(QELLimit, ClampsByItsActiveBoundsAndLoadsUnconnected) {
    TestScene scene(5, 0);
    CSLModel* model = scene.Root()->AddModel();
    model->SetName("arm");
    CSLQELTransform& transform = *model->QELTransform();
    CSLAnimatableType* height = transform.ParameterFromName("posy");
    EXPECT_EQ(transform.AddLimit(nullptr), nullptr);
    CSLQELLimit& limit = *transform.AddLimit(height);
    // The limit is already attached to posy and takes no second parameter; the cases below show
    // that it still acts on the height.
    EXPECT_EQ(limit.ConnectParameter(transform.ParameterFromName("posx")), nullptr);
    limit.SetParameterName("posy");
    limit.SetMinimum(-1);
    limit.SetMaximum(10);

    const struct {
        bool minimum, maximum;
        float value, expected;
    } cases[] = {{true, true, 12, 10}, {true, true, -3, -1}, {false, true, -3, -3}, {true, false, 12, 12}};
    // With bounds -1 and 10, a value of 12 is cut to 10 and -3 is raised to -1, but either value
    // passes unchanged when the bound on its side is switched off.
    for (const auto& c : cases) {
        limit.SetMinimumActive(c.minimum);
        limit.SetMaximumActive(c.maximum);
        height->SetFloatValue(c.value);
        EXPECT_EQ(limit.ApplyLimits(), kOk);
        EXPECT_EQ(transform.GetTranslation().y, c.expected);
    }
    EXPECT_EQ(transform.ParameterNameFromProxy(limit.ParameterFromName("posymaxlimit")), "maxlimit");
    EXPECT_EQ(limit.ParameterFromName("limit"), nullptr);
    AddRamp(limit.CreateFCurve("posy.minlimit", kLinear), 4);
    // The flags written are those left by the last case, minimum on and maximum off, each placed
    // before its bound.
    EXPECT_THAT(Squeezed(scene.Written()), HasSubstr("\"posy\", 1, -1.000000, 0, 10.000000,"));

    TestScene copy(scene.Written());
    CSLQELTransform& loaded = *copy.Model("arm").QELTransform();
    ASSERT_EQ(loaded.GetLimitCount(), 1);
    CSLQELLimit& stored = *loaded.GetLimitList()[0];
    // A loaded limit knows its parameter's name but is not connected to the parameter, so it
    // refuses to clamp. Its curves work regardless: the ramp to 4 gives 2 at frame 5.
    EXPECT_EQ(stored.ApplyLimits(), kRefused);
    stored.EvaluateFCurves(5);
    EXPECT_EQ(stored.GetMinimum(), 2);

    // This limit belongs to the first scene's transform. The call answers kOk all the same, so
    // that result does not prove that something was removed, whereas an index out of range is
    // reported.
    EXPECT_EQ(loaded.RemoveLimit(&limit), kOk);
    EXPECT_EQ(loaded.RemoveLimit(1), kBadArgument);
    EXPECT_EQ(loaded.RemoveLimit(&stored), kOk);
    EXPECT_THAT(copy.Written(), Not(HasSubstr("QEL_Limit")));
}

TEST(QELLimit, LegacyFilesHaveNone) {
    TestScene scene(3, 60);
    CSLQELTransform transform(&scene, nullptr, nullptr);
    EXPECT_EQ(transform.AddLimit(transform.ParameterFromName("posx")), nullptr);
    EXPECT_EQ(transform.ConnectLimit(std::make_unique<CSLQELLimit>(&scene, nullptr, nullptr)), nullptr);
    // In a scene of this older version the answer is kRefused and not kBadArgument, so the caller
    // can tell an unsupported feature from a wrong index.
    EXPECT_EQ(transform.RemoveLimit(0), kRefused);
    EXPECT_EQ(transform.ClearLimits(), kRefused);
}

TEST(QELBasePose, ComposesAndDecomposesInDegrees) {
    TestScene scene(5, 0, "DY_Model MDL-a { QEL_BasePose { 1,0,0, 0,0,90, 2,2,2, } } DY_Model MDL-b { }");
    CSLQELBasePose& pose = *scene.Model("a").GetQELBasePose();
    // Scale, rotation and translation act in that order: (1,0,0) grows to (2,0,0), turns to
    // (0,2,0) and moves to (1,2,0).
    EXPECT_THAT(pose.GetMatrix().TransformPoint({1, 0, 0}), VectorNear(1, 2, 0));

    const M given = M::Scaling(2, 3, 4) * M::EulerDegrees(10, -20, 30) * M::Translation(5, 6, 7);
    // Setting a matrix also splits it into scale, rotation and translation, so the members agree
    // with it without a further call.
    pose.SetMatrix(given.ToMatrix());
    EXPECT_THAT(pose.GetScale(), VectorNear(2, 3, 4));
    EXPECT_THAT(pose.GetRotation(), VectorNear(10, -20, 30, 1e-4));

    pose.ParameterFromName("posx")->SetFloatValue(6);
    EXPECT_EQ(pose.GetMatrix(), given.ToMatrix());
    EXPECT_EQ(pose.ComputeMatrix(), kRefused);
    // The x position went from 5 to 6. Translation is applied last, so the new matrix is the given
    // one followed by a move of 1. As with the transforms, the refused call has done its work.
    EXPECT_THAT(pose.GetMatrix(), MatrixNear(given * M::Translation(1, 0, 0)));
    EXPECT_EQ(pose.ParameterNameFromProxy(&pose.GetScaleProxy().GetYProxy()), "scly");

    EXPECT_TRUE(scene.Model("b").AddQELBasePose()->GetMatrix().IsIdentity());
    EXPECT_THAT(Squeezed(scene.Written()), HasSubstr("QEL_BasePose { 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, "
                                                     "0.000000, 1.000000, 1.000000, 1.000000, }"));
}

TEST(LegacyTransform, LoadsByPrefixAndChainsToItsParent) {
    // The values here run scale, rotation, translation, the reverse of the newer templates. The
    // name's prefix decides the role: an unprefixed block is passed over, and of two SRT blocks
    // the first one counts.
    TestScene scene(3, 0, R"(
        DY_Model MDL-a {
            DY_Transform stray { 9,9,9, 0,0,0, 0,0,0, }
            DY_Transform BASEPOSE-a { 1,1,1, 0,0,0, 7,8,9, }
            DY_Transform SRT-a { 2,3,4, 10,20,30, 1,2,3, }
            DY_Transform SRT-second { 5,5,5, 0,0,0, 0,0,0, }
            DY_Model MDL-b { DY_Transform SRT-b { 1,1,1, 90,0,0, 0,5,0, } }
            DY_Model MDL-bare { }
        })");
    const M top = M::Scaling(2, 3, 4) * M::EulerDegrees(10, 20, 30) * M::Translation(1, 2, 3);
    EXPECT_THAT(scene.Model("a").BasePose()->GetMatrix(), MatrixNear(M::Translation(7, 8, 9)));
    EXPECT_THAT(scene.Model("a").Transform()->GetGlobalMatrix(), MatrixNear(top));
    EXPECT_THAT(scene.Model("b").Transform()->GetGlobalMatrix(),
                MatrixNear(M::EulerDegrees(90, 0, 0) * M::Translation(0, 5, 0) * top));
    // A model without a block of its own still has a transform, which adds nothing to its
    // parent's.
    EXPECT_THAT(scene.Model("bare").Transform()->GetGlobalMatrix(), MatrixNear(top));
}

TEST(LegacyTransform, SettersWorkInDegreesAndKeepTheLocalMatrixCurrent) {
    TestScene scene(3, 60);
    CSLTransform& transform = *scene.Root()->AddModel()->Transform();
    transform.SetRotation({10, 20, 30});
    EXPECT_THAT(transform.GetMatrix(), MatrixNear(M::EulerDegrees(10, 20, 30)));
    transform.SetScale({2, 3, 4});
    transform.SetTranslation({5, 6, 7});
    EXPECT_THAT(transform.GetMatrix(),
                MatrixNear(M::Scaling(2, 3, 4) * M::EulerDegrees(10, 20, 30) * M::Translation(5, 6, 7)));
    // The setters refresh the local matrix only; the global one has not been computed and is still
    // identity.
    EXPECT_TRUE(transform.GetGlobalMatrix().IsIdentity());

    transform.SetMatrix(M::EulerDegrees(0, 0, 90).ToMatrix());
    EXPECT_THAT(transform.GetRotation(), VectorNear(0, 0, 90));
}

TEST(LegacyTransform, CurvesReturnToTheTransformThatTheyWereMadeFor) {
    TestScene scene(3, 60);
    CSLModel* model = scene.Root()->AddModel();
    model->SetName("a");
    CSLTransform& transform = *model->Transform();
    AddRamp(transform.CreateFCurve(EFCurveType::kRotationZ, kLinear), 90);
    AddRamp(transform.CreateFCurve("posy", kLinear), 4);
    AddRamp(model->AddBasePose()->CreateFCurve(EFCurveType::kTranslationX, kLinear), 6);
    EXPECT_EQ(transform.CreateFCurve("TRANSLATION-Y", kLinear), nullptr);
    // Curves of the transform and of the base pose hang side by side under the model's template,
    // so nesting cannot tell a reader which of the two owns a curve.
    for (const CSLFCurve* curve : transform.FCurves()) EXPECT_EQ(curve->Template()->GetParent(), model->Template());

    TestScene copy(scene.Written());
    CSLModel& loaded = copy.Model("a");
    // Both owners are evaluated after the round trip. At frame 5 the ramps to 90, 4 and 6 read 45,
    // 2 and 3, and a curve returned to the wrong owner would show up in the other's translation or
    // rotation.
    loaded.Transform()->EvaluateFCurves(5);
    loaded.BasePose()->EvaluateFCurves(5);
    EXPECT_THAT(loaded.Transform()->GetRotation(), VectorNear(0, 0, 45));
    EXPECT_THAT(loaded.Transform()->GetTranslation(), VectorNear(0, 2, 0));
    EXPECT_THAT(loaded.BasePose()->GetTranslation(), VectorNear(3, 0, 0));
}

}  // namespace
}  // namespace lanthorn::test
