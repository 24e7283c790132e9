/*
 * Builds, reads and changes the elements of a COLLADA document tree. Attributes live in one of two
 * places: packed into the same arena piece right behind the element, or as ordinary parameters
 * among the rare members. A non-zero `m_documentAttributeCount` means the packed place, and
 * readers ask it first. `ParameterAttributes` turns the packed ones into parameters and sets the
 * count to zero, and nothing here packs them again. The searches walk children in document order,
 * and the technique below "extra" that they find is kept for the next call.
 */
#include "lanthorn/fileio/xml/collada_template.h"

#include <cstring>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

#include "lanthorn/base/uri.h"
#include "lanthorn/fileio/parser/parser.h"
#include "lanthorn/fileio/xml/collada_writer.h"
#include "lanthorn/fileio/xml/element_content.h"
#include "lanthorn/fileio/xml/value_text.h"

namespace lanthorn {
namespace {

/// An element whose attributes would make a larger piece keeps them as parameters, so that a block holds many.
constexpr std::size_t kLargestPiece = Arena::kLargestMember;

// `FindExtraTechnique` looks for this profile and `GetExtraTechnique` writes it, so both must use
// the same text for a made technique to be found again.
constexpr TextView kOwnProfile = "QEL";

constexpr TemplateCallbacks kElementCallbacks{ReadTemplateGeneric, WriteCOLLADAElement, WriteCOLLADAElementEnd};

// Runs from the back, so the last of several attributes with one name wins.
// `DocumentAttributes::Find` does the same, which keeps lookups equal before and after the packed
// attributes become parameters.
CdotQELParam* FindLast(const CdotQELParams& params, TextView name) {
    for (int index = params.GetCount() - 1; index >= 0; --index) {
        if (params.Item(index)->IsNamed(name)) return params.Item(index);
    }
    return nullptr;
}

// Null has two causes: another name, or a template of that name for which `AsElement` gives null.
CCOLLADATemplate* IfElementNamed(CdotQELTemplate* candidate, TextView name) {
    return candidate->IsNamed(name) ? AsElement(candidate) : nullptr;
}

/// The first element of that name below `top`, in document order, for which `stopsAt` holds.
template <typename Predicate>
CCOLLADATemplate* SearchBelow(const CdotQELTemplate& top, TextView name, bool skipNodes, const Predicate& stopsAt) {
    // A child is tested before anything below it, which gives document order. The predicate runs
    // once per element of that name, so it may count or collect.
    for (CdotQELTemplate* child : top.GetChildren()) {
        if (CCOLLADATemplate* match = IfElementNamed(child, name); match && stopsAt(match)) return match;
        // The flag holds for the direct children of `top` alone, since the recursion passes false.
        // A "node" child can still match by itself; what is skipped is everything below it.
        if (skipNodes && child->IsNamed("node")) continue;
        if (CCOLLADATemplate* found = SearchBelow(*child, name, false, stopsAt)) return found;
    }
    return nullptr;
}

// Appends whatever the value holds, converted to the wanted number type. Text is parsed into an
// array first and then goes through this function again.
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
        // Reached when the value is an array of another element type than the wanted one. Floats
        // go back in as single values, so an element becomes an integer by the same `AsInt` as a
        // lone number.
        for (const float element : value.Elements<float>()) AppendNumbers(numbers, TinyVariant::Float(element));
        for (const int element : value.Elements<std::int32_t>()) numbers.push_back(static_cast<Number>(element));
        for (const int element : value.Elements<std::int16_t>()) numbers.push_back(static_cast<Number>(element));
    }
}

// Joins the values of all parameters in their order: an integer array {1, 2} followed by a
// parameter with the number 3 gives {1, 2, 3}.
template <typename Number>
std::vector<Number> NumbersOf(const CdotQELParams& params) {
    std::vector<Number> numbers;
    for (const CdotQELParam* param : params) AppendNumbers(numbers, param->GetValue());
    return numbers;
}

/// The names that `CommonAttributeNumber` numbers, in its order.
constexpr std::string_view kCommonAttributeNames[] = {
    "id",      "sid",      "name",   "count",  "source",   "stride",  "offset",         "semantic",  "set",
    "type",    "url",      "target", "symbol", "material", "profile", "input_semantic", "input_set", "method",
    "texture", "texcoord", "ref",    "meter",  "version",  "opaque",  "start",          "end",       "platform",
};
// The names take the numbers 0 to 26, so the mark for an uncommon name must lie above them to be
// told apart.
static_assert(std::size(kCommonAttributeNames) < kUncommonAttribute);

/// As `CDYBCNode::IsNamed`.
bool IsSpelt(TextView name, TextView wanted) {
    // A null on either side matches nothing, not even another null.
    return !wanted.IsNull() && !name.IsNull() && name == wanted;
}

/// A parameter for each of the `count` attributes that `attributeAt(int index)` gives, sharing its name if it has one
/// to share; they take one allocation.
template <typename AttributeAt>
CdotQELParams ParametersOf(std::size_t count, AttributeAt attributeAt) {
    CdotQELParams params;
    // All parameters are made here at once; the loop then fills them in place.
    params.AddBlock(static_cast<int>(count));
    for (int i = 0; i < params.GetCount(); ++i) {
        const DocumentAttribute attribute = attributeAt(i);
        CdotQELParam& param = *params.Item(i);
        // Without a name, the number must be one of a common name, because it indexes the table
        // unchecked.
        if (attribute.name) {
            param.Name() = *attribute.name;
        } else {
            param.Name().SetText(kCommonAttributeNames[attribute.common]);
        }
        param.SetValue(TinyVariant::String(attribute.text));
    }
    return params;
}

}  // namespace

// The number is the place in the table: "id" gives 0, "sid" 1 and "platform" 26. Packed attributes
// store it instead of the name, and `Name` turns it back.
std::uint8_t CommonAttributeNumber(TextView name) {
    const auto* const found = std::ranges::find(kCommonAttributeNames, name);
    return found == std::end(kCommonAttributeNames)
               ? kUncommonAttribute
               : static_cast<std::uint8_t>(found - std::begin(kCommonAttributeNames));
}

/// In one of two forms. Most often all names are common and all texts short: then the number of each name, the length
/// of each text, and the texts, each with a NUL. Otherwise the name of each attribute as a shared text, then where its
/// text lies among the texts, and then the texts.
class CCOLLADATemplate::DocumentAttributes {
public:
    /// Those of the element.
    explicit DocumentAttributes(const CCOLLADATemplate& element)
        : m_first(const_cast<CCOLLADATemplate*>(&element) + 1),
          m_count(element.m_documentAttributeCount),
          m_isCompact(element.m_hasCompactAttributes) {}

    /// What the attributes take behind their element: whether they are in the compact form, and the bytes without the
    /// padding behind them.
    struct Layout {
        bool isCompact;
        std::size_t bytes;
    };
    // Must agree byte for byte with what `MakeAt` writes, since the room is allocated from this
    // result. For id="a1" and sid="b" the compact form takes 2 * 2 bytes for numbers and lengths
    // and 3 + 2 for the texts, 9 in all.
    static Layout LayoutOf(std::span<const DocumentAttribute> attributes) {
        bool isCompact = true;
        std::size_t texts = 0;
        for (const DocumentAttribute& attribute : attributes) {
            // One uncommon name or one text above 255 bytes puts all attributes into the other
            // form. The loop still runs on, as the sum of the texts is needed either way.
            isCompact = isCompact && attribute.common != kUncommonAttribute && attribute.text.size() <= kLongestShort;
            texts += attribute.text.size() + 1;
        }
        const std::size_t perAttribute = isCompact ? 2 : sizeof(CDYBCString) + sizeof(Place);
        return {isCompact, attributes.size() * perAttribute + texts};
    }

    /// In room of `LayoutOf` them, right behind the element, which they must fit with it into `kLargestPiece`.
    static void MakeAt(CCOLLADATemplate& element, std::span<const DocumentAttribute> attributes, bool isCompact) {
        // Count and form must be set before `made` is constructed, because it copies both from the
        // element and derives all positions from them. The cast loses nothing: `NewElement` does
        // not come here with more than 255 attributes.
        element.m_documentAttributeCount = static_cast<std::uint8_t>(attributes.size());
        element.m_hasCompactAttributes = isCompact;
        const DocumentAttributes made(element);
        char* texts = made.Texts();
        if (isCompact) {
            // For id="a1" and sid="b" this writes the numbers 0 and 1, the lengths 2 and 1, and
            // then "a1" and "b" with a NUL behind each.
            for (std::size_t i = 0; i < attributes.size(); ++i) {
                made.Numbers()[i] = attributes[i].common;
                made.Lengths()[i] = static_cast<std::uint8_t>(attributes[i].text.size());
                texts = CopyText(texts, attributes[i].text);
            }
            return;
        }
        // The room is raw memory, so the names are constructed in place, and `DestroyNames` has to
        // end them later. Each name pointer is dereferenced here, so even a common attribute needs
        // one when another attribute forces this form.
        for (std::size_t i = 0; i < attributes.size(); ++i) {
            ::new (made.Names() + i) CDYBCString(*attributes[i].name);
            // The offset counts from the first text, not from the element.
            made.Places()[i] = {static_cast<std::uint16_t>(texts - made.Texts()),
                                static_cast<std::uint16_t>(attributes[i].text.size())};
            texts = CopyText(texts, attributes[i].text);
        }
    }

    std::size_t Count() const { return m_count; }
    TextView Name(std::size_t index) const {
        return m_isCompact ? TextView(kCommonAttributeNames[Numbers()[index]]) : Names()[index].View();
    }
    /// Terminated.
    TextView Text(std::size_t index) const {
        if (!m_isCompact) return TextView(std::string_view(Texts() + Places()[index].offset, Places()[index].length));
        const std::uint8_t* const lengths = Lengths();
        std::size_t offset = 0;
        // The compact form stores no offsets, so the texts before this one are added up with their
        // NULs. With the lengths 2 and 1, the text at index 1 starts at 0 + 2 + 1 = 3.
        for (std::size_t i = 0; i < index; ++i) offset += lengths[i] + std::size_t{1};
        return TextView(std::string_view(Texts() + offset, lengths[index]));
    }
    /// That of the last attribute of that name; null when there is none.
    TextView Find(TextView name) const {
        // The compact branch compares without `IsSpelt`, so a null name has to be turned away
        // before it.
        if (name.IsNull()) return TextView();
        // Starts one past the end, and the loops lower it before each comparison. When nothing
        // matches, the last step takes the unsigned index from 0 to its largest value, so `index <
        // m_count` fails and the result is null.
        std::size_t index = m_count;
        if (m_isCompact) {
            const std::uint8_t* const numbers = Numbers();
            while (index-- > 0 && kCommonAttributeNames[numbers[index]] != name) {
            }
        } else {
            const CDYBCString* const names = Names();
            while (index-- > 0 && !IsSpelt(names[index].View(), name)) {
            }
        }
        return index < m_count ? Text(index) : TextView();
    }
    // Leaves the packed attributes as they are. `Clone` relies on that, while
    // `ParameterAttributes` drops them itself afterwards.
    CdotQELParams Parameters() const {
        return ParametersOf(m_count, [this](int i) {
            return m_isCompact ? DocumentAttribute{nullptr, Text(i), Numbers()[i]}
                               : DocumentAttribute{&Names()[i], Text(i)};
        });
    }
    /// Leaves the texts, so that views of them stay valid while the element lives.
    void DestroyNames() const {
        // The names are the one part with something to destroy, and the compact form has none.
        // This must run once per element, so a caller other than the destructor has to set the
        // count to zero.
        if (!m_isCompact) std::ranges::destroy(std::span(Names(), m_count));
    }

private:
    /// The longest text of the compact form.
    static constexpr std::size_t kLongestShort = std::numeric_limits<std::uint8_t>::max();
    /// Of the text, from the first text. The element and its attributes fit into `kLargestPiece`.
    struct Place {
        std::uint16_t offset;
        std::uint16_t length;
    };
    // Offsets and lengths stay below the size of the piece, so this makes 16 bits enough for them.
    static_assert(kLargestPiece <= std::numeric_limits<std::uint16_t>::max());
    // The places follow the last name without padding, so any address where a name may end must
    // also suit a `Place`.
    static_assert(alignof(CDYBCString) % alignof(Place) == 0);

    /// Returns where the next text goes.
    static char* CopyText(char* to, TextView text) {
        // `memcpy` must not be given a null pointer, even for zero bytes, and an empty text may
        // have one. The NUL is written regardless, as `LayoutOf` counts it for empty texts too.
        if (!text.empty()) std::memcpy(to, text.data(), text.size());
        to[text.size()] = '\0';
        return to + text.size() + 1;
    }
    CDYBCString* Names() const { return static_cast<CDYBCString*>(m_first); }
    Place* Places() const { return reinterpret_cast<Place*>(Names() + m_count); }
    std::uint8_t* Numbers() const { return static_cast<std::uint8_t*>(m_first); }
    std::uint8_t* Lengths() const { return Numbers() + m_count; }
    // The texts come last in both forms, behind the lengths or behind the places.
    char* Texts() const {
        return m_isCompact ? reinterpret_cast<char*>(Lengths() + m_count) : reinterpret_cast<char*>(Places() + m_count);
    }

    // The first byte behind the element: the first name's number in the compact form, otherwise
    // the first shared name.
    void* m_first;
    // A copy from the time of construction. It does not follow when the element's own count
    // becomes zero, so an object like this must not be used after that.
    std::size_t m_count;
    bool m_isCompact;
};

static_assert(sizeof(CCOLLADATemplate) == sizeof(CdotQELTemplate), "an element takes no more room than a template");

// The element is made inline, as the most frequent call of its constructor.
[[gnu::flatten]] std::unique_ptr<CCOLLADATemplate> ElementArena::NewElement(
    std::span<const DocumentAttribute> attributes) {
    using DocumentAttributes = CCOLLADATemplate::DocumentAttributes;
    // The names begin right behind the element without padding, which is aligned for them only if
    // both conditions hold.
    static_assert(alignof(CDYBCString) <= alignof(CCOLLADATemplate) &&
                  sizeof(CCOLLADATemplate) % alignof(CDYBCString) == 0);

    const DocumentAttributes::Layout layout = DocumentAttributes::LayoutOf(attributes);
    const std::size_t piece = sizeof(CCOLLADATemplate) + (attributes.empty() ? 0 : layout.bytes);
    // Two limits lead to the fallback: the size of a piece, and the count, which has to fit into
    // one byte. The attributes then become parameters from the start.
    if (piece > kLargestPiece || attributes.size() > std::numeric_limits<std::uint8_t>::max()) {
        std::unique_ptr<CCOLLADATemplate> element = NewElement();
        element->Rare().attributes = ParametersOf(attributes.size(), [&](int i) { return attributes[i]; });
        return element;
    }
    void* const room = m_arena.Allocate(piece, alignof(CCOLLADATemplate));
    CCOLLADATemplate* element;
    try {
        element = ::new (room) CCOLLADATemplate;
    } catch (...) {
        // Nothing owns the room until the element exists, so it is given back by hand if the
        // constructor throws.
        Arena::Free(room);
        throw;
    }
    // Comes after the constructor, because it sets members of the finished element.
    if (!attributes.empty()) DocumentAttributes::MakeAt(*element, attributes, layout.isCompact);
    return std::unique_ptr<CCOLLADATemplate>(element);
}

CCOLLADATemplate::CCOLLADATemplate(TextView name) {
    // Most elements are named after they are made.
    if (!name.IsNull()) Name().SetText(name);
    // The callbacks are registered once, when the first element is made; later elements just store
    // the number.
    static const std::uint16_t kElementCallbacksNumber = CallbacksNumber(kElementCallbacks);
    SetCallbacksNumber(kElementCallbacksNumber);
}

CCOLLADATemplate::~CCOLLADATemplate() {
    // After `ParameterAttributes` the count is zero, so names that it has already destroyed are
    // not destroyed again.
    if (m_documentAttributeCount > 0) DocumentAttributes(*this).DestroyNames();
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
    // Names the base version because the one of this class would put the constructor's writers
    // back, and those are replaced next anyway.
    element->CdotQELTemplate::InitFromSchema(typeName, parser);
    // Keeps the reader that the initialisation left and changes just the two writers.
    element->SetCallbacks({element->GetReadCallback(), WriteTemplateAsCOLLADA, WriteTemplateAsCOLLADAEnd});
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
    // A call before the element has a parent is dropped, not remembered for later.
    if (name.empty() || !GetParent() || GetWriteStyle() == EWriteStyle::kNoID) return;
    // The name may be a view of either text that it replaces.
    CdotQELTemplate::SetInstanceName(SetAttribute("id", name)->GetValue().Text());
}

void CCOLLADATemplate::InitFromSchema(TextView typeName, const CQELParser* parser) {
    // The writers are saved because the base initialisation may set its own. Afterwards the reader
    // comes from there and the writers are those from before the call.
    const TemplateWriter writer = GetWriteCallback();
    const TemplateWriter endWriter = GetWriteEndCallback();
    CdotQELTemplate::InitFromSchema(typeName, parser);
    SetCallbacks({GetReadCallback(), writer, endWriter});
}

std::unique_ptr<CdotQELTemplate> CCOLLADATemplate::Clone() const {
    auto clone = Create();
    CloneInto(*clone);
    // The clone has no room behind it for packed attributes, so it gets parameters whichever form
    // the source uses. The source keeps its form.
    if (const auto given = Given()) {
        clone->Rare().attributes = given->Parameters();
    } else if (const CdotQELParams* attributes = AttributesIfAny(); attributes && attributes->GetCount() > 0) {
        CdotQELParams& copies = clone->Rare().attributes;
        for (const CdotQELParam* attribute : *attributes) copies.Add(attribute->Clone());
    }
    return clone;
}

// Although const, this changes where the attributes are kept, but not what they say. Calls after
// the first find the count at zero and return the same parameters.
CdotQELParams& CCOLLADATemplate::ParameterAttributes() const {
    CdotQELParams& attributes = Rare().attributes;
    if (const auto given = Given()) {
        // The order matters: the parameters are made from the names, so these are destroyed
        // afterwards, and the count goes to zero last. If making the parameters throws, the packed
        // form is still whole.
        attributes = given->Parameters();
        // The texts stay in the arena, unused, and earlier views of them stay valid.
        given->DestroyNames();
        m_documentAttributeCount = 0;
    }
    return attributes;
}

// Reads the packed attributes where they lie, so a lookup does not turn them into parameters.
TextView CCOLLADATemplate::Attribute(TextView name) const {
    if (m_documentAttributeCount > 0) return DocumentAttributes(*this).Find(name);
    const CdotQELParams* const attributes = AttributesIfAny();
    const CdotQELParam* const attribute = attributes ? FindLast(*attributes, name) : nullptr;
    return attribute ? attribute->GetValue().Text() : TextView();
}

// Visits duplicates too, in order. The visitor must not change this element's attributes, since
// that would destroy or move what is being walked.
void CCOLLADATemplate::ForEachAttributeText(const std::function<void(TextView name, TextView text)>& visit) const {
    if (const auto given = Given()) {
        for (std::size_t i = 0; i < given->Count(); ++i) visit(given->Name(i), given->Text(i));
        return;
    }
    if (const CdotQELParams* const attributes = AttributesIfAny()) {
        for (const CdotQELParam* attribute : *attributes) visit(attribute->Name(), ValueText(attribute->GetValue()));
    }
}

// Does not look for an existing attribute. A second one of the same name is added behind the first
// and hides it from `Attribute`.
CdotQELParam* CCOLLADATemplate::AddAttribute(TextView name, TextView text) {
    return Attributes().Add(name, TinyVariant::String(text));
}

// Changes the attribute that `Attribute` reads, the last of that name. With id="a" and id="b",
// setting "c" leaves "a" and "c", and a lookup gives "c".
CdotQELParam* CCOLLADATemplate::SetAttribute(TextView name, TextView text) {
    CdotQELParam* attribute = FindLast(Attributes(), name);
    if (!attribute) return AddAttribute(name, text);
    attribute->SetValue(TinyVariant::String(text));
    return attribute;
}

void CCOLLADATemplate::RemoveAttribute(TextView name) {
    Attributes().DeleteIf([name](const CdotQELParam& attribute) { return attribute.IsNamed(name); });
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
    // The flag is all that tells markup from ordinary text; the value is stored as the same kind
    // of string.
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

// Takes the first child of each name and never goes back: if the first "extra" has no "technique",
// a second "extra" is not tried. An empty list gives null, not this element.
CCOLLADATemplate* CCOLLADATemplate::FindPath(std::initializer_list<TextView> names) const {
    CCOLLADATemplate* found = nullptr;
    for (const TextView name : names) {
        found = (found ? found : this)->Child(name);
        // Without the break, a null `found` would make the next name start again from this
        // element.
        if (!found) break;
    }
    return found;
}

std::vector<CCOLLADATemplate*> CCOLLADATemplate::Children() const {
    std::vector<CCOLLADATemplate*> elements;
    // An upper bound, as children that are not elements are left out.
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
        // Never stops the search, so the walk passes every match, and its own null result is not
        // needed.
        return false;
    });
    return matches;
}

// The index counts from zero in document order; a negative one finds nothing.
CCOLLADATemplate* CCOLLADATemplate::FindDescendant(TextView name, int index, bool skipNodes) const {
    int matches = 0;
    return FindDescendantCounted(name, index, skipNodes, matches);
}

CCOLLADATemplate* CCOLLADATemplate::FindDescendantCounted(TextView name, int index, bool skipNodes,
                                                          int& matches) const {
    // The counter belongs to the caller, so one index can run over several subtrees. For index 2,
    // a first subtree with two matches leaves it at 2, and the first match in the next subtree is
    // the result.
    return SearchBelow(*this, name, skipNodes, [&](const CCOLLADATemplate*) { return matches++ == index; });
}

// Looks among the children of the parent, then of the grandparent, and so on up, so the nearest
// level wins. It does not go down into siblings, nor look at this element's own children.
CCOLLADATemplate* CCOLLADATemplate::FindByID(TextView id) const {
    for (const CdotQELTemplate* ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        if (CCOLLADATemplate* found = FindChildByID(*ancestor, id)) return found;
    }
    return nullptr;
}

CCOLLADATemplate* CCOLLADATemplate::ResolveSource() const {
    CDYBCString fragment;
    // Asks for the fragment alone: "#positions" leads to the id "positions". If the fragment stays
    // empty, `FindChildByID` finds nothing at any level and the result is null.
    DYSplitURI(Attribute("source"), nullptr, nullptr, nullptr, nullptr, &fragment);
    return FindByID(fragment);
}

// Ask again after anything that may have called `ParameterAttributes`, because the returned object
// does not notice the change.
std::optional<CCOLLADATemplate::DocumentAttributes> CCOLLADATemplate::Given() const {
    if (m_documentAttributeCount == 0) return std::nullopt;
    return DocumentAttributes(*this);
}

// The base refers to these members by its own type, so this class has to make the object for its
// own additions to exist.
std::unique_ptr<CdotQELTemplate::RareMembers> CCOLLADATemplate::NewRare() const {
    return std::make_unique<RareMembers>();
}

const CDYBCString& CCOLLADATemplate::InstancedName() const {
    // The function returns a reference, so the empty name must outlive the call. This also spares
    // making rare members just to read.
    static const CDYBCString kNone;
    return RareIfAny() ? RareIfAny()->instancedName : kNone;
}

CCOLLADATemplate* CCOLLADATemplate::KeepExtraTechnique(CCOLLADATemplate* technique) const {
    return (Rare().extraTechnique = technique).Get();
}

CCOLLADATemplate* CCOLLADATemplate::FindExtraTechnique() const {
    // A kept technique counts only while it has a parent. One that was taken out of the tree is
    // passed over, and the search runs again.
    if (const RareMembers* rare = RareIfAny(); rare && rare->extraTechnique && rare->extraTechnique->GetParent()) {
        return rare->extraTechnique.Get();
    }
    // With a lender the answer is entirely the lender's; "extra" children of this element are not
    // looked at.
    if (const CCOLLADATemplate* lender = ExtraLender()) return lender->FindExtraTechnique();

    // Walked in place: most elements that are asked have no "extra" at all.
    for (CdotQELTemplate* extra : GetChildren()) {
        if (!IfElementNamed(extra, "extra")) continue;
        for (CdotQELTemplate* child : extra->GetChildren()) {
            CCOLLADATemplate* const technique = AsElement(child);
            // Goes by the profile, not by the child's name. Just a hit is kept: after a miss the
            // next call walks again, and so finds a technique added in between.
            if (technique && technique->Attribute("profile") == kOwnProfile) return KeepExtraTechnique(technique);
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
    // The technique is then made below the lender, where `FindExtraTechnique` will look for it.
    if (CCOLLADATemplate* lender = ExtraLender()) return lender->GetExtraTechnique();

    // Made first, so that failing to make it leaves the tree as it was.
    RareMembers& rare = Rare();
    // Adds a new "extra" even if there is one already, as long as none holds a technique with this
    // profile.
    CCOLLADATemplate* const technique = AddChild("extra")->AddChild("technique");
    technique->AddAttribute("profile", kOwnProfile);
    return (rare.extraTechnique = technique).Get();
}

// Gives null text both for a template that is not an element and for an element without the
// attribute.
TextView AttributeOf(const CdotQELTemplate* candidate, TextView name) {
    const CCOLLADATemplate* element = AsElement(candidate);
    return element ? element->Attribute(name) : TextView();
}

CCOLLADATemplate* FindChildByID(const CdotQELTemplate& parent, TextView id) {
    // Children without an id give a null text, which must not pass for a match with an empty id.
    if (id.empty()) return nullptr;
    for (CdotQELTemplate* child : parent.GetChildren()) {
        if (AttributeOf(child, "id") == id) return AsElement(child);
    }
    return nullptr;
}

}  // namespace lanthorn
