// Skins, in sizes ten times apart: the time must grow with the vertices, the distinct weights and the joints, and no
// faster.
#include <memory>

#include "harness.h"
#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/scene/geometry/envelope.h"
#include "lanthorn/scene/geometry/qel_mesh.h"

namespace lanthorn::bench {
namespace {

struct SkinSize {
    int vertices;
    int joints;
};

/// Each vertex follows one joint, with a weight that no other vertex has.
std::shared_ptr<CSLCOLLADAScene> SkinnedScene(SkinSize size) {
    auto scene = std::make_shared<CSLCOLLADAScene>();
    Require(scene->Create(1, 41, EFileFormat::kCOLLADA) == kOk, "the scene is created");
    CSLModel* body = scene->Root()->AddQELMesh();
    PrimitiveAs<CSLQELMesh>(body)->QELShape()->AddVertexPositionList()->GetAttributeArray().Resize(3 * size.vertices);
    for (int joint = 0; joint < size.joints; ++joint) {
        CSLEnvelope* envelope = scene->AddEnvelopeList()->AddEnvelope();
        envelope->SetEnvelopedModel(body);
        envelope->SetDeformer(scene->Root()->AddModel());
        envelope->GetDeformer()->SetName(Join("joint", std::to_string(joint)));
        for (int vertex = joint; vertex < size.vertices; vertex += size.joints) {
            const auto index = static_cast<float>(vertex);
            envelope->GetVertexWeightList().Add({index, 1 + index * 0.002f});
        }
    }
    return scene;
}

Work WritingSkin(SkinSize size) {
    return [scene = SkinnedScene(size)] {
        // Without an edit, the skin of the last round would be reused.
        scene->EnvelopeList()->GetEnvelopeList()[0]->GetVertexWeightList()[0].weight += 1;
        Require(scene->Write(ScratchPath("skin.dae")) == kOk, "the skin is written");
    };
}

Work ReadingSkin(SkinSize size) {
    WritingSkin(size)();
    return [size] {
        CSLCOLLADAScene scene;
        Require(scene.Open(ScratchPath("skin.dae")) == kOk && scene.Read() == kOk, "the skin is read");
        Require(scene.EnvelopeList() && scene.EnvelopeList()->GetEnvelopeCount() == size.joints, "each joint is bound");
    };
}

[[maybe_unused]] const bool kAdded = [] {
    for (const SkinSize size : {SkinSize{20'000, 8}, {200'000, 8}, {100, 500}, {100, 5'000}}) {
        const std::string name =
            Join(std::to_string(size.vertices), " vertices/", std::to_string(size.joints), " joints");
        AddCase("COLLADA skin/write/" + name, [=] { return WritingSkin(size); });
        AddCase("COLLADA skin/read/" + name, [=] { return ReadingSkin(size); });
    }
    return true;
}();

}  // namespace
}  // namespace lanthorn::bench
