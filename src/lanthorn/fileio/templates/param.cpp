#include "lanthorn/fileio/templates/param.h"

#include <algorithm>
#include <array>
#include <limits>
#include <mutex>
#include <new>
#include <type_traits>
#include <utility>

namespace lanthorn {
namespace {

/// A copy of an array that waits for its source to be reached.
struct AwaitedCopy {
    CdotQELParam* source = nullptr;
    CdotQELParam* copy = nullptr;
};

/// Only large arrays are worth waiting for, and few of them live at once, so a short table serves every thread
/// and needs no memory of its own.
struct AwaitedCopies {
    std::mutex lock;
    std::array<AwaitedCopy, 32> copies;

    bool HasCopyOf(const CdotQELParam* source) const {
        return std::ranges::any_of(copies, [&](const AwaitedCopy& awaited) { return awaited.source == source; });
    }
};

constinit AwaitedCopies gAwaited;

/// The two arrays have the same type and count.
void CopyElements(const TinyVariant& from, TinyVariant& to) {
    from.VisitElements([&](auto elements) {
        using Element = std::remove_const_t<typename decltype(elements)::element_type>;
        std::ranges::copy(elements, to.Elements<Element>().begin());
    });
}

/// As `CopyElements`, for a source that ends: a copy whose storage is as large takes the source's in place of its
/// own, which then ends unwritten.
void TakeElements(TinyVariant& from, TinyVariant& to) {
    const auto isExact = [](const TinyVariant& value) { return value.Capacity() == value.Count(); };
    if (!isExact(from) || !isExact(to)) return CopyElements(from, to);
    const int secondType = to.SecondType();
    std::swap(from, to);
    to.SetSecondType(secondType);
}

}  // namespace

// Out of line, so that the compiler sees this pair and not the global functions that they call.
[[gnu::noinline]] void* CdotQELParam::operator new(std::size_t size) {
    return ::operator new(size);
}

[[gnu::noinline]] void CdotQELParam::operator delete(CdotQELParam* param, std::destroying_delete_t) {
    const std::size_t slot = param->m_blockSlot;
    param->~CdotQELParam();
    if (slot == 0) {
        ::operator delete(param);
        return;
    }
    std::byte* const storage =
        reinterpret_cast<std::byte*>(param) - CdotQELParams::kBlockHeader - (slot - 1) * sizeof(CdotQELParam);
    CdotQELParams::Release(std::launder(reinterpret_cast<CdotQELParams::Block*>(storage)));
}

[[gnu::noinline]] void CdotQELParam::operator delete(void* storage) {
    ::operator delete(storage);
}

bool CdotQELParam::AwaitCopy(CdotQELParam& source, CdotQELParam& copy) {
    const TinyVariant& from = source.m_value;
    const TinyVariant& to = copy.m_value;
    if (&source == &copy || !from.IsNumberArray() || to.Type() != from.Type() || to.Count() != from.Count()) {
        return false;
    }
    const std::scoped_lock hold(gAwaited.lock);
    // A source may have many copies, but a copy waits for one source and has no copies of its own.
    const bool isCopy =
        std::ranges::any_of(gAwaited.copies, [&](const AwaitedCopy& awaited) { return awaited.copy == &source; });
    const auto free = std::ranges::find(gAwaited.copies, nullptr, &AwaitedCopy::copy);
    if (copy.m_awaitsCopy || isCopy || free == gAwaited.copies.end()) return false;
    *free = {&source, &copy};
    source.m_awaitsCopy = true;
    copy.m_awaitsCopy = true;
    return true;
}

void CdotQELParam::MakeAwaitedCopies() const {
    const std::scoped_lock hold(gAwaited.lock);
    for (AwaitedCopy& awaited : gAwaited.copies) {
        if (awaited.source != this && awaited.copy != this) continue;
        CopyElements(awaited.source->m_value, awaited.copy->m_value);
        const AwaitedCopy made = std::exchange(awaited, {});
        made.copy->m_awaitsCopy = false;
        made.source->m_awaitsCopy = gAwaited.HasCopyOf(made.source);
    }
}

void CdotQELParam::EndAwaitedCopies() noexcept {
    const std::scoped_lock hold(gAwaited.lock);
    CdotQELParam* heir = nullptr;
    for (AwaitedCopy& awaited : gAwaited.copies) {
        if (awaited.copy == this) {
            CdotQELParam* const source = std::exchange(awaited, {}).source;
            source->m_awaitsCopy = gAwaited.HasCopyOf(source);
        } else if (awaited.source == this && heir) {
            awaited.source = heir;
        } else if (awaited.source == this) {
            heir = std::exchange(awaited, {}).copy;
            TakeElements(m_value, heir->m_value);
        }
    }
    if (heir) heir->m_awaitsCopy = gAwaited.HasCopyOf(heir);
}

CdotQELParam::CdotQELParam(TextView name, EVariantType type, int secondType)
    : CdotQELParam(name, TinyVariant(type, secondType)) {}

CdotQELParam::CdotQELParam(TextView name, TinyVariant value) : m_value(std::move(value)) {
    Name().SetText(name);
}

void CdotQELParam::CopyValue(const TinyVariant& value) {
    Reach();
    TinyVariant copy = value.Type() == m_value.Type() ? value : TinyVariant::Number(m_value.Type(), value.AsDouble());
    copy.SetSecondType(m_value.SecondType());
    m_value = std::move(copy);
}

void CdotQELParam::FreeValue() {
    if (!GetValue().IsNumber()) ResetValue();
}

std::unique_ptr<CdotQELParam> CdotQELParam::Clone() const {
    auto clone = std::make_unique<CdotQELParam>(Name(), GetValue());
    clone->SetFlags(GetFlags());
    return clone;
}

CdotQELParam* CdotQELParams::Add(std::unique_ptr<CdotQELParam> param, int index) {
    return Insert(std::move(param), index);
}

CdotQELParam* CdotQELParams::Add(TextView name, TinyVariant value, int index) {
    if (Item(index) || !Arena::ServesThread()) {
        return Insert(std::make_unique<CdotQELParam>(name, std::move(value)), index);
    }
    // A block of one, which is a step of the arena rather than an allocation.
    AddMade(1, [&](CdotQELParam* storage, int) { return ::new (storage) CdotQELParam(name, std::move(value)); });
    return Item(GetCount() - 1);
}

CdotQELParams::Block* CdotQELParams::StartBlock(int count) {
    const std::size_t bytes = kBlockHeader + count * sizeof(CdotQELParam);
    // Outside an arena, the heap's own storage spares the word that the arena's would take.
    const bool isArenaStep = bytes <= kLargestArenaBlock && Arena::ServesThread();
    void* const storage = isArenaStep ? Arena::AllocateForThread(bytes) : ::operator new(bytes);
    return ::new (storage) Block{static_cast<std::uint32_t>(count), isArenaStep};
}

void CdotQELParams::Release(Block* block, std::uint32_t parameters) noexcept {
    block->live -= parameters;
    if (block->live != 0) return;
    if (block->isArenaStep) {
        Arena::Free(block);
    } else {
        ::operator delete(block);
    }
}

int CdotQELParams::AddBlock(int count) {
    const int first = GetCount();
    AddMade(count, [](CdotQELParam* storage, int) { return ::new (storage) CdotQELParam; });
    return first;
}

const TinyVariant& CdotQELParams::Value(int index) const {
    static const TinyVariant kAbsent(EVariantType::kPointer);
    const CdotQELParam* param = Item(index);
    return param ? param->GetValue() : kAbsent;
}

}  // namespace lanthorn
