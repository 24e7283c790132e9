#pragma once

#include <string>
#include <vector>

#include "lanthorn/collada/geometry/collada_shape.h"

namespace lanthorn {

/// A target of a morph that was read. Its position list shows offsets from the mesh, while its source keeps whole
/// positions. Like any geometry, the target is one for all nodes that use it: an edit through one reaches them all.
class LoadedKeyShape : public CSLCOLLADAShape {
public:
    /// The position list is named after the geometry, if that has a name. With `storesOffsets`, the source holds what
    /// the list shows.
    LoadedKeyShape(CSLScene* scene, CSLModel* parent, CCOLLADATemplate& geometry, CCOLLADATemplate& vertices,
                   float weight, bool storesOffsets);

    /// Writes base plus offset into the source, if that has changed since it was last read or written.
    int Synchronize() override;

    /// The morph's weight for this target.
    float Weight() const { return m_weight; }
    /// Turns the positions into offsets from those of the model's mesh. Does so only once.
    void MakeRelative();

private:
    std::span<const float> Base() const;
    bool ShowsOffsets(const AttributeList& list) const;
    /// Has the list show a copy of its values, and remembers where they were.
    void DetachFromSource(AttributeList& list);
    std::vector<float> BasePlusOffsets() const;
    void WritePositions();

    float m_weight;
    bool m_storesOffsets;
    bool m_isRelative = false;
    CdotQELParams m_offsets;
    AttributeList::ValueArray m_source;
    std::vector<float> m_storedPositions;
    std::string m_storedName;
};

/// The floats of the position list of the model's mesh; empty when there is none.
std::span<const float> BasePositionsOf(const CSLModel* model);

}  // namespace lanthorn
