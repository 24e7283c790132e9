#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lanthorn/scene/geometry/qel_shape_animation.h"

namespace lanthorn {

class CCOLLADATemplate;

/// A morph controller. Each key shape is a "geometry" of its own, a target of the morph.
///
/// A key shape that was read holds an offset for every vertex. One from `AddShape` holds a vertex index and an offset
/// for each vertex that moves, until the first `Synchronize` turns it into whole positions, which it then keeps.
/// In a loaded morph of the method "RELATIVE", those are offsets too.
class CSLCOLLADAShapeAnimation : public CSLQELShapeAnimation {
public:
    using CSLQELShapeAnimation::CSLQELShapeAnimation;

    /// Writes the key shapes, and the morph when its targets are not the ones that it lists. Always 0.
    int Synchronize() override;
    std::unique_ptr<CSLQELShape> AddShape() override;

    /// For the reader, when it has connected the targets of the mesh's morph.
    void AdoptMorph();
    /// For the mesh, when it has its positions: the key shapes that were read become offsets from them.
    void MakeKeysRelative();

private:
    /// The key shapes that stand on a geometry.
    std::vector<CSLQELShape*> Targets() const;
    std::vector<std::string> TargetIDs() const;
    void WriteMorph(CCOLLADATemplate& morph) const;

    /// What the morph stood for when it was last read or written.
    std::optional<std::vector<std::string>> m_storedIDs;
};

}  // namespace lanthorn
