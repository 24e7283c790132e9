// The state of one load of a COLLADA document, and the tables of its element readers.
#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "lanthorn/base/checked_cast.h"
#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/model/collada_camera.h"
#include "lanthorn/collada/model/collada_light.h"
#include "lanthorn/scene/loader/load_context.h"

namespace lanthorn {

class CSLAction;
class CSLCOLLADAFX;

/// Resolves the references of a document in constant time. The first element of an id wins.
class DocumentIndex {
public:
    explicit DocumentIndex(const CCOLLADATemplate& document);

    /// What `CQELParser::ResolveURL` finds: the member of a library of that kind ("instance_geometry",
    /// "library_effects") that a URL within the document names.
    CCOLLADATemplate* ResolveURL(TextView kind, TextView url) const;
    /// What `CCOLLADATemplate::ResolveSource` finds; null for null.
    CCOLLADATemplate* ResolveSource(const CCOLLADATemplate* element);

private:
    /// The members of all libraries of one name, by what follows "library" in that name.
    std::map<std::string, NameMap<CCOLLADATemplate>, std::less<>> m_libraries;
    /// Filled for each parent when it is first searched.
    std::unordered_map<const CCOLLADATemplate*, NameMap<CCOLLADATemplate>> m_children;
};

/// What the readers keep between the passes of a load.
struct DocumentLoad : LoadState {
    struct PendingSkin {
        Link<CCOLLADATemplate> element;
        Link<CSLModel> model;
    };

    DocumentLoad(CSLCOLLADAScene& loading, const CCOLLADATemplate& document)
        : scene(loading), index(document), visualScene(loading.InstancedVisualScene()) {}

    /// Throws `std::bad_cast` for the context of any other load.
    static DocumentLoad& Of(const SLLoadContext& context) {
        auto* load = CheckedCast<DocumentLoad>(&context.state);
        if (!load) throw std::bad_cast();
        return *load;
    }

    CSLCOLLADAScene& scene;
    DocumentIndex index;
    /// The one whose nodes become the top-level models.
    CCOLLADATemplate* visualScene;
    /// The lights and cameras that have been instanced so far.
    std::unordered_map<const CCOLLADATemplate*, LightElements> lights;
    std::unordered_map<const CCOLLADATemplate*, CameraElements> cameras;
    /// The actions of the animation clips, in document order.
    std::vector<Link<CSLAction>> clips;
    std::vector<PendingSkin> pendingSkins;
    /// Whether any "instance_node" has been read, which most documents never have.
    bool hasNodeInstances = false;
    /// By their elements.
    std::unordered_map<const CCOLLADATemplate*, Link<CSLCOLLADAFX>> effects;
    /// Keeps the image library indexed by name while the load lasts.
    std::shared_ptr<const void> imageIndex;
    /// What the "DY_Null" of each node that has none is made like; outside the document.
    std::unique_ptr<CCOLLADATemplate> unshownNull;
};

/// Only the children of the root are read as libraries: any other could lie in an element that the load replaces.
bool IsDocumentLibrary(const CdotQELTemplate* candidate, const SLLoadContext& context);

/// The callbacks for one element name. Each of the two last runs once in a load, however many such elements there are.
struct ElementReaderRow {
    const char* name;
    CSLTemplate* (*read)(CCOLLADATemplate& element, SLLoadContext& context) = nullptr;
    int (*postChildren)(CSLTemplate& object, SLLoadContext& context) = nullptr;
    /// After the image, material and effect libraries, before all else.
    int (*postLibrary)(SLLoadContext& context) = nullptr;
    /// After the whole document, in the order of the names.
    int (*postLoad)(SLLoadContext& context) = nullptr;
};

using ElementReaders = std::span<const ElementReaderRow>;

ElementReaders NodeReaders();
ElementReaders MeshReaders();
ElementReaders EffectReaders();
ElementReaders ControllerReaders();
ElementReaders ChannelReaders();

}  // namespace lanthorn
