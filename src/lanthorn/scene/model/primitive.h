// What a model shows, and the two primitives that have no content of their own.
#pragma once

#include "lanthorn/scene/core/name_reference.h"
#include "lanthorn/scene/core/template.h"

namespace lanthorn {

/// Base of meshes, lights, cameras and whatever else makes a model what it is.
class CSLPrimitive : public CSLTemplate {
public:
    using CSLTemplate::CSLTemplate;

    /// Only the parts of IK chains refuse any model.
    virtual bool AcceptsModel(const CSLModel* /*model*/) const { return true; }
};

bool IsLight(ETemplateType type);
/// The primitives that place themselves: their model has neither a template nor a transform in a dotQEL file.
bool IsLightOrCamera(ETemplateType type);

/// Marks a model that is only a transform.
class CSLNull : public CSLPrimitive {
public:
    using CSLPrimitive::CSLPrimitive;

    ETemplateType Type() const override { return ETemplateType::kNull; }
};

/// Repeats another model.
class CSLInstance : public CSLPrimitive {
public:
    using CSLPrimitive::CSLPrimitive;

    ETemplateType Type() const override { return ETemplateType::kInstance; }
    /// Writes the name of the reference; see `NameReference` for an instance without one.
    int Synchronize() override;

    /// Null when the file names a model that the scene lacks, and once the model is deleted.
    CSLModel* GetReference() const { return m_reference.Get(); }
    void SetReference(CSLModel* model);
    /// The name of the reference as it was last read or written.
    TextView StoredReferenceName() const { return StoredText(kMaster); }

private:
    enum Parameter { kMaster };

    NameReference<CSLModel> m_reference;
};

}  // namespace lanthorn
