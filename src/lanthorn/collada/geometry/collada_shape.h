#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lanthorn/base/arena.h"
#include "lanthorn/base/string.h"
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
    virtual CSLCOLLADAMesh* GetMesh() const { return m_rare ? m_rare->ownerMesh.get() : nullptr; }

    /// The first list with that source id or name, as of the last read or write; null when there is none.
    SourceList* FindSource(TextView id) const;
    SourceList* FindSourceNamed(TextView name) const;
    /// The first list, as they were read, that has the "input_semantic" of a "bind_vertex_input"; null when there is
    /// none. A "set" must be that of the source itself. Without one, an input with the "input_set" goes first.
    SourceList* FindBoundSource(const CCOLLADATemplate& bind) const;

private:
    /// A source as it was last read or written: the first list with its id.
    struct StoredSource {
        CDYBCString id;
        Link<CdotQELTemplate> element;
        Link<SourceList> list;
        CDYBCString semantic;
        /// The name by which `FindSourceNamed` finds the list, shared with it: none for a list without a semantic, or
        /// for one that comes after another list of the same name.
        CDYBCString name;

        std::string_view ID() const { return id.View(); }
    };
    /// What few shapes have, made when first needed: the mesh of a morph target, and the bindings that name a set.
    struct RareMembers {
        std::unique_ptr<CSLCOLLADAMesh> ownerMesh;
        /// By semantic, attribute and set.
        SmallNameMap<SourceList> sourcesBySet;
    };
    /// In the order of their ids, each id once. Those of a load take their room, and their ids, from its arena.
    using StoredSources = std::vector<StoredSource, ThreadArenaAllocator<StoredSource>>;

    void ReadSources(const CCOLLADATemplate& mesh);
    /// The sources as they are now.
    StoredSources IndexSources() const;
    /// Null when no source had that id.
    static const StoredSource* Find(const StoredSources& stored, TextView id);
    /// Takes the semantics and names that the lists have now, right after `IndexSources` gave the stored ones.
    void RememberSemantics();
    void IndexBindings(std::span<CCOLLADATemplate* const> inputs);
    void UpdateInputs(CCOLLADATemplate& parent, const StoredSources& old) const;
    void AddVertexInputs(const StoredSources& old) const;
    void AddVertexInput(const SourceList& list) const;
    RareMembers& Rare();

    Link<CCOLLADATemplate> m_mesh;
    Link<CCOLLADATemplate> m_vertices;
    std::unique_ptr<RareMembers> m_rare;
    StoredSources m_stored;
    /// The first list of each semantic, as it was read, for the bindings that name no set.
    SmallNameMap<SourceList, CDYBCString> m_sourcesBySemantic;
};

}  // namespace lanthorn
