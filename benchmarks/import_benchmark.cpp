// All that lanthorn-host does with a scene: import, process, print the summary, and free everything.
#include <sstream>

#include "dotqel_inputs.h"
#include "harness.h"
#include "host/tool/command_line.h"
#include "inputs.h"
#include "lanthorn/base/text_view.h"
#include "lanthorn/pipeline/components.h"

namespace lanthorn::bench {
namespace {

constexpr const char* kOpenAction = "DY_Model MDL-top { QEL_Mixer { 0, 1, 0, 0, 0, 0, QEL_Action a { 0, 1, 0,\n";

Work Importing(std::string path) {
    return [path = std::move(path)] {
        const char* const arguments[] = {"lanthorn-host", path.c_str()};
        std::ostringstream out, errors;
        const int exitCode = host::RunCommandLine(arguments, LT4XNA::GetComponentDeclarations(), out, errors);
        Require(exitCode == host::kExitBuilt && errors.view().empty(), "the scene is built without a problem");
    };
}

void WriteBones(std::ostream& out, int count) {
    for (int bone = 0; bone < count; ++bone) out << "DY_Model MDL-b" << bone << " { DY_Null { } }\n";
}

/// An action moves each of them.
void WriteModels(std::ostream& out, int count) {
    out << kOpenAction;
    for (int bone = 0; bone < count; ++bone) {
        out << "DY_FCurve { \"1\", \"b" << bone << ".kine.local.posx\", \"LINEAR\", 1, 1, 2, 0, 0, 1, 1, }\n";
    }
    out << "} }\n";
    WriteBones(out, count);
    out << "}\n";
}

/// A triangle, and a bone for each.
void WriteEnvelopes(std::ostream& out, int count) {
    out << R"(DY_Model MDL-top { QEL_Mesh MSH-top {
        QEL_Shape { "ORDERED", QEL_SubComponentAttributeList p { "POSITION", "FLOAT3", 1, 0, 0, 0, } }
        QEL_VertexList { 1, "position", 3, 0, 0, 0, } QEL_TriangleList { 0, "", 1, 0, 1, 2, } } )";
    WriteBones(out, count);
    out << "} DY_EnvelopeList { " << count << ",\n";
    for (int bone = 0; bone < count; ++bone) out << "DY_Envelope { \"MDL-top\", \"MDL-b" << bone << "\", 1, 0, 1, }\n";
    out << "}\n";
}

void WriteCurve(std::ostream& out, int keys, int frames) {
    out << kOpenAction << R"(DY_FCurve { "1", "kine.local.rotx", "LINEAR", 1, 1, )" << keys << ",\n";
    for (int key = 0; key < keys; ++key) out << key * (frames - 1.0) / (keys - 1) << ',' << key % 90 + 1 << ",\n";
    out << "} } } }\n";
}

/// Two sizes of one scene, of which the larger should take ten times as long.
void AddImportScaling(const std::string& what, int count, void (*write)(std::ostream& out, int count)) {
    for (const int size : {count, 10 * count}) {
        AddCase(Join("import/", what, "/", std::to_string(size)), [=] {
            return Importing(GeneratedFile(Join("import-", what, std::to_string(size), ".qel"),
                                           [=](std::ostream& out) { write(out << kTextHeader, size); }));
        });
    }
}

[[maybe_unused]] const bool kAdded = [] {
    AddCase(
        "import/big grid", [] { return Importing(BigGridText()); }, EPeakMemory::kMeasure);
    AddCase(
        "import/big grid with 64 bones", [] { return Importing(SkinnedBigGridText()); }, EPeakMemory::kMeasure);
    AddImportScaling("models", 2'000, WriteModels);
    AddImportScaling("envelopes", 2'000, WriteEnvelopes);
    AddImportScaling("keys", 100'000, [](std::ostream& out, int keys) { WriteCurve(out, keys, 1'000); });
    AddImportScaling("frames", 50'000, [](std::ostream& out, int frames) { WriteCurve(out, 2, frames); });
    return true;
}();

}  // namespace
}  // namespace lanthorn::bench
