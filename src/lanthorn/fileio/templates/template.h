// The template tree: what a scene file holds, in either format.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "lanthorn/base/arena.h"
#include "lanthorn/fileio/templates/param.h"

namespace lanthorn {

class CdotQELTemplate;
class CQELParser;

/// How deep a file may nest its templates or elements, counting a root as 1. The readers refuse more, so that code
/// which walks a tree can recurse without a guard of its own.
inline constexpr int kMaxNestingDepth = 1000;

/// Reads the values of a template whose opening brace has been read. Returns a status.
using TemplateReader = int (*)(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target);
/// Writes the values of a template, or a tag of an element, at that indentation. Returns a status.
using TemplateWriter = int (*)(CQELParser& parser, CdotQELTemplate& source, int indentation);

/// The callbacks of a template that has none of its own: one value for each parameter, in order.
int ReadTemplateGeneric(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target);
int WriteTemplateGeneric(CQELParser& parser, CdotQELTemplate& source, int indentation);

/// The functions that read and write a template's body, and its end in a COLLADA document. They are the same for
/// every template of a kind, so that a template holds one pointer to a set of them that lasts as long as the program.
struct TemplateCallbacks {
    TemplateReader reader = ReadTemplateGeneric;
    TemplateWriter writer = WriteTemplateGeneric;
    TemplateWriter endWriter = nullptr;

    bool operator==(const TemplateCallbacks&) const = default;
};

/// An ordered list that owns templates and keeps their parent pointers true. Names in searches are type names.
class CdotQELTemplates : public NodeList<CdotQELTemplate> {
public:
    /// A list of roots or of definitions, whose members have no parent.
    CdotQELTemplates() { m_nodes.Mark(); }
    /// A moved list would not know whether it is a template's children or a list of roots.
    CdotQELTemplates(CdotQELTemplates&&) = delete;
    CdotQELTemplates& operator=(CdotQELTemplates&&) = delete;
    static std::unique_ptr<CdotQELTemplates> Create() { return std::make_unique<CdotQELTemplates>(); }

    /// Inserts before the index and returns the template.
    template <std::derived_from<CdotQELTemplate> T>
    T* Add(std::unique_ptr<T> member, int index = kAppend) {
        return static_cast<T*>(Adopt(std::move(member), index));
    }
    /// Appends them all in order, with room for just them, and leaves their owners empty. Adds none when there is no
    /// room for them.
    template <std::derived_from<CdotQELTemplate> T>
    void AddAll(std::span<std::unique_ptr<T>> members) {
        m_nodes.reserve(m_nodes.size() + members.size());
        CdotQELTemplate* const owner = Owner();
        for (std::unique_ptr<T>& member : members) {
            member->SetParent(owner);
            m_nodes.emplace_back(member.release());
        }
    }
    /// Hands the template, now without a parent, to the caller; null when it is no member.
    std::unique_ptr<CdotQELTemplate> Remove(int index);
    std::unique_ptr<CdotQELTemplate> Remove(const CdotQELTemplate* member) { return Remove(IndexOf(member)); }
    /// Hands over all members, in order. The list keeps its room, so that adding as many again cannot run out of
    /// memory and lose one on its way back.
    std::vector<std::unique_ptr<CdotQELTemplate>> RemoveAll();

    /// The members and all their descendants.
    int GetTotalCount() const;
    /// The number of levels that the members and their descendants fill: 0 for an empty list.
    int GetDepth() const;
    std::vector<CdotQELTemplate*> FindAll(TextView typeName) const;
    /// Depth first; null when there is none or either name is empty.
    CdotQELTemplate* FindRecursive(TextView typeName, TextView instanceName) const;

private:
    friend class CdotQELTemplate;

    /// The children of a template, whose base they are, so that the list finds its template without a pointer. They
    /// are the list that is left unmarked, since a marked list cannot keep a single member in place.
    struct OfTemplate {};
    explicit CdotQELTemplates(OfTemplate) {}

    /// The template whose children these are; null for a list of roots or of definitions.
    CdotQELTemplate* Owner();
    CdotQELTemplate* Adopt(std::unique_ptr<CdotQELTemplate> member, int index);
};

/// One template of a file, or the definition of a type of them: a type name (the node's name), an optional instance
/// name, parameters, children, and the functions that read and write its body.
class CdotQELTemplate : public Linkable, public CDYBCNode, public ThreadArenaStorage, private CdotQELTemplates {
public:
    CdotQELTemplate() : CdotQELTemplates(OfTemplate{}) {}
    explicit CdotQELTemplate(TextView typeName);
    /// Throws `std::out_of_range` for a version number outside -32768 to 32767.
    CdotQELTemplate(TextView typeName, TemplateReader reader, TemplateWriter writer, int major = 3, int minor = 0);
    ~CdotQELTemplate() override;
    static std::unique_ptr<CdotQELTemplate> Create() { return std::make_unique<CdotQELTemplate>(); }

    /// Sets the type name and, when the parser's schema defines it, takes the definition's callbacks and appends a
    /// zero for each of its parameters. Does nothing without a parser.
    virtual void InitFromSchema(TextView typeName, const CQELParser* parser);
    /// What `InitFromSchema` does with the definition that it finds, for a caller that has found it already.
    void InitFromDefinition(const CdotQELTemplate& definition);
    /// Names, parameters and children, with the generic callbacks and no parent.
    virtual std::unique_ptr<CdotQELTemplate> Clone() const;

    TextView TypeName() const { return Name(); }
    /// Has no text until it is set, which the writer tells from the empty text. A reference to the string lasts until
    /// the template's rare members are first made (for a user name or pointer, flags, or what an element keeps
    /// there), which take the string along; views of its text stay valid.
    CDYBCString& InstanceName() { return RareIfAny() ? RareIfAny()->instanceName : m_instanceName; }
    const CDYBCString& InstanceName() const { return RareIfAny() ? RareIfAny()->instanceName : m_instanceName; }
    virtual void SetInstanceName(TextView name) { InstanceName().SetText(name); }
    const CDYBCString& UserName() const;
    void SetUserName(TextView name) { Rare().userName.SetText(name); }

    CdotQELParams& Params() { return m_params; }
    const CdotQELParams& Params() const { return m_params; }

    CdotQELTemplates& GetChildren() { return *this; }
    const CdotQELTemplates& GetChildren() const { return *this; }
    std::vector<CdotQELTemplate*> FindChildren(TextView typeName) const { return GetChildren().FindAll(typeName); }
    /// Null when there is none or either name is empty.
    CdotQELTemplate* FindChild(TextView typeName, TextView instanceName) const;

    /// The template whose children list holds this one; null for a root.
    CdotQELTemplate* GetParent() const { return m_parent; }
    /// Only for a template that no list holds: the lists set the parent of their members.
    void SetParent(CdotQELTemplate* parent) { m_parent = parent; }
    /// Makes `child` the last child of `parent` and returns it.
    template <std::derived_from<CdotQELTemplate> T>
    static T* AddToParent(std::unique_ptr<T> child, CdotQELTemplate& parent) {
        return parent.GetChildren().Add(std::move(child));
    }

    TemplateReader GetReadCallback() const { return Callbacks().reader; }
    void SetReadCallback(TemplateReader reader) { SetCallbacks({reader, GetWriteCallback(), GetWriteEndCallback()}); }
    TemplateWriter GetWriteCallback() const { return Callbacks().writer; }
    void SetWriteCallback(TemplateWriter writer) { SetCallbacks({GetReadCallback(), writer, GetWriteEndCallback()}); }
    /// Called after the children, in a COLLADA document only. May be null.
    TemplateWriter GetWriteEndCallback() const { return Callbacks().endWriter; }
    void SetWriteEndCallback(TemplateWriter writer) { SetCallbacks({GetReadCallback(), GetWriteCallback(), writer}); }
    /// All three at once.
    void SetCallbacks(const TemplateCallbacks& callbacks);
    /// The read and write callbacks of the definition; the end callback stays.
    void TakeCallbacks(const CdotQELTemplate& definition);

    /// The setters add the bits to the word and return them.
    std::uint32_t GetReadFlags() const { return RareIfAny() ? RareIfAny()->readFlags : 0; }
    std::uint32_t SetReadFlags(std::uint32_t bits);
    std::uint32_t GetWriteFlags() const { return RareIfAny() ? RareIfAny()->writeFlags : 0; }
    std::uint32_t SetWriteFlags(std::uint32_t bits);

    int GetMajorVersion() const { return m_major; }
    int GetMinorVersion() const { return m_minor; }
    void* GetUserPointer() const { return RareIfAny() ? RareIfAny()->userPointer : nullptr; }
    void SetUserPointer(void* pointer) { Rare().userPointer = pointer; }

    /// Whether the body is kept as unparsed text, because the file's version does not define the type.
    bool IsRawText() const;

protected:
    /// What few templates have, made when first set: what the application may hang on a template, which the toolkit
    /// never does, and the flags. A derived class adds the rare members of its own kind, and makes them all in
    /// `NewRare`. The instance name moves in with them, out of the word that then points at them.
    struct RareMembers {
        virtual ~RareMembers() = default;

        CDYBCString instanceName;
        CDYBCString userName;
        void* userPointer = nullptr;
        std::uint32_t readFlags = 0;
        std::uint32_t writeFlags = 0;
    };

    /// The part of `Clone` that every kind of template shares.
    void CloneInto(CdotQELTemplate& clone) const;
    /// The number under which every template with those callbacks knows them. Throws `std::bad_alloc`, and
    /// `std::length_error` once a program has used more sets than a template can tell apart.
    static std::uint16_t CallbacksNumber(const TemplateCallbacks& callbacks);
    /// Takes the set of that `CallbacksNumber`, which a class whose templates all start with one set finds once.
    void SetCallbacksNumber(std::uint16_t number) { m_callbacks = number; }

    /// Makes them when they are not there yet.
    RareMembers& Rare() const;
    /// Null until they are made.
    RareMembers* RareIfAny() const {
        return (m_rareWord & kRareBit) != 0 ? reinterpret_cast<RareMembers*>(m_rareWord - kRareBit) : nullptr;
    }

private:
    friend class CdotQELTemplates;

    static constexpr TemplateCallbacks kGenericCallbacks{};
    /// A template holds the number of its set rather than a pointer to it, in two bytes beside the version. The
    /// generic set is number 0.
    static constexpr std::size_t kMaxCallbackSets = std::size_t{1} << 16;
    /// Each set that `CallbacksNumber` has numbered, at its number. A set is written before its number is handed
    /// out and never changes, so reading needs no lock.
    static std::array<const TemplateCallbacks*, kMaxCallbackSets> s_callbackSets;

    const TemplateCallbacks& Callbacks() const { return *s_callbackSets[m_callbacks]; }
    static std::int16_t NarrowVersion(int number);
    virtual std::unique_ptr<RareMembers> NewRare() const;

    /// The instance name's pointer to its text, which is aligned, leaves this bit free, and with it the word tells the
    /// address of the rare members.
    static constexpr std::uintptr_t kRareBit = 1;
    static_assert(alignof(RareMembers) > kRareBit);

    union {
        /// Alive until the rare members are made.
        mutable CDYBCString m_instanceName{};
        /// Read for the bit; with it, the address of the rare members.
        mutable std::uintptr_t m_rareWord;
    };
    CdotQELParams m_params;
    /// A plain pointer, which the lists keep true: a template leaves its list through `Remove` or dies with it.
    CdotQELTemplate* m_parent = nullptr;
    // Narrow, so that a derived class can place small members in the bytes behind them.
    std::int16_t m_major = 3;
    std::int16_t m_minor = 0;
    std::uint16_t m_callbacks = 0;
};

}  // namespace lanthorn
