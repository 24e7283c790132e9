/*
 * Keeps, for each mesh, the chain of controllers between its node and its geometry, and edits or
 * removes those controllers as the scene changes. `Edit` hands out an element that is free to be
 * changed, copying a shared controller first, and `Connect` then makes node, skin, morph and base
 * refer to one another. `FindShared` has to run after the loaded controllers are adopted, since
 * `Edit` relies on its result. `Finish` comes last: it unlinks dropped controllers and then
 * removes tracked elements by counting references until a pass finds nothing unused.
 */
#include "lanthorn/collada/controllers/controller_table.h"

#include <algorithm>

#include "lanthorn/collada/animation/animation_pruning.h"
#include "lanthorn/collada/controllers/collada_envelope.h"
#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/document/elements.h"
#include "lanthorn/collada/model/collada_model.h"
#include "lanthorn/scene/geometry/qel_mesh.h"

namespace lanthorn {
namespace {

/// How often each id is referred to. The texts are the document's own.
using ReferenceCounts = std::unordered_map<std::string_view, int>;

void CountReferences(const CCOLLADATemplate& top, ReferenceCounts& counts, bool isInMorph = false) {
    if (top.TypeName().starts_with("instance_")) ++counts[LocalID(top.Attribute("url"))];
    if (top.IsNamed("skin") || top.IsNamed("morph")) ++counts[LocalID(top.Attribute("source"))];
    // Name arrays count only inside a morph, where they list targets. Those of a skin name joints,
    // which are no references to controllers or geometries.
    if (isInMorph && (top.IsNamed("IDREF_array") || top.IsNamed("Name_array"))) {
        for (const TextView target : SplitNames(top.Text())) ++counts[target.WithoutPrefix("#")];
    }
    for (const CCOLLADATemplate* child : top.Children()) {
        CountReferences(*child, counts, isInMorph || top.IsNamed("morph"));
    }
}

/// Puts the prefix before every id in a copy, and before the references to them.
void PrefixIDs(CCOLLADATemplate& copy, TextView prefix) {
    const std::vector<CCOLLADATemplate*> elements = WithDescendants(copy);
    NameMap<CCOLLADATemplate> byOldID;
    for (CCOLLADATemplate* element : elements) {
        const TextView id = element->Attribute("id");
        if (id.empty()) continue;
        byOldID.Add(id, element);
        element->SetAttribute("id", Join(prefix, "-", id));
    }
    // A second pass, because a source may name an element that comes later in the copy. With the
    // prefix "c7", the id "w" becomes "c7-w" and "#w" becomes "#c7-w". A reference to something
    // outside the copy is not found here and stays, such as that of a skin to its geometry.
    for (CCOLLADATemplate* element : elements) {
        if (const CCOLLADATemplate* named = byOldID.Find(LocalID(element->Attribute("source")))) {
            element->SetAttribute("source", Join("#", named->Attribute("id")));
        }
    }
}

/// Such as those of a morph's weights, for which the scene has no curves.
void RemoveChannelsInto(CCOLLADATemplate& document, std::span<CdotQELTemplate* const> doomed) {
    NameMap<CCOLLADATemplate> byID;
    for (CdotQELTemplate* top : doomed) {
        // Descendants are included because a channel may address a part of the removed element, as
        // it does with the weight source of a morph.
        for (CCOLLADATemplate* element : WithDescendants(*AsElement(top))) byID.Add(element->Attribute("id"), element);
    }

    ElementSet channels;
    for (const CCOLLADATemplate* channel : ChannelsOf(document)) {
        if (byID.Find(TargetIDOf(*channel))) channels.insert(channel);
    }
    RemoveChannels(document, channels, {});
}

void DropRemoved(MeshControllers& chain) {
    // Only the link is cleared here. The controller element itself goes in `RemoveUnused`, if
    // nothing else refers to it.
    if (chain.isMorphInScene && !chain.mesh->ShapeAnimation()) {
        chain.morph.controller = nullptr;
        chain.isMorphInScene = false;
    }
    // A binding whose joints all lack an envelope is left alone, as no envelope was there to be
    // removed.
    if (chain.binding && chain.binding->HasEnvelopes() && !IsSkinned(*chain.mesh->ParentModel())) {
        chain.skin.controller = nullptr;
        chain.binding.reset();
        chain.isSkinLoaded = false;
    }
    std::vector<CdotQELTemplate*> orphans;
    for (const MeshControllers::Skeleton& skeleton : chain.skeletons) {
        // A skeleton whose model was never found is kept as long as the skin is, since its missing
        // root does not mean that a model was removed.
        const bool isOrphan = !chain.skin.controller || (skeleton.wasFound && !skeleton.root);
        if (skeleton.element && isOrphan) orphans.push_back(skeleton.element.Get());
    }
    chain.mesh->Scene()->RemoveTemplates(orphans);
}

}  // namespace

MeshControllers& ControllerTable::Of(CSLQELMesh& mesh) {
    MeshControllers& chain = m_meshes[&mesh];
    // The address may have been that of a mesh that is gone.
    if (!chain.mesh) {
        // The whole entry is reset, or the new mesh would inherit the controllers and skeletons of
        // the old one.
        chain = {};
        chain.mesh = &mesh;
        chain.base = ElementOf(&mesh);
    }
    return chain;
}

MeshControllers* ControllerTable::Find(const CSLModel* model) {
    const auto entry = m_meshes.find(PrimitiveAs<CSLQELMesh>(model));
    return entry != m_meshes.end() && entry->second.mesh ? &entry->second : nullptr;
}

void ControllerTable::Adopt(ControllerUse& use, CCOLLADATemplate& controller) {
    use.controller = &controller;
    Track(controller);
}

void ControllerTable::FindShared() {
    if (m_meshes.empty()) return;
    ReferenceCounts counts;
    CountReferences(*m_scene.DocumentRoot(), counts);
    const auto isShared = [&](const ControllerUse& use) {
        return use.controller && counts[use.controller->Attribute("id")] > 1;
    };
    for (auto& [mesh, chain] : m_meshes) {
        chain.skin.isShared = isShared(chain.skin);
        // A morph below a shared skin may be referred to just once and still serve several nodes.
        // If two nodes instance one skin, the skin counts 2 and its morph 1, yet an edit of the
        // morph would show in both.
        chain.morph.isShared = chain.skin.isShared || isShared(chain.morph);
    }
}

void ControllerTable::Track(CCOLLADATemplate& element, CSLTemplate* holder) {
    m_tracked.push_back({Link(&element), Link(holder)});
}

CCOLLADATemplate& ControllerTable::Edit(ControllerUse& use) {
    // Callers may hold on to the element only until the next `Edit` of a shared use, which moves
    // the use to another controller.
    if (use.Body() && !use.isShared) return *use.Body();

    CSLCOLLADALibrary& library = m_scene.GetLibrary("controllers");
    const std::string id = library.NextName();
    CCOLLADATemplate* controller =
        use.Body() ? AsElement(library.GetChildren().Add(use.controller->Clone())) : library.AddChild("controller");
    // This also prefixes the controller's own id, so the plain new id is set after it. In a new
    // controller there is nothing to prefix.
    PrefixIDs(*controller, id);
    controller->SetAttribute("id", id);
    Adopt(use, *controller);
    use.isShared = false;
    return *controller->FindOrAddChild(use.kind);
}

CCOLLADATemplate* ControllerTable::ConnectLink(ControllerUse& use, CCOLLADATemplate* below) {
    if (!use.Body()) return below;
    const std::string url = Join("#", below->Attribute("id"));
    // Comparing first matters for a shared controller: `Edit` would copy it even though its
    // reference is already right.
    if (use.Body()->Attribute("source") != url) Edit(use).SetAttribute("source", url);
    // Read after `Edit`, which may have put a copy in place of the controller.
    return use.controller.Get();
}

void ControllerTable::Connect(MeshControllers& chain) {
    if (!chain.base) return;
    // The chain is linked from the base upwards, as each link needs the id of the one below.
    // Without a morph the skin refers to the base, and without either controller the node
    // instances the base itself.
    const CCOLLADATemplate* top = ConnectLink(chain.skin, ConnectLink(chain.morph, chain.base.Get()));
    CCOLLADATemplate* node = NodeOf(chain.mesh->ParentModel());
    if (!node) return;
    CSLCOLLADAScene::RetargetInstance(*node, top->TypeName(), top->Attribute("id"));
}

void ControllerTable::Finish() {
    if (m_tracked.empty() || !m_scene.Root()) return;
    for (const CSLModel* model : m_scene.NodeModels()) {
        MeshControllers* chain = Find(model);
        if (!chain) continue;
        // Dropping comes before connecting, so that the node and the remaining controller no
        // longer refer to what was dropped.
        DropRemoved(*chain);
        Connect(*chain);
    }
    // A skin may be the last to refer to a morph, and that the last to refer to its targets.
    while (RemoveUnused()) {
    }
}

bool ControllerTable::RemoveUnused() {
    // Elements that are already gone leave a null link, which the loops below would dereference.
    // This also ends the repetition in `Finish`, as removed elements do not come up again.
    std::erase_if(m_tracked, [](const Tracked& tracked) { return !tracked.element; });
    ReferenceCounts counts;
    CountReferences(*m_scene.DocumentRoot(), counts);
    for (const Tracked& tracked : m_tracked) {
        // A living holder counts as one reference, so a key shape's geometry stays even when no
        // morph lists it yet.
        if (tracked.holder) ++counts[tracked.element->Attribute("id")];
    }

    std::vector<CdotQELTemplate*> unused;
    for (const Tracked& tracked : m_tracked) {
        if (!counts.contains(tracked.element->Attribute("id"))) unused.push_back(tracked.element.Get());
    }
    if (unused.empty()) return false;
    // The channels are found by the ids inside the unused elements, so they have to go first.
    RemoveChannelsInto(*m_scene.DocumentRoot(), unused);
    m_scene.RemoveTemplates(unused);
    return true;
}

}  // namespace lanthorn
