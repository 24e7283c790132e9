#pragma once

#include <atomic>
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
class GeometryTable;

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
    /// What the face lists of the instances share: those of triangles when `HoldsTriangles`, else of polygons. A
    /// load leaves the columns of a small element without a symbol to be made when first asked for, from the element
    /// and with what that load mended; that may throw `std::bad_alloc`, which leaves them to be made again.
    const QELFaceList::Shared& Columns() const { return OwnColumns().shared; }
    /// The template that the face lists of the instances are on, made with the columns.
    CdotQELTemplate* Storage() const { return OwnColumns().storage.get(); }
    /// That of the columns, which it does not make.
    int AttributeCount() const { return m_attributeCount; }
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

    /// The template of the columns, which outlives every list on them, what those lists share, and the inputs that
    /// were read or written for them.
    struct ColumnParts {
        std::unique_ptr<CdotQELTemplate> storage;
        QELFaceList::Shared shared;
        Link<CCOLLADATemplate> vertexInput;
        /// By attribute.
        std::vector<StoredInput> inputs;
    };
    /// How the element goes into the columns: not at all; with the checks and reports of a load; or as a load that
    /// checked and reported already found it, which mends what that load found to mend when there is a shape.
    enum class Reading { kNone, kChecking, kChecked };
    /// What `Check` found of the element.
    enum class Verdict { kLeftOut, kSound, kMended };

    /// Calls `use` with a list on the columns that belongs to no mesh and has no material, on the stack as in
    /// `MakeColumns`.
    template <typename Use>
    auto WithList(Use use) const;
    /// Whether a load may leave the columns to be made when first asked for: the element is small, of one run of
    /// values, and names no symbol, so that its mesh may owe its lists too.
    bool MayOweColumns() const;
    /// Does what a load of the element does but make the columns: the counts, offsets and indices are checked, and
    /// what is damaged is reported, as `Read` does.
    Verdict Check(const CSLCOLLADAShape& shape, int vertexCount);
    const ColumnParts& OwnColumns() const {
        if (!m_hasColumns.load(std::memory_order_acquire)) MakeOwedColumns();
        return *m_columns;
    }
    void MakeOwedColumns() const;
    /// Binds a list to a new template of the columns, which gains the parameters of the list that it lacks, and
    /// reads the element into it.
    void MakeColumns(const CSLCOLLADAShape* shape, int vertexCount, Reading reading);
    /// Without a shape, the indices are not checked against what they point into.
    bool Read(QELFaceList& columns, ColumnParts& parts, const CSLCOLLADAShape* shape, int vertexCount, Reading reading);
    int Write(QELFaceList& columns, const CSLCOLLADAShape& shape, TextView verticesID);
    /// Null for triangles.
    CSLQELSubComponentList::IndexArray* NodeCounts(QELFaceList& columns) const;
    GeometryTable& Geometries() const;
    void Report(TextView problem) const;
    /// Reports that indices into the source of that many values are out of range; returns whether the faces stay.
    bool ReportIndicesOutOfRange(TextView sourceID, int limit) const;

    /// These return the values of the "p" elements, cut to whole faces, and fill in the node counts: those of
    /// "polygons" one run for each polygon.
    std::vector<std::span<const std::int32_t>> ReadPolygons(QELFaceList& columns, std::int64_t stride);
    std::span<const std::int32_t> ReadCountedFaces(QELFaceList& columns, std::int64_t stride, bool reports);
    /// Gives each input but that of the vertices a column. `offsets` get the offset of the vertex input, then those
    /// of the columns' inputs. The length of a tuple: the largest offset plus 1; null when an offset is negative.
    std::optional<std::int64_t> ReadInputs(QELFaceList& columns, ColumnParts& parts,
                                           std::pmr::vector<std::size_t>& offsets);
    /// Calls `visit` with each input but that of the vertices, and its "semantic"; what it returns says whether the
    /// offset goes into `offsets`. `vertexInput` gets the input of the vertices, if any. Otherwise as `ReadInputs`.
    template <typename Visit>
    std::optional<std::int64_t> WalkInputs(std::pmr::vector<std::size_t>& offsets, CCOLLADATemplate*& vertexInput,
                                           Visit visit);

    CCOLLADATemplate* WriteInput(QELFaceList& columns, int attribute, const CSLCOLLADAShape& shape);
    std::vector<Slot> WriteInputs(QELFaceList& columns, const CSLCOLLADAShape& shape, TextView verticesID,
                                  std::size_t nodeCount);
    int WriteIndices(QELFaceList& columns, std::span<const Slot> slots);

    CSLScene& m_scene;
    Link<CCOLLADATemplate> m_element;
    /// Null until the columns are made.
    std::unique_ptr<ColumnParts> m_columns;
    /// Set once the columns are made, for readers that share the scene.
    std::atomic<bool> m_hasColumns{false};
    bool m_holdsTriangles;
    bool m_isShown = true;
    bool m_symbolHasMaterial = false;
    int m_attributeCount = 0;
};

}  // namespace lanthorn
