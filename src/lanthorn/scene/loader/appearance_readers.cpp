/*
 * Builds materials, shaders, images and effect trees, and ties them together by name. Some objects
 * go to the parent template, others to whatever was read last: libraries, the QEL material, the
 * shader and the image are kept in the load context for the readers that follow, so the order of
 * templates matters. A name that may refer to something later in the file is resolved in a pending
 * step. Materials are also entered in a name map of the context when they are offered to a
 * library.
 */
#include "lanthorn/scene/appearance/fx_tree.h"
#include "lanthorn/scene/appearance/global_material.h"
#include "lanthorn/scene/appearance/image_library.h"
#include "lanthorn/scene/appearance/material.h"
#include "lanthorn/scene/appearance/material_library.h"
#include "lanthorn/scene/appearance/qel_material.h"
#include "lanthorn/scene/core/scene.h"
#include "lanthorn/scene/loader/readers.h"
#include "lanthorn/scene/model/model.h"

namespace lanthorn {
namespace {

// Indexes a list once for a whole resolve step, so that each link costs a map lookup and not a
// scan.
template <typename T>
NameMap<T> ByName(PointerRange<T> objects) {
    NameMap<T> names;
    for (T* object : objects) names.Add(object->GetName(), object);
    return names;
}

/// The library that the scene accepts becomes the one in scope, `kCurrent`.
template <typename T, auto kConnect, Link<T> SLLoadContext::*kCurrent>
CSLTemplate* ReadLibrary(CdotQELTemplate& source, SLLoadContext& context) {
    T* library = context.Attach(context.Make<T>(source), &context.scene, kConnect);
    // A library that the scene refuses leaves the one already in scope in place.
    if (!context.IsUnconnected(library)) context.*kCurrent = library;
    return library;
}

template <typename T>
T* AttachMaterial(std::unique_ptr<T> material, SLLoadContext& context) {
    // The name has to be entered before the attach, which moves the pointer away. Without a
    // library nothing is entered, so a material that is attached again later is not entered twice.
    if (context.materialLibrary) context.state.materials.Add(material->GetName(), material.get());
    return context.Attach(std::move(material), context.materialLibrary.Get(), &CSLMaterialLibrary::ConnectMaterial);
}

CSLTemplate* ReadMaterial(CdotQELTemplate& source, SLLoadContext& context) {
    CSLMaterial* material = AttachMaterial(context.Make<CSLMaterial>(source), context);
    // A material can precede its library. The pending step takes it back from the context and
    // attaches it again, to the library in scope by then, which also enters its name.
    if (context.IsUnconnected(material)) {
        context.AddPending("DY_Material", material,
                           [material](SLLoadContext& loaded) { AttachMaterial(loaded.Reclaim(material), loaded); });
    }
    return material;
}

// A failed lookup is stored too, so the global material then holds null.
bool ResolveMaterial(CSLGlobalMaterial& global, const SLLoadContext& context) {
    global.SetMaterial(context.FindMaterial(global.StoredMaterialName()));
    return global.GetMaterial() != nullptr;
}

CSLTemplate* ReadGlobalMaterial(CdotQELTemplate& source, SLLoadContext& context) {
    CSLGlobalMaterial* global =
        context.Attach(context.Make<CSLGlobalMaterial>(source), context.model.Get(), &CSLModel::ConnectGlobalMaterial);
    // Leaves before the material is looked up, so a refused global material adds no pending step.
    if (context.IsUnconnected(global)) {
        context.Report(EMessageLevel::kWarning, "DY_GlobalMaterial already defined for the current DY_Model.");
        return nullptr;
    }
    // An empty name refers to no material, as a global material whose material was removed is written.
    if (!global->StoredMaterialName().empty() && !ResolveMaterial(*global, context)) {
        // The first miss is silent, since the material may still follow in the file. Only a second
        // miss, after the load, is worth a warning.
        context.AddPending("DY_GlobalMaterial", global, [global](SLLoadContext& loaded) {
            if (ResolveMaterial(*global, loaded)) return;
            loaded.Report(EMessageLevel::kWarning, "Unresolvable material in DY_GlobalMaterial detected.");
        });
    }
    context.Report(EMessageLevel::kInfo, "A DY_GlobalMaterial was created");
    return global;
}

// Links shaders within one material: the value of a connection point holds the name of a shader in
// the same list.
void ConnectShaders(const CSLQELMaterial& material) {
    const NameMap<CSLQELShader> shaders = ByName(material.GetShaderList());
    const auto connect = [&](CSLConnectionPoint& point) { point.SetShader(shaders.Find(point.GetValue().Text())); };

    for (CSLConnectionPoint* point : material.GetConnectionPointList()) connect(*point);
    for (const CSLQELShader* shader : material.GetShaderList()) {
        for (CSLShaderConnectionPoint* point : shader->GetConnectionPointList()) {
            // Points of other connection types do not name a shader, so their values must not be
            // looked up as one.
            if (point->GetConnectionType() == CSLShaderConnectionPoint::EConnectionType::kShader) connect(*point);
        }
    }
}

CSLTemplate* ReadQELMaterial(CdotQELTemplate& source, SLLoadContext& context) {
    CSLQELMaterial* material = AttachMaterial(context.Make<CSLQELMaterial>(source), context);
    // The shaders are read after their material, so its points can be linked only once the load is
    // done.
    context.AddPending("QEL_Material", material, [material](SLLoadContext&) { ConnectShaders(*material); });
    context.material = material;
    return material;
}

// The shader goes to the QEL material read last, not to the parent template, and becomes the one
// that instance data is offered to.
CSLTemplate* ReadShader(CdotQELTemplate& source, SLLoadContext& context) {
    context.shader =
        context.Attach(context.Make<CSLQELShader>(source), context.material.Get(), &CSLQELMaterial::ConnectShader);
    return context.shader.Get();
}

/// The data joins its shader only once its model is known.
bool ResolveInstanceData(CSLShaderInstanceData& data, CSLQELShader& shader, SLLoadContext& context) {
    data.SetReference(context.FindModel(data.StoredReferenceName()));
    // The order of the operands matters: the data is reclaimed from the context only when its
    // model was found. Until then the context keeps it, ready for another try.
    return data.GetReference() && shader.ConnectInstanceData(context.Reclaim(&data));
}

CSLTemplate* ReadInstanceData(CdotQELTemplate& source, SLLoadContext& context) {
    // The context has to hold the data first, because ResolveInstanceData reclaims it from there,
    // now or after the load.
    CSLShaderInstanceData* data = context.AddUnconnected(context.Make<CSLShaderInstanceData>(source));
    CSLQELShader* shader = context.shader.Get();
    // Without a shader in scope there is nothing to retry, and the data stays unconnected.
    if (shader && !ResolveInstanceData(*data, *shader, context)) {
        context.AddPending("QEL_ShaderInstanceData", shader,
                           [data, shader](SLLoadContext& loaded) { ResolveInstanceData(*data, *shader, loaded); });
    }
    return data;
}

CSLTemplate* ReadImage(CdotQELTemplate& source, SLLoadContext& context) {
    // Replaces the image in scope, so the image data and effects read next go to this one.
    context.image =
        context.Attach(context.Make<CSLImage>(source), context.imageLibrary.Get(), &CSLImageLibrary::ConnectImage);
    return context.image.Get();
}

/// A part goes to the image that was read last, wherever its template stands, unless that has such a part.
template <typename T, auto kConnect>
CSLTemplate* ReadImagePart(CdotQELTemplate& source, SLLoadContext& context) {
    return context.image ? (context.image.Get()->*kConnect)(context.Make<T>(source)) : nullptr;
}

void ConnectOperators(const CSLFXTree& tree) {
    const NameMap<CSLFXOperator> operators = ByName(tree.GetFXOperatorList());
    for (const CSLFXOperator* node : tree.GetFXOperatorList()) {
        for (CSLFXOperatorConnection* connection : node->GetConnectionList()) {
            // Connections may name an operator that comes later in the tree, which is why this
            // runs over the finished list.
            connection->SetOperator(operators.Find(connection->GetOperatorName()));
        }
    }
}

CSLTemplate* ReadFXTree(CdotQELTemplate& source, SLLoadContext& context) {
    auto* model = context.ParentAs<CSLModel>();
    if (!model) return nullptr;
    CSLFXTree* tree = context.Attach(context.Make<CSLFXTree>(source), model, &CSLModel::ConnectFXTree);
    context.AddPending("QEL_FxTree", tree, [tree](SLLoadContext&) { ConnectOperators(*tree); });
    return tree;
}

// DY_Material resolves at kFirst so that late materials have their names entered before the
// kAfterLoad steps of global materials and face lists look for them.
constexpr TemplateReaderRow kReaders[] = {
    {"DY_MaterialLibrary", ESince::k30,
     ReadLibrary<CSLMaterialLibrary, &CSLScene::ConnectMaterialLibrary, &SLLoadContext::materialLibrary>},
    {"DY_Material", ESince::k30, ReadMaterial, EResolve::kFirst},
    {"DY_Texture2D", ESince::k30, ReadIntoParent<CSLTexture2D, CSLMaterial, &CSLMaterial::ConnectTexture2D>},
    {"DY_GlobalMaterial", ESince::k30, ReadGlobalMaterial, EResolve::kAfterLoad},
    {"QEL_Material", ESince::k35, ReadQELMaterial, EResolve::kAfterLoad},
    {"QEL_Shader", ESince::k35, ReadShader},
    {"QEL_ShaderInstanceData", ESince::k35, ReadInstanceData, EResolve::kAfterLoad},
    {"QEL_MaterialInfo", ESince::k36,
     ReadOnlyUnder<CSLQELMaterialInfo, CSLQELMaterial, &CSLQELMaterial::ConnectMaterialInfo>},
    {"QEL_ImageLibrary", ESince::k36,
     ReadLibrary<CSLImageLibrary, &CSLScene::ConnectImageLibrary, &SLLoadContext::imageLibrary>},
    {"QEL_Image", ESince::k36, ReadImage},
    {"QEL_ImageData", ESince::k36, ReadImagePart<CSLImageData, &CSLImage::ConnectImageData>},
    {"QEL_ImageFX", ESince::k36, ReadImagePart<CSLImageFX, &CSLImage::ConnectImageFX>},
    {"QEL_FxTree", ESince::k36, ReadFXTree, EResolve::kAfterLoad},
    {"QEL_FxOperator", ESince::k36, ReadOnlyUnder<CSLFXOperator, CSLFXTree, &CSLFXTree::ConnectFXOperator>},
};

}  // namespace

TemplateReaders AppearanceReaders() {
    return kReaders;
}

}  // namespace lanthorn
