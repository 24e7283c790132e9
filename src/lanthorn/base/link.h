// Non-owning references that read as null once their target is gone.
#pragma once

namespace lanthorn {

class LinkHead;

/// The untyped part of `Link`: a member of its target's list of links. Moving a link within a list, or joining
/// the list of another link, allocates nothing.
class LinkBase {
public:
    LinkBase(const LinkBase&) = delete;
    LinkBase& operator=(const LinkBase&) = delete;

protected:
    LinkBase() = default;
    ~LinkBase() { Detach(); }

    bool IsAttached() const { return m_previous != nullptr; }
    /// Leaves the list that the link is in, and joins the one of the head, if any.
    inline void Attach(LinkHead* head);
    /// Joins the list that the other link is in, if any.
    void AttachBeside(const LinkBase& other) {
        Detach();
        if (other.IsAttached()) InsertAt(&other.m_next);
    }

private:
    friend class LinkHead;

    void InsertAt(LinkBase** place) {
        m_previous = place;
        m_next = *place;
        if (m_next) m_next->m_previous = &m_next;
        *place = this;
    }
    void Detach() {
        if (!m_previous) return;
        *m_previous = m_next;
        if (m_next) m_next->m_previous = m_previous;
        m_previous = nullptr;
        m_next = nullptr;
    }

    /// The pointer that points at this link: the target's head or the previous link's `m_next`.
    LinkBase** m_previous = nullptr;
    mutable LinkBase* m_next = nullptr;
};

/// Where the list of links to one target starts. It must not move while the list has members; it breaks them when
/// it ends.
class LinkHead {
public:
    LinkHead() = default;
    LinkHead(const LinkHead&) = delete;
    LinkHead& operator=(const LinkHead&) = delete;
    ~LinkHead() { Break(); }

    bool IsEmpty() const { return m_first == nullptr; }
    /// Every link of the list reads as null afterwards.
    void Break() {
        while (m_first) m_first->Detach();
    }

private:
    friend class LinkBase;

    LinkBase* m_first = nullptr;
};

void LinkBase::Attach(LinkHead* head) {
    Detach();
    if (head) InsertAt(&head->m_first);
}

/// Base of most of what a `Link` can point at, which keeps the head of its list of links. Links stay with the
/// object: a copy starts without any.
///
/// A type that keeps its head elsewhere (a parameter, of which there are very many and few are linked to) gives it
/// through a function `LinkHead& LinksOf(const T&)` that argument-dependent lookup finds; that function may
/// allocate, and may throw `std::bad_alloc`.
class Linkable {
protected:
    Linkable() = default;
    Linkable(const Linkable&) {}
    Linkable& operator=(const Linkable&) { return *this; }
    ~Linkable() = default;

    /// For a destructor whose members must not reach the half-destroyed object through a link.
    void BreakLinks() { m_links.Break(); }

private:
    friend LinkHead& LinksOf(const Linkable& target) { return target.m_links; }

    mutable LinkHead m_links;
};

/// A pointer to a target that becomes null when the target is destroyed. `T` may be incomplete except where the
/// link is set.
template <typename T>
class Link : private LinkBase {
public:
    Link() = default;
    explicit Link(T* target) { *this = target; }
    Link(const Link& other) noexcept : LinkBase() { *this = other; }

    /// A link that points at the target already stays as it is. Throws what the target's `LinksOf` throws, and
    /// then stays as it was.
    Link& operator=(T* target) {
        if (m_target == target && IsAttached()) return *this;
        LinkHead* const head = target ? &LinksOf(*target) : nullptr;
        m_target = target;
        Attach(head);
        return *this;
    }
    Link& operator=(const Link& other) noexcept {
        if (this != &other) {
            m_target = other.m_target;
            AttachBeside(other);
        }
        return *this;
    }

    /// Sets a link that is null and returns the target; one that is not stays, and the result is null.
    T* SetOnce(T* target) { return IsAttached() ? nullptr : (*this = target).Get(); }

    T* Get() const { return IsAttached() ? m_target : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return IsAttached(); }

private:
    T* m_target = nullptr;
};

}  // namespace lanthorn
