// The elements of a COLLADA document, as templates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "lanthorn/base/arena.h"
#include "lanthorn/base/checked_cast.h"
#include "lanthorn/fileio/templates/template.h"

namespace lanthorn {

class ElementArena;

enum class EWriteStyle : std::uint8_t {
    kOrdinary = 0,
    /// `SetInstanceName` does nothing, so the element gets no "id" from it.
    kNoID = 1,
    /// Without children the element is written as `<name ... />`, and its values are left out.
    kEmptyElement = 3,
};

/// What `CommonAttributeNumber` gives for any other name.
inline constexpr std::uint8_t kUncommonAttribute = 0xFF;
/// The number of a name that many attributes of COLLADA's elements have, which an element of a document keeps in a
/// byte rather than in a shared text, or `kUncommonAttribute`. A reader finds it once for each name of a document.
std::uint8_t CommonAttributeNumber(TextView name);

/// An attribute on its way from a document into an element: a name that the element shares, its
/// `CommonAttributeNumber`, and the text.
struct DocumentAttribute {
    const CDYBCString* name;
    TextView text;
    std::uint8_t common = kUncommonAttribute;
};

/// One XML element: the type name is its name, the parameters are its content, and its attributes are a second list
/// of parameters. The toolkit's own data hangs under its extra technique, `<extra><technique profile="QEL">`.
///
/// A tree may hold plain templates among its elements. The searches here return elements only, and null or nothing
/// when there is no match.
class CCOLLADATemplate : public CdotQELTemplate {
public:
    explicit CCOLLADATemplate(TextView name = {});
    ~CCOLLADATemplate() override;

    /// Each creator makes an element of the caller's or, given a parent, that parent's last child.
    static std::unique_ptr<CCOLLADATemplate> Create(TextView name = {});
    static CCOLLADATemplate* Create(CdotQELTemplate& parent, TextView name);
    /// One of the toolkit's own templates, whose parameters are written as "qel_param" elements.
    static std::unique_ptr<CCOLLADATemplate> CreateFromSchema(TextView typeName, const CQELParser* parser);
    static CCOLLADATemplate* CreateFromSchema(CdotQELTemplate& parent, TextView typeName, const CQELParser* parser);
    /// With `count` nameless zeros of that type.
    static std::unique_ptr<CCOLLADATemplate> CreateWithParameters(TextView name, int count, EVariantType type);

    /// Sets the "id" attribute too. Does nothing at all for an empty name, without a parent, or in style `kNoID`.
    void SetInstanceName(TextView name) override;
    /// Keeps both write callbacks.
    void InitFromSchema(TextView typeName, const CQELParser* parser) override;
    /// Names, attributes, values and children; all else is as in a new element.
    std::unique_ptr<CdotQELTemplate> Clone() const override;

    EWriteStyle GetWriteStyle() const { return static_cast<EWriteStyle>(m_writeStyle); }
    void SetWriteStyle(EWriteStyle style) { m_writeStyle = static_cast<std::uint8_t>(style) & 3; }
    /// The name under which a scene has instanced this element. It is never written.
    CDYBCString& InstancedName() { return Rare().instancedName; }
    const CDYBCString& InstancedName() const;

    // Attributes. Of several with one name, the last is the one that is found, set and written. An element that a
    // document gave keeps their names and texts in one piece with itself, and makes parameters of them only when
    // they are asked for as such, or change.

    CdotQELParams& Attributes() { return ParameterAttributes(); }
    const CdotQELParams& Attributes() const { return ParameterAttributes(); }
    bool HasAttributes() const {
        return m_documentAttributeCount > 0 || (AttributesIfAny() && AttributesIfAny()->GetCount() > 0);
    }
    /// Null when absent. Valid until the attribute changes.
    TextView Attribute(TextView name) const;
    /// Calls `visit(TextView name, TextView text)` for each attribute in order, with its text as a document spells
    /// it, and makes no parameters.
    void ForEachAttributeText(const std::function<void(TextView name, TextView text)>& visit) const;
    CdotQELParam* AddAttribute(TextView name, TextView text);
    /// Replaces the text of the attribute, or adds it.
    CdotQELParam* SetAttribute(TextView name, TextView text);
    void RemoveAttribute(TextView name);

    // Content. The name of a value may be null.

    CdotQELParam* AddParameter(TextView name, TinyVariant value);
    CdotQELParam* AddParameter(TextView name, TextView text);
    /// The number is converted to the type; a type that is no number gets its zero.
    CdotQELParam* AddParameter(TextView name, EVariantType type, double number = 0);
    CdotQELParam* AddFloatParameter(TextView name, float number);
    /// A text that is XML itself, and is written unescaped provided that it is well-formed.
    CdotQELParam* AddMarkupParameter(TextView name, TextView markup);

    /// The first value, in place: the way to a large array. Reads as 0 and as empty when there is none.
    const TinyVariant& Value() const { return Params().Value(0); }
    /// Null unless the first value is a text.
    TextView Text() const { return Value().Text(); }
    /// A copy of all numbers of the content, whether it holds them as arrays, as separate values or as text.
    std::vector<float> Floats() const;
    std::vector<std::int32_t> Integers() const;

    // Relatives.

    CCOLLADATemplate* ParentElement() const;
    /// The first child of that name.
    CCOLLADATemplate* Child(TextView name) const;
    /// `Child` of `Child` and so on: `camera.FindPath({"optics", "technique_common"})`.
    CCOLLADATemplate* FindPath(std::initializer_list<TextView> names) const;
    std::vector<CCOLLADATemplate*> Children() const;
    std::vector<CCOLLADATemplate*> Children(TextView name) const;
    CCOLLADATemplate* AddChild(TextView name) { return Create(*this, name); }
    CCOLLADATemplate* FindOrAddChild(TextView name);

    /// Every element of that name below this one, in document order. With `skipNodes` this element's own "node"
    /// children are not entered.
    std::vector<CCOLLADATemplate*> Descendants(TextView name, bool skipNodes = false) const;
    /// The one of `Descendants` at that index.
    CCOLLADATemplate* FindDescendant(TextView name, int index = 0, bool skipNodes = false) const;
    /// The same, counting on from the `matches` that earlier searches have passed.
    CCOLLADATemplate* FindDescendantCounted(TextView name, int index, bool skipNodes, int& matches) const;
    /// Looks at the children of each ancestor, nearest first, and no deeper.
    CCOLLADATemplate* FindByID(TextView id) const;
    /// `FindByID` with the fragment of the "source" attribute.
    CCOLLADATemplate* ResolveSource() const;

    // The extra technique.

    /// When false, the element uses the extra technique of its parent.
    bool GetOwnExtra() const { return m_ownExtra; }
    void SetOwnExtra(bool own) { m_ownExtra = own; }
    /// Looks in every "extra" child, and creates nothing.
    CCOLLADATemplate* FindExtraTechnique() const;
    CCOLLADATemplate* FindExtraChild(TextView name) const;
    /// Creates it, in an "extra" of its own, when there is none; so do the operations below.
    CCOLLADATemplate* GetExtraTechnique();
    CCOLLADATemplate* AddExtraChild(TextView name) { return GetExtraTechnique()->AddChild(name); }
    template <std::derived_from<CdotQELTemplate> T>
    T* AddToExtraTechnique(std::unique_ptr<T> child) {
        return AddToParent(std::move(child), *GetExtraTechnique());
    }
    /// Beside the extra technique.
    template <std::derived_from<CdotQELTemplate> T>
    T* AddToExtra(std::unique_ptr<T> child) {
        return AddToParent(std::move(child), *GetExtraTechnique()->GetParent());
    }

    // The subtree as text.

    /// Appends a flat form, made of "<...>" fields, in which every value is a text.
    void ToString(CDYBCString& out) const;
    /// Fills a new element from the flat form at the front of the text, and consumes that. `kFailed` when the form
    /// is damaged or too deep; the element is then incomplete.
    int FromString(TextView& text);
    /// Appends XML without indentation.
    void ToXMLText(CDYBCString& out) const;

private:
    /// What few elements of a document have, made when first asked for. Most have attributes, but few of those of a
    /// document need them as parameters.
    struct RareMembers : CdotQELTemplate::RareMembers {
        Link<CCOLLADATemplate> extraTechnique;
        CDYBCString instancedName;
        CdotQELParams attributes;
    };
    /// The attributes that a document gave, right behind their element in its arena.
    class DocumentAttributes;

    /// The parent whose extra technique this element uses, if any.
    CCOLLADATemplate* ExtraLender() const { return m_ownExtra ? nullptr : ParentElement(); }
    RareMembers& Rare() const { return static_cast<RareMembers&>(CdotQELTemplate::Rare()); }
    RareMembers* RareIfAny() const { return static_cast<RareMembers*>(CdotQELTemplate::RareIfAny()); }
    std::unique_ptr<CdotQELTemplate::RareMembers> NewRare() const override;
    /// Remembers the technique that a search found or made, and returns it.
    CCOLLADATemplate* KeepExtraTechnique(CCOLLADATemplate* technique) const;

    /// None unless a document gave attributes that are not parameters yet.
    std::optional<DocumentAttributes> Given() const;
    /// Makes parameters of the attributes that a document gave, unless that has been done.
    CdotQELParams& ParameterAttributes() const;
    /// Null while there are none.
    const CdotQELParams* AttributesIfAny() const { return RareIfAny() ? &RareIfAny()->attributes : nullptr; }

    // The small members go first, into the two bytes that the template leaves free behind its own.
    std::uint8_t m_writeStyle : 2 = static_cast<std::uint8_t>(EWriteStyle::kOrdinary);
    bool m_ownExtra : 1 = true;
    /// Whether the `DocumentAttributes` are in their compact form, for common names and short texts.
    bool m_hasCompactAttributes : 1 = false;
    /// How many `DocumentAttributes` follow the element in its arena: none once they are parameters.
    mutable std::uint8_t m_documentAttributeCount = 0;

    friend class ElementArena;
};

/// Makes the elements of a reader that makes thousands of them from an arena of their own, each in one piece with the
/// attributes that it keeps. Elements may outlive the arena and die in any order.
class ElementArena {
public:
    /// Without name or parent, and with those attributes, in that order.
    std::unique_ptr<CCOLLADATemplate> NewElement(std::span<const DocumentAttribute> attributes = {});

private:
    Arena m_arena;
};

/// Null for a plain template, and for null.
inline const CCOLLADATemplate* AsElement(const CdotQELTemplate* candidate) {
    // Most elements are of this very class.
    return CheckedCast<const CCOLLADATemplate>(candidate);
}
inline CCOLLADATemplate* AsElement(CdotQELTemplate* candidate) {
    return const_cast<CCOLLADATemplate*>(AsElement(static_cast<const CdotQELTemplate*>(candidate)));
}

/// Null unless there is a template, it is an element, and it has the attribute: `AttributeOf(e.Child("x"), "url")`.
TextView AttributeOf(const CdotQELTemplate* candidate, TextView name);
/// The first child with that "id"; null when there is none or the id is empty.
CCOLLADATemplate* FindChildByID(const CdotQELTemplate& parent, TextView id);

}  // namespace lanthorn
