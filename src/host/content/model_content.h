// A model as a game draws it. It stays valid, and unchanged, whatever happens to the tree that it was built from.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/content/mesh_content.h"

namespace host {

/// One node of the tree, of whatever kind.
struct ModelBoneContent {
    static constexpr int kNoParent = -1;

    std::string Name;
    /// An index into the model's bones.
    int Parent = kNoParent;
    Matrix Transform;
};

/// Indexed triangles of one material.
struct ModelMeshPartContent {
    std::shared_ptr<const MaterialContent> Material;
    /// The positions and each channel have a value for every vertex.
    std::vector<Vector3> Positions;
    std::vector<VertexChannel> Channels;
    /// Three vertices for each triangle.
    std::vector<std::uint32_t> Indices;
};

struct ModelMeshContent {
    std::string Name;
    /// An index into the model's bones.
    int ParentBone = 0;
    std::vector<ModelMeshPartContent> MeshParts;
};

struct ModelContent {
    /// In pre-order, so the root is the first.
    std::vector<ModelBoneContent> Bones;
    std::vector<ModelMeshContent> Meshes;
    /// Whatever a processor wants the game to have.
    std::any Tag;
};

}  // namespace host
