// Assimp's importer, without post-processing, as a peer.
#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include "../peers.h"

namespace lanthorn::bench {
namespace {

int CountNodesBelow(const aiNode& node) {
    int count = 0;
    for (unsigned i = 0; i < node.mNumChildren; ++i) count += 1 + CountNodesBelow(*node.mChildren[i]);
    return count;
}

Work Reading(const std::string& path, Census census) {
    return [=] {
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(path, 0);
        // The visual scene is the root node. A scene without meshes gets one that shows its nodes as bones.
        Require(scene && (census.geometries == 0 || static_cast<int>(scene->mNumMeshes) == census.geometries) &&
                    CountNodesBelow(*scene->mRootNode) == census.nodes,
                "Assimp reads the whole document");
    };
}

[[maybe_unused]] const bool kAdded = AddPeer("Assimp", Reading);

}  // namespace
}  // namespace lanthorn::bench
