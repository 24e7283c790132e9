// The "bind_material" of a node, which ties the material symbols of its geometry to materials.
#include <unordered_set>

#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/document/elements.h"
#include "lanthorn/collada/model/collada_model.h"
#include "lanthorn/collada/model/document_names.h"
#include "lanthorn/scene/appearance/global_material.h"
#include "lanthorn/scene/geometry/qel_mesh.h"

namespace lanthorn {
namespace {

constexpr const char* kBinding = "instance_material";

/// Null when the binding has no target.
TextView TargetOf(const CCOLLADATemplate& binding) {
    // "#steel" gives "steel". An empty value is returned as it is, since it has no first character
    // to drop.
    const TextView url = binding.Attribute("target");
    return url.empty() ? url : TextView(url.substr(1));
}

CCOLLADATemplate* TechniqueOf(const CCOLLADATemplate& instance) {
    return instance.FindPath({"bind_material", "technique_common"});
}

// Null means that there is no entry. The returned view points into the map, so it holds only as
// long as that entry does.
TextView Lookup(const std::map<std::string, std::string, std::less<>>& map, TextView key) {
    const auto entry = map.find(std::string_view(key));
    return entry == map.end() ? nullptr : TextView(entry->second);
}

struct MaterialUse {
    std::string symbol;
    const CSLBaseMaterial* material;
};

/// The materials of the lists under the symbols that these are written with; the global one comes first.
std::vector<MaterialUse> MaterialUses(const CSLQELMesh& mesh, const CSLGlobalMaterial* global) {
    std::vector<MaterialUse> uses;
    const auto addLists = [&](const auto& lists) {
        for (const QELFaceList* list : lists) {
            const CSLBaseMaterial* material = list->GetMaterial();
            // A list without a stored symbol is bound under the name of its material.
            const TextView symbol = list->StoredMaterialName();
            if (material) uses.push_back({Join(symbol.empty() ? material->GetName() : symbol), material});
        }
    };
    addLists(mesh.QELPolygonLists());
    addLists(mesh.QELTriangleLists());

    const CSLBaseMaterial* first = global ? global->GetMaterial() : nullptr;
    if (!first) return uses;
    // The global material takes over the symbol of the first list that uses it, so that both share
    // one binding. Lists with red and blue and a global blue give blue, red, blue. The entry is
    // copied before `insert` shifts the elements that `used` points into.
    const auto used = std::ranges::find(uses, first, &MaterialUse::material);
    uses.insert(uses.begin(), used == uses.end() ? MaterialUse{Join(first->GetName()), first} : *used);
    return uses;
}

/// Follows materials that were renamed, and drops the bindings of those that are gone.
void RetargetBindings(CCOLLADATemplate& technique, const DocumentNames& names) {
    std::unordered_set<const CdotQELTemplate*> orphans;
    for (CCOLLADATemplate* binding : technique.Children(kBinding)) {
        const TextView id = LocalID(binding->Attribute("target"));
        // A target without a local id is left as it stands.
        if (id.empty()) continue;
        // The index knows a material by its earlier id as well as its present name, which is how a
        // renamed one is still found here.
        if (const CSLBaseMaterial* material = names.FindMaterial(id)) {
            binding->SetAttribute("target", Join("#", material->GetName()));
        } else {
            orphans.insert(binding);
        }
    }
    // Orphans are deleted in one pass after the loop, so that the children do not change while
    // they are visited.
    technique.GetChildren().DeleteIf([&](const CdotQELTemplate& child) { return orphans.contains(&child); });
}

}  // namespace

CSLCOLLADAModel::MaterialBindings& CSLCOLLADAModel::Bindings() {
    if (!m_bindings) m_bindings = std::make_unique<MaterialBindings>();
    return *m_bindings;
}

void CSLCOLLADAModel::AddMaterialBinding(TextView symbol, TextView target) {
    // `emplace` leaves an existing entry alone, so the first binding wins. After "mat" to "red"
    // and "mat" to "blue", the target of "mat" is "red", while "red" and "blue" both lead to
    // "mat".
    Bindings().targetsBySymbol.emplace(symbol, target);
    Bindings().symbolsByTarget.emplace(target, symbol);
}

TextView CSLCOLLADAModel::FindMaterialTarget(TextView symbol) const {
    return m_bindings ? Lookup(m_bindings->targetsBySymbol, symbol) : nullptr;
}

TextView CSLCOLLADAModel::FindMaterialSymbol(TextView target) const {
    return m_bindings ? Lookup(m_bindings->symbolsByTarget, target) : nullptr;
}

CCOLLADATemplate* CSLCOLLADAModel::AddInstanceMaterial(CCOLLADATemplate& parent, const CSLBaseMaterial& material) {
    CCOLLADATemplate* binding = parent.AddChild(kBinding);
    binding->AddAttribute("symbol", material.GetName());
    binding->AddAttribute("target", Join("#", material.GetName()));
    return binding;
}

CCOLLADATemplate* CSLCOLLADAModel::FindInstanceMaterial(TextView materialName) const {
    if (CCOLLADATemplate* binding = m_bindings ? m_bindings->byTarget.Find(materialName) : nullptr) return binding;
    // What the caller has added since stands at the end.
    const CCOLLADATemplate* technique = BindingTechnique();
    // The index covers the first `indexedCount` children, so the search starts right behind them,
    // or at 0 when there is no index. This relies on new elements being appended; after a removal
    // the index has to be built again.
    for (int index = m_bindings ? m_bindings->indexedCount : 0;
         technique && index < technique->GetChildren().GetCount(); ++index) {
        CCOLLADATemplate* binding = AsElement(technique->GetChildren().Item(index));
        if (!binding || !binding->IsNamed(kBinding) || TargetOf(*binding).IsNull()) continue;
        if (TargetOf(*binding) == materialName) return binding;
    }
    return nullptr;
}

void CSLCOLLADAModel::IndexMaterialBindings() {
    const CCOLLADATemplate* technique = BindingTechnique();
    // A node with neither a technique nor earlier bindings gets no block.
    if (!technique && !m_bindings) return;
    MaterialBindings& bindings = Bindings();
    // Cleared even when the technique is gone, so that the index does not lead to elements that
    // were removed.
    bindings.byTarget.Clear();
    bindings.indexedCount = technique ? technique->GetChildren().GetCount() : 0;
    if (!technique) return;
    for (CCOLLADATemplate* binding : technique->Children(kBinding)) bindings.byTarget.Add(TargetOf(*binding), binding);
}

CCOLLADATemplate* CSLCOLLADAModel::BindingTechnique() const {
    const CCOLLADATemplate* instance = InstanceElement();
    return instance ? TechniqueOf(*instance) : nullptr;
}

void CSLCOLLADAModel::ReadMaterialBindings() {
    const CCOLLADATemplate* technique = BindingTechnique();
    if (!technique) return;
    IndexMaterialBindings();
    for (const CCOLLADATemplate* binding : technique->Children(kBinding)) {
        const TextView symbol = binding->Attribute("symbol");
        const TextView target = TargetOf(*binding);
        // The symbol "mat0" with the target "#steel" is noted, while "steel" with "#steel" is not,
        // since the symbol is then the id itself.
        if (!symbol.IsNull() && !target.IsNull() && symbol != target) AddMaterialBinding(symbol, target);
    }
}

void CSLCOLLADAModel::SynchronizeMaterialBindings() {
    if (!Node() || !InstanceElement()) return;
    const std::vector<CCOLLADATemplate*> children = Node()->Children();
    for (const CCOLLADATemplate* child : children) {
        // Existing targets follow their materials before new bindings are made, and this covers
        // hidden instances as well. Bindings for the mesh go only to the first instance.
        if (CCOLLADATemplate* technique = TechniqueOf(*child)) RetargetBindings(*technique, Names());
    }
    if (const auto* mesh = PrimitiveAs<CSLQELMesh>(this)) BindMaterialsOf(*mesh);

    // COLLADA allows no empty one.
    for (const CCOLLADATemplate* child : children) {
        const CCOLLADATemplate* technique = TechniqueOf(*child);
        // The parent is the "bind_material", which goes as a whole. This waits until the mesh is
        // bound, since that step can both fill a technique and empty it.
        if (technique && technique->GetChildren().GetCount() == 0) Scene()->RemoveTemplate(technique->GetParent());
    }
    // Built last, because the steps above add and delete the elements that the index refers to.
    IndexMaterialBindings();
}

void CSLCOLLADAModel::BindMaterialsOf(const CSLQELMesh& mesh) {
    const std::vector<MaterialUse> uses = MaterialUses(mesh, GlobalMaterial());
    // Without uses, a technique is not made, but one that exists is still worked through, so that
    // bindings added for former uses go.
    if (uses.empty() && !BindingTechnique()) return;
    CCOLLADATemplate& technique =
        *InstanceElement()->FindOrAddChild("bind_material")->FindOrAddChild("technique_common");

    NameMap<CCOLLADATemplate> bySymbol;
    for (CCOLLADATemplate* binding : technique.Children(kBinding)) bySymbol.Add(binding->Attribute("symbol"), binding);

    std::vector<Link<CCOLLADATemplate>>& added = Bindings().added;
    std::unordered_set<const CdotQELTemplate*> unused;
    // Each binding made by an earlier run starts out as unused, and every use below takes its own
    // off the set. Bindings that were read are not in the set, so they stay even when no list uses
    // them.
    for (const Link<CCOLLADATemplate>& binding : added) unused.insert(binding.Get());
    for (const MaterialUse& use : uses) {
        CCOLLADATemplate* binding = bySymbol.Find(use.symbol);
        if (!binding) {
            binding = added.emplace_back(AddInstanceMaterial(technique, *use.material)).Get();
            // `AddInstanceMaterial` has written the material's name, but the list may use another
            // symbol. Entering the binding under that symbol lets a second list with the same one
            // find it instead of adding a duplicate.
            binding->SetAttribute("symbol", use.symbol);
            bySymbol.Add(use.symbol, binding);
        }
        // A material of another document has only a stand-in here.
        if (binding->Attribute("target").find('#') == 0 || use.symbol != use.material->GetName()) {
            // A list symbol "mat0" for the material "steel" gets "#steel" whatever the target was.
            // With the symbol "steel", a target that does not begin with "#" is kept.
            binding->SetAttribute("target", Join("#", use.material->GetName()));
        }
        unused.erase(binding);
    }
    technique.GetChildren().DeleteIf([&](const CdotQELTemplate& child) { return unused.contains(&child); });
    // Has to follow the deletion, which turns the links to the deleted elements null.
    std::erase_if(added, [](const Link<CCOLLADATemplate>& binding) { return !binding; });
}

}  // namespace lanthorn
