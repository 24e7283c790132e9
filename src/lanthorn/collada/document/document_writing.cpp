// From the objects of a COLLADA scene to a document in the order that COLLADA requires.
#include <algorithm>

#include "lanthorn/collada/controllers/controller_table.h"
#include "lanthorn/collada/controllers/skin_placement.h"
#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/document/elements.h"
#include "lanthorn/collada/document/kept_references.h"
#include "lanthorn/collada/effects/collada_libraries.h"
#include "lanthorn/collada/effects/loaded_image.h"
#include "lanthorn/collada/geometry/geometry_table.h"
#include "lanthorn/fileio/xml/collada_writer.h"
#include "lanthorn/scene/appearance/image_library.h"
#include "lanthorn/scene/core/sync_steps.h"
#include "lanthorn/scene/geometry/envelope.h"
#include "lanthorn/scene/model/model.h"

namespace lanthorn {
namespace {

struct ChildRank {
    const char* name;
    int rank;
};

/// Any other child of the root has rank 0.
constexpr ChildRank kDocumentOrder[] = {
    {"asset", -1},
    {"library_animation_clips", 2},
    {"library_cameras", 3},
    {"library_lights", 4},
    {"library_images", 5},
    {"library_effects", 6},
    {"library_materials", 7},
    {"library_animations", 8},
    {"library_geometries", 8},
    {"library_controllers", 9},
    {"library_visual_scenes", 19},
    {"scene", 20},
};

int DocumentRank(const CdotQELTemplate& child) {
    const auto* row = std::ranges::find(kDocumentOrder, child.TypeName(), &ChildRank::name);
    return row == std::end(kDocumentOrder) ? 0 : row->rank;
}

void MoveExtrasLast(CdotQELTemplate& top) {
    SortChildren(top, [](const CdotQELTemplate& child) { return child.IsNamed("extra") ? 1 : 0; });
    for (CdotQELTemplate* child : top.GetChildren()) MoveExtrasLast(*child);
}

/// Made from one of the toolkit's own definitions, and so with no place among COLLADA's elements.
bool IsProduct(const CdotQELTemplate& candidate) {
    const TemplateWriter writer = candidate.GetWriteCallback();
    return writer != WriteCOLLADAElement && writer != WriteCOLLADATransform &&
           writer != WriteCOLLADAInstanceAnimation && writer != WriteCOLLADANothing;
}

bool IsKeptReference(const CdotQELTemplate& product) {
    return product.IsNamed("QEL_CustomPSet") &&
           std::ranges::find(kKeptReferenceNames, product.InstanceName().View()) != kKeptReferenceNames.end();
}

/// Moves each product template that stands outside an "extra", with what it holds, into the extra technique of the
/// nearest element that is written with tags.
void CollectProductTemplates(CdotQELTemplate& top, CCOLLADATemplate& nearest) {
    if (top.IsNamed("extra")) return;
    CCOLLADATemplate& owner =
        AsElement(&top) && top.GetWriteCallback() == WriteCOLLADAElement ? *AsElement(&top) : nearest;

    const std::vector<CdotQELTemplate*> children(top.GetChildren().begin(), top.GetChildren().end());
    for (CdotQELTemplate* child : children) {
        if (!IsProduct(*child)) {
            CollectProductTemplates(*child, owner);
        } else if (!IsKeptReference(*child)) {
            owner.AddToExtraTechnique(top.GetChildren().Remove(child));
        }
    }
}

/// COLLADA gives a visual scene at least one node. Visual scenes that have lost them all are left out, and with them
/// their instance, but they stay in the tree for the nodes to come.
/// Whether the document has visual scenes and none of them, in any of its libraries, holds a node.
bool HasNoNodes(const CCOLLADATemplate& document) {
    const std::vector<CCOLLADATemplate*> libraries = document.Children("library_visual_scenes");
    return !libraries.empty() && std::ranges::none_of(libraries, [](const CCOLLADATemplate* library) {
        const std::vector<CCOLLADATemplate*> scenes = library->Children("visual_scene");
        return std::ranges::any_of(scenes, [](const CCOLLADATemplate* scene) { return scene->Child("node"); });
    });
}

}  // namespace

int CSLCOLLADAScene::Synchronize() {
    // First, since the ids of nodes and the targets of channels depend on where the models stand.
    PlaceSkinnedModels(*this);
    if (m_imageLibrary && m_document) FollowRenamedImages(*GetImageLibrary(), *DocumentRoot());
    Geometries().BeginWrite();
    SyncSteps steps;
    steps.Then(m_root, "CSLModel::Synchronize").Then(m_nodeLibrary, "CSLModel::Synchronize");
    if (m_materialLibrary && m_materialLibrary->GetMaterialCount() == 0) m_materialLibrary = {};
    steps.Then(m_materialLibrary, "CSLMaterialLibrary::Synchronize");
    if (m_effectLibrary && m_effectLibrary->GetEffectCount() == 0) m_effectLibrary = {};
    steps.Then(m_effectLibrary, "CSLCOLLADAEffectLibrary::Synchronize")
        .Then(m_envelopeList, "CSLEnvelopeList::Synchronize")
        .Then(m_imageLibrary, "CSLImageLibrary::Synchronize");
    Controllers().Finish();
    const int geometries = Geometries().EndWrite();
    if (m_document) {
        m_channels.Write(*this);
        ArrangeDocument();
    }
    return steps.Status() != kOk ? steps.Status() : geometries;
}

void CSLCOLLADAScene::ArrangeDocument() {
    // With room made first, no template can be lost between its two places when memory runs out.
    CdotQELTemplates& roots = Parser()->Roots();
    if (const int extras = roots.GetCount() - (roots.IndexOf(DocumentRoot()) >= 0 ? 1 : 0); extras > 0) {
        CdotQELTemplates& technique = m_document->GetExtraTechnique()->GetChildren();
        technique.Reserve(technique.GetCount() + extras);
    }
    for (int index = 0; index < roots.GetCount();) {
        if (roots.Item(index) == DocumentRoot()) {
            ++index;
        } else {
            AddDocumentExtra(roots.Remove(index));
        }
    }
    RemoveEmptyLibraries();
    CollectProductTemplates(*DocumentRoot(), *DocumentRoot());
    SortChildren(*DocumentRoot(), DocumentRank);
    MoveExtrasLast(*DocumentRoot());

    Parser()->ClearSkippedTemplates();
    for (const char* name : kKeptReferenceNames) Parser()->AddSkippedTemplate(name);
    Parser()->AddSkippedTemplate("QEL_Polymatricks");
    // By the element, since a document may hold elements of these names elsewhere, which are its own data.
    const CCOLLADATemplate* images = ElementOf(GetImageLibrary());
    if (images && images->GetChildren().GetCount() == 0) Parser()->AddSkippedTemplate(*images);
    if (HasNoNodes(*m_document.Get())) {
        for (const CCOLLADATemplate* library : m_document->Children("library_visual_scenes")) {
            Parser()->AddSkippedTemplate(*library);
        }
        for (const CCOLLADATemplate* scene : m_document->Children("scene")) {
            for (const CCOLLADATemplate* instance : scene->Children("instance_visual_scene")) {
                Parser()->AddSkippedTemplate(*instance);
            }
        }
    }
}

/// COLLADA allows none. The image library's element stays, unwritten, for images to come.
void CSLCOLLADAScene::RemoveEmptyLibraries() {
    const CdotQELTemplate* images = m_imageLibrary ? m_imageLibrary->Template() : nullptr;
    m_document->GetChildren().DeleteIf([&](const CdotQELTemplate& child) {
        return dynamic_cast<const CSLCOLLADALibrary*>(&child) && child.GetChildren().GetCount() == 0 &&
               &child != images;
    });
}

}  // namespace lanthorn
