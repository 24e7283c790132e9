/*
 * Links children to their parent on adding, and walks these links upwards to multiply transforms,
 * with the node's own applied first.
 */
#include "host/content/node_content.h"

namespace host {

NodeContent& NodeContentCollection::Add(std::unique_ptr<NodeContent> child) {
    child->m_parent = &m_parent;
    return *m_nodes.emplace_back(std::move(child));
}

Matrix NodeContent::AbsoluteTransform() const {
    Matrix product = Transform;
    for (const NodeContent* above = m_parent; above; above = above->m_parent) product = product * above->Transform;
    return product;
}

}  // namespace host
