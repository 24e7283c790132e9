/*
 * Threads links into a list without allocating. `m_previous` holds the address of whichever
 * pointer points at the link, so removal works alike at the head and in the middle. Attaching
 * always leaves the old list first.
 */
#include "lanthorn/base/link.h"

namespace lanthorn {

void LinkBase::Attach(const Linkable* target) {
    Detach();
    if (target) InsertAt(&target->m_links);
}

void LinkBase::AttachBeside(const LinkBase& other) {
    Detach();
    if (other.IsAttached()) InsertAt(&other.m_next);
}

void LinkBase::InsertAt(LinkBase** place) {
    m_previous = place;
    m_next = *place;
    if (m_next) m_next->m_previous = &m_next;
    *place = this;
}

void LinkBase::Detach() {
    if (!m_previous) return;
    *m_previous = m_next;
    if (m_next) m_next->m_previous = m_previous;
    m_previous = nullptr;
    m_next = nullptr;
}

void Linkable::BreakLinks() {
    while (m_links) m_links->Detach();
}

}  // namespace lanthorn
