// The tree of nodes that a scene importer returns.
#pragma once

#include <memory>
#include <vector>

#include "host/content/animation_content.h"
#include "host/content/content_item.h"

namespace host {

class NodeContent;

/// The children of a node, in order. It owns them and sets their parent.
class NodeContentCollection {
public:
    explicit NodeContentCollection(NodeContent& parent) : m_parent(parent) {}
    NodeContentCollection(const NodeContentCollection&) = delete;

    NodeContent& Add(std::unique_ptr<NodeContent> child);

    std::size_t size() const { return m_nodes.size(); }
    NodeContent& operator[](std::size_t index) const { return *m_nodes[index]; }
    auto begin() const { return m_nodes.begin(); }
    auto end() const { return m_nodes.end(); }

private:
    NodeContent& m_parent;
    std::vector<std::unique_ptr<NodeContent>> m_nodes;
};

class NodeContent : public ContentItem {
public:
    /// The product of the transforms from this node up to the root.
    Matrix AbsoluteTransform() const;

    /// Relative to the parent.
    Matrix Transform;
    NodeContentCollection Children{*this};
    /// Shared, so that a model can keep the animations when the tree is gone.
    const std::shared_ptr<AnimationContentDictionary> Animations =
        std::make_shared<AnimationContentDictionary>("animation");

private:
    friend class NodeContentCollection;

    const NodeContent* m_parent = nullptr;
};

/// A node that deforms meshes. Bone weights refer to it by name.
class BoneContent : public NodeContent {};

}  // namespace host
