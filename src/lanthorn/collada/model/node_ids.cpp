// The ids of nodes, and the references to them that stand in a document.
#include <algorithm>

#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/document/elements.h"
#include "lanthorn/collada/model/collada_model.h"
#include "lanthorn/collada/model/document_names.h"

namespace lanthorn {
namespace {

using NewIDs = std::unordered_map<std::string, std::string>;

// An id that is not in the map comes back unchanged, so references to nodes that kept their ids
// stay as they are.
std::string Renamed(TextView id, const NewIDs& newIDs) {
    const auto entry = newIDs.find(std::string(id));
    return entry == newIDs.end() ? std::string(id) : entry->second;
}

// With "arm" renamed to "arm1", "#arm" becomes "#arm1". A url without a local id is returned
// untouched.
std::string RenamedURL(TextView url, const NewIDs& newIDs) {
    return LocalID(url).empty() ? std::string(url) : "#" + Renamed(LocalID(url), newIDs);
}

std::string RenamedList(TextView ids, const NewIDs& newIDs) {
    std::string list;
    for (const TextView id : SplitNames(ids)) list += Join(list.empty() ? "" : " ", Renamed(id, newIDs));
    return list;
}

/// Also reaches the references that no object stands for.
void RenameReferences(CCOLLADATemplate& element, const NewIDs& newIDs) {
    const TextView url = element.Attribute("url");
    const TextView target = element.Attribute("target");
    if (element.IsNamed("instance_node") && !url.empty()) {
        element.SetAttribute("url", RenamedURL(url, newIDs));
    } else if (element.IsNamed("channel") && target.Contains("/")) {
        // Only the part before the first slash is a node's id: in "arm/rotateX.ANGLE", "arm" is
        // looked up and "/rotateX.ANGLE" is kept as it is.
        const std::size_t slash = target.find('/');
        element.SetAttribute("target", Join(Renamed(target.substr(0, slash), newIDs), target.substr(slash)));
    } else if (element.IsNamed("skeleton") && !element.Text().empty()) {
        element.Params().Item(0)->GetValue().SetText(RenamedURL(element.Text().Trimmed(), newIDs));
    } else if (element.IsNamed("IDREF_array") && !element.Text().empty()) {
        element.Params().Item(0)->GetValue().SetText(RenamedList(element.Text(), newIDs));
    }
    for (CCOLLADATemplate* child : element.Children()) RenameReferences(*child, newIDs);
}

}  // namespace

// The names live in the root model and are made on first use, which assigns ids throughout the
// scene even though this method is const. A root of another class makes the cast throw.
DocumentNames& CSLCOLLADAModel::Names() const {
    auto& root = dynamic_cast<CSLCOLLADAModel&>(*Scene()->Root());
    if (!root.m_rare || !root.m_rare->names) root.AssignNodeIDs();
    return *root.m_rare->names;
}

void CSLCOLLADAModel::AssignNodeIDs() {
    const CSLCOLLADAScene& scene = COLLADASceneOf(*this);
    std::unique_ptr<DocumentNames>& names = Rare().names;
    names = std::make_unique<DocumentNames>(scene);

    std::vector<CSLCOLLADAModel*> models;
    for (CSLModel* descendant : scene.NodeModels()) {
        auto* model = dynamic_cast<CSLCOLLADAModel*>(descendant);
        if (model && model->Node()) models.push_back(model);
    }
    // Ids that stay are reserved first, so that the claims below are made with them already known.
    // The predicate therefore has a side effect, and runs once for each model.
    std::erase_if(models, [&](const CSLCOLLADAModel* model) { return model->KeepsID(*names); });

    NewIDs newIDs;
    for (CSLCOLLADAModel* model : models) {
        std::string& wanted = model->Rare().wantedID;
        wanted = model->WantedID();
        // Copied before SetText overwrites the id, since the references still use the old text.
        const std::string oldID(model->m_id.View());
        model->m_id.SetText(names->Claim(wanted));
        if (!oldID.empty()) newIDs.emplace(oldID, model->m_id.View());
        model->WriteID();
    }
    // All renames are applied in one pass after the loop. If "a" becomes "b" and "b" becomes "c",
    // a reference to "a" ends as "b"; renaming one by one could carry it on to "c".
    if (!newIDs.empty()) RenameReferences(*scene.DocumentRoot(), newIDs);
}

bool CSLCOLLADAModel::KeepsID(DocumentNames& names) const {
    const TextView id = m_id;
    // An id with no wanted id noted for it came from the document rather than from AssignNodeIDs.
    const bool wasRead = WantedIDAsMade().empty() && !id.empty();
    const bool staysAsRead = wasRead && (IsNamed(id) || IsNamed(id.WithoutPrefix(kNamePrefix)));
    if ((staysAsRead && !names.IsAwaited(std::string(id))) || WantedID().empty()) {
        names.Reserve(m_id);
        return true;
    }
    // Reserve is reached only if the wanted id is unchanged, so a renamed model does not hold on
    // to its old id. If Reserve fails, the model goes on to claim another.
    return WantedID() == WantedIDAsMade() && names.Reserve(m_id);
}

std::string CSLCOLLADAModel::WantedID() const {
    if (GetName().empty()) return m_rare ? m_rare->defaultID : "";
    // Blanks would split the id in a list of joints, and a slash in the target of a channel.
    std::string id = GetQualifiedName();
    // Letters are replaced one for one, so "a b" and "a/b" both want "a_b"; the wanted id need not
    // be unique, and goes through Claim.
    std::ranges::replace_if(
        id, [](char letter) { return TextView(" \t\r\n/").find(letter) != TextView::npos; }, '_');
    return id;
}

void CSLCOLLADAModel::WriteID() const {
    if (Node() && m_id.GetLength() > 0) Node()->SetInstanceName(m_id);
}

// A model without a node in the document is known by its qualified name instead.
std::string NodeID(const CSLModel& model) {
    const auto* node = dynamic_cast<const CSLCOLLADAModel*>(&model);
    if (!node || !node->Node()) return model.GetQualifiedName();
    // This has to come before the test of the id, since the first call may assign one. What is
    // still empty afterwards, as for a node added later, is claimed here, from "node" if the model
    // wants nothing.
    DocumentNames& names = node->Names();
    if (node->m_id.GetLength() == 0) {
        const std::string wanted = node->WantedID();
        node->m_id.SetText(names.Claim(wanted.empty() ? "node" : wanted));
        node->WriteID();
    }
    return std::string(node->m_id.View());
}

}  // namespace lanthorn
