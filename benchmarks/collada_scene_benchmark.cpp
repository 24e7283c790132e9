// COLLADA documents to and from scene objects. The nodes all instance one geometry, each with its own material.
#include <memory>

#include "collada_inputs.h"
#include "harness.h"
#include "inputs.h"
#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/scene/geometry/qel_mesh.h"

namespace lanthorn::bench {
namespace {

// Compares the first triangle list of node0 with the expected count, so a load that loses its
// triangles ends the run and does not pass as a fast one.
std::shared_ptr<CSLScene> Load(const std::string& path, int triangleCount) {
    auto scene = std::make_shared<CSLCOLLADAScene>();
    Require(scene->Open(path) == kOk && scene->Read() == kOk, "the document loads");
    const auto* mesh = PrimitiveAs<CSLQELMesh>(scene->FindModel("node0"));
    const CSLQELTriangleList* triangles = mesh ? mesh->QELTriangleLists()[0] : nullptr;
    Require(triangles && triangles->GetTriangleCount() == triangleCount, "all triangles are there");
    return scene;
}

// Adds a load case and a write case for one document. The lambdas copy what they need because they
// run after this function has returned. The memory setting goes to the load case alone.
void AddDocument(TextView name, const std::function<std::string()>& document, int triangleCount, EPeakMemory memory) {
    AddCase(
        Join("COLLADA scene/load ", name), [=] { return [=, path = document()] { Load(path, triangleCount); }; },
        memory);
    AddCase(Join("COLLADA scene/write ", name), [=] {
        return [scene = Load(document(), triangleCount)] {
            Require(scene->Write(ScratchPath("written.dae")) == kOk, "the document is written");
        };
    });
}

[[maybe_unused]] const bool kAdded = [] {
    AddDocument("grid", BigGridDocument, BigGrid::kTriangleCount, EPeakMemory::kMeasure);
    for (const int count : {2'000, 20'000}) {
        // ManyNodesDocument has a geometry of two triangles however many nodes there are, hence
        // the 2.
        AddDocument(
            Join("nodes/", std::to_string(count)), [=] { return ManyNodesDocument(count); }, 2, EPeakMemory::kIgnore);
    }
    return true;
}();

}  // namespace
}  // namespace lanthorn::bench
