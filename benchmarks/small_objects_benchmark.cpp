// Scenes of many small objects, in two sizes, which the peers read as well at the larger.
#include <memory>

#include "collada_inputs.h"
#include "dotqel_inputs.h"
#include "harness.h"
#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/scene/geometry/qel_mesh.h"

namespace lanthorn::bench {
namespace {

/// Opens and reads the file, and checks that the model of that name, the last, is there.
template <typename TScene>
Work Loading(std::string path, std::string lastModel, bool withTriangle) {
    return [=] {
        TScene scene;
        Require(scene.Open(path) == kOk && scene.Read() == kOk, "the scene loads");
        const CSLModel* model = scene.FindModel(lastModel);
        const auto* mesh = PrimitiveAs<CSLQELMesh>(model);
        Require(model && (!withTriangle || (mesh && mesh->QELTriangleLists()[0]->GetTriangleCount() == 1)),
                "the last object is there");
    };
}

void AddSizes(const std::string& name, int count, std::string (*file)(int), const char* prefix, bool withTriangle,
              bool dotQEL) {
    for (const int size : {count / 10, count}) {
        const std::string lastModel = prefix + std::to_string(size - 1);
        AddCase(
            Join(dotQEL ? "scene/load " : "COLLADA scene/load ", name, "/", std::to_string(size)),
            [=] {
                return dotQEL ? Loading<CSLScene>(file(size), lastModel, withTriangle)
                              : Loading<CSLCOLLADAScene>(file(size), lastModel, withTriangle);
            },
            EPeakMemory::kMeasure);
    }
}

[[maybe_unused]] const bool kAdded = [] {
    AddSizes("geometries", 8'000, GeometriesDocument, "node", true, false);
    AddSizes("placed models", 20'000, PlacedModelsText, "m", false, true);
    AddSizes("placed models", 20'000, PlacedModelsDocument, "m", false, false);
    AddSizes("plain nodes", 100'000, PlainNodesDocument, "node", false, false);
    return true;
}();

}  // namespace
}  // namespace lanthorn::bench
