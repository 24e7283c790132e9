// Which controllers of a document belong to which meshes of its scene.
#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "lanthorn/collada/controllers/skin_binding.h"

namespace lanthorn {

class CSLCOLLADAScene;
class CSLQELMesh;

/// A "controller" as one mesh uses it.
struct ControllerUse {
    /// The name of the controller's child: "skin" or "morph".
    const char* kind;
    Link<CCOLLADATemplate> controller = {};
    /// Something else in the document refers to it too, so an edit has to go to a copy.
    bool isShared = false;

    /// The "skin" or "morph" element, or null.
    CCOLLADATemplate* Body() const { return controller ? controller->Child(kind) : nullptr; }
};

/// The chain from a node to its geometry: the node instances the skin, that deforms the morph, and that the base.
/// Either controller may be absent.
struct MeshControllers {
    /// A "skeleton" element of the node's instance, and the model that it names.
    struct Skeleton {
        Link<CCOLLADATemplate> element;
        Link<CSLModel> root;
        bool wasFound;
    };

    Link<CSLQELMesh> mesh;
    ControllerUse skin{"skin"};
    ControllerUse morph{"morph"};
    /// The mesh's geometry, unless a loaded morph deforms a skin.
    Link<CCOLLADATemplate> base;

    /// Nothing while no envelopes stand for the skin.
    std::optional<SkinBinding> binding;
    /// The node then stays where the document has it.
    bool isSkinLoaded = false;
    /// A shape animation stands, or stood, for the morph.
    bool isMorphInScene = false;
    std::vector<Skeleton> skeletons;
};

/// Lets `Synchronize` reuse a controller, and removes those that the scene has stopped using. A controller that no
/// node of the scene ever used stays in the document.
class ControllerTable {
public:
    explicit ControllerTable(CSLCOLLADAScene& scene) : m_scene(scene) {}

    /// Made when the mesh has none yet.
    MeshControllers& Of(CSLQELMesh& mesh);
    /// Null when the model is null, has no mesh, or that has no entry.
    MeshControllers* Find(const CSLModel* model);

    /// Takes a controller of the loaded document into use.
    void Adopt(ControllerUse& use, CCOLLADATemplate& controller);
    /// Notes, once all are adopted, which of them are shared.
    void FindShared();
    /// The element is removed as soon as nothing in the document refers to it and its holder, if any, is gone.
    void Track(CCOLLADATemplate& element, CSLTemplate* holder = nullptr);

    /// The "skin" or "morph" element, in a controller that only this mesh uses: its own, a copy, or a new one.
    CCOLLADATemplate& Edit(ControllerUse& use);
    /// Has each link of the chain refer to the next.
    void Connect(MeshControllers& chain);

    /// The last step of writing: takes the controllers of removed envelopes and shape animations out of their chains,
    /// and then whatever is unused out of the document.
    void Finish();

private:
    struct Tracked {
        Link<CCOLLADATemplate> element;
        Link<CSLTemplate> holder;
    };

    /// Returns what the link above has to refer to.
    CCOLLADATemplate* ConnectLink(ControllerUse& use, CCOLLADATemplate* below);
    /// False when there was none.
    bool RemoveUnused();

    CSLCOLLADAScene& m_scene;
    std::unordered_map<const CSLQELMesh*, MeshControllers> m_meshes;
    std::vector<Tracked> m_tracked;
};

}  // namespace lanthorn
