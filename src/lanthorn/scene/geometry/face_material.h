#pragma once

#include "lanthorn/base/link.h"
#include "lanthorn/base/text_view.h"

namespace lanthorn {

class CSLBaseMaterial;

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
