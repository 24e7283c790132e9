#include "lanthorn/fileio/xml/collada_template.h"

#include <atomic>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

#include "lanthorn/base/uri.h"
#include "lanthorn/fileio/parser/parser.h"
#include "lanthorn/fileio/xml/collada_writer.h"
#include "lanthorn/fileio/xml/element_content.h"

namespace lanthorn {
namespace {

/// The elements of an arena's block: some 16 KB.
constexpr int kElementsPerBlock = 64;

constexpr TextView kOwnProfile = "QEL";

CdotQELParam* FindLast(const CdotQELParams& params, TextView name) {
    for (int index = params.GetCount() - 1; index >= 0; --index) {
        if (params.Item(index)->IsNamed(name)) return params.Item(index);
    }
    return nullptr;
}

CCOLLADATemplate* IfElementNamed(CdotQELTemplate* candidate, TextView name) {
    return candidate->IsNamed(name) ? AsElement(candidate) : nullptr;
}

/// The first element of that name below `top`, in document order, for which `stopsAt` holds.
template <typename Predicate>
CCOLLADATemplate* SearchBelow(const CdotQELTemplate& top, TextView name, bool skipNodes, const Predicate& stopsAt) {
    for (CdotQELTemplate* child : top.GetChildren()) {
        if (CCOLLADATemplate* match = IfElementNamed(child, name); match && stopsAt(match)) return match;
        if (skipNodes && child->IsNamed("node")) continue;
        if (CCOLLADATemplate* found = SearchBelow(*child, name, false, stopsAt)) return found;
    }
    return nullptr;
}

template <typename Number>
void AppendNumbers(std::vector<Number>& numbers, const TinyVariant& value) {
    constexpr bool kWantsFloats = std::is_same_v<Number, float>;
    if (value.IsString()) {
        int count = 0;
        AppendNumbers(numbers,
                      kWantsFloats ? TextToFloatArray(value.Text(), count) : TextToIntegerArray(value.Text(), count));
    } else if (value.IsNumber()) {
        numbers.push_back(static_cast<Number>(kWantsFloats ? value.AsDouble() : value.AsInt()));
    } else if (value.IsArrayOf<Number>()) {
        numbers.insert(numbers.end(), value.Elements<Number>().begin(), value.Elements<Number>().end());
    } else {
        for (const float element : value.Elements<float>()) AppendNumbers(numbers, TinyVariant::Float(element));
        for (const int element : value.Elements<std::int32_t>()) numbers.push_back(static_cast<Number>(element));
        for (const int element : value.Elements<std::int16_t>()) numbers.push_back(static_cast<Number>(element));
    }
}

template <typename Number>
std::vector<Number> NumbersOf(const CdotQELParams& params) {
    std::vector<Number> numbers;
    for (const CdotQELParam* param : params) AppendNumbers(numbers, param->GetValue());
    return numbers;
}

}  // namespace

struct ElementArena::Block {
    /// The elements in the block, and one more while the arena takes places from it. Parts of a tree may die in
    /// different threads.
    std::atomic<std::size_t> owners{1};

    static std::size_t Bytes() { return sizeof(Block) + kElementsPerBlock * sizeof(CCOLLADATemplate); }
    /// Counted from 1.
    void* Place(int slot) {
        return reinterpret_cast<std::byte*>(this) + sizeof(Block) + (slot - 1) * sizeof(CCOLLADATemplate);
    }
    static Block* Of(CCOLLADATemplate* element, int slot) {
        std::byte* const start =
            reinterpret_cast<std::byte*>(element) - sizeof(Block) - (slot - 1) * sizeof(CCOLLADATemplate);
        return std::launder(reinterpret_cast<Block*>(start));
    }

    void Release() {
        if (owners.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            this->~Block();
            ::operator delete(this);
        }
    }
};

ElementArena::~ElementArena() {
    if (m_block) m_block->Release();
}

std::unique_ptr<CCOLLADATemplate> ElementArena::NewElement() {
    static_assert(sizeof(Block) % alignof(CCOLLADATemplate) == 0, "the elements after it keep their alignment");
    static_assert(kElementsPerBlock <= std::numeric_limits<decltype(CCOLLADATemplate::m_arenaSlot)>::max());
    if (!m_block || m_taken == kElementsPerBlock) {
        void* const storage = ::operator new(Block::Bytes());
        if (m_block) m_block->Release();
        m_block = ::new (storage) Block;
        m_taken = 0;
    }
    // Nothing is taken unless the element is made.
    auto* const element = ::new (m_block->Place(m_taken + 1)) CCOLLADATemplate;
    element->m_arenaSlot = static_cast<std::uint16_t>(++m_taken);
    m_block->owners.fetch_add(1, std::memory_order_relaxed);
    return std::unique_ptr<CCOLLADATemplate>(element);
}

void ElementArena::Release(CCOLLADATemplate* element, int slot) {
    Block::Of(element, slot)->Release();
}

// Out of line, so that the compiler sees this family and not the global functions that they call.
[[gnu::noinline]] void* CCOLLADATemplate::operator new(std::size_t size) {
    return ::operator new(size);
}

[[gnu::noinline]] void CCOLLADATemplate::operator delete(CCOLLADATemplate* element, std::destroying_delete_t) {
    const int slot = element->m_arenaSlot;
    if (slot != 0) {
        element->~CCOLLADATemplate();
        ElementArena::Release(element, slot);
        return;
    }
    // The element may be part of a larger object, which its destructor ends whole.
    void* const storage = dynamic_cast<void*>(element);
    element->~CCOLLADATemplate();
    ::operator delete(storage);
}

[[gnu::noinline]] void CCOLLADATemplate::operator delete(void* storage) {
    ::operator delete(storage);
}

CCOLLADATemplate::CCOLLADATemplate(TextView name) : CdotQELTemplate(name) {
    SetWriteCallback(WriteCOLLADAElement);
    SetWriteEndCallback(WriteCOLLADAElementEnd);
}

std::unique_ptr<CCOLLADATemplate> CCOLLADATemplate::Create(TextView name) {
    return std::make_unique<CCOLLADATemplate>(name);
}

CCOLLADATemplate* CCOLLADATemplate::Create(CdotQELTemplate& parent, TextView name) {
    return AddToParent(Create(name), parent);
}

std::unique_ptr<CCOLLADATemplate> CCOLLADATemplate::CreateFromSchema(TextView typeName, const CQELParser* parser) {
    // With a schema, the element takes the text of its definition's name, which costs nothing to copy.
    auto element = Create(parser ? TextView() : typeName);
    element->InitFromSchema(typeName, parser);
    element->SetWriteCallback(WriteTemplateAsCOLLADA);
    element->SetWriteEndCallback(WriteTemplateAsCOLLADAEnd);
    return element;
}

CCOLLADATemplate* CCOLLADATemplate::CreateFromSchema(CdotQELTemplate& parent, TextView typeName,
                                                     const CQELParser* parser) {
    return AddToParent(CreateFromSchema(typeName, parser), parent);
}

std::unique_ptr<CCOLLADATemplate> CCOLLADATemplate::CreateWithParameters(TextView name, int count, EVariantType type) {
    auto element = Create(name);
    for (int i = 0; i < count; ++i) element->AddParameter(nullptr, type);
    return element;
}

void CCOLLADATemplate::SetInstanceName(TextView name) {
    if (name.empty() || !GetParent() || m_writeStyle == EWriteStyle::kNoID) return;
    // The name may be a view of either text that it replaces.
    CdotQELTemplate::SetInstanceName(SetAttribute("id", name)->GetValue().Text());
}

void CCOLLADATemplate::InitFromSchema(TextView typeName, const CQELParser* parser) {
    const TemplateWriter writer = GetWriteCallback();
    const TemplateWriter endWriter = GetWriteEndCallback();
    CdotQELTemplate::InitFromSchema(typeName, parser);
    SetWriteCallback(writer);
    SetWriteEndCallback(endWriter);
}

std::unique_ptr<CdotQELTemplate> CCOLLADATemplate::Clone() const {
    auto clone = Create();
    CloneInto(*clone);
    for (const CdotQELParam* attribute : m_attributes) clone->m_attributes.Add(attribute->Clone());
    return clone;
}

TextView CCOLLADATemplate::Attribute(TextView name) const {
    const CdotQELParam* attribute = FindLast(m_attributes, name);
    return attribute ? attribute->GetValue().Text() : TextView();
}

CdotQELParam* CCOLLADATemplate::AddAttribute(TextView name, TextView text) {
    return m_attributes.Add(name, TinyVariant::String(text));
}

CdotQELParam* CCOLLADATemplate::SetAttribute(TextView name, TextView text) {
    CdotQELParam* attribute = FindLast(m_attributes, name);
    if (!attribute) return AddAttribute(name, text);
    attribute->SetValue(TinyVariant::String(text));
    return attribute;
}

void CCOLLADATemplate::RemoveAttribute(TextView name) {
    m_attributes.DeleteIf([name](const CdotQELParam& attribute) { return attribute.IsNamed(name); });
}

CdotQELParam* CCOLLADATemplate::AddParameter(TextView name, TinyVariant value) {
    return Params().Add(name, std::move(value));
}

CdotQELParam* CCOLLADATemplate::AddParameter(TextView name, TextView text) {
    return AddParameter(name, TinyVariant::String(text));
}

CdotQELParam* CCOLLADATemplate::AddParameter(TextView name, EVariantType type, double number) {
    return AddParameter(name, TinyVariant::Number(type, number));
}

CdotQELParam* CCOLLADATemplate::AddFloatParameter(TextView name, float number) {
    return AddParameter(name, TinyVariant::Float(number));
}

CdotQELParam* CCOLLADATemplate::AddMarkupParameter(TextView name, TextView markup) {
    CdotQELParam* param = AddParameter(name, markup);
    param->SetFlags(CdotQELParam::kWriteRaw);
    return param;
}

std::vector<float> CCOLLADATemplate::Floats() const {
    return NumbersOf<float>(Params());
}

std::vector<std::int32_t> CCOLLADATemplate::Integers() const {
    return NumbersOf<std::int32_t>(Params());
}

CCOLLADATemplate* CCOLLADATemplate::ParentElement() const {
    return AsElement(GetParent());
}

CCOLLADATemplate* CCOLLADATemplate::Child(TextView name) const {
    for (CdotQELTemplate* child : GetChildren()) {
        if (CCOLLADATemplate* element = IfElementNamed(child, name)) return element;
    }
    return nullptr;
}

CCOLLADATemplate* CCOLLADATemplate::FindPath(std::initializer_list<TextView> names) const {
    CCOLLADATemplate* found = nullptr;
    for (const TextView name : names) {
        found = (found ? found : this)->Child(name);
        if (!found) break;
    }
    return found;
}

std::vector<CCOLLADATemplate*> CCOLLADATemplate::Children() const {
    std::vector<CCOLLADATemplate*> elements;
    elements.reserve(static_cast<std::size_t>(GetChildren().GetCount()));
    for (CdotQELTemplate* child : GetChildren()) {
        if (CCOLLADATemplate* element = AsElement(child)) elements.push_back(element);
    }
    return elements;
}

std::vector<CCOLLADATemplate*> CCOLLADATemplate::Children(TextView name) const {
    std::vector<CCOLLADATemplate*> elements;
    for (CdotQELTemplate* child : GetChildren()) {
        if (CCOLLADATemplate* element = IfElementNamed(child, name)) elements.push_back(element);
    }
    return elements;
}

CCOLLADATemplate* CCOLLADATemplate::FindOrAddChild(TextView name) {
    CCOLLADATemplate* child = Child(name);
    return child ? child : AddChild(name);
}

std::vector<CCOLLADATemplate*> CCOLLADATemplate::Descendants(TextView name, bool skipNodes) const {
    std::vector<CCOLLADATemplate*> matches;
    SearchBelow(*this, name, skipNodes, [&matches](CCOLLADATemplate* match) {
        matches.push_back(match);
        return false;
    });
    return matches;
}

CCOLLADATemplate* CCOLLADATemplate::FindDescendant(TextView name, int index, bool skipNodes) const {
    int matches = 0;
    return FindDescendantCounted(name, index, skipNodes, matches);
}

CCOLLADATemplate* CCOLLADATemplate::FindDescendantCounted(TextView name, int index, bool skipNodes,
                                                          int& matches) const {
    return SearchBelow(*this, name, skipNodes, [&](const CCOLLADATemplate*) { return matches++ == index; });
}

CCOLLADATemplate* CCOLLADATemplate::FindByID(TextView id) const {
    for (const CdotQELTemplate* ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        if (CCOLLADATemplate* found = FindChildByID(*ancestor, id)) return found;
    }
    return nullptr;
}

CCOLLADATemplate* CCOLLADATemplate::ResolveSource() const {
    CDYBCString fragment;
    DYSplitURI(Attribute("source"), nullptr, nullptr, nullptr, nullptr, &fragment);
    return FindByID(fragment);
}

CCOLLADATemplate::RareMembers& CCOLLADATemplate::Rare() const {
    if (!m_rare) m_rare = std::make_unique<RareMembers>();
    return *m_rare;
}

const CDYBCString& CCOLLADATemplate::InstancedName() const {
    static const CDYBCString kNone;
    return m_rare ? m_rare->instancedName : kNone;
}

CCOLLADATemplate* CCOLLADATemplate::KeepExtraTechnique(CCOLLADATemplate* technique) const {
    return (Rare().extraTechnique = technique).Get();
}

CCOLLADATemplate* CCOLLADATemplate::FindExtraTechnique() const {
    if (m_rare && m_rare->extraTechnique && m_rare->extraTechnique->GetParent()) return m_rare->extraTechnique.Get();
    if (const CCOLLADATemplate* lender = ExtraLender()) return lender->FindExtraTechnique();

    for (const CCOLLADATemplate* extra : Children("extra")) {
        for (CCOLLADATemplate* technique : extra->Children()) {
            if (technique->Attribute("profile") == kOwnProfile) return KeepExtraTechnique(technique);
        }
    }
    return nullptr;
}

CCOLLADATemplate* CCOLLADATemplate::FindExtraChild(TextView name) const {
    const CCOLLADATemplate* technique = FindExtraTechnique();
    return technique ? technique->Child(name) : nullptr;
}

CCOLLADATemplate* CCOLLADATemplate::GetExtraTechnique() {
    if (CCOLLADATemplate* known = FindExtraTechnique()) return known;
    if (CCOLLADATemplate* lender = ExtraLender()) return lender->GetExtraTechnique();

    // Made first, so that failing to make it leaves the tree as it was.
    RareMembers& rare = Rare();
    CCOLLADATemplate* const technique = AddChild("extra")->AddChild("technique");
    technique->AddAttribute("profile", kOwnProfile);
    return (rare.extraTechnique = technique).Get();
}

TextView AttributeOf(const CdotQELTemplate* candidate, TextView name) {
    const CCOLLADATemplate* element = AsElement(candidate);
    return element ? element->Attribute(name) : TextView();
}

CCOLLADATemplate* FindChildByID(const CdotQELTemplate& parent, TextView id) {
    if (id.empty()) return nullptr;
    for (CdotQELTemplate* child : parent.GetChildren()) {
        if (AttributeOf(child, "id") == id) return AsElement(child);
    }
    return nullptr;
}

}  // namespace lanthorn
