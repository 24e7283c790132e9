// From an "instance_controller" to the node's mesh and its key shapes. Skins wait until all nodes are read.
#include "lanthorn/collada/controllers/collada_shape_animation.h"
#include "lanthorn/collada/controllers/controller_elements.h"
#include "lanthorn/collada/controllers/controller_table.h"
#include "lanthorn/collada/controllers/loaded_key_shape.h"
#include "lanthorn/collada/document/elements.h"
#include "lanthorn/collada/geometry/collada_mesh.h"
#include "lanthorn/collada/geometry/geometry_table.h"
#include "lanthorn/collada/model/collada_model.h"
#include "lanthorn/collada/reader/node_instance.h"
#include "lanthorn/collada/reader/skin_reader.h"

namespace lanthorn {
namespace {

// Both the waiting skeleton steps and the table row whose post-load callback resolves them are
// filed under this name, so the two uses must keep the same string.
constexpr const char* kControllerStep = "library_controllers";

// Roughly what a key shape takes in bytes, for each node that has it.
constexpr std::int64_t kCostOfElement = 512;
constexpr std::int64_t kCostOfFloat = 2 * sizeof(float);
constexpr std::int64_t kCostOfLetter = 8;

/// The first "skin" or "morph" of a controller, provided that it is of that kind.
CCOLLADATemplate* BodyOf(const CCOLLADATemplate* controller, TextView kind) {
    // The first body of either kind ends the search. A controller that starts with a morph gives
    // null for "skin" even if a skin follows, so of the two calls that FollowChain makes for one
    // controller at most one finds something.
    if (!controller) return nullptr;
    for (CdotQELTemplate* child : controller->GetChildren()) {
        if (child->IsNamed("skin") || child->IsNamed("morph")) return child->IsNamed(kind) ? AsElement(child) : nullptr;
    }
    return nullptr;
}

/// What an instance shows. Without a geometry, that is nothing.
struct ControllerChain {
    CCOLLADATemplate* skin = nullptr;
    CCOLLADATemplate* morph = nullptr;
    /// What the lowest of those two deforms: the geometry, or a skin that is not read.
    CCOLLADATemplate* base = nullptr;
    CCOLLADATemplate* geometry = nullptr;
};

// Walks down from the instance's controller by the "source" of each body. Skin on geometry, morph
// on geometry, skin on morph and morph on skin all end at a geometry. A skin on a skin does not:
// no morph is found below the upper one, so `geometry` stays null and the instance shows nothing.
ControllerChain FollowChain(const CCOLLADATemplate& instance, const DocumentIndex& index) {
    const auto controllerBelow = [&](const CCOLLADATemplate* body) {
        return index.ResolveURL("library_controllers", AttributeOf(body, "source"));
    };
    const auto geometryBelow = [&](const CCOLLADATemplate* body) {
        return index.ResolveURL("library_geometries", AttributeOf(body, "source"));
    };
    const CCOLLADATemplate* controller = index.ResolveURL(instance.TypeName(), instance.Attribute("url"));
    ControllerChain chain{BodyOf(controller, "skin"), BodyOf(controller, "morph")};
    // The source of a skin is tried as a geometry first. Just when that fails is it taken for a
    // controller, of which a morph alone is of use here.
    if (chain.skin && !geometryBelow(chain.skin)) chain.morph = BodyOf(controllerBelow(chain.skin), "morph");

    // With both present the morph lies below the skin, so its source is the one that leads on.
    chain.base = chain.geometry = geometryBelow(chain.morph ? chain.morph : chain.skin);
    // Here the morph may deform a skin. `base` becomes that skin's controller and the geometry
    // comes from below it, but `chain.skin` is left as it was, so the lower skin is not queued for
    // reading.
    if (!chain.geometry && chain.morph) {
        chain.base = controllerBelow(chain.morph);
        chain.geometry = geometryBelow(BodyOf(chain.base, "skin"));
    }
    return chain;
}

// Sums the whole subtree. A "source" with just one "float_array" of 300 floats costs 512 + 512 + 8
// * 300 = 3424 bytes, with floats of four bytes.
std::int64_t CostOfTarget(const CCOLLADATemplate& top) {
    const bool holdsFloats = top.IsNamed("float_array");
    std::int64_t bytes = kCostOfElement + (holdsFloats ? kCostOfFloat * top.Value().Count() : 0);
    for (const CCOLLADATemplate* child : top.Children()) bytes += CostOfTarget(*child);
    return bytes;
}

/// False when the document cannot afford it.
bool ReadTarget(CSLQELMesh& mesh, CCOLLADATemplate& geometry, float weight, bool storesOffsets) {
    CSLCOLLADAScene& scene = COLLADASceneOf(mesh);
    // The cost is asked for before the vertices are looked up, so even a target without any can
    // end the morph. One that is affordable but has no vertices is skipped, and the next is tried.
    if (!scene.Geometries().Afford(CostOfTarget(geometry))) return false;
    CCOLLADATemplate* vertices = geometry.FindPath({"mesh", "vertices"});
    if (!vertices) return true;

    // Made at the first target that has vertices. A morph without such a target adds no animation,
    // and ReadKeyShapes tells by the animation whether there are shapes.
    if (!mesh.ShapeAnimation()) mesh.AddShapeAnimation(EFCurveInterpolationType::kLinear);
    scene.Controllers().Track(geometry);
    mesh.ShapeAnimation()->ConnectShape(
        std::make_unique<LoadedKeyShape>(&scene, mesh.ParentModel(), geometry, *vertices, weight, storesOffsets),
        CSLQELShapeAnimation::kAppend);
    return true;
}

/// Returns whether the mesh got any.
bool ReadKeyShapes(CSLQELMesh& mesh, const CCOLLADATemplate& morph, DocumentLoad& load) {
    const CCOLLADATemplate* targets = morph.Child("targets");
    const CCOLLADATemplate* names = NameArrayOf(SourceOfInput(load.index, targets, "MORPH_TARGET"));
    // The names are paid for by their length before they are split, at eight bytes a letter. When
    // that fails, no target is read.
    if (!names || !load.scene.Geometries().Afford(kCostOfLetter * std::ssize(names->Text()))) return false;
    const std::span<const float> weights = FloatsOf(FloatArrayOf(SourceOfInput(load.index, targets, "MORPH_WEIGHT")));

    // Counts names, including those that find no geometry, so that the weights stay aligned. With
    // targets "a b c", weights 0.1 0.2 0.3 and no geometry "b", the shape of "c" still gets 0.3.
    // Names beyond the last weight get 0.
    std::size_t index = 0;
    for (const TextView name : SplitNames(names->Text())) {
        // Taking the prefix off and putting it back lets "a" and "#a" both resolve as "#a".
        CCOLLADATemplate* geometry = load.index.ResolveURL("library_geometries", Join("#", name.WithoutPrefix("#")));
        const float weight = index < weights.size() ? weights[index] : 0;
        // Shapes that are connected already stay on the mesh. PopulateScene asks the same geometry
        // table at the end whether it is exhausted, and then fails the load.
        if (geometry && !ReadTarget(mesh, *geometry, weight, StoresOffsets(&morph))) break;
        ++index;
    }
    auto* animation = dynamic_cast<CSLCOLLADAShapeAnimation*>(mesh.ShapeAnimation());
    if (animation) animation->AdoptMorph();
    return animation != nullptr;
}

// The node that a skeleton names may come later in the document, so the search for its model is
// put off to the post-load pass. A skeleton without a model still gets an entry, with a null root
// and false, which keeps the reference.
void ReadSkeletons(const CCOLLADATemplate& instance, CSLQELMesh& mesh, SLLoadContext& context) {
    for (CCOLLADATemplate* element : instance.Children("skeleton")) {
        context.AddPending(kControllerStep, &mesh, [skeleton = Link(element), &mesh](SLLoadContext& later) {
            CSLModel* root = skeleton ? later.FindModel(LocalID(skeleton->Text().Trimmed())) : nullptr;
            COLLADASceneOf(mesh).Controllers().Of(mesh).skeletons.push_back({skeleton, Link(root), root != nullptr});
        });
    }
}

CSLTemplate* ReadControllerInstance(CCOLLADATemplate& instance, SLLoadContext& context) {
    DocumentLoad& load = DocumentLoad::Of(context);
    CSLModel* model = AcceptInstance(instance, context);
    const ControllerChain chain = model ? FollowChain(instance, load.index) : ControllerChain();
    // Nothing has been connected to the model yet, so an instance that leads to no geometry leaves
    // it without a mesh from here.
    if (!chain.geometry) return nullptr;

    model->ConnectPrimitive(context.Make<CSLCOLLADAMesh>(*chain.geometry));
    CSLQELMesh& mesh = *PrimitiveAs<CSLQELMesh>(model);
    ControllerTable& table = load.scene.Controllers();
    MeshControllers& controllers = table.Of(mesh);
    controllers.base = chain.base;
    if (chain.morph) {
        // The body was found among the children of a controller, so its parent exists and is that
        // controller.
        table.Adopt(controllers.morph, *chain.morph->ParentElement());
        controllers.isMorphInScene = ReadKeyShapes(mesh, *chain.morph, load);
    }
    if (chain.skin) {
        table.Adopt(controllers.skin, *chain.skin->ParentElement());
        controllers.isSkinLoaded = true;
        // The skin is just queued here. FinishControllers has ReadPendingSkins work through the
        // queue after the document has been read.
        load.pendingSkins.push_back({Link(chain.skin), Link(model)});
        ReadSkeletons(instance, mesh, context);
    }
    return &mesh;
}

int FinishControllers(SLLoadContext& context) {
    ReadPendingSkins(context);
    DocumentLoad::Of(context).scene.Controllers().FindShared();
    return context.ResolvePending(kControllerStep);
}

// The second row has no `read`, so it adds a post-load step without making objects for the library
// element.
constexpr ElementReaderRow kReaders[] = {
    {"instance_controller", ReadControllerInstance, FixAfterChildren},
    {.name = kControllerStep, .postLoad = FinishControllers},
};

}  // namespace

ElementReaders ControllerReaders() {
    return kReaders;
}

}  // namespace lanthorn
