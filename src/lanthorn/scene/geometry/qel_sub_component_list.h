// The topology of a mesh of version 5.0 or later: its vertices, and its triangles, polygons and strips.
//
// The indices are those of the file. Whoever follows one checks it against the array that it points into.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "lanthorn/base/arena.h"
#include "lanthorn/fileio/templates/node_list.h"
#include "lanthorn/scene/core/template.h"
#include "lanthorn/scene/geometry/face_material.h"
#include "lanthorn/scene/proxies/array_proxy.h"

namespace lanthorn {

/// A table with a row for each element (a vertex, or a node of a face) and a column of indices for each attribute.
/// A column points into the shape's attribute list of the same name.
class CSLQELSubComponentList : public CSLTemplate {
public:
    using IndexArray = CSLArrayProxy<std::int32_t>;

    int GetCount() const { return m_table->count; }
    /// Resizes every column. 16 for a negative count, 4 when a column cannot grow.
    virtual int SetCount(int count);

    int GetAttributeCount() const { return static_cast<int>(m_table->columns.size()); }
    std::span<const std::string> AttributeNames() const;
    PointerRange<IndexArray> IndexLists() const { return {m_table->columns.data(), m_table->columns.size()}; }
    /// Null when there is no such attribute. Names are compared ignoring case.
    IndexArray* GetAttributeByIndex(int index) const { return IndexLists()[index]; }
    IndexArray* GetAttributeByName(TextView name) const;

    /// Appends a column of zeros and returns its index; -1 when the template cannot hold attributes.
    int AddAttribute(TextView name);
    /// 36 when there is none.
    int RemoveLastAttribute();

    /// The "semantic" and "source" of an attribute's COLLADA "input" element; empty in dotQEL. An index out of
    /// range reads as null and ignores writes.
    TextView GetInputSemantic(int index) const;
    void SetInputSemantic(int index, TextView semantic);
    TextView GetInputSource(int index) const;
    void SetInputSource(int index, TextView source);

protected:
    struct Input {
        std::string semantic;
        std::string source;
    };

    /// What the lists on one template share.
    struct Table {
        int count = 0;
        int firstColumn = 0;
        /// Most lists have one column or none.
        NodeOwners<IndexArray> columns;
        /// By column, made when an input is first set: only COLLADA has them.
        std::vector<Input> inputs;
    };

    /// Another list on the template of the others that share the table: what is done to any shows in all.
    CSLQELSubComponentList(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, std::shared_ptr<Table> table)
        : CSLTemplate(scene, parent, source), m_table(std::move(table)) {}
    using CSLTemplate::CSLTemplate;

    /// For constructors: the columns are the parameters from that index on.
    void BindAttributes(int firstColumn);
    const std::shared_ptr<Table>& SharedTable() const { return m_table; }
    int LongestColumn() const;
    /// The parameter at the index, which is appended first when the template was made from its definition alone.
    IndexArray ArrayAt(int index, TextView name) const;

private:
    enum Parameter { kAttributes };

    std::vector<std::string>* MutableNames() const;
    /// Null when there is no such attribute.
    Input* InputOf(int index);
    IndexArray& AddColumn(const IndexArray& column);

    /// From the arena of a load, as the lists that share it are.
    std::shared_ptr<Table> m_table = std::allocate_shared<Table>(ThreadArenaAllocator<Table>());
};

class CSLQELVertexList : public CSLQELSubComponentList {
public:
    CSLQELVertexList(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source);

    ETemplateType Type() const override { return ETemplateType::kQELVertexList; }
    int Synchronize() override;

private:
    enum Parameter { kVertexCount = 1, kFirstColumn };
};

/// Faces of one material. Each node has, besides its attributes, an index into the vertex list.
class QELFaceList : public CSLQELSubComponentList, public FaceMaterial {
public:
    int Synchronize() override;
    int SetCount(int count) override;
    TextView StoredMaterialName() const override { return StoredText(kMaterial); }

    IndexArray& GetVertexIndices() { return m_vertexIndices; }
    const IndexArray& GetVertexIndices() const { return m_vertexIndices; }

    /// What the lists on one template share, for an owner of the template that makes them without being one. The
    /// owner holds the template, and the other lists find their arrays on it where this one found them.
    class Shared {
    public:
        int GetAttributeCount() const { return static_cast<int>(table->columns.size()); }

    private:
        friend class QELFaceList;

        std::shared_ptr<Table> table;
    };
    Shared Share() const;

protected:
    using CSLQELSubComponentList::CSLQELSubComponentList;
    /// Another list on the template that the shared one is on, with its vertex indices at that index.
    QELFaceList(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, const Shared& shared, int vertexIndices)
        : CSLQELSubComponentList(scene, parent, source, shared.table), m_vertexIndices(source, vertexIndices) {}

    /// For constructors: the vertex indices are the parameter at that index, and the attributes follow them.
    void BindNodes(int vertexIndices, std::int64_t storedCount);

private:
    enum Parameter { kMaterial = 1 };

    IndexArray m_vertexIndices;
};

/// Every three elements are one triangle.
class CSLQELTriangleList : public QELFaceList {
public:
    CSLQELTriangleList(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source);

    ETemplateType Type() const override { return ETemplateType::kQELTriangleList; }
    int Synchronize() override;

    int GetTriangleCount() const { return GetCount() / kCorners; }

protected:
    /// Another list on the shared template: what is done to any shows in all.
    CSLQELTriangleList(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, const Shared& shared)
        : QELFaceList(scene, parent, source, shared, kVertexIndices) {}

private:
    enum Parameter { kTriangleCount = 2, kVertexIndices };
    static constexpr int kCorners = 3;
};

/// Faces that each have their own number of nodes. `SetCount` leaves those numbers to the caller.
class QELCountedFaceList : public QELFaceList {
public:
    int Synchronize() override;

protected:
    QELCountedFaceList(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, TextView nodeCountsName);
    /// Another list on the shared template, with the same node counts too.
    QELCountedFaceList(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, const Shared& shared)
        : QELFaceList(scene, parent, source, shared, kVertexIndices), m_nodeCounts(source, kNodeCounts) {}

    IndexArray m_nodeCounts;

private:
    enum Parameter { kNodeTotal = 2, kFaceCount, kNodeCounts, kVertexIndices };
};

class CSLQELPolygonList : public QELCountedFaceList {
public:
    CSLQELPolygonList(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source)
        : QELCountedFaceList(scene, parent, source, "polygoneNodeCounts") {}

    ETemplateType Type() const override { return ETemplateType::kQELPolygonList; }

    int GetPolygonCount() const { return m_nodeCounts.GetUsed(); }
    IndexArray& GetPolygonNodeCounts() { return m_nodeCounts; }
    const IndexArray& GetPolygonNodeCounts() const { return m_nodeCounts; }

protected:
    /// Another list on the shared template: what is done to any shows in all.
    CSLQELPolygonList(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, const Shared& shared)
        : QELCountedFaceList(scene, parent, source, shared) {}
};

class CSLQELTriangleStripList : public QELCountedFaceList {
public:
    CSLQELTriangleStripList(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source)
        : QELCountedFaceList(scene, parent, source, "triangleStripNodeCounts") {}

    ETemplateType Type() const override { return ETemplateType::kQELTriangleStripList; }

    int GetTriangleStripCount() const { return m_nodeCounts.GetUsed(); }
    IndexArray& GetTriangleStripNodeCounts() { return m_nodeCounts; }
    const IndexArray& GetTriangleStripNodeCounts() const { return m_nodeCounts; }
};

}  // namespace lanthorn
