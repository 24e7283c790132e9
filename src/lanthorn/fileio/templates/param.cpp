#include "lanthorn/fileio/templates/param.h"

#include <algorithm>
#include <limits>
#include <new>

namespace lanthorn {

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

CdotQELParam::CdotQELParam(TextView name, EVariantType type, int secondType)
    : CdotQELParam(name, TinyVariant(type, secondType)) {}

CdotQELParam::CdotQELParam(TextView name, TinyVariant value) : m_value(std::move(value)) {
    Name().SetText(name);
}

void CdotQELParam::CopyValue(const TinyVariant& value) {
    TinyVariant copy = value.Type() == m_value.Type() ? value : TinyVariant::Number(m_value.Type(), value.AsDouble());
    copy.SetSecondType(m_value.SecondType());
    m_value = std::move(copy);
}

void CdotQELParam::FreeValue() {
    if (!m_value.IsNumber()) ResetValue();
}

std::unique_ptr<CdotQELParam> CdotQELParam::Clone() const {
    auto clone = std::make_unique<CdotQELParam>(Name(), m_value);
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
