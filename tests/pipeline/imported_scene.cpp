/*
 * Builds the text of small scenes from nested pieces and imports them for the pipeline tests. The
 * text functions return fragments that go into one another's bodies, ImportScene puts the header
 * before them and imports the file, and Outline turns the resulting nodes into a line that is easy
 * to compare.
 */
#include "pipeline/imported_scene.h"

#include "support/files.h"

namespace lanthorn::test {

std::unique_ptr<host::NodeContent> ImportFile(const std::string& path) {
    host::BuildContext context;
    auto root = LT4XNA::Importer().Import(path, context);
    // Does not stop the import: the root is returned even when problems were noted, and it may be
    // null.
    EXPECT_THAT(context.GetProblems(), testing::IsEmpty());
    return root;
}

std::unique_ptr<host::NodeContent> ImportScene(const std::string& body) {
    // The temporary folder lives until the end of this statement, so the file is there for the
    // whole import.
    auto root = ImportFile(ScratchFolder().Write("scene.qel", Join(kSceneHeader, body)));
    if (!root) throw std::logic_error("no node was imported");
    return root;
}

std::string Model(TextView name, TextView body) {
    return Join(" DY_Model MDL-", name, " { ", body, " }\n");
}

std::string Null(TextView name, TextView body) {
    return Model(name, Join("DY_Null { } ", body));
}

std::string Transform(TextView position, TextView rotation, TextView curves) {
    return Join("QEL_Transform { ", position, " ", rotation, R"( "XYZ" 1 1 1 1 0 0 0 )",
                "0 0 0 0 0 0 1 1 1  0 0 0 0 0 0 1 1 1  0 0 0 0 0 0 1 1 1 0 0 0 ", curves, " }\n");
}

// The vertices take the positions in the order 1, 2, 0, which gives (0,0,0), (1,0,0), (0,1,0).
// `lists` goes inside the shape, `faces` after the vertices.
std::string Mesh(TextView name, TextView lists, TextView faces) {
    return Join("QEL_Mesh MSH-", name, R"( { QEL_Shape { "ORDERED" )",
                R"(QEL_SubComponentAttributeList position { "POSITION" "FLOAT3" 3  0 1 0  0 0 0  1 0 0 } )", lists,
                R"( } QEL_VertexList { 1 "Position" 3  1 2 0 } )", faces, " }\n");
}

std::string Envelope(TextView enveloped, TextView deformer, TextView weights) {
    return Join("DY_Envelope { \"MDL-", enveloped, "\" \"MDL-", deformer, "\" ", weights, " }\n");
}

// A node "a" with a bone "b" and a mesh "c" that has a child "d" gives "a(b:bone c:mesh(d))".
std::string Outline(const host::NodeContent& node) {
    std::string text = node.Name;
    if (dynamic_cast<const host::BoneContent*>(&node)) text += ":bone";
    if (dynamic_cast<const host::MeshContent*>(&node)) text += ":mesh";
    for (const auto& child : node.Children) text += Join(child == *node.Children.begin() ? "(" : " ", Outline(*child));
    return node.Children.size() > 0 ? text + ")" : text;
}

}  // namespace lanthorn::test
