// Non-owning references that read as null once their target is gone.
#pragma once

namespace lanthorn {

class Linkable;

/// The untyped part of `Link`: a member of its target's list of links. Linking allocates nothing.
class LinkBase {
public:
    LinkBase(const LinkBase&) = delete;
    LinkBase& operator=(const LinkBase&) = delete;

protected:
    LinkBase() = default;
    ~LinkBase() { Detach(); }

    bool IsAttached() const { return m_previous != nullptr; }
    inline void Attach(const Linkable* target);
    /// Joins the list that the other link is in, if any.
    void AttachBeside(const LinkBase& other) {
        Detach();
        if (other.IsAttached()) InsertAt(&other.m_next);
    }

private:
    friend class Linkable;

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

/// Base of everything that a `Link` can point at. Links stay with the object: a copy starts without any.
class Linkable {
protected:
    Linkable() = default;
    Linkable(const Linkable&) {}
    Linkable& operator=(const Linkable&) { return *this; }
    ~Linkable() { BreakLinks(); }

    /// For a destructor whose members must not reach the half-destroyed object through a link.
    void BreakLinks() {
        while (m_links) m_links->Detach();
    }

private:
    friend class LinkBase;

    mutable LinkBase* m_links = nullptr;
};

void LinkBase::Attach(const Linkable* target) {
    Detach();
    if (target) InsertAt(&target->m_links);
}

/// A pointer to a `Linkable` that becomes null when its target is destroyed. `T` may be incomplete except where
/// the link is set.
template <typename T>
class Link : private LinkBase {
public:
    Link() = default;
    explicit Link(T* target) { *this = target; }
    Link(const Link& other) noexcept : LinkBase() { *this = other; }

    /// A link that points at the target already stays as it is.
    Link& operator=(T* target) {
        if (m_target == target && IsAttached()) return *this;
        m_target = target;
        Attach(target);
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
