#include "lanthorn/fileio/templates/param.h"

#include <algorithm>
#include <new>

namespace lanthorn {
namespace {

/// What the parameters of a block share: the number of them that are alive.
struct ParamBlock {
    std::size_t live = 0;
};

/// Each parameter follows the block that it is in, or null when it has storage of its own.
constexpr std::size_t kSlotPrefix = sizeof(ParamBlock*);
constexpr std::size_t kBlockHeader = sizeof(ParamBlock);
constexpr std::size_t kSlotSize = kSlotPrefix + sizeof(CdotQELParam);
static_assert(kSlotPrefix % alignof(CdotQELParam) == 0 && kBlockHeader % alignof(CdotQELParam) == 0 &&
              kSlotSize % alignof(CdotQELParam) == 0);

/// The storage of one parameter, after the block pointer that it begins with.
void* StartSlot(std::byte* slot, ParamBlock* block) {
    ::new (slot) ParamBlock*(block);
    return slot + kSlotPrefix;
}

}  // namespace

// Out of line, so that the compiler sees this pair and not the global functions that they call.
[[gnu::noinline]] void* CdotQELParam::operator new(std::size_t size) {
    return StartSlot(static_cast<std::byte*>(::operator new(kSlotPrefix + size)), nullptr);
}

[[gnu::noinline]] void CdotQELParam::operator delete(void* param) {
    if (!param) return;
    std::byte* slot = static_cast<std::byte*>(param) - kSlotPrefix;
    ParamBlock* block = *std::launder(reinterpret_cast<ParamBlock**>(slot));
    if (!block) {
        ::operator delete(slot);
    } else if (--block->live == 0) {
        ::operator delete(block);
    }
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
    return Insert(std::make_unique<CdotQELParam>(name, std::move(value)), index);
}

void CdotQELParams::AddNamedAs(const CdotQELParams& named, int count,
                               TinyVariant (*valueOf)(const CdotQELParam& named)) {
    count = std::clamp(count, 0, named.GetCount());
    const int first = AddBlock(count);
    for (int i = 0; i < count; ++i) {
        const CdotQELParam& model = *named.Item(i);
        CdotQELParam& param = *Item(first + i);
        param.Name() = model.Name();
        param.SetValue(valueOf(model));
    }
}

int CdotQELParams::AddBlock(int count) {
    const int first = GetCount();
    if (count <= 0) return first;
    m_nodes.reserve(m_nodes.size() + count);
    std::byte* const storage = static_cast<std::byte*>(::operator new(kBlockHeader + count * kSlotSize));
    ParamBlock* const block = ::new (storage) ParamBlock{static_cast<std::size_t>(count)};
    std::byte* slot = storage + kBlockHeader;
    // Neither can fail: the parameters allocate nothing, and the list has room for them.
    for (int i = 0; i < count; ++i, slot += kSlotSize)
        m_nodes.emplace_back(::new (StartSlot(slot, block)) CdotQELParam);
    return first;
}

const TinyVariant& CdotQELParams::Value(int index) const {
    static const TinyVariant kAbsent(EVariantType::kPointer);
    const CdotQELParam* param = Item(index);
    return param ? param->GetValue() : kAbsent;
}

}  // namespace lanthorn
