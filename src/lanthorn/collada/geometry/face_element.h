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

    /// Reads the element of that shape, and reports what is damaged; without a shape, the columns are empty.
    FaceElement(CSLScene& scene, CCOLLADATemplate& element, const CSLCOLLADAShape* shape = nullptr,
                int vertexCount = 0);

    /// Null once the list has been removed.
    CCOLLADATemplate* Element() const { return m_element.Get(); }
    /// What the face lists of the instances share: those of triangles when `HoldsTriangles`, else of polygons.
    const QELFaceList::Shared& Columns() const { return m_columns; }
    /// The template that the face lists of the instances are on.
    CdotQELTemplate* Storage() const { return m_storage.get(); }
    bool HoldsTriangles() const { return m_holdsTriangles; }

    /// What the instances bind to a material; null when the element names none.
    TextView Symbol() const { return AttributeOf(Element(), "material"); }
    bool SymbolHasMaterial() const { return m_symbolHasMaterial; }
    void SetSymbol(TextView symbol, bool hasMaterial);

    /// False when the faces that were read cannot be shown; the element then stays as it is.
    bool IsShown() const { return m_isShown; }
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

    /// Calls `use` with a list on the columns that belongs to no mesh and has no material, on the stack as in `Bind`.
    template <typename Use>
    auto WithList(Use use) const;
    bool Read(QELFaceList& columns, const CSLCOLLADAShape& shape, int vertexCount);
    /// Binds a list to the template of the columns, which gains the parameters of the list that it lacks, and reads
    /// the element into it when there is a shape.
    void Bind(const CSLCOLLADAShape* shape, int vertexCount);
    int Write(QELFaceList& columns, const CSLCOLLADAShape& shape, TextView verticesID);
    /// Null for triangles.
    CSLQELSubComponentList::IndexArray* NodeCounts(QELFaceList& columns) const;
    void Report(TextView problem) const;

    /// These return the values of the "p" elements, cut to whole faces, and fill in the node counts: those of
    /// "polygons" one run for each polygon.
    std::vector<std::span<const std::int32_t>> ReadPolygons(QELFaceList& columns, std::int64_t stride);
    std::span<const std::int32_t> ReadCountedFaces(QELFaceList& columns, std::int64_t stride);
    /// Gives each input but that of the vertices a column. `offsets` get the offset of the vertex input, then those
    /// of the columns' inputs. The length of a tuple: the largest offset plus 1; null when an offset is negative.
    std::optional<std::int64_t> ReadInputs(QELFaceList& columns, std::pmr::vector<std::size_t>& offsets);

    CCOLLADATemplate* WriteInput(QELFaceList& columns, int attribute, const CSLCOLLADAShape& shape);
    std::vector<Slot> WriteInputs(QELFaceList& columns, const CSLCOLLADAShape& shape, TextView verticesID,
                                  std::size_t nodeCount);
    int WriteIndices(QELFaceList& columns, std::span<const Slot> slots);

    CSLScene& m_scene;
    Link<CCOLLADATemplate> m_element;
    /// The template of the columns, which outlives every list on them.
    std::unique_ptr<CdotQELTemplate> m_storage;
    QELFaceList::Shared m_columns;
    Link<CCOLLADATemplate> m_vertexInput;
    /// By attribute.
    std::vector<StoredInput> m_inputs;
    bool m_holdsTriangles;
    bool m_isShown = true;
    bool m_symbolHasMaterial = false;
};

}  // namespace lanthorn
