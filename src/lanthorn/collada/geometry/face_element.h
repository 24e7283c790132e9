#pragma once

#include <memory>
#include <memory_resource>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "lanthorn/base/arena.h"
#include "lanthorn/fileio/xml/collada_template.h"
#include "lanthorn/scene/geometry/qel_sub_component_list.h"

namespace lanthorn {

class CSLCOLLADAShape;

/// One "triangles", "polylist" or "polygons" element with its indices as columns, which the face lists of all
/// instances of the geometry share.
class FaceElement : public Linkable, public ThreadArenaStorage {
public:
    static bool IsFaceElement(const CdotQELTemplate& candidate);

    /// The columns are empty until `Read`.
    FaceElement(CSLScene& scene, CCOLLADATemplate& element);

    /// Null once the list has been removed.
    CCOLLADATemplate* Element() const { return m_element.Get(); }
    /// A `CSLQELTriangleList` or `CSLQELPolygonList` that has no material and belongs to no mesh.
    QELFaceList& Columns() const { return *m_columns; }
    bool HoldsTriangles() const { return m_columns->Type() == ETemplateType::kQELTriangleList; }

    /// What the instances bind to a material; null when the element names none.
    TextView Symbol() const { return AttributeOf(Element(), "material"); }
    bool SymbolHasMaterial() const { return m_symbolHasMaterial; }
    void SetSymbol(TextView symbol, bool hasMaterial);

    /// Reports what is damaged. False when the faces cannot be shown; the element then stays as it is.
    bool Read(const CSLCOLLADAShape& shape, int vertexCount);
    /// The shape must have been synchronized. 4 when the columns hold fewer indices than the faces need.
    int Write(const CSLCOLLADAShape& shape, TextView verticesID);

private:
    using Indices = std::span<std::int32_t>;

    /// The input that was read or written for an attribute. The attribute may have been replaced since.
    struct StoredInput {
        Link<CdotQELParam> column;
        Link<CCOLLADATemplate> input;
        std::string url;
    };
    /// One value of each tuple, and the first input that refers to it.
    struct Slot {
        Indices indices;
        /// Negative for a new input.
        int oldOffset = -1;
        CCOLLADATemplate* input = nullptr;
    };

    /// Null for triangles.
    CSLQELSubComponentList::IndexArray* NodeCounts() const;
    void Report(TextView problem) const;

    /// These return the values of the "p" elements, cut to whole faces, and fill in the node counts: those of
    /// "polygons" one run for each polygon.
    std::vector<std::span<const std::int32_t>> ReadPolygons(std::int64_t stride);
    std::span<const std::int32_t> ReadCountedFaces(std::int64_t stride);
    /// Gives each input but that of the vertices a column. `offsets` get the offset of the vertex input, then those
    /// of the columns' inputs. The length of a tuple: the largest offset plus 1; null when an offset is negative.
    std::optional<std::int64_t> ReadInputs(std::pmr::vector<std::size_t>& offsets);

    CCOLLADATemplate* WriteInput(int attribute, const CSLCOLLADAShape& shape);
    std::vector<Slot> WriteInputs(const CSLCOLLADAShape& shape, TextView verticesID, std::size_t nodeCount);
    int WriteIndices(std::span<const Slot> slots);

    Link<CCOLLADATemplate> m_element;
    /// The template of the columns, which outlives them.
    std::unique_ptr<CdotQELTemplate> m_storage;
    std::unique_ptr<QELFaceList> m_columns;
    Link<CCOLLADATemplate> m_vertexInput;
    /// By attribute.
    std::vector<StoredInput> m_inputs;
    bool m_symbolHasMaterial = false;
};

}  // namespace lanthorn
