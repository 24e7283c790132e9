/*
 * Checks how a node's transform passes between COLLADA elements and the scene, where it is held
 * either as named members such as translation and rotation or, when the elements do not fold into
 * these, as a stack of steps. Expected matrices are built by hand for row vectors, so a product
 * applies from left to right, and many are also compared with what pycollada computes from the
 * written text. Other tests compare the steps, products and transforms that loading leaves owed
 * with those made at once, whichever call asks first. A global matrix builds on the parent's, so
 * tests that recompute do so from the parent down.
 */
#include <array>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "collada/animation/test_animations.h"
#include "collada/test_document.h"
#include "lanthorn/base/number_text.h"
#include "lanthorn/collada/model/collada_model.h"
#include "lanthorn/collada/model/transform_chain.h"
#include "lanthorn/scene/transform/qel_polymatricks.h"
#include "support/reference_matrix.h"
#include "support/xmllint.h"

namespace lanthorn {
namespace {

using test::DocumentOf;
using test::ExpectStableDocument;
using test::MatrixNear;
using test::Squeezed;
using test::TestDocument;
using test::VisualSceneOf;
using testing::HasSubstr;
using testing::Not;
using Matrix = test::ReferenceMatrix;

/// The world matrix of each node that has an id, as python3-collada computes it, for row vectors.
std::map<std::string, CDYBCMatrix4x4> WitnessedMatrices(std::string_view document) {
    // The script multiplies for column vectors, parent first, and prints the transpose, which is
    // the form for row vectors. For a translation by 1 2 3 the last row, cells 12 to 14, is then 1
    // 2 3. Nodes without an id are not printed but still count in their children's matrices, and
    // children that are no nodes are skipped.
    std::istringstream answer(test::AskPyCollada(document, R"(
import numpy
def show(node, above):
    if type(node) is not collada.scene.Node: return
    world = above @ node.matrix
    if node.id: print(node.id, *world.T.flatten())
    for child in node.children: show(child, world)
for top in doc.scene.nodes: show(top, numpy.identity(4)))"));
    std::map<std::string, CDYBCMatrix4x4> matrices;
    // A line is an id and sixteen numbers split at white space, so the ids in these documents must
    // contain none.
    for (std::string id; answer >> id;) {
        float cells[16];
        for (float& cell : cells) answer >> cell;
        // Fails when the answer breaks off within a matrix or holds something that is no number,
        // and shows the whole answer.
        EXPECT_TRUE(answer) << answer.str();
        matrices[id].Set(cells);
    }
    return matrices;
}

// Adds a model whose transform starts from the identity. Without SetIdentity the scale of a new
// transform is that of a default vector and not 1 1 1, as the next test shows.
CSLQELTransform& AddPlaced(CSLModel& parent, TextView name) {
    CSLModel* model = parent.AddModel();
    model->SetName(name);
    model->QELTransform()->SetIdentity();
    return *model->QELTransform();
}

TEST(NodeTransform, ANewOneIsWrittenAsTheShortestChain) {
    TestDocument scene;
    CSLQELTransform& transform = *scene.Root()->AddModel()->QELTransform();
    EXPECT_EQ(transform.GetScale(), CDYBCVector3D());
    // All the channel targets of a new transform are registered at once, before anything is
    // written.
    EXPECT_EQ(std::ranges::count(scene.SIDs().Records(), &transform, [](auto& sid) { return sid.owner.Get(); }), 42);
    // A target is found by the sid and member that a channel would use, and leads to the
    // parameter's own name in the scene, here "pcrotx".
    EXPECT_EQ(scene.FindSID(&transform, "pivotcomp_rx.ANGLE")->parameterName, "pcrotx");

    transform.SetIdentity();
    transform.SetTranslation({1, 2, 3});
    transform.SetRotation({10, 20, 30});
    // Pivots, compensations and neutral pose are still the identity and leave no elements. The
    // rotations are written from z to x, because the element next to the geometry applies first
    // and the order is XYZ.
    EXPECT_THAT(Squeezed(ExpectStableDocument(scene)),
                HasSubstr(R"(<node> <translate sid="translation">1 2 3</translate> )"
                          R"(<rotate sid="rotation_z">0 0 1 30</rotate> )"
                          R"(<rotate sid="rotation_y">0 1 0 20</rotate> )"
                          R"(<rotate sid="rotation_x">1 0 0 10</rotate> )"
                          R"(<scale sid="scale">1 1 1</scale> <extra>)"));

    // A channel needs an element to point at, so once "pposy" is a target the pivot's translation
    // must be written although it still moves nothing.
    PrepareAnimationTarget(*transform.ParentModel(), transform.ParameterFromName("pposy"));
    EXPECT_THAT(ExpectStableDocument(scene), HasSubstr(R"(sid="pivot_t")")) << "an identity that is animated";
}

TEST(NodeTransform, AnotherReaderAndOursSeeTheSameWorldMatricesInEveryRotationOrder) {
    TestDocument scene;
    CSLQELTransform& base = AddPlaced(*scene.Root(), "base");
    base.SetRotation({0, 0, 90});
    base.SetTranslation({5, 0, 0});
    // For row vectors the base turns first and is moved afterwards, which puts its origin at 5 0
    // 0.
    const Matrix above = Matrix::EulerDegrees(0, 0, 90) * Matrix::Translation(5, 0, 0);

    std::map<std::string, Matrix> expected;
    for (const char* order : {"XYZ", "XZY", "YXZ", "YZX", "ZXY", "ZYX"}) {
        CSLQELTransform& transform = AddPlaced(*base.ParentModel(), order);
        // Each member gets a value that is not the identity, so a member left out, or put in the
        // wrong place of the chain, changes the matrix for that order.
        transform.SetRotationOrder(order);
        transform.SetTranslation({1, 2, 3});
        transform.SetRotation({10, 20, 30});
        transform.SetScale({2, 1, 0.5f});
        transform.SetPivotPosition({-1, 0.5f, 2});
        transform.SetPivotRotation({40, -25, 15});
        transform.SetPivotScale({3, 1, 7});
        transform.SetPivotCompPosition({0, 1, 0});
        transform.SetPivotCompRotation({5, 50, -35});
        transform.SetNeutralPosePosition({4, 0, -2});
        transform.SetNeutralPoseRotation({-60, 10, 70});
        transform.SetNeutralPoseScale({1, 2, 1});
        transform.SetScalingOrientation({15, 25, 35});
        transform.SetNeutralPoseScalingOrientation({-30, 10, 45});

        // The pivot's rotation uses the transform's rotation order, as do the rotation, its
        // compensation and the neutral pose's rotation. The two scaling orientations below are
        // built without that order and must stay so in each case.
        const Matrix pivot =
            Matrix::Scaling(3, 1, 7) * Matrix::EulerDegrees(40, -25, 15, order) * Matrix::Translation(-1, 0.5, 2);
        const Matrix axes = Matrix::EulerDegrees(15, 25, 35);
        const Matrix neutralAxes = Matrix::EulerDegrees(-30, 10, 45);
        // Read from the left: go into the pivot's space, scale along the turned axes, rotate,
        // leave the pivot's space, translate, compensate, apply the neutral pose with a scale
        // along its own axes, and last apply the base.
        expected[order] = pivot.Inverse() * axes * Matrix::Scaling(2, 1, 0.5) * axes.Inverse() *
                          Matrix::EulerDegrees(10, 20, 30, order) * pivot * Matrix::Translation(1, 2, 3) *
                          Matrix::EulerDegrees(5, 50, -35, order) * Matrix::Translation(0, 1, 0) * neutralAxes *
                          Matrix::Scaling(1, 2, 1) * neutralAxes.Inverse() * Matrix::EulerDegrees(-60, 10, 70, order) *
                          Matrix::Translation(4, 0, -2) * above;
    }

    const std::string written = ExpectStableDocument(scene);
    auto witnessed = WitnessedMatrices(written);
    const TestDocument loaded(written);
    // The children's global matrices build on the base's, so it has to be computed before the loop
    // computes theirs.
    base.ComputeGlobalMatrix();
    for (const auto& [order, matrix] : expected) {
        CSLQELTransform& transform = *scene.Model(order).QELTransform();
        transform.ComputeGlobalMatrix();
        EXPECT_THAT(transform.GetGlobalMatrix(), MatrixNear(matrix, 2e-4)) << order;
        EXPECT_THAT(witnessed[order], MatrixNear(matrix, 2e-4)) << order;
        const CSLQELTransform& reread = *loaded.Model(order).QELTransform();
        // No matrix is computed for the loaded scene here: loading must have done that itself.
        EXPECT_THAT(reread.GetGlobalMatrix(), MatrixNear(matrix, 2e-4)) << order;
        EXPECT_EQ(reread.GetRotationOrderName(), order);
        // The long chain that was written must be recognized and folded back into members. A stack
        // would place the node correctly too, but the members could no longer be read from it, so
        // the matrix checks alone would not show the difference.
        EXPECT_EQ(reread.GetPolymatricks(), nullptr) << order << " folds";
        EXPECT_THAT(reread.GetScalingOrientation(), test::VectorNear(15, 25, 35, 1e-4)) << order;
    }
}

TEST(NodeTransform, ElementsThatDoNotFoldPlaceTheNodeAsAnotherReaderDoes) {
    // A full matrix with a child below it, a turn around a point 4 along x, an axis that points
    // backwards, and a "lookat" with an up vector of length 2.
    TestDocument scene(DocumentOf(VisualSceneOf(R"(
        <node id="matrix"><matrix>0 -1 0 7  1 0 0 8  0 0 1 9  0 0 0 1</matrix>
            <node id="child"><translate>1 0 0</translate><scale>2 1 1</scale></node></node>
        <node id="pivot"><translate>1 2 3</translate><translate>4 0 0</translate><rotate>0 0 1 30</rotate>
            <rotate>0 1 0 20</rotate><rotate>1 0 0 10</rotate><translate>-4 0 0</translate></node>
        <node id="flipped"><translate>1 2 3</translate><rotate>0 0 -1 30</rotate><scale>1 2 3</scale></node>
        <node id="lookat"><lookat>0 0 0 5 0 0 0 0 2</lookat></node>)")));
    const std::string written = ExpectStableDocument(scene);
    auto witnessed = WitnessedMatrices(written);
    ASSERT_EQ(witnessed.size(), 5) << written;
    // Looking down x with z up. The other reader takes the axes for rows of a matrix for column vectors.
    CDYBCMatrix4x4 aim;
    // The rows are the node's axes in the world. The view goes along x, so z points back at -1 0
    // 0; y is the up vector brought to unit length, 0 0 1; and x is y cross z, which is 0 -1 0.
    aim.Set(std::array<float, 16>{0, -1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 0, 0, 0, 0, 1});
    witnessed["lookat"] = aim;

    const TestDocument loaded(written);
    // Checks both the scene that was read first and the one read from its written text, so a
    // matrix that is wrong only after a round trip is noticed as well.
    for (const auto& [id, matrix] : witnessed) {
        EXPECT_THAT(scene.Model(id).QELTransform()->GetGlobalMatrix(), MatrixNear(Matrix::From(matrix))) << id;
        EXPECT_THAT(loaded.Model(id).QELTransform()->GetGlobalMatrix(), MatrixNear(Matrix::From(matrix))) << id;
    }
}

TEST(NodeTransform, AnAnimatedElementThatDoesNotFoldMovesTheNode) {
    const TestDocument scene(test::AnimatedDocument(
        test::AnimationOf("a", "box/turn.ANGLE", {.values = "0 180"}),
        R"(<node id="box"><translate>1 2 3</translate><rotate sid="turn">0 0 -1 0</rotate></node>)"));
    CSLQELTransform& transform = *scene.Model("box").QELTransform();
    // The axis 0 0 -1 with an animated angle keeps the transform in a stack. The channel must
    // therefore drive the step in it, since no member carries the value.
    ASSERT_NE(transform.GetPolymatricks(), nullptr);
    transform.ComputeLocalMatrix(5);
    // Time 5 is expected to give 90, halfway between the values 0 and 180. The turn comes first
    // for row vectors, so the translation is not turned with it.
    EXPECT_THAT(transform.GetMatrix(),
                MatrixNear(Matrix::Rotation({0, 0, -1}, test::Radians(90)) * Matrix::Translation(1, 2, 3)));
}

TEST(NodeTransform, EveryEditOfALoadedOneReachesTheDocument) {
    const std::string move = R"(<translate sid="t">1 2 3</translate>)";
    const std::string turn = R"(<rotate sid="z">0 0 1 30</rotate><rotate>0 1 0 20</rotate><rotate>1 0 0 10</rotate>)";
    // The sid "scale" is the one that a scale member's element is written with, so an edit of the
    // scale on this node has to deal with a name that is taken.
    const std::string matrix = R"(<matrix sid="scale">1 0 0 7  0 1 0 8  0 0 1 9  0 0 0 1</matrix>)";
    const std::string pivot =
        move + "<translate>1 0 0</translate><rotate>0 0 1 90</rotate><translate>-1 0 0</translate>";
    // A chain with a pivot at 1 0 0, whose rotations are undone at its end by the same angles in
    // reverse order and with the opposite sign. The scale by 2 is even on the three axes, so the
    // rotations have no effect on it and cancel.
    const std::string pivoted = move + "<translate>1 0 0</translate>" + turn +
                                "<scale>1 1 1</scale><scale>2 2 2</scale>" +
                                "<scale>1 1 1</scale><rotate>1 0 0 -10</rotate><rotate>0 1 0 -20</rotate><rotate>0 0 1 "
                                "-30</rotate><translate>-1 0 0</translate>";
    const Matrix moved = Matrix::Translation(1, 2, 3);
    using T = CSLQELTransform;

    // One node per row: the elements it is read with, one edit, and the local matrix that the
    // written node must have. The edits are plain function pointers, so their lambdas cannot
    // capture anything.
    const struct {
        const char* id;
        std::string elements;
        void (*edit)(T&);
        Matrix expected;
    } cases[] = {
        {"inPlace", move,
         [](T& t) {
             t.SetTranslation({4, 5, 6});
         },
         Matrix::Translation(4, 5, 6)},
        {"bare", "",
         [](T& t) {
             t.SetScale({2, 3, 4});
         },
         Matrix::Scaling(2, 3, 4)},
        {"empty", "<translate/>",
         [](T& t) {
             t.SetTranslation({1, 2, 3});
         },
         moved},
        {"newMember", move,
         [](T& t) {
             // The node has no "rotate", so writing has to add one in the right place: the turn
             // applies before the translation that was read.
             t.SetRotation({0, 45, 0});
         },
         Matrix::EulerDegrees(0, 45, 0) * moved},
        {"order", move + turn, [](T& t) { t.SetRotationOrder("YZX"); },
         Matrix::EulerDegrees(10, 20, 30, "YZX") * moved},
        {"turned", R"(<rotate sid="y">0 1 0 20</rotate>)",
         [](T& t) {
             t.SetRotation({0, 50, 0});
         },
         Matrix::EulerDegrees(0, 50, 0)},
        {"pivot", pivoted,
         [](T& t) {
             // With the pivot moved to 0 4 0 a point p goes to 2(p - pivot) + pivot + (1, 2, 3).
             // For y that is 2y - 8 + 4 + 2, which gives the expected -2, while x and z keep 1 and
             // 3.
             t.SetPivotPosition({0, 4, 0});
         },
         Matrix::Scaling(2, 2, 2) * Matrix::Translation(1, -2, 3)},
        {"overMatrix", matrix,
         [](T& t) {
             // A member set beside a matrix applies after it, so the translation is scaled as
             // well: the origin lands at 14 16 18.
             t.SetScale({2, 2, 2});
         },
         Matrix::Translation(7, 8, 9) * Matrix::Scaling(2, 2, 2)},
        {"stepAdded", matrix,
         [](T& t) {
             // A step added to the stack applies before the steps that were read, the reverse of
             // the row above: the origin stays at 7 8 9.
             t.GetPolymatricks()->AddScale()->SetScale({2, 2, 2});
         },
         Matrix::Scaling(2, 2, 2) * Matrix::Translation(7, 8, 9)},
        {"stackCleared", matrix,
         [](T& t) {
             // Clearing must drop the matrix from the document too. If it stayed, the translation
             // would be added to 7 8 9.
             t.GetPolymatricks()->ClearTransforms(), t.SetTranslation({1, 2, 3});
         },
         moved},
        {"newStack", move,
         [](T& t) {
             // A stack takes the place of the members, so the translation that was read no longer
             // counts and the scale alone remains.
             t.AddPolymatricks()->AddScale()->SetScale({2, 3, 4});
         },
         Matrix::Scaling(2, 3, 4)},
    };

    std::string nodes = R"(<node id="untouched">)" + pivot + "</node>";
    for (const auto& row : cases) nodes += Join("<node id=\"", row.id, "\">", row.elements, "</node>");
    TestDocument scene(DocumentOf(VisualSceneOf(nodes)));
    // The edits are all made before the one write, so an edit that reached a neighbouring node
    // would show in that node's matrix.
    for (const auto& row : cases) row.edit(*scene.Model(row.id).QELTransform());

    const std::string written = ExpectStableDocument(scene);
    auto witnessed = WitnessedMatrices(written);
    for (const auto& row : cases) EXPECT_THAT(witnessed[row.id], MatrixNear(row.expected)) << row.id;
    // The node that was not edited keeps its four elements one by one, although they could be
    // written as fewer.
    EXPECT_EQ(test::XPathText(written, R"(count(//*[@id="untouched"]/*))"), "4");
    // The new value goes into the element that was read, and no chain is built around it.
    EXPECT_EQ(test::XPathText(written, R"(count(//*[@id="inPlace"]/*))"), "1");
    EXPECT_EQ(test::XPathText(written, R"(count(//*[@id="turned"]/*))"), "1") << "the angle stays in its element";
    EXPECT_EQ(test::XPathText(written, R"(count(//*[@id="order"]/*[@sid="t" or @sid="z"]))"), "2")
        << "channels need them";
    // The matrix and the added scale both ask for this sid, and only one of them may have it, or a
    // channel's target would be ambiguous.
    EXPECT_EQ(test::XPathText(written, R"(count(//*[@id="overMatrix"]/*[@sid="scale"]))"), "1");

    ASSERT_EQ(scene.Read(), kOk);
    // The rotation that was added as an element must come back as the member, not as a step in a
    // stack.
    EXPECT_EQ(scene.Model("newMember").QELTransform()->GetRotation(), CDYBCVector3D(0, 45, 0));
    EXPECT_EQ(scene.Written(), written) << "read again";
}

TEST(NodeTransform, MembersWithoutElementsReadAsTheIdentityAndTakeEditsThroughTheirProxies) {
    TestDocument scene(DocumentOf(VisualSceneOf(R"(<node id="turned"><rotate>0 0 1 30</rotate></node>
        <node id="bare"/><node id="named"/>)")));
    using EMember = CSLQELTransform::EMember;
    CSLQELTransform& turned = *scene.Model("turned").QELTransform();
    CSLQELTransform& bare = *scene.Model("bare").QELTransform();
    EXPECT_EQ(turned.GetRotation(), CDYBCVector3D(0, 0, 30));
    // A node that was read starts from the identity for members that no element gives, unlike one
    // made new, whose scale is not 1 1 1 until it is set.
    EXPECT_EQ(turned.GetScale(), CDYBCVector3D(1, 1, 1));
    EXPECT_EQ(bare.GetPivotScale(), CDYBCVector3D(1, 1, 1));
    EXPECT_THAT(turned.GetGlobalMatrix(), MatrixNear(Matrix::EulerDegrees(0, 0, 30)));

    // The proxies must show the same values as the getters before an edit, or the write to a
    // single component below would carry wrong neighbours along.
    EXPECT_EQ(turned.GetProxy(EMember::kScale).Get(), CDYBCVector3D(1, 1, 1));
    EXPECT_EQ(turned.GetProxy(EMember::kRotation).Get(), CDYBCVector3D(0, 0, 30));
    turned.GetProxy(EMember::kScale).GetYProxy() = 2;
    // Only x is set, and the 30 around z that was read has to stay: the expected rotation is 90 0
    // 30.
    turned.GetProxy(EMember::kRotation).GetXProxy() = 90;
    bare.GetProxy(EMember::kTranslation).GetZProxy() = 4;
    // A parameter looked up by name must work on a node that has no element for it, so null here
    // would mean that the member was not made.
    CSLAnimatableType* named = scene.Model("named").QELTransform()->ParameterFromName("nsclz");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->GetFloatValue(), 1);
    named->SetFloatValue(3);

    auto witnessed = WitnessedMatrices(ExpectStableDocument(scene));
    EXPECT_THAT(witnessed["turned"], MatrixNear(Matrix::Scaling(1, 2, 1) * Matrix::EulerDegrees(90, 0, 30)));
    EXPECT_THAT(witnessed["bare"], MatrixNear(Matrix::Translation(0, 0, 4)));
    EXPECT_THAT(witnessed["named"], MatrixNear(Matrix::Scaling(1, 1, 3)));
}

TEST(NodeTransform, StepsThatDoNotConvertStayInTheStackAndAreAnimationTargets) {
    // The values count up, so a value tells its place in the element. The "translate" lies in a
    // foreign extra and must not become a fifth step.
    TestDocument scene(DocumentOf(VisualSceneOf(R"(<node id="MDL-box">
        <skew sid="k">1 2 3 4 5 6 7</skew><lookat sid="l">1 2 3 4 5 6 7 8 9</lookat>
        <matrix sid="m">0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15</matrix><rotate>0 1 0 45</rotate>
        <extra><technique profile="Other"><translate>1 1 1</translate></technique></extra></node>)")));

    const CSLQELTransform& transform = *scene.Model("box").QELTransform();
    EXPECT_TRUE(transform.GetDYScaling());
    EXPECT_EQ(transform.GetPolymatricks()->GetTransformCount(), 4);
    // Cells of a matrix count from zero, row before column: (1)(3) is index 1 * 4 + 3 = 7, which
    // holds 7. The rotation has no sid and is reached as "angle".
    for (const auto& [target, value] :
         std::map<std::string, float>{{"k.X2", 4}, {"k.ANGLE", 7}, {"l.UY", 8}, {"m.(1)(3)", 7}, {"angle.ANGLE", 45}}) {
        const SidRecord* record = scene.FindSIDByName("box", target);
        ASSERT_NE(record, nullptr) << target;
        EXPECT_EQ(record->proxy->GetFloatValue(), value) << target;
    }
}

/// The steps of the stack that the model's transform detached, in their order: class, element, name, model, and each
/// value with its parameter's name and its animation targets.
std::vector<std::string> DetachedSteps(TestDocument& scene, TextView model) {
    const CSLQELPolymatricks* stack = scene.Model(model).QELTransform()->GetDetachedPolymatricks();
    // Differs from the empty list that a stack without steps gives, so a missing stack is not
    // taken for an empty one.
    if (!stack) return {"no stack"};
    std::vector<std::string> lines;
    for (TransformStep* step : stack->GetTransformList()) {
        // A step stands on the element that was read when that element is still a direct child of
        // the node's template.
        const bool isOnNode = step->Template()->GetParent() == scene.Model(model).Template();
        lines.push_back(Join(FormatInt(static_cast<int>(step->Type())), " ", step->Template()->TypeName(), " \"",
                             step->GetName(), "\"", isOnNode ? " on its node" : "",
                             step->ParentModel() == &scene.Model(model) ? " of its model" : ""));
        const ParameterTable values = step->Values();
        for (int index = 0; index < values.Count(); ++index) {
            const CSLAnimatableType* proxy = values[index].proxy;
            std::string line = Join("  ", values[index].name, "=", FormatFloat(proxy->GetFloatValue()));
            if (proxy->ParameterReference()) line += Join(" as ", proxy->ParameterReference()->Name());
            for (const SidRecord& record : scene.SIDs().Records()) {
                // Records are matched by the proxy they lead to. Those that are no longer alive
                // are passed over.
                if (record.IsAlive() && record.proxy.Get() == proxy)
                    line += Join(" ", record.target, ":", record.parameterName);
            }
            lines.push_back(line);
        }
    }
    return lines;
}

TEST(NodeTransform, StepsThatConvertAreMadeWhenFirstAskedForAsReadingMakesThemBesideAListedProduct) {
    const std::string elements = R"(<translate>1 2 3</translate><rotate>0 1 0 30</rotate><scale>2 2 2</scale>)";
    // A product that the document lists holds the stack's template, so the steps of that node are made at once.
    const std::string document = DocumentOf(VisualSceneOf(
        Join(R"(<node id="owed">)", elements, R"(</node><node id="made">)", elements,
             R"(<extra><technique profile="QEL"><QEL_Transform><qel_param sid="rotorder">"XYZ" </qel_param>)",
             R"(<qel_param sid="dyscaling">TRUE</qel_param></QEL_Transform></technique></extra></node>)")));
    // The text of a scene that nobody asked anything before writing. Each path below must end with
    // the same text, so asking may not change the document.
    const std::string untouched = TestDocument(document).Written();

    // Each entry is one way in which the steps can be asked for first. It gets a scene of its own,
    // since after the first request there is nothing left to make.
    const std::pair<const char*, void (*)(TestDocument&)> asks[] = {
        {"the detached stack",
         [](TestDocument& scene) { scene.Model("owed").QELTransform()->GetDetachedPolymatricks(); }},
        {"the templates",
         [](TestDocument& scene) {
             std::vector<CdotQELTemplate*> templates;
             scene.Model("owed").QELTransform()->ListTemplates(templates);
             // The steps' elements are listed once, not once for the node and again for the stack
             // made from it.
             EXPECT_EQ(std::ranges::count(templates, "translate", &CdotQELTemplate::TypeName), 1);
         }},
        {"the targets", [](TestDocument& scene) { EXPECT_NE(scene.FindSIDByName("owed", "angle.ANGLE"), nullptr); }},
        {"writing", [](TestDocument& scene) { scene.Written(); }},
    };
    for (const auto& [path, ask] : asks) {
        TestDocument scene(document);
        // The elements fold into members, so no stack is in use and this call must not hand out
        // the detached one.
        EXPECT_EQ(scene.Model("owed").QELTransform()->GetPolymatricks(), nullptr) << path;
        ask(scene);
        const CSLQELPolymatricks* stack = scene.Model("owed").QELTransform()->GetDetachedPolymatricks();
        ASSERT_NE(stack, nullptr) << path;
        EXPECT_EQ(stack->GetTransformCount(), 3) << path;
        // A second request gives the same stack, so pointers taken from it earlier stay
        // meaningful.
        EXPECT_EQ(scene.Model("owed").QELTransform()->GetDetachedPolymatricks(), stack) << path;
        // "made" has the same elements beside a listed product. Comparing whole listings covers
        // the names, values, parents and animation targets of the steps in one check.
        EXPECT_EQ(DetachedSteps(scene, "owed"), DetachedSteps(scene, "made")) << path;
        EXPECT_THAT(
            scene.Model("owed").QELTransform()->GetGlobalMatrix(),
            MatrixNear(Matrix::Scaling(2, 2, 2) * Matrix::EulerDegrees(0, 30, 0) * Matrix::Translation(1, 2, 3)))
            << path;
        EXPECT_EQ(scene.Written(), untouched) << path;
    }
}

/// The transform's product and what stands on it: its parameters and their values, its children, the proxies and
/// the transform's name.
std::vector<std::string> ProductOf(CSLQELTransform& transform) {
    // Asking for the template is itself one of the calls that make an owed product, so a caller
    // who wants to test another path has to take that path before calling this.
    CdotQELTemplate* product = transform.Template();
    if (!product) return {"no product"};
    std::vector<std::string> lines{Join(product->TypeName(), " \"", product->InstanceName(), "\" of \"",
                                        transform.GetName(), "\" with ", FormatInt(product->GetChildren().GetCount()),
                                        " children")};
    for (const CdotQELParam* parameter : product->Params()) {
        const TinyVariant& value = parameter->GetValue();
        // The order is held as text and the scaling as a number, which is why the expected lines
        // show "XYZ" but 1.000000.
        lines.push_back(
            Join("  ", parameter->Name(), "=", value.IsString() ? value.Text() : FormatFloat(value.AsFloat())));
    }
    const std::pair<const char*, const CSLAnimatableType*> proxies[] = {{"order", &transform.GetRotationOrderProxy()},
                                                                        {"scaling", &transform.GetDYScalingProxy()}};
    for (const auto& [name, proxy] : proxies) {
        // Tells which parameter of the product the proxy is tied to. A proxy that was left on a
        // parameter of another product would not get the expected index.
        const int index = product->Params().IndexOf(proxy->ParameterReference());
        lines.push_back(Join("  ", name, " on ", FormatInt(index), " as ", transform.ParameterNameFromProxy(proxy)));
    }
    lines.push_back(Join("  ", transform.GetRotationOrderName(), transform.GetDYScaling() ? " scaling" : ""));
    return lines;
}

TEST(NodeTransform, TheProductThatTheDocumentLacksIsMadeWhenFirstAskedForAsReadingMadeItAtOnce) {
    const std::string elements = R"(<translate>1 2 3</translate><rotate>0 1 0 30</rotate><scale>2 2 2</scale>)";
    const std::string document =
        DocumentOf(VisualSceneOf(Join(R"(<node id="owed">)", elements, R"(</node><node id="bare"/>)")));
    const std::string untouched = TestDocument(document).Written();
    // The one child is the template of the detached stack. The scaling's proxy is tied to the
    // parameter at index 1 but has no name of its own, so that line ends after "as".
    const std::vector<std::string> expected{R"(QEL_Transform "" of "" with 1 children)",
                                            "  rotorder=XYZ",
                                            "  dyscaling=1.000000",
                                            "  order on 0 as rotorder",
                                            "  scaling on 1 as ",
                                            "  XYZ scaling"};
    // "bare" has no elements and so no detached stack, which leaves its product with no child. The
    // parameters and proxies are the same.
    std::vector<std::string> bare = expected;
    bare.front() = R"(QEL_Transform "" of "" with 0 children)";
    const auto transform = [](TestDocument& scene) { return scene.Model("owed").QELTransform(); };

    // Ways to be the first to need the product. The setters give the values that the product has
    // by default, so they too must leave the result and the text as they were.
    const std::pair<const char*, void (*)(TestDocument&)> asks[] = {
        {"its template", [](TestDocument& scene) { scene.Model("owed").QELTransform()->Template(); }},
        {"the order's proxy", [](TestDocument& scene) { scene.Model("owed").QELTransform()->GetRotationOrderProxy(); }},
        {"the scaling's proxy", [](TestDocument& scene) { scene.Model("owed").QELTransform()->GetDYScalingProxy(); }},
        {"a parameter by name",
         [](TestDocument& scene) {
             CSLQELTransform& owed = *scene.Model("owed").QELTransform();
             EXPECT_EQ(owed.ParameterFromName("rotorder"), &owed.GetRotationOrderProxy());
         }},
        {"a proxy's name",
         [](TestDocument& scene) {
             CSLQELTransform& owed = *scene.Model("owed").QELTransform();
             // Index 1 is the y component, so the scale's proxy is named "scly".
             EXPECT_EQ(owed.ParameterNameFromProxy(&owed.GetProxy(ETransformMember::kScale).GetProxy(1)), "scly");
         }},
        {"setting the order",
         [](TestDocument& scene) { scene.Model("owed").QELTransform()->SetRotationOrder(ERotationOrder::kXYZ); }},
        {"setting the scaling", [](TestDocument& scene) { scene.Model("owed").QELTransform()->SetDYScaling(true); }},
        {"the detached stack",
         [](TestDocument& scene) {
             CSLQELTransform& owed = *scene.Model("owed").QELTransform();
             EXPECT_EQ(owed.GetDetachedPolymatricks()->Template()->GetParent(), owed.Template());
         }},
        {"the templates",
         [](TestDocument& scene) {
             std::vector<CdotQELTemplate*> templates;
             CSLQELTransform& owed = *scene.Model("owed").QELTransform();
             owed.ListTemplates(templates);
             ASSERT_FALSE(templates.empty());
             // The product comes before the templates that hang on it, and the stack's template is
             // in the list once.
             EXPECT_EQ(templates.front(), owed.Template());
             EXPECT_EQ(std::ranges::count(templates, "QEL_Polymatricks", &CdotQELTemplate::TypeName), 1);
         }},
        {"the targets", [](TestDocument& scene) { EXPECT_NE(scene.FindSIDByName("owed", "angle.ANGLE"), nullptr); }},
        {"the matrices",
         [](TestDocument& scene) {
             EXPECT_THAT(
                 scene.Model("owed").QELTransform()->GetGlobalMatrix(),
                 MatrixNear(Matrix::Scaling(2, 2, 2) * Matrix::EulerDegrees(0, 30, 0) * Matrix::Translation(1, 2, 3)));
         }},
        {"writing", [](TestDocument& scene) { scene.Written(); }},
    };
    // Filled by the first path and compared with the others, so the list of targets and its order
    // may not depend on which call came first.
    std::optional<std::vector<std::string>> firstTargets;
    for (const auto& [path, ask] : asks) {
        TestDocument scene(document);
        ask(scene);
        // Its template is the product's child.
        transform(scene)->GetDetachedPolymatricks();
        EXPECT_EQ(ProductOf(*transform(scene)), expected) << path;
        std::vector<std::string> targets;
        for (const SidRecord& record : scene.SIDs().Records()) {
            if (record.IsAlive()) targets.push_back(Join(record.target, ":", record.parameterName));
        }
        if (!firstTargets) firstTargets = targets;
        EXPECT_EQ(targets, *firstTargets) << path;
        // The product exists for the scene's use but is no child of the node, and the unchanged
        // text below shows that it is not written either.
        EXPECT_EQ(transform(scene)->Template()->GetParent(), nullptr) << path << ": unlisted";
        EXPECT_EQ(ProductOf(*scene.Model("bare").QELTransform()), bare) << path;
        EXPECT_THAT(
            transform(scene)->GetGlobalMatrix(),
            MatrixNear(Matrix::Scaling(2, 2, 2) * Matrix::EulerDegrees(0, 30, 0) * Matrix::Translation(1, 2, 3)))
            << path;
        EXPECT_EQ(scene.Written(), untouched) << path;
    }
}

TEST(NodeTransform, AnOwedProductIsMadeOnceForReadersThatShareTheScene) {
    TestDocument scene(DocumentOf(VisualSceneOf(R"(<node id="owed"><translate>1 2 3</translate></node>)")));
    CSLQELTransform& owed = *scene.Model("owed").QELTransform();
    // One slot per thread, so the threads write to different objects and share nothing but the
    // transform.
    std::array<const CdotQELParam*, 4> seen{};
    {
        // The inner block ends before the checks because leaving it destroys the vector, which
        // joins the threads. Read earlier, the slots could still be null or in the middle of being
        // written.
        std::vector<std::jthread> readers;
        for (const CdotQELParam*& parameter : seen) {
            readers.emplace_back([&] { parameter = owed.GetRotationOrderProxy().ParameterReference(); });
        }
    }
    EXPECT_NE(seen[0], nullptr);
    // One address in all four slots means that the product was made once. Two threads that each
    // made one would give different parameters.
    EXPECT_THAT(seen, testing::Each(seen[0]));
    EXPECT_EQ(owed.Template()->Params().Item(0), seen[0]);
}

TEST(NodeTransform, ANodeWithoutOneIsGivenItWhenFirstAskedForAsTheLoadLeftIt) {
    const std::string document = DocumentOf(VisualSceneOf(R"(<node id="top"><node id="inner"/></node>
        <node id="placed"><translate>1 2 3</translate><node id="under"/></node><node id="shared"/>
        <node id="outer"><node id="middle"><node id="deep"><translate>0 0 1</translate></node></node></node>)"));
    const std::string untouched = TestDocument(document).Written();
    TestDocument scene(document);
    // MadeQELTransform tells whether there is a transform without making one, so it can be used
    // here without spoiling what is tested.
    for (const char* owed : {"top", "inner", "shared"})
        EXPECT_EQ(scene.Model(owed).MadeQELTransform(), nullptr) << owed;
    EXPECT_NE(scene.Model("under").MadeQELTransform(), nullptr) << "it is placed under a transform that was read";

    // As for any node that is read, the matrices are computed under the parent's global matrix as the load left it.
    scene.Model("top").QELTransform()->SetTranslation({0, 5, 0});
    // "top" was moved by 5 along y before "inner" got its transform, but its global matrix was not
    // computed again. "inner" must therefore still be at the origin.
    EXPECT_THAT(scene.Model("inner").QELTransform()->GetGlobalMatrix(), MatrixNear(Matrix::Translation(0, 0, 0)));
    EXPECT_THAT(scene.Model("under").QELTransform()->GetGlobalMatrix(), MatrixNear(Matrix::Translation(1, 2, 3)));
    // A transform made on request has the same empty stack as that of a node read without
    // elements.
    EXPECT_EQ(scene.Model("inner").QELTransform()->GetPolymatricks()->GetTransformCount(), 0);
    EXPECT_THAT(scene.Model("deep").QELTransform()->GetGlobalMatrix(), MatrixNear(Matrix::Translation(0, 0, 1)));

    std::array<CSLQELTransform*, 4> seen{};
    {
        std::vector<std::jthread> readers;
        // Both the loop variable and the capture are references, so each thread writes into its
        // own element of the array.
        for (CSLQELTransform*& transform : seen) {
            readers.emplace_back([&] { transform = scene.Model("shared").QELTransform(); });
        }
    }
    EXPECT_NE(seen[0], nullptr);
    EXPECT_THAT(seen, testing::Each(seen[0]));

    TestDocument asked(document);
    // Asks for the transforms without changing them. Making them late must not add elements or
    // products to the document.
    for (const char* name : {"top", "inner", "under", "shared", "outer", "middle"}) asked.Model(name).QELTransform();
    EXPECT_EQ(asked.Written(), untouched);
}

/// "translation / rotation / scale order", or the steps' count of a transform that kept its stack.
std::string MembersOf(const CSLQELTransform& transform) {
    // A transform with a stack is told by its step count alone, since its members are not what
    // places the node.
    if (const CSLQELPolymatricks* stack = transform.GetPolymatricks())
        return Join("a stack of ", FormatInt(stack->GetTransformCount()));
    std::ostringstream text;
    for (const CDYBCVector3D& member : {transform.GetTranslation(), transform.GetRotation(), transform.GetScale()})
        text << member.x << ' ' << member.y << ' ' << member.z << " / ";
    text << transform.GetRotationOrderName();
    return text.str();
}

TEST(NodeTransform, NodesWhoseStepsAreOfOneKindEachConvertToTheirOwnValues) {
    // Rotations about other axes are steps of other kinds. A scale before a translation folds into no member.
    const std::pair<const char*, const char*> cases[] = {
        {"<translate>1 2 3</translate><rotate>0 1 0 30</rotate><scale>2 2 2</scale>", "1 2 3 / 0 30 0 / 2 2 2 / XYZ"},
        {"<translate>4 5 6</translate><rotate>1 0 0 -45</rotate><scale>1 3 1</scale>", "4 5 6 / -45 0 0 / 1 3 1 / XYZ"},
        {"<translate>7 0 0</translate><rotate>1 0 0 20</rotate><rotate>0 1 0 10</rotate>",
         "7 0 0 / 20 10 0 / 1 1 1 / YXZ"},
        {"<scale>5 5 5</scale><translate>1 1 1</translate>", "a stack of 2"},
        {"<translate>0 0 8</translate><rotate>1 0 0 -20</rotate><rotate>0 1 0 5</rotate>",
         "0 0 8 / -20 5 0 / 1 1 1 / YXZ"},
        {"<scale>3 3 3</scale><translate>2 2 2</translate>", "a stack of 2"},
    };
    std::string nodes;
    for (std::size_t index = 0; index < std::size(cases); ++index)
        nodes += Join(R"(<node id="n)", FormatInt(static_cast<int>(index)), R"(">)", cases[index].first, "</node>");
    const TestDocument scene(DocumentOf(VisualSceneOf(nodes)));
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const CSLModel& model = scene.Model(Join("n", FormatInt(static_cast<int>(index))));
        EXPECT_EQ(MembersOf(*model.QELTransform()), cases[index].second) << cases[index].first;
    }
}

TEST(NodeTransform, OwedStepsThatStayInTheStackAreMadeInTheirOrder) {
    TestDocument scene(DocumentOf(VisualSceneOf(R"(<node id="kept"><translate>1 0 0</translate>
        <skew>45 0 1 0 1 0 0</skew></node><node id="mixed"><translate>1 0 0</translate>
        <rotate sid="r">0 0 1 90</rotate></node>)")));
    const CSLQELPolymatricks* kept = scene.Model("kept").QELTransform()->GetPolymatricks();
    ASSERT_NE(kept, nullptr);
    // The skew fits no member, so the translation before it has to stay in the stack as well, and
    // in its place: steps in another order would give another matrix.
    ASSERT_EQ(kept->GetTransformCount(), 2);
    EXPECT_EQ(kept->GetTransformList()[0]->Type(), ETemplateType::kQELTranslate);
    EXPECT_EQ(kept->GetTransformList()[1]->Type(), ETemplateType::kQELShear);
    EXPECT_NE(scene.FindSIDByName("kept", "x1.X1"), nullptr);

    // The step of the element with a "sid" is made as it is read, and the one owed before it first.
    EXPECT_EQ(scene.Model("mixed").QELTransform()->GetPolymatricks(), nullptr);
    // A step without a sid is reached by the names of its components, as in "x.X", while one with
    // a sid is reached through it, as in "r.X". The steps must be in the order of their elements
    // even though the second is made first while reading.
    EXPECT_EQ(
        DetachedSteps(scene, "mixed"),
        (std::vector<std::string>{
            "96 translate \"\" on its node of its model", "  x=1.000000 as posx x.X:x", "  y=0.000000 as posy y.Y:y",
            "  z=0.000000 as posz z.Z:z", "97 rotate \"r\" on its node of its model", "  x=0.000000 as x r.X:x",
            "  y=0.000000 as y r.Y:y", "  z=1.000000 as z r.Z:z", "  angle=90.000000 as rotz r.ANGLE:angle"}));
}

TEST(NodeTransform, TheStackOfANewNodeIsWrittenInsteadOfTheChain) {
    TestDocument scene;
    CSLQELTransform& transform = AddPlaced(*scene.Root(), "box");
    CSLQELRotate* rotate = transform.AddPolymatricks()->AddRotate();
    rotate->SetName("r1");
    // An axis of unit length (0.36 + 0.64 = 1) that lies between y and z, so the step cannot be
    // told as a rotation member.
    rotate->SetAxis({0, 0.6f, 0.8f});

    EXPECT_THAT(ExpectStableDocument(scene), AllOf(HasSubstr(R"(<rotate sid="r1">)"), Not(HasSubstr("<translate"))));
    // The target must lead to the very proxy that the step hands out, so an animation on it
    // changes the step.
    EXPECT_EQ(scene.FindSIDByName("box", "r1.ANGLE")->proxy.Get(), &rotate->GetAngleProxy());
}

TEST(NodeTransform, ANodeReadWithoutElementsHasAnEmptyStackThatTakesSteps) {
    TestDocument scene(DocumentOf(VisualSceneOf(R"(<node id="bare"><node id="child"><translate>1 2 3</translate></node>
        </node><node id="other"/>)")));
    CSLQELTransform& bare = *scene.Model("bare").QELTransform();
    CSLQELTransform& child = *scene.Model("child").QELTransform();
    CSLQELTransform& other = *scene.Model("other").QELTransform();
    EXPECT_THAT(child.GetGlobalMatrix(), MatrixNear(Matrix::Translation(1, 2, 3)));

    // Taking the stack out of use detaches it without destroying it. It also makes room for
    // AddPolymatricks, which gives null as long as a transform has a stack.
    other.SetPolymatricks(nullptr);
    EXPECT_NE(other.GetDetachedPolymatricks(), nullptr) << "the stack that was replaced stays with the transform";
    CSLQELPolymatricks* added = other.AddPolymatricks();
    ASSERT_NE(added, nullptr);
    other.SetPolymatricks(nullptr);
    EXPECT_EQ(other.GetDetachedPolymatricks(), added) << "the one detached last";

    EXPECT_EQ(bare.AddPolymatricks(), nullptr) << "the node has its stack";
    ASSERT_NE(bare.GetPolymatricks(), nullptr);
    EXPECT_EQ(bare.GetPolymatricks()->GetTransformCount(), 0);
    // A node that was read without elements already has its stack, so steps go into it directly
    // and must reach the document.
    bare.GetPolymatricks()->AddTranslate()->SetTranslation({0, 5, 0});
    // The parent comes first. The child's own 1 2 3 then lands at 1 7 3, and in the other order it
    // would be computed under the old matrix.
    bare.ComputeGlobalMatrix();
    child.ComputeGlobalMatrix();
    EXPECT_THAT(child.GetGlobalMatrix(), MatrixNear(Matrix::Translation(1, 7, 3)));

    auto witnessed = WitnessedMatrices(ExpectStableDocument(scene));
    EXPECT_THAT(witnessed["bare"], MatrixNear(Matrix::Translation(0, 5, 0)));
    EXPECT_THAT(witnessed["child"], MatrixNear(Matrix::Translation(1, 7, 3)));
}

TEST(NodeTransform, TheOrderThatAProductTellsNeedsNoChainUntilItChanges) {
    const std::string product = R"(<extra><technique profile="QEL"><QEL_Transform>
        <qel_param sid="rotorder">"ZYX" </qel_param><qel_param sid="dyscaling">FALSE</qel_param>
        </QEL_Transform></technique></extra>)";
    // "told" has the product alone, "turned" has elements that disagree with its product, and
    // "changed" gets another order after loading.
    TestDocument scene(DocumentOf(VisualSceneOf(Join(R"(<node id="told">)", product, R"(</node><node id="turned">)",
                                                     R"(<rotate>1 0 0 10</rotate><rotate>0 1 0 20</rotate>)", product,
                                                     R"(</node><node id="changed">)", product, "</node>"))));
    EXPECT_EQ(scene.Model("told").QELTransform()->GetRotationOrder(), ERotationOrder::kZYX);
    // The product says ZYX, but the elements turn around y before x. What places the node wins
    // over what the product tells.
    EXPECT_EQ(scene.Model("turned").QELTransform()->GetRotationOrderName(), "YXZ") << "as the elements apply";
    scene.Model("changed").QELTransform()->SetRotationOrder(ERotationOrder::kYZX);

    const std::string written = ExpectStableDocument(scene);
    // The one child is the extra. Since the order came with the product, writing "told" needs no
    // rotation elements to keep it.
    EXPECT_EQ(test::XPathText(written, R"(count(//*[@id="told"]/*))"), "1") << written;
    EXPECT_EQ(test::XPathText(written, R"(count(//*[@id="turned"]/*))"), "3") << written;
    // The product that was read tells the old order, so the new one has to show in further
    // elements.
    EXPECT_NE(test::XPathText(written, R"(count(//*[@id="changed"]/*))"), "1") << written;
}

TEST(NodeTransform, ExchangingAndReparentingMoveElementsAndTargets) {
    TestDocument scene(DocumentOf(VisualSceneOf(R"(<node id="top"><scale>2 2 2</scale>
        <node id="read"><translate sid="t">1 2 3</translate></node></node>)")));
    AddPlaced(*scene.Root(), "built").SetRotation({90, 0, 0});
    auto& read = dynamic_cast<CSLCOLLADAModel&>(scene.Model("read"));

    // The root has no node and so no elements to give or take, and the exchange is refused with
    // nothing changed.
    EXPECT_EQ(read.ExchangeTransforms(*scene.Root()), kBadArgument);
    EXPECT_EQ(read.ExchangeTransforms(scene.Model("built")), kOk);
    // The elements moved with the transform, so the target "t.X" is now found under "built".
    EXPECT_NE(scene.FindSIDByName("built", "t.X"), nullptr);
    // "read" is below "top", so this would make a node its own ancestor and must be refused.
    EXPECT_EQ(scene.Model("top").Reparent(&read), kBadArgument);
    EXPECT_EQ(read.Reparent(scene.Root()), kOk);
    EXPECT_EQ(scene.Model("built").Reparent(&scene.Model("top")), kOk);

    auto witnessed = WitnessedMatrices(ExpectStableDocument(scene));
    EXPECT_THAT(witnessed["read"], MatrixNear(Matrix::EulerDegrees(90, 0, 0)));
    // "built" now has the translation that came from "read" and stands under the scale of "top",
    // which brings its origin to 2 4 6. The local values stay as they are when a node changes its
    // parent.
    EXPECT_THAT(witnessed["built"], MatrixNear(Matrix::Translation(1, 2, 3) * Matrix::Scaling(2, 2, 2)));
}

TEST(NodeTransform, RotateElementsTellTheirOrderFromTheLastToTheFirst) {
    using enum ERotationOrder;
    // The letters are the axes in element order, and "?" stands for an axis of 1 1 1. The order is
    // read from the end, so "zxy" gives YXZ, and in "zx" the missing y goes last, giving XZY. A
    // single axis, a repeated one, one that is no coordinate axis or too many elements tell
    // nothing and fall back to XYZ.
    const std::pair<std::string, ERotationOrder> cases[] = {{"zyx", kXYZ}, {"xyz", kZYX}, {"zxy", kYXZ},
                                                            {"zx", kXZY},  {"z", kXYZ},   {"zz", kXYZ},
                                                            {"x?z", kXYZ}, {"", kXYZ},    {"xxyz", kXYZ}};
    for (const auto& [axes, order] : cases) {
        CCOLLADATemplate node;
        for (const char axis : axes) {
            CCOLLADATemplate* rotate = node.AddChild("rotate");
            // The truth value becomes 1 or 0, so "z" makes the axis 0 0 1.
            for (const char name : {'x', 'y', 'z'}) rotate->AddFloatParameter(nullptr, axis == name || axis == '?');
        }
        EXPECT_EQ(RotationOrderFromRotateElements(&node.GetChildren()), order) << axes;
    }
}

}  // namespace
}  // namespace lanthorn
