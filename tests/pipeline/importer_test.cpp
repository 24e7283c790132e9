/*
 * Checks the importer as a whole: which model becomes the root, which nodes turn into bones, where
 * base poses place them, and what reaches the host when a file is wrong. Trees are compared as
 * outlines, a short text in which ":bone" or ":mesh" marks the kind of a node. Tests that expect
 * reported problems or reuse one importer call it directly with a context of their own. The last
 * test needs no scene and resolves asset paths as plain text.
 */
#include "lanthorn/pipeline/asset_path.h"
#include "pipeline/imported_scene.h"
#include "support/trace_capture.h"

namespace lanthorn::test {
namespace {

using testing::Contains;
using testing::HasSubstr;

std::string BasePose(TextView position, TextView rotation = "0 0 0") {
    return Join("QEL_BasePose { ", position, " ", rotation, " 1 1 1 }");
}

TEST(Importer, ReturnsTheFirstTopModelWithoutTheRigControls) {
    // Only the exact name "RigControls" is left out, together with its children; "rigcontrols" is
    // kept. A model with a mesh takes the name of the mesh.
    const std::string top = Model("top", Model("RigControls", Model("handle")) + Model("rigcontrols", Model("kept")) +
                                             Model("model", Mesh("mesh")));
    // The loose transform in front belongs to no model, so the root must stay at the identity.
    const auto root = ImportScene(Transform("9 9 9") + Model("RigControls") + top + Model("second"));
    EXPECT_EQ(Outline(*root), "top(rigcontrols(kept) mesh:mesh)");
    EXPECT_EQ(root->Transform, host::Matrix::Identity());
}

TEST(Importer, MakesBonesOfDeformersAndOfTheirAncestorsUpToOneWithoutAPrimitive) {
    const std::string models =
        Null("top", Null("hip", Null("knee", Null("toe"))) + Model("skin", Mesh("skin")) +
                        Null("above", Model("group", Model("bare"))) + Null("holder", Model("cage", Mesh("cage"))));
    // "knee" makes bones of "hip" and "top" above it but not of "toe" below. The climb from "bare"
    // ends at "group", which has no primitive, so "above" stays plain. "cage" remains a mesh, yet
    // its parent becomes a bone. The name "group.bare" finds the model "bare", and "lost" is
    // ignored.
    const std::string envelopes =
        Envelope("skin", "knee") + Envelope("skin", "group.bare") + Envelope("skin", "lost") + Envelope("skin", "cage");
    EXPECT_EQ(Outline(*ImportScene(models + "DY_EnvelopeList { 4 " + envelopes + "}")),
              "top:bone(hip:bone(knee:bone(toe)) skin:mesh above(group(bare:bone)) holder:bone(cage:mesh))");
}

TEST(Importer, PlacesABasePoseRelativeToWhereTheParentWasBound) {
    // Each transform stands behind the children, so the global matrices of the load are stale.
    const std::string hand = Model("hand", BasePose("10 5 7", "0 0 90"));
    const std::string arm = Model("arm", Transform("9 9 9") + BasePose("10 5 0", "0 0 90") + hand);
    // The body's transform (2, 0, 0), turned with "top" and moved by (10, 0, 0), puts it at (10,
    // 2, 0). The arm was bound at (10, 5, 0), which is (0, 3, 0) further on, or (3, 0, 0) along
    // the body's turned axes. Its own transform of 9 9 9 is overruled by the base pose.
    const auto root =
        ImportScene(Model("top", Model("body", arm + Transform("2 0 0")) + Transform("10 0 0", "0 0 90")));

    const host::NodeContent& body = root->Children[0];
    EXPECT_THAT(root->Transform, IsNear(kQuarterTurn * Move(10, 0, 0)));
    EXPECT_THAT(body.Transform, IsNear(Move(2, 0, 0)));
    EXPECT_THAT(body.Children[0].Transform, IsNear(Move(3, 0, 0)));
    EXPECT_THAT(body.Children[0].Children[0].Transform, IsNear(Move(0, 0, 7)));
    // Without a parent, the base pose is used as it stands.
    EXPECT_THAT(ImportScene(Model("top", Transform("9 9 9") + BasePose("1 2 3")))->Transform, IsNear(Move(1, 2, 3)));
}

TEST(Importer, StartsAfreshAfterAFailureAndAfterASuccess) {
    const ScratchFolder folder;
    LT4XNA::Importer importer;
    host::BuildContext context;
    const auto run = [&](const std::string& body) {
        // The file name contains the single byte 0xE9, which is not valid UTF-8 here.
        return importer.Import(folder.Write("caf\xE9.qel", Join(kSceneHeader, body)), context);
    };
    // The clash is with a second top model, which would not be part of the returned tree. The next
    // runs reuse both names, so any name kept from an earlier run would make them fail.
    EXPECT_THAT([&] { run(Model("a", Model("b")) + Model("b")); }, ThrowsContentError("node is named \"b\""));
    EXPECT_EQ(Outline(*run(Model("b", Model("a")))), "b(a)");
    EXPECT_EQ(Outline(*run(Model("a"))), "a");
    EXPECT_EQ(run(""), nullptr);
}

TEST(Importer, GivesNoNodeForADocumentOrALegacyFile) {
    const ScratchFolder folder;
    const char* document = R"(<?xml version="1.0"?><COLLADA version="1.4.1"><library_visual_scenes><visual_scene>
        <node id="a"><translate>1 2 3</translate></node></visual_scene></library_visual_scenes></COLLADA>)";
    // The helper also fails on a reported problem, so both kinds of file must give no node without
    // a complaint.
    EXPECT_EQ(ImportFile(folder.Write("a.dae", document)), nullptr);
    EXPECT_EQ(ImportFile(folder.Write("a.qel", "qel 0360txt 0032\n\n" + Model("top"))), nullptr);
}

TEST(Importer, TellsTheHostWhatIsWrongWithAFile) {
    const TraceCapture trace;
    const ScratchFolder folder;
    const std::string scene = Join(kSceneHeader, Model("top"));
    // The flag tells whether a node is still returned: a second DY_Angle is reported but does not
    // stop the import, while the other problems do.
    const std::tuple<std::string, const char*, bool> cases[] = {
        {folder.Path("missing.qel"), "Verify that the file exists", false},
        {folder.Write("version.qel", "qel 0900txt 0032\n\n"), "Unrecognized file version", false},
        {folder.Write("cut.qel", scene + "DY_Model MDL-b {"), "File may be corrupted", false},
        {folder.Write("twice.qel", scene + "DY_Angle { 0 } DY_Angle { 0 }"), "DY_Angle already defined.", true},
    };
    for (const auto& [path, problem, hasNode] : cases) {
        host::BuildContext context;
        EXPECT_EQ(LT4XNA::Importer().Import(path, context) != nullptr, hasNode) << path;
        EXPECT_THAT(context.GetProblems(), Contains(HasSubstr(problem)));
    }
}

TEST(AssetPath, ResolvesAgainstTheFolderOfTheScene) {
    // Leading ".." parts each remove a folder but stop at the drive, the share or the root, so
    // C:\a with three of them gives C:\t. Any other part ends this, and the rest is appended
    // unchanged, as with "." in the sixth row. In the scene's folder, "." and empty parts are
    // passed over, but a ".." cannot be removed, so another is added behind it. A relative scene
    // path may end up with ".." in front.
    const std::array<const char*, 3> cases[] = {
        {R"(C:\a\b\scene.qel)", R"(..\tex\x.pic)", R"(C:\a\tex\x.pic)"},
        {R"(C:\a\b\scene.qel)", "x.pic", R"(C:\a\b\x.pic)"},
        {R"(C:\a\scene.qel)", "../../../t/x.pic", R"(C:\t\x.pic)"},
        {R"(\\server\share\a\scene.qel)", R"(..\..\x.pic)", R"(\\server\share\x.pic)"},
        {"/a/b/scene.qel", R"(..\tex\x.pic)", "/a/tex/x.pic"},
        {"/a/scene.qel", R"(.\..t\..\x.pic)", "/a/./..t/../x.pic"},
        {"/a/scene.qel", "../../x.pic", "/x.pic"},
        {"/a/b/.//scene.qel", "../x.pic", "/a/x.pic"},
        {"/a/../scene.qel", "../x.pic", "/a/../../x.pic"},
        {"scene.qel", R"(..\t\x.pic)", "../t/x.pic"},
        {"./a/scene.qel", "../../x.pic", "../x.pic"},
        {"../scene.qel", "../x.pic", "../../x.pic"},
    };
    for (const auto& [scene, relative, expected] : cases) {
        EXPECT_EQ(LT4XNA::ResolveAgainstFile(scene, relative), expected) << scene << " and " << relative;
    }
}

}  // namespace
}  // namespace lanthorn::test
