#pragma once

#include <cstdint>
#include <span>

#include "lanthorn/base/link.h"
#include "lanthorn/base/text_view.h"

namespace lanthorn {

class CSLBaseMaterial;

/// Whether faces of these node counts find all their nodes among `nodes`: no count is negative, and together they
/// need no more. A file holds only the faces that do, so a list of faces that do not is not written.
bool NodeCountsFit(std::span<const std::int32_t> nodeCounts, int nodes);

/// Second base of the lists of faces of all file versions: the material that the faces are drawn with.
class FaceMaterial {
public:
    /// Null when the file names none, or one that the scene lacks.
    CSLBaseMaterial* GetMaterial() const { return m_material.Get(); }
    void SetMaterial(CSLBaseMaterial* material);

    /// The name of the material as it was last read or written.
    virtual TextView StoredMaterialName() const = 0;

protected:
    ~FaceMaterial() = default;

    /// The name to write; empty without a material.
    TextView MaterialName() const;

private:
    Link<CSLBaseMaterial> m_material;
};

}  // namespace lanthorn
