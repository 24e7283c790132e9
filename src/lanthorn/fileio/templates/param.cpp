#include "lanthorn/fileio/templates/param.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <type_traits>
#include <utility>

#include "lanthorn/base/side_table.h"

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

/// The heads of the lists of links of the parameters outside blocks that were linked to.
using ParamLinks = SideTable<CdotQELParam, LinkHead>;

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
    if (param->m_blockSlot == 0) {
        param->~CdotQELParam();
        ::operator delete(param);
        return;
    }
    CdotQELParams::Block* const block = CdotQELParams::BlockOf(*param);
    param->~CdotQELParam();
    CdotQELParams::Release(block);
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

LinkHead& CdotQELParam::LooseLinks() const {
    ParamLinks& links = ParamLinks::Get();
    const std::scoped_lock hold(links.lock);
    return links.parts.try_emplace(this).first->second;
}

void CdotQELParam::BreakLooseLinks() noexcept {
    ParamLinks& links = ParamLinks::Get();
    const std::scoped_lock hold(links.lock);
    // The head breaks the links as it goes.
    links.parts.erase(this);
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
    const auto made = [count](void* storage, bool isArenaStep) {
        return ::new (storage) Block{static_cast<std::uint32_t>(count), isArenaStep, static_cast<std::uint16_t>(count)};
    };
    const std::size_t parameterBytes = count * sizeof(CdotQELParam);
    const std::size_t headBytes = count * sizeof(LinkHead);
    const std::size_t bytesInPlace = headBytes + kBlockHeader + parameterBytes;
    if (bytesInPlace <= kLargestArenaBlock && Arena::ServesThread()) {
        // The heads are made with their parameters.
        return made(static_cast<std::byte*>(Arena::AllocateForThread(bytesInPlace)) + headBytes, true);
    }
    // Outside an arena, the heap's own storage spares the word that the arena's would take.
    constexpr std::size_t kWord = sizeof(std::atomic<LinkHead*>);
    static_assert(kWord == alignof(CdotQELParam));
    std::byte* const storage = static_cast<std::byte*>(::operator new(kWord + kBlockHeader + parameterBytes));
    ::new (storage) std::atomic<LinkHead*>(nullptr);
    return made(storage + kWord, false);
}

void CdotQELParams::Free(Block* block) noexcept {
    // Each parameter broke its links as it ended, so the heads have nothing to end.
    if (block->isArenaStep) {
        Arena::Free(HeadInPlace(*block, block->count));
    } else {
        std::atomic<LinkHead*>& word = HeadsWord(*block);
        Arena::Free(word.load(std::memory_order_relaxed));
        ::operator delete(&word);
    }
}

LinkHead* CdotQELParams::HeapHeads(Block& block) {
    LinkHead* const heads = HeadsWord(block).load(std::memory_order_acquire);
    return heads ? heads : StartHeads(block);
}

LinkHead* CdotQELParams::StartHeads(Block& block) {
    auto* const made = static_cast<LinkHead*>(Arena::AllocateForThread(block.count * sizeof(LinkHead)));
    std::uninitialized_value_construct_n(made, block.count);
    LinkHead* found = nullptr;
    if (HeadsWord(block).compare_exchange_strong(found, made, std::memory_order_acq_rel)) return made;
    // Another thread that reads the scene made them first.
    Arena::Free(made);
    return found;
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
