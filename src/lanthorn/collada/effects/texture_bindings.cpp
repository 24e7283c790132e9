// Between the instance data of shaders and the children of a node's "instance_material", which both say what texture
// coordinates a model uses.
#include <unordered_set>

#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/document/elements.h"
#include "lanthorn/collada/effects/collada_material.h"
#include "lanthorn/collada/geometry/collada_mesh.h"
#include "lanthorn/collada/geometry/collada_shape.h"
#include "lanthorn/collada/geometry/geometry_table.h"
#include "lanthorn/collada/model/collada_model.h"

namespace lanthorn {
namespace {

/// A model, and the "instance_material" by which it uses a material.
struct MaterialUse {
    // `UseBy` sets both together, so a test of `instance` covers `model` too.
    CSLModel* model;
    CCOLLADATemplate* instance;
};

/// Both are null unless the object is a model that uses the material.
MaterialUse UseBy(CSLTemplate* object, const CSLCOLLADAMaterial& material) {
    // A cast of null gives null, so an empty link, or instance data without a reference, counts as
    // no use.
    auto* model = dynamic_cast<CSLCOLLADAModel*>(object);
    CCOLLADATemplate* instance = model ? model->FindInstanceMaterial(material.GetName()) : nullptr;
    return {instance ? model : nullptr, instance};
}

/// Each model once.
std::vector<MaterialUse> UsesBy(std::span<const Link<CSLModel>> models, const CSLCOLLADAMaterial& material) {
    std::vector<MaterialUse> uses;
    std::unordered_set<const CSLModel*> seen;
    for (const Link<CSLModel>& model : models) {
        // A model that is listed twice would otherwise get its coordinates twice. Null goes into
        // the set like a model, and `UseBy` then finds no use for it.
        if (!seen.insert(model.Get()).second) continue;
        if (const MaterialUse use = UseBy(model.Get(), material); use.instance) uses.push_back(use);
    }
    return uses;
}

TextView GeometryID(const CSLModel& model) {
    return AttributeOf(ElementOf(model.Primitive()), "id");
}

/// The name of the coordinates that a "bind" names; null when it names none.
TextView BoundTarget(const CCOLLADATemplate& bind, const CSLModel& model) {
    const TextView target = bind.Attribute("target");
    // With the geometry "cube", the target "cube-uv" gives "uv".
    return target.IsNull() ? target : AttributeNameOf(target, GeometryID(model));
}

/// The same for a "bind_vertex_input".
TextView BoundInput(const CCOLLADATemplate& bind, const CSLModel& model) {
    const auto* mesh = dynamic_cast<const CSLCOLLADAMesh*>(model.Primitive());
    const CSLTemplate* list = mesh && mesh->QELShape() ? mesh->QELShape()->FindBoundSource(bind) : nullptr;
    // One long name can be bound any number of times.
    if (!list || !COLLADASceneOf(model).Geometries().Afford(std::ssize(list->GetName()))) return nullptr;
    // Here the prefix to cut is the model's name, not the geometry's id: the list "box-uv" of the
    // model "box" gives "uv".
    return AttributeNameOf(list->GetName(), model.GetName());
}

struct BindKind {
    const char* elementName;
    TextView (*coordinates)(const CCOLLADATemplate& bind, const CSLModel& model);
};

// Sets the order of import: for each use, `ImportTextureBindings` goes through the binds before
// the vertex inputs.
constexpr BindKind kBindKinds[] = {{"bind", BoundTarget}, {"bind_vertex_input", BoundInput}};

bool Binds(const CdotQELTemplate& bind, TextView semantic) {
    // A bind without a semantic matches nothing, not even an empty semantic that is asked for.
    const TextView bound = AttributeOf(&bind, "semantic");
    return !bound.IsNull() && bound == semantic;
}

void AddCoordinates(CSLQELShader* shader, CSLModel* model, TextView parameterName, TextView coordinates) {
    // `Afford` comes last, so that the length of the name is put to the geometry table only when
    // there are a shader and coordinates.
    if (!shader || coordinates.IsNull() || !COLLADASceneOf(*model).Geometries().Afford(std::ssize(model->GetName())))
        return;
    CSLShaderInstanceData* data = shader->AddInstanceData();
    if (!data) return;
    data->SetReference(model);
    AddNamedValue(*data, parameterName, TinyVariant::String(coordinates));
}

// Each pair of a bind and a binding with the same semantic is served, so two shaders that share a
// semantic both get the coordinates.
void ImportBindsOfKind(const BindKind& kind, const MaterialUse& use, std::span<const SLTextureBinding> bindings) {
    for (const CCOLLADATemplate* bind : use.instance->Children(kind.elementName)) {
        for (const SLTextureBinding& binding : bindings) {
            if (!Binds(*bind, binding.semantic)) continue;
            AddCoordinates(binding.shader.Get(), use.model, binding.parameterName, kind.coordinates(*bind, *use.model));
        }
    }
}

void SetBind(CCOLLADATemplate& instance, TextView semantic, TextView target) {
    // Earlier binds of the semantic go before the new one is added, since that one would pass the
    // same test. One bind for the semantic remains.
    instance.GetChildren().DeleteIf(
        [&](const CdotQELTemplate& child) { return child.IsNamed("bind") && Binds(child, semantic); });
    CCOLLADATemplate* bind = instance.AddChild("bind");
    bind->AddAttribute("semantic", semantic);
    bind->AddAttribute("target", target);
    // The COLLADA schema wants the binds ahead of any "bind_vertex_input", wherever the new one
    // was added.
    SortChildren(instance, [](const CdotQELTemplate& child) { return child.IsNamed("bind") ? 0 : 1; });
}

}  // namespace

int CSLCOLLADAMaterial::ImportTextureBindings() {
    if (m_bindings.empty()) return kOk;
    for (const MaterialUse& use : UsesBy(m_models, *this)) {
        // The bindings are not used up: a second call goes through them again.
        for (const BindKind& kind : kBindKinds) ImportBindsOfKind(kind, use, m_bindings);
    }
    return kOk;
}

void CSLCOLLADAMaterial::ImportBinds(CSLQELShader& shader, TextView parameterName, TextView semantic) const {
    for (const MaterialUse& use : UsesBy(m_models, *this)) {
        for (const CCOLLADATemplate* bind : use.instance->Children("bind")) {
            if (Binds(*bind, semantic)) AddCoordinates(&shader, use.model, parameterName, bind->Attribute("target"));
        }
    }
}

void CSLCOLLADAMaterial::ExportBinds(const CSLQELShader& shader, TextView parameterName, TextView semantic) const {
    for (const CSLShaderInstanceData* data : shader.GetInstanceDataList()) {
        const CSLVariantParameter* coordinates = data->FindParameterByName(parameterName);
        const MaterialUse use = UseBy(data->GetReference(), *this);
        // Passes over data for models that do not use this material, and data that lacks the
        // parameter.
        if (!coordinates || !use.instance) continue;
        // The reverse of `BoundTarget`: the geometry "cube" and the coordinates "uv" give the
        // target "cube-uv".
        SetBind(*use.instance, semantic, Join(GeometryID(*use.model), "-", coordinates->GetValue().Text()));
    }
}

}  // namespace lanthorn
