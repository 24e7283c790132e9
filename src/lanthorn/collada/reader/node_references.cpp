// Resolves the "instance_node" elements of a document, once all its nodes have models.
#include <unordered_set>

#include "lanthorn/base/checked_cast.h"
#include "lanthorn/collada/document/elements.h"
#include "lanthorn/collada/document/kept_references.h"
#include "lanthorn/collada/model/collada_instance.h"
#include "lanthorn/collada/model/collada_model.h"
#include "lanthorn/collada/model/node_parts.h"
#include "lanthorn/collada/reader/node_instance.h"

namespace lanthorn {
namespace {

constexpr std::string_view kProxySuffix = "_ModelProxy";

/// Null for most models. Their primitive's type tells them far sooner than a cast that fails.
CSLCOLLADAInstance* InstanceOf(const CSLModel* model) {
    return model->GetPrimitiveType() == ETemplateType::kInstance ? PrimitiveAs<CSLCOLLADAInstance>(model) : nullptr;
}

/// The instances that name a node of this document, with that node's model as their reference for now.
std::vector<CSLCOLLADAInstance*> FindTargets(const std::vector<CSLModel*>& models, const SLLoadContext& context) {
    std::vector<CSLCOLLADAInstance*> instances;
    for (CSLModel* model : models) {
        CSLCOLLADAInstance* instance = InstanceOf(model);
        const TextView url = AttributeOf(ElementOf(instance), "url");
        if (url.empty()) continue;
        if (!url.starts_with('#')) {
            KeepReference(*model, kNodeReference, url);
            model->ConnectPrimitive(nullptr);
        } else if (CSLModel* target = context.FindModel(LocalID(url))) {
            instance->SetReference(target);
            instances.push_back(instance);
        }
    }
    return instances;
}

/// A model has an end when its children and the model that it instances have one.
void DropEndlessInstances(const std::vector<CSLModel*>& models, std::vector<CSLCOLLADAInstance*>& instances) {
    std::unordered_map<const CSLModel*, int> openParts;
    std::unordered_map<const CSLModel*, std::vector<const CSLModel*>> wholes;
    const auto addPart = [&](const CSLModel* whole, const CSLModel* part) {
        ++openParts[whole];
        wholes[part].push_back(whole);
    };
    for (const CSLModel* model : models) addPart(model->Parent(), model);
    for (const CSLCOLLADAInstance* instance : instances) addPart(instance->ParentModel(), instance->GetReference());

    std::vector<const CSLModel*> ended;
    std::ranges::copy_if(models, std::back_inserter(ended),
                         [&](const CSLModel* model) { return openParts[model] == 0; });
    for (std::size_t i = 0; i < ended.size(); ++i) {
        for (const CSLModel* whole : wholes[ended[i]]) {
            if (--openParts[whole] == 0) ended.push_back(whole);
        }
    }

    for (CSLCOLLADAInstance* instance : instances) {
        if (openParts[instance->GetReference()] > 0) instance->SetReference(nullptr);
    }
    std::erase_if(instances, [](const CSLCOLLADAInstance* instance) { return !instance->GetReference(); });
}

/// Makes the proxies first and inserts them together, in one pass over each list of children.
class ModelProxies {
public:
    explicit ModelProxies(SLLoadContext& context) : m_context(context) {}

    /// The model that stands for the target in instances.
    CSLModel* StandInFor(CSLModel& target) {
        if (target.GetPrimitiveType() == ETemplateType::kNull) target.ConnectPrimitive(nullptr);
        if (!target.Primitive()) return &target;

        std::string id = Join(target.GetName(), kProxySuffix);
        if (target.Parent()->IsNamed(id)) return target.Parent();
        std::unique_ptr<CSLCOLLADAModel>& proxy = m_proxies[&target];
        if (proxy) return proxy.get();

        while (m_context.FindModel(id)) id += '_';
        std::unique_ptr<CCOLLADATemplate>& node = m_nodes[target.Template()] = CCOLLADATemplate::Create("node");
        node->AddAttribute("id", id);
        proxy = MakeNodeModel(*node, *target.Parent(), m_context);
        proxy->Fix();
        proxy->ExchangeTransforms(target);
        NoteMovedElements(*NodeOf(&target), *node);
        m_parents.insert(target.Parent());
        m_hosts.insert(target.Template()->GetParent());
        return proxy.get();
    }

    void Insert() {
        for (CdotQELTemplate* host : m_hosts) InsertNodes(host->GetChildren());
        for (CSLModel* parent : m_parents) InsertModels(*parent);
        if (!m_movedSIDs.empty()) RetargetChannels();
    }

private:
    void NoteMovedElements(const CCOLLADATemplate& from, CCOLLADATemplate& to) {
        for (const CCOLLADATemplate* element : to.Children()) {
            if (IsTransformElement(*element)) m_movedSIDs[&to].emplace(element->Attribute("sid"));
        }
        m_proxyNodes.Add(from.Attribute("id"), &to);
    }

    /// The node of a proxy takes the place of its target's, which may be in a library of nodes.
    void InsertNodes(CdotQELTemplates& siblings) {
        for (std::unique_ptr<CdotQELTemplate>& sibling : siblings.RemoveAll()) {
            const auto node = m_nodes.find(sibling.get());
            (node == m_nodes.end() ? siblings : siblings.Add(std::move(node->second))->GetChildren())
                .Add(std::move(sibling));
        }
    }

    /// The proxies become the last children.
    void InsertModels(CSLModel& parent) {
        std::vector<std::unique_ptr<CSLModel>> children(parent.GetChildrenCount());
        for (int i = parent.GetChildrenCount() - 1; i >= 0; --i)
            parent.RemoveChild(parent.GetChildrenList()[i], children[i]);

        for (std::unique_ptr<CSLModel>& child : children) {
            if (!m_proxies.contains(child.get())) parent.AddChild(std::move(child));
        }
        for (std::unique_ptr<CSLModel>& child : children) {
            if (child) parent.AddChild(std::move(m_proxies[child.get()]))->AddChild(std::move(child));
        }
    }

    void RetargetChannels() {
        for (CCOLLADATemplate* channel : DocumentLoad::Of(m_context).scene.DocumentRoot()->Descendants("channel")) {
            const TextView target = channel->Attribute("target");
            const std::size_t slash = target.find('/');
            const CCOLLADATemplate* proxy = m_proxyNodes.Find(target.substr(0, slash));
            if (!proxy || slash == TextView::npos) continue;
            const TextView path = target.substr(slash + 1);
            if (m_movedSIDs[proxy].contains(std::string(path.substr(0, path.find_first_of(".("))))) {
                channel->SetAttribute("target", Join(proxy->Attribute("id"), "/", path));
            }
        }
    }

    SLLoadContext& m_context;
    /// Both by their target's.
    std::unordered_map<const CdotQELTemplate*, std::unique_ptr<CCOLLADATemplate>> m_nodes;
    std::unordered_map<const CSLModel*, std::unique_ptr<CSLCOLLADAModel>> m_proxies;
    std::unordered_set<CdotQELTemplate*> m_hosts;
    std::unordered_set<CSLModel*> m_parents;
    /// By the id of their target, which is what channels know.
    NameMap<CCOLLADATemplate> m_proxyNodes;
    /// Of the transform elements that the node of each proxy has taken over.
    std::unordered_map<const CCOLLADATemplate*, std::unordered_set<std::string>> m_movedSIDs;
};

/// A node shows its first instance only; the others stay as they were read, unless the node that they name goes.
void NoteHiddenInstances(const std::vector<CSLModel*>& models, const SLLoadContext& context) {
    for (CSLModel* model : models) {
        auto* node = CheckedCast<CSLCOLLADAModel>(model);
        const CCOLLADATemplate* element = node ? node->Node() : nullptr;
        // Most nodes instance no node, and then which instance the model shows does not matter.
        if (!element || !element->Child("instance_node")) continue;
        const CdotQELTemplate* shown = node->InstanceElement();
        for (CCOLLADATemplate* instance : element->Children("instance_node")) {
            CSLModel* target = instance != shown ? context.FindModel(LocalID(instance->Attribute("url"))) : nullptr;
            if (target) node->AddHiddenInstance(*instance, *target);
        }
    }
}

}  // namespace

int ResolveNodeInstances(SLLoadContext& context) {
    if (!DocumentLoad::Of(context).hasNodeInstances) return kOk;
    const std::vector<CSLModel*> models = DocumentLoad::Of(context).scene.NodeModels();
    NoteHiddenInstances(models, context);
    std::vector<CSLCOLLADAInstance*> instances = FindTargets(models, context);
    if (instances.empty()) return kOk;
    DropEndlessInstances(models, instances);

    ModelProxies proxies(context);
    for (CSLCOLLADAInstance* instance : instances) instance->ResolveTo(*proxies.StandInFor(*instance->GetReference()));
    proxies.Insert();
    return kOk;
}

}  // namespace lanthorn
