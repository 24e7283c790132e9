// Scenes with very many objects of one kind, in two sizes. The larger should take ten times as long.
#include <memory>
#include <ostream>
#include <vector>

#include "harness.h"
#include "inputs.h"
#include "lanthorn/scene/core/scene.h"
#include "lanthorn/scene/model/model.h"

namespace lanthorn::bench {
namespace {

/// Odd pieces of a file's body are repeated, with each "#" replaced by the number of the repeat; in the others it is
/// the count of repeats. References come before what they name, so that they wait for the end of the load.
struct Crowd {
    const char* name;
    const char* version;
    std::vector<std::string_view> pieces;
};

// clang-format off
const Crowd kCrowds[] = {
    {"models", "0600", {"", "DY_Model MDL-m# { }"}},
    {"models in a frame", "0360", {"Frame {", "DY_Model MDL-m# { }", "}"}},
    {"lights", "0600", {"", R"(DY_Light l# { 0 1 1 1 0 0 0 DY_Constraint { "l#" "POSITION" 1 "l#" } })"}},
    {"materials", "0360", {"", R"(DY_Model MDL-m# { DY_GlobalMaterial { "p#" "NODE" } })",
                           "DY_MaterialLibrary { 0", "DY_Material p# { 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 }", "}"}},
    {"shaders", "0600", {"DY_MaterialLibrary { 1 QEL_Material p { 0",
                         R"(QEL_Shader s# { "id" 1 0 1 "in" "t#" "SHADER" })", "", R"(QEL_Shader t# { "id" 1 0 0 })",
                         "} }"}},
    {"lists", "0600", {"DY_Model MDL-m { QEL_Mesh {", R"(QEL_TriangleList { 0 "p#" 1 0 1 2 })",
                       "} } DY_MaterialLibrary { 0", "QEL_Material p# { 0 }", "}"}},
    {"envelopes", "0360", {"DY_EnvelopeList { 0", R"(DY_Envelope { "MDL-skin" "MDL-b#" 1 0 100 })",
                           "} DY_Model MDL-skin {", "DY_Model MDL-b# { }", "}"}},
    {"actions", "0600", {"DY_Model MDL-m { QEL_Mixer { 0 0 0 0 0 0 QEL_Track { 0 0 0",
                         R"(QEL_ActionClip { 1 5 "a#" 1 1 0 0 })", "}",
                         R"(QEL_Action a# { 1 5 0 DY_FCurve { "m" "m.kine.local.posx" "LINEAR" 1 1 1 1 0 } })",
                         "} }"}},
    {"custom sets", "0600", {"DY_Model MDL-m {", R"(QEL_CustomPSet s# { "NODE" "" 1 "size" "Integer" # })", "}"}},
    {"split curves", "0360", {"", R"(DY_Model MDL-m# { DY_FCurve { "m#" "SCALING-XYZ" "LINEAR" 3 1 1 1 1 1 1 } })"}},
    {"split curves of one model", "0360", {"DY_Model MDL-m {",
                                           R"(DY_FCurve { "m" "SCALING-XYZ" "LINEAR" 3 1 1 1 1 1 1 })", "}"}},
    {"values of one set", "0600", {R"(DY_Model MDL-m { QEL_CustomPSet s { "NODE" "" #)", R"("p#" "Integer" #)", "",
                                   R"(QEL_CustomParamInfo p# { 0 9 0 } DY_FCurve { "m" "p#" "LINEAR" 1 1 1 1 0 })",
                                   "} }"}},
};
// clang-format on

void WritePiece(std::ostream& out, std::string_view piece, int number) {
    for (const char character : piece) character == '#' ? out << number : out << character;
    out << '\n';
}

std::string CrowdFile(const Crowd& crowd, int count) {
    return GeneratedFile(Join(crowd.name, std::to_string(count), ".qel"), [&](std::ostream& out) {
        out << "qel " << crowd.version << "txt 0032\n\n";
        for (std::size_t i = 0; i < crowd.pieces.size(); ++i) {
            if (i % 2 == 0) WritePiece(out, crowd.pieces[i], count);
            for (int number = 0; i % 2 == 1 && number < count; ++number) WritePiece(out, crowd.pieces[i], number);
        }
    });
}

std::shared_ptr<CSLScene> Load(const std::string& path) {
    auto scene = std::make_shared<CSLScene>();
    Require(scene->Open(path) == kOk && scene->Read() == kOk, "the scene loads");
    return scene;
}

void AddCrowd(const Crowd& crowd, int count) {
    const auto named = [&](TextView work) { return Join("scene/", work, " ", crowd.name, "/", std::to_string(count)); };
    AddCase(named("load"), [=] { return [path = CrowdFile(crowd, count)] { Load(path); }; });
    AddCase(named("load and clear"),
            [=] { return [path = CrowdFile(crowd, count)] { Load(path)->Root()->ClearChildren(); }; });
    AddCase(named("write"), [=] {
        return [scene = Load(CrowdFile(crowd, count))] {
            Require(scene->Write(ScratchPath("written.qel")) == kOk, "the scene is written");
        };
    });
}

[[maybe_unused]] const bool kAdded = [] {
    for (const Crowd& crowd : kCrowds) {
        for (const int count : {2'000, 20'000}) AddCrowd(crowd, count);
    }
    return true;
}();

}  // namespace
}  // namespace lanthorn::bench
