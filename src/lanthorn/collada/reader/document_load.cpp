/*
 * Runs the load of a COLLADA document: it registers the element readers with the scene, indexes
 * the document's ids and executes the passes in a fixed order. RegisterAllCallbacks must come
 * first, since the passes call what it registers. PopulateScene then builds one DocumentLoad,
 * which the readers share through the context, and reads images, materials and effects, finishes
 * those, reads the rest, fixes the scene and runs the post-load steps. A pass starts only if the
 * ones before it gave kOk. Readers follow references through the index, either into the libraries
 * or outwards from an element.
 */
#include "lanthorn/collada/reader/document_load.h"

#include "lanthorn/base/trace.h"
#include "lanthorn/collada/document/elements.h"
#include "lanthorn/collada/document/product_elements.h"
#include "lanthorn/collada/document/warnings.h"
#include "lanthorn/collada/geometry/geometry_table.h"

namespace lanthorn {
namespace {

// Children without an id are handed on as well. Both lookups turn down an empty id before they
// search.
void AddChildren(const CCOLLADATemplate& parent, NameMap<CCOLLADATemplate>& byID) {
    for (CCOLLADATemplate* child : parent.Children()) byID.Add(child->Attribute("id"), child);
}

CSLTemplate* ReadValueIntoParent(CCOLLADATemplate& element, SLLoadContext& /*context*/) {
    // No product has this many, and each "qel_param" searches them all.
    constexpr int kTooManyParameters = 256;
    CdotQELTemplate* product = element.GetParent();
    // With 255 parameters on the parent one more is still read, and with 256 the element is passed
    // over without an error.
    if (product && product->Params().GetCount() < kTooManyParameters) ReadProductValue(*product, element);
    return nullptr;
}

constexpr ElementReaderRow kProductReaders[] = {{"qel_param", ReadValueIntoParent}};

SLTemplateCallbacks CallbacksOf(const ElementReaderRow& row) {
    SLTemplateCallbacks callbacks{.PostChildrenCallback = row.postChildren,
                                  .PostLibraryCallback = row.postLibrary,
                                  .PostLoadCallback = row.postLoad};
    if (!row.read) return callbacks;
    // The function pointer is copied into the callback, which therefore does not depend on the
    // row. Readers take COLLADA elements, so a template of another kind gives no object.
    callbacks.ReadCallback = [read = row.read](CdotQELTemplate& source, SLLoadContext& context) -> CSLTemplate* {
        CCOLLADATemplate* element = AsElement(&source);
        return element ? read(*element, context) : nullptr;
    };
    return callbacks;
}

/// What nodes refer to by name, and which is therefore read before them.
bool IsReadFirst(const CdotQELTemplate& child) {
    return child.IsNamed("library_effects") || child.IsNamed("library_images") || child.IsNamed("library_materials");
}

}  // namespace

DocumentIndex::DocumentIndex(const CCOLLADATemplate& document) {
    for (const CCOLLADATemplate* child : document.Children()) {
        if (!child->TypeName().starts_with("library_")) continue;
        // "library_geometries" is filed under "_geometries". Several library elements of one name
        // share one map.
        AddChildren(*child, m_libraries[std::string(child->TypeName().WithoutPrefix("library"))]);
    }
}

CCOLLADATemplate* DocumentIndex::ResolveURL(TextView kind, TextView url) const {
    const std::size_t underscore = kind.find('_');
    if (underscore == TextView::npos || LocalID(url).empty()) return nullptr;
    // "instance_controller" becomes "_controller", a prefix of the key "_controllers". This fails
    // for "geometry", which is no prefix of "geometries", hence the special case. A kind that is a
    // library name already, such as "library_effects", gives its key unchanged.
    const TextView wanted = kind.Contains("geometry") ? "_geometries" : kind.substr(underscore);

    // The kind of an instance is singular, and that of its library plural.
    for (auto library = m_libraries.lower_bound(wanted);
         library != m_libraries.end() && library->first.starts_with(wanted); ++library) {
        if (CCOLLADATemplate* member = library->second.Find(LocalID(url))) return member;
    }
    return nullptr;
}

// Searches the element's siblings first, then those of its parent, and so on up to the root, so
// the nearest match wins.
CCOLLADATemplate* DocumentIndex::ResolveSource(const CCOLLADATemplate* element) {
    const TextView id = FragmentOf(AttributeOf(element, "source"));
    if (id.empty()) return nullptr;
    for (const CCOLLADATemplate* above = element->ParentElement(); above; above = above->ParentElement()) {
        const auto [children, isNew] = m_children.try_emplace(above);
        // The children of an element are indexed once. Any that are added to it after that are not
        // found.
        if (isNew) AddChildren(*above, children->second);
        if (CCOLLADATemplate* found = children->second.Find(id)) return found;
    }
    return nullptr;
}

bool IsDocumentLibrary(const CdotQELTemplate* candidate, const SLLoadContext& context) {
    return candidate && candidate->GetParent() == DocumentLoad::Of(context).scene.DocumentRoot();
}

int CSLCOLLADAScene::RegisterAllCallbacks() {
    // An older document is no error: it just gets none of these readers.
    if (!IsVersionAtLeast(1, 4)) return kOk;
    for (const ElementReaders area : {ElementReaders(kProductReaders), NodeReaders(), MeshReaders(), EffectReaders(),
                                      ControllerReaders(), ChannelReaders()}) {
        for (const ElementReaderRow& row : area) RegisterCallback(row.name, CallbacksOf(row));
    }
    return kOk;
}

int CSLCOLLADAScene::PopulateScene() {
    if (!m_root || !m_document) return kFailed;
    for (const std::string& warning : Parser()->ReadWarnings()) Warn(*this, warning);
    DocumentLoad load(*this, *DocumentRoot());
    // Kept in the scene because `load` ends with this function.
    m_loadedVisualScene = load.visualScene;
    // Most documents place most of their nodes at the top level of the scene.
    if (load.visualScene) load.models.Reserve(static_cast<std::size_t>(load.visualScene->GetChildren().GetCount()));
    SLLoadContext context(*this, load);

    std::vector<CdotQELTemplate*> libraries;
    std::vector<CdotQELTemplate*> rest;
    // Splits the children into two lists, each still in document order. Materials must have been
    // filed by name before the nodes that refer to them are read.
    for (CdotQELTemplate* child : m_document->GetChildren()) (IsReadFirst(*child) ? libraries : rest).push_back(child);

    int status = TraceFailure(ExecutePreLoadCallbacks(context), "CSLScene::ExecutePreLoadCallbacks");
    if (status == kOk) status = ReadTemplates(libraries, context);
    if (status == kOk) {
        status = TraceFailure(ExecutePostLibraryCallbacks(context), "CSLScene::ExecutePostLibraryCallbacks");
    }
    if (status == kOk) status = ReadTemplates(rest, context);
    if (status == kOk) status = TraceFailure(Fix(), "CSLScene::Fix");
    if (status == kOk) status = TraceFailure(ExecutePostLoadCallbacks(context), "CSLScene::ExecutePostLoadCallbacks");
    // Running out of the budget makes readers leave things out without an error of their own. The
    // load is therefore failed here, even if each pass succeeded.
    return status == kOk && Geometries().IsExhausted() ? kFailed : status;
}

}  // namespace lanthorn
