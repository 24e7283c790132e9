#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "lanthorn/base/arena.h"
#include "lanthorn/collada/geometry/source_users.h"
#include "lanthorn/scene/core/name_map.h"

namespace lanthorn {

class CCOLLADATemplate;
class CSLBaseMaterial;
class CSLCOLLADAMesh;
class CSLCOLLADAScene;
class SharedGeometry;

/// The geometries of one scene that meshes have asked for, and what those meshes have in common.
class GeometryTable {
public:
    explicit GeometryTable(CSLCOLLADAScene& scene);
    ~GeometryTable();

    /// The content of the mesh's element, which is read when this mesh is the first to ask.
    SharedGeometry& Open(const CSLCOLLADAMesh& mesh, CCOLLADATemplate& geometry);

    SourceUsers& Sources() { return m_sources; }

    /// Between `BeginWrite` and `EndWrite`, each geometry is written only for the first mesh that asks.
    int Write(SharedGeometry& geometry);
    void BeginWrite();
    /// Writes the geometries that no mesh has asked for, and removes those that were made in code for nothing.
    int EndWrite();

    /// Inputs that share an offset, accessors that share an array and nodes that share a geometry each multiply the
    /// memory that a document takes. Whoever is about to do so asks here first. The allowance grows with the
    /// document; going beyond it is reported once, and fails the load.
    bool Afford(std::int64_t bytes);
    bool AffordIndices(std::int64_t count) { return Afford(count * std::int64_t{sizeof(std::int32_t)}); }
    bool IsExhausted() const { return m_isExhausted; }

    /// Tells the parser's message callback what is wrong with a child of a "mesh".
    void Report(const CCOLLADATemplate& part, TextView problem) const;

    /// In constant time while the library does not change. Null when there is none.
    CSLBaseMaterial* FindMaterial(TextView name);
    /// A new material of the library.
    CSLBaseMaterial* AddMaterial(TextView name);

private:
    void ReportError(TextView text) const;
    void RemoveAbandoned();
    void IndexMaterials();

    CSLCOLLADAScene& m_scene;
    SourceUsers m_sources;
    std::vector<std::unique_ptr<SharedGeometry>> m_geometries;
    /// Those of `m_geometries`, which go from here as they go from there. The entries of a load are steps of its
    /// arena, as the geometries are.
    std::unordered_map<const CCOLLADATemplate*, SharedGeometry*, std::hash<const CCOLLADATemplate*>, std::equal_to<>,
                       ThreadArenaAllocator<std::pair<const CCOLLADATemplate* const, SharedGeometry*>>>
        m_byElement;
    /// Present from `BeginWrite` to `EndWrite`.
    std::optional<std::unordered_set<const SharedGeometry*>> m_written;

    std::int64_t m_spent = 0;
    /// Measured only when the minimum has been spent.
    std::optional<std::int64_t> m_documentAllowance;
    bool m_isExhausted = false;

    NameMap<CSLBaseMaterial> m_materials;
    int m_indexedMaterials = 0;
    /// By their symbols, the added materials that could not be named like these.
    NameMap<CSLBaseMaterial> m_undefinedMaterials;
};

}  // namespace lanthorn
