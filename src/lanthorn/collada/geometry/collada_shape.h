#pragma once

#include <span>
#include <string>
#include <vector>

#include "lanthorn/collada/geometry/collada_attribute_list.h"
#include "lanthorn/collada/geometry/small_name_map.h"
#include "lanthorn/scene/geometry/qel_shape.h"

namespace lanthorn {

class CSLCOLLADAMesh;

/// The "source" elements of a geometry's "mesh", one attribute list for each. Its template is the "geometry".
/// Removing a list removes its source at once, and the inputs that refer to it at the next `Synchronize`.
/// A source that others need stays (see `SourceUsers`): with its inputs if another shape shows it, else without.
class CSLCOLLADAShape : public CSLQELShape {
public:
    using SourceList = CSLCOLLADASubComponentAttributeList;

    /// The lists take their semantics and names from the inputs of `vertices`, and then from the first of `inputs`
    /// that refers to each. Either element may be null.
    CSLCOLLADAShape(CSLScene* scene, CSLModel* parent, CCOLLADATemplate* geometry, CCOLLADATemplate* vertices,
                    std::span<CCOLLADATemplate* const> inputs);
    ~CSLCOLLADAShape() override;

    /// Writes the sources, and brings the inputs that refer to them up to date.
    int Synchronize() override;
    /// Null when the geometry has no "mesh".
    AttributeList* AddAttributeList(EAttributeType type) override;
    /// Leaves out the geometry, which others may use.
    void ListTemplates(std::vector<CdotQELTemplate*>& /*templates*/) const override {}

    using CSLQELShape::SetShapeType;

    /// The mesh that holds this shape as the geometry of a morph target; null for any other shape.
    virtual void SetMesh(std::unique_ptr<CSLCOLLADAMesh> mesh);
    virtual CSLCOLLADAMesh* GetMesh() const { return m_ownerMesh.get(); }

    /// The first list with that source id or name, as of the last read or write; null when there is none.
    SourceList* FindSource(TextView id) const { return m_sourcesByID.Find(id); }
    SourceList* FindSourceNamed(TextView name) const { return m_sourcesByName.Find(name); }
    /// The first list, as they were read, that has the "input_semantic" of a "bind_vertex_input"; null when there is
    /// none. A "set" must be that of the source itself. Without one, an input with the "input_set" goes first.
    SourceList* FindBoundSource(const CCOLLADATemplate& bind) const;

private:
    /// A source as it was last read or written.
    struct StoredSource {
        std::string id;
        Link<CdotQELTemplate> element;
        Link<SourceList> list;
        std::string semantic;
    };

    void ReadSources(const CCOLLADATemplate& mesh);
    std::vector<SourceList*> Sources() const;
    void IndexSources();
    void RememberSources();
    /// Null when no source had that id.
    const StoredSource* FindStored(TextView id) const;
    void IndexBindings(std::span<CCOLLADATemplate* const> inputs);
    void UpdateInputs(CCOLLADATemplate& parent) const;
    void AddVertexInputs() const;
    void AddVertexInput(const SourceList& list) const;

    Link<CCOLLADATemplate> m_mesh;
    Link<CCOLLADATemplate> m_vertices;
    std::unique_ptr<CSLCOLLADAMesh> m_ownerMesh;
    SmallNameMap<SourceList> m_sourcesByID;
    SmallNameMap<SourceList> m_sourcesByName;
    SmallNameMap<SourceList> m_sourcesByBinding;
    /// In the order of the ids that they had then, each id once.
    std::vector<StoredSource> m_stored;
};

}  // namespace lanthorn
