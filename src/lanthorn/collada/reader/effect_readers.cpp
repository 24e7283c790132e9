// The readers of the libraries of images, materials and effects.
#include <unordered_set>

#include "lanthorn/collada/document/kept_references.h"
#include "lanthorn/collada/effects/collada_libraries.h"
#include "lanthorn/collada/effects/effect_part.h"
#include "lanthorn/collada/effects/loaded_image.h"
#include "lanthorn/collada/reader/document_load.h"
#include "lanthorn/collada/reader/extras.h"
#include "lanthorn/scene/appearance/image_library.h"
#include "lanthorn/scene/model/model.h"

namespace lanthorn {
namespace {

/// The name under which steps wait until the three libraries have been read.
constexpr const char* kAfterLibraries = "library_materials";

/// Every material gets shaders of its own, with copies of the code and names of its effect. This bounds the bytes
/// that a document can have copied by sharing effects.
constexpr std::size_t kMaxRepeatedEffectSize = 128 << 20;

/// The parent object, when it is a `T` and stands on that very element.
template <typename T>
T* ParentOn(const CdotQELTemplate* element, const SLLoadContext& context) {
    // The context's parent object can belong to an element further up when those between have no
    // object, as with the "technique" above a shader. Comparing the elements keeps a part from
    // joining such an outer object by mistake.
    T* parent = context.ParentAs<T>();
    return parent && element && parent->Template() == element ? parent : nullptr;
}

/// The library that the element is a member of, or null. A member of a second library element moves to the first.
template <typename Library>
Library* JoinLibrary(CCOLLADATemplate& member, SLLoadContext& context) {
    auto* library = context.ParentAs<Library>();
    if (!library || !IsDocumentLibrary(member.GetParent(), context)) return nullptr;
    // After this the member's parent is the library that the object will join, so that elements
    // and objects agree.
    if (member.GetParent() != library->Template()) context.scene.MoveTemplate(&member, library->Template());
    return library;
}

// The name comes from the "id", which is what references use, and not from a "name" attribute.
template <typename T>
std::unique_ptr<T> MakeNamed(CCOLLADATemplate& element, const SLLoadContext& context) {
    std::unique_ptr<T> object = context.Make<T>(element);
    object->SetName(Join(element.Attribute("id")));
    return object;
}

CSLTemplate* ReadImageLibrary(CCOLLADATemplate& element, SLLoadContext& context) {
    if (!IsDocumentLibrary(&element, context)) return nullptr;
    context.scene.ConnectImageLibrary(context.Make<CSLImageLibrary>(element));
    // Taken back from the scene, to which the new library has been handed over, so that images
    // join the one that the scene holds.
    context.imageLibrary = context.scene.GetImageLibrary();
    DocumentLoad::Of(context).imageIndex = context.imageLibrary->IndexByName();
    return context.imageLibrary.Get();
}

/// A document may have images in its effects only, and then the scene makes the library that they join.
CSLImage* AddImage(CCOLLADATemplate& element, SLLoadContext& context) {
    // Members of a library find it set. The scene is asked for one just when a waiting image of an
    // effect comes first, and if it gives none the image is left out.
    if (!context.imageLibrary) context.imageLibrary = context.scene.AddImageLibrary();
    if (!context.imageLibrary) return nullptr;
    return context.imageLibrary->ConnectImage(
        std::make_unique<LoadedImage>(&context.scene, context.model.Get(), element));
}

CSLTemplate* ReadImage(CCOLLADATemplate& element, SLLoadContext& context) {
    if (JoinLibrary<CSLImageLibrary>(element, context)) return AddImage(element, context);

    // An effect may hold images of its own, and may come before the library that they join.
    const CdotQELTemplate* parent = element.GetParent();
    if (ParentOn<CSLCOLLADAFX>(parent, context) || ParentOn<CSLCOLLADAFXCommonProfile>(parent, context)) {
        // The step waits for ImportEffects, which resolves it before any texture looks for its
        // image. The element is held by a link and tested again, as time passes until then. No
        // object is returned for it now.
        context.AddPending(kAfterLibraries, context.scene.Root(), [image = Link(&element)](SLLoadContext& loaded) {
            if (image) AddImage(*image.Get(), loaded);
        });
    }
    return nullptr;
}

CSLTemplate* ReadEffectLibrary(CCOLLADATemplate& element, SLLoadContext& context) {
    if (!IsDocumentLibrary(&element, context)) return nullptr;
    CSLCOLLADAScene& scene = DocumentLoad::Of(context).scene;
    scene.ConnectEffectLibrary(context.Make<CSLCOLLADAEffectLibrary>(element));
    return scene.GetEffectLibrary();
}

CSLTemplate* ReadEffect(CCOLLADATemplate& element, SLLoadContext& context) {
    auto* library = JoinLibrary<CSLCOLLADAEffectLibrary>(element, context);
    if (!library) return nullptr;
    CSLCOLLADAFX* effect = library->ConnectEffect(MakeNamed<CSLCOLLADAFX>(element, context));
    // Filed by element, not by name, because BindEffect first resolves a URL to an element and
    // then looks that up here.
    DocumentLoad::Of(context).effects[&element] = effect;
    ReadExtras(element, *effect);
    return effect;
}

CSLTemplate* ReadProfile(CCOLLADATemplate& element, SLLoadContext& context) {
    auto* effect = ParentOn<CSLCOLLADAFX>(element.GetParent(), context);
    if (!effect) return nullptr;
    // The extras of a profile go to the effect that owns it.
    ReadExtras(element, *effect);
    return effect->SetProfile(context.Make<CSLCOLLADAFXCommonProfile>(element));
}

// The expected nesting is profile, "technique", shader. The technique gets no object of its own,
// so the profile is sought one element further up.
CSLTemplate* ReadShader(CCOLLADATemplate& element, SLLoadContext& context) {
    const CdotQELTemplate* technique = element.GetParent();
    if (!technique || !technique->IsNamed("technique")) return nullptr;
    auto* profile = ParentOn<CSLCOLLADAFXCommonProfile>(technique->GetParent(), context);
    return profile ? profile->ReadShader(element) : nullptr;
}

CSLTemplate* ReadMaterialLibrary(CCOLLADATemplate& element, SLLoadContext& context) {
    if (!IsDocumentLibrary(&element, context)) return nullptr;
    context.scene.ConnectMaterialLibrary(context.Make<CSLCOLLADAMaterialLibrary>(element));
    // Nodes and ImportEffects reach the materials through the context, so it must be set before
    // either runs.
    context.materialLibrary = context.scene.GetMaterialLibrary();
    return context.materialLibrary.Get();
}

CSLTemplate* ReadMaterial(CCOLLADATemplate& element, SLLoadContext& context) {
    auto* library = JoinLibrary<CSLMaterialLibrary>(element, context);
    if (!library) return nullptr;
    std::unique_ptr<CSLCOLLADAMaterial> material = MakeNamed<CSLCOLLADAMaterial>(element, context);
    material->ConnectMaterialInfo(ReadProductPart<CSLQELMaterialInfo>(*material, element, "QEL_MaterialInfo"));
    ReadExtras(element, *material);
    // Set before the move below, which empties `material`. The object itself stays where it is
    // when the library takes it over.
    context.material = material.get();
    return library->ConnectMaterial(std::move(material));
}

// A "setparam" counts just within an "instance_effect" that lies directly in the material being
// read. Elsewhere it gives no object.
CSLTemplate* ReadSetParam(CCOLLADATemplate& element, SLLoadContext& context) {
    const CdotQELTemplate* instance = element.GetParent();
    if (!instance || !instance->IsNamed("instance_effect")) return nullptr;
    auto* material = ParentOn<CSLCOLLADAMaterial>(instance->GetParent(), context);
    return material ? material->ConnectSetParam(context.Make<CSLCOLLADASetParam>(element)) : nullptr;
}

// Runs once the children of the material have been read. A material without an instance, or with
// an empty URL, is left without an effect, which is not a failure.
int BindEffect(CSLTemplate& object, SLLoadContext& context) {
    auto* material = dynamic_cast<CSLCOLLADAMaterial*>(&object);
    CCOLLADATemplate* instance = ElementOf(material) ? ElementOf(material)->Child("instance_effect") : nullptr;
    if (!instance) return kOk;
    material->SetInstanceEffect(instance);
    if (instance->Attribute("url").empty()) return kOk;

    // The material library may come before the effects, so the binding waits until both have been
    // read. The URL is copied into the step, which then needs nothing from the element.
    context.AddPending(kAfterLibraries, material,
                       [material, url = Join(instance->Attribute("url"))](SLLoadContext& loaded) {
                           DocumentLoad& load = DocumentLoad::Of(loaded);
                           // A URL that finds no element looks up null, under which no effect is
                           // filed, and so gives an empty link. The material then has no effect,
                           // and the next line keeps the URL as an unresolved reference instead.
                           material->SetEffect(load.effects[load.index.ResolveURL("library_effects", url)].Get());
                           if (!material->GetEffect()) KeepReference(*material, kEffectReference, url);
                       });
    return kOk;
}

// In library order. Materials of other classes are left out, and without a library the result is
// empty.
std::vector<CSLCOLLADAMaterial*> MaterialsOf(const CSLScene& scene) {
    std::vector<CSLCOLLADAMaterial*> materials;
    if (!scene.GetMaterialLibrary()) return materials;
    for (CSLBaseMaterial* member : scene.GetMaterialLibrary()->GetMaterialList()) {
        if (auto* material = dynamic_cast<CSLCOLLADAMaterial*>(member)) materials.push_back(material);
    }
    return materials;
}

/// Roughly the length of the element as text, with something added for the time that each element takes.
std::size_t SizeOf(const CCOLLADATemplate& element) {
    constexpr std::size_t kCostOfElement = 16;
    // The type name counts twice, for the opening and the closing tag. A "blinn" without
    // attributes, parameters or children comes to 16 + 2 * 5 = 26.
    std::size_t size = kCostOfElement + 2 * element.TypeName().size();
    for (const CdotQELParams* list : {&element.Attributes(), &element.Params()}) {
        for (const CdotQELParam* param : *list) {
            size += param->Name().View().size() + param->GetValue().Text().size() + param->GetValue().Count();
        }
    }
    for (const CCOLLADATemplate* child : element.Children()) size += SizeOf(*child);
    return size;
}

// The first use of an effect is free and each further one adds its full size. For an effect of
// exactly 1 << 20, 129 materials make 128 repeats and just reach the limit, which is allowed,
// while 130 exceed it.
bool RepeatsEffectsTooOften(std::span<CSLCOLLADAMaterial* const> materials) {
    std::unordered_set<const CCOLLADATemplate*> used;
    std::size_t repeated = 0;
    for (const CSLCOLLADAMaterial* material : materials) {
        const CCOLLADATemplate* effect = ElementOf(material->GetEffect());
        if (effect && !used.insert(effect).second) repeated += SizeOf(*effect);
        // Tested within the loop, so that the measuring stops as soon as the answer is known and
        // does not itself walk a large effect for every material.
        if (repeated > kMaxRepeatedEffectSize) return true;
    }
    return false;
}

/// While the images still have the names that they were read with.
void ResolveImages(const CSLCOLLADAFX& effect) {
    using Shader = CSLCOLLADAFXCommonShader;
    // An effect without a profile or shader leaves this null, and the loop below then does
    // nothing.
    const Shader* shader = effect.GetProfile() ? effect.GetProfile()->GetShader() : nullptr;
    for (int index = 0; shader && index < Shader::kSlotCount; ++index) {
        const Shader::ColorSlot* slot = shader->GetColorSlot(static_cast<Shader::Slot>(index));
        if (slot && slot->HasTexture()) slot->GetTexture()->ResolveImage();
    }
}

// Finishes the three libraries between the two reading passes. The order matters: replaced
// materials go first, then waiting images are added and effects bound, then textures find their
// images. Just after that is it known how often each effect is shared, and the shaders can be
// made.
int ImportEffects(SLLoadContext& context) {
    if (auto* library = dynamic_cast<CSLCOLLADAMaterialLibrary*>(context.materialLibrary.Get())) {
        library->RemoveReplacedMaterials();
    }
    context.ResolvePending(kAfterLibraries);
    if (const CSLCOLLADAEffectLibrary* effects = DocumentLoad::Of(context).scene.GetEffectLibrary()) {
        for (const CSLCOLLADAFX* effect : effects->GetEffectList()) ResolveImages(*effect);
    }

    const std::vector<CSLCOLLADAMaterial*> materials = MaterialsOf(context.scene);
    // Must come before the import, which is what makes the copies that the limit is meant to
    // bound.
    if (RepeatsEffectsTooOften(materials)) {
        context.Report(EMessageLevel::kError, "Too many materials share effects that are too large.");
        return kFailed;
    }
    for (CSLCOLLADAMaterial* material : materials) {
        // Filed by name before PopulateScene reads the remaining libraries, whose nodes look
        // materials up.
        context.state.materials.Add(material->GetName(), material);
        material->ImportEffect();
    }
    return kOk;
}

// As a post-load step this runs after the nodes and meshes have been read and the scene has been
// fixed, unlike ImportEffects, which runs before them.
int ImportTextureBindings(SLLoadContext& context) {
    for (CSLCOLLADAMaterial* material : MaterialsOf(context.scene)) material->ImportTextureBindings();
    return kOk;
}

// The columns are name, read, postChildren, postLibrary and postLoad. The nullptr for the material
// library fills postChildren, and without it ImportEffects would land in the wrong column. The
// four shader names share one reader, which leaves it to the profile to tell them apart.
constexpr ElementReaderRow kReaders[] = {
    {"image", ReadImage},
    {"library_images", ReadImageLibrary},
    {"material", ReadMaterial, BindEffect},
    {"library_materials", ReadMaterialLibrary, nullptr, ImportEffects, ImportTextureBindings},
    {"library_effects", ReadEffectLibrary},
    {"effect", ReadEffect},
    {"profile_COMMON", ReadProfile},
    {"constant", ReadShader},
    {"lambert", ReadShader},
    {"phong", ReadShader},
    {"blinn", ReadShader},
    {"setparam", ReadSetParam},
};

}  // namespace

ElementReaders EffectReaders() {
    return kReaders;
}

}  // namespace lanthorn
