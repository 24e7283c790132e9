/*
 * Reads and builds the small parts of COLLADA elements: URLs and targets, lists of words, names,
 * inputs and whole "source" elements. The text functions return views into what they are given, so
 * the caller has to keep that text alive. Names of new elements, templates and parameters pass
 * through one cache for each thread, which lets equal names share a text without a lock. The
 * functions that change the tree work on the parent's own child list.
 */
#include "lanthorn/collada/document/elements.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "lanthorn/base/number_text.h"

namespace lanthorn {
namespace {

/// The texts of names from constant tables, each made once for each thread that reads, by the address of its
/// characters. A text at an address that held another one replaces that.
const CDYBCString& SharedName(TextView name) {
    // The key is the address and not the text, so equal names at two addresses get two entries.
    // Entries are not removed while the thread runs, which is why names should come from constant
    // tables: names in passing buffers would add an entry for each new address.
    thread_local std::unordered_map<const char*, CDYBCString> names;
    // Most calls ask for the name of the call before, as each object of a kind makes the same elements. The map
    // keeps its entries where they are.
    thread_local std::pair<const char*, CDYBCString*> last{};
    // The address alone is not enough, since the same memory may hold another text by now.
    if (last.second && last.first == name.data() && last.second->View() == name) return *last.second;
    CDYBCString& shared = names[name.data()];
    if (shared.View() != name) shared.SetText(name);
    last = {name.data(), &shared};
    return shared;
}

}  // namespace

TextView FragmentOf(TextView url) {
    // "file.dae#box" gives "box"; "file.dae" gives an empty text that is not null.
    const std::size_t hash = url.find('#');
    return hash == TextView::npos ? TextView("") : TextView(url.substr(hash + 1));
}

TextView LocalID(TextView url) {
    // "#box" gives "box", but "file.dae#box" gives an empty text, because its "#" is not at the
    // start.
    return url.starts_with('#') ? FragmentOf(url) : "";
}

TextView TargetIDOf(const CCOLLADATemplate& channel) {
    const TextView target = channel.Attribute("target");
    // Without "(" or "/" the search gives `npos`, and the whole target is the id.
    return target.substr(0, target.find_first_of("(/"));
}

std::vector<CCOLLADATemplate*> WithDescendants(CCOLLADATemplate& top) {
    std::vector<CCOLLADATemplate*> elements;
    std::vector<CCOLLADATemplate*> waiting = {&top};
    while (!waiting.empty()) {
        const std::vector<CCOLLADATemplate*> children = elements.emplace_back(waiting.back())->Children();
        waiting.pop_back();
        // The last entry is taken next, so children go in reversed. For a with children b and c,
        // and d below b, the list waits as c, b; then b, d and c are taken in that order. Using a
        // list instead of recursion keeps deep documents off the call stack.
        waiting.insert(waiting.end(), children.rbegin(), children.rend());
    }
    return elements;
}

std::vector<TextView> SplitNames(TextView text) {
    std::vector<TextView> names;
    // For " a  b " the trimmed text gives "a", and the rest is trimmed to "b". Trimming before
    // each test means that a word is never empty, so the loop moves on every time.
    for (text = text.Trimmed(); !text.empty(); text = TextView(text.substr(names.back().size())).Trimmed()) {
        names.emplace_back(text.substr(0, text.find_first_of(" \t\r\n")));
    }
    return names;
}

TextView TrimmedText(const CCOLLADATemplate* element) {
    return element ? element->Text().Trimmed() : nullptr;
}

void SetElementText(CCOLLADATemplate* element, TextView text) {
    if (!element) return;
    element->Params().Clear();
    element->AddParameter(nullptr, text);
}

void SetNameAttribute(CCOLLADATemplate& element, TextView name) {
    if (name.empty()) {
        element.RemoveAttribute("name");
    } else {
        element.SetAttribute("name", name);
    }
}

void NameParameter(CdotQELParam& parameter, TextView name) {
    // A null name leaves the parameter nameless, and a name that it already has is kept.
    if (!name.IsNull() && parameter.Name().GetLength() == 0) parameter.Name() = SharedName(name);
}

void AddNamedParameters(CdotQELParams& params, std::initializer_list<std::pair<const char*, TinyVariant>> values) {
    // The index of the first new parameter: with two present and three values, the loop fills 2, 3
    // and 4.
    int index = params.AddBlock(static_cast<int>(values.size()));
    for (const auto& [name, value] : values) {
        CdotQELParam& parameter = *params.Item(index++);
        NameParameter(parameter, name);
        parameter.SetValue(value);
    }
}

std::unique_ptr<CCOLLADATemplate> NewNamedElement(TextView name) {
    auto element = CCOLLADATemplate::Create();
    element->Name() = SharedName(name);
    return element;
}

std::unique_ptr<CdotQELTemplate> NewNamedTemplate(TextView name) {
    auto storage = CdotQELTemplate::Create();
    storage->Name() = SharedName(name);
    return storage;
}

CCOLLADATemplate* FindInput(const CCOLLADATemplate& parent, TextView semantic) {
    for (CCOLLADATemplate* input : parent.Children("input")) {
        if (input->Attribute("semantic") == semantic) return input;
    }
    return nullptr;
}

CCOLLADATemplate* AddEmptyElement(CCOLLADATemplate& parent, TextView name) {
    CCOLLADATemplate* element = parent.AddChild(name);
    element->SetWriteStyle(EWriteStyle::kEmptyElement);
    return element;
}

void RemoveChildren(CdotQELTemplate& parent, TextView name) {
    parent.GetChildren().DeleteIf([&](const CdotQELTemplate& child) { return child.IsNamed(name); });
}

void SortChildren(CdotQELTemplate& parent, const std::function<int(const CdotQELTemplate& child)>& rankOf) {
    CdotQELTemplates& list = parent.GetChildren();
    const auto precedes = [&](const auto& a, const auto& b) { return rankOf(*a) < rankOf(*b); };
    // A list already in order is left untouched. Otherwise only the owning pointers move, so
    // pointers to the children stay valid.
    if (std::is_sorted(list.begin(), list.end(), precedes)) return;

    std::vector<std::unique_ptr<CdotQELTemplate>> children = list.RemoveAll();
    std::stable_sort(children.begin(), children.end(), precedes);
    for (std::unique_ptr<CdotQELTemplate>& child : children) list.Add(std::move(child));
}

CCOLLADATemplate* WriteCOLLADASource(CCOLLADATemplate& parent, TextView idPrefix, TextView idSuffix, TinyVariant values,
                                     int accessorCount, int stride, TextView parameterType) {
    const std::string id = Join(idPrefix, "-", idSuffix);
    CCOLLADATemplate* source = parent.AddChild("source");
    source->AddAttribute("id", id);

    CCOLLADATemplate* array = source->AddChild(values.IsString() ? "IDREF_array" : "float_array");
    // A text of ids doesn't tell its number of ids, so that is worked out as accessors times
    // stride, in 64 bits to avoid overflow. Floats are counted directly: 8 accessors of stride 3
    // go with 24 values. This has to come before `values` is moved into the array below.
    array->AddAttribute("count", FormatInt(values.IsString() ? std::int64_t{accessorCount} * stride : values.Count()));
    array->AddAttribute("id", Join(id, "-array"));
    array->AddParameter("array", std::move(values));

    CCOLLADATemplate* accessor = source->AddChild("technique_common")->AddChild("accessor");
    accessor->AddAttribute("count", FormatInt(accessorCount));
    accessor->AddAttribute("stride", FormatInt(stride));
    // Has to match the array's id above: "box" and "positions" give the source "box-positions",
    // the array "box-positions-array" and this reference "#box-positions-array".
    accessor->AddAttribute("source", Join("#", id, "-array"));
    AddEmptyElement(*accessor, "param")->AddAttribute("type", parameterType);
    return source;
}

}  // namespace lanthorn
