#include "lanthorn/fileio/templates/param.h"

#include <algorithm>
#include <limits>
#include <new>

namespace lanthorn {
namespace {

/// What the parameters of a block share: the number of them that are alive. The parameters follow it.
struct ParamBlock {
    std::size_t live = 0;
};

constexpr std::size_t kBlockHeader = sizeof(ParamBlock);
/// The most parameters that one block holds, so that each knows its place.
constexpr int kMaxBlockCount = std::numeric_limits<std::uint16_t>::max();
static_assert(kBlockHeader % alignof(CdotQELParam) == 0);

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
    std::byte* const storage = reinterpret_cast<std::byte*>(param) - kBlockHeader - (slot - 1) * sizeof(CdotQELParam);
    ParamBlock* const block = std::launder(reinterpret_cast<ParamBlock*>(storage));
    if (--block->live == 0) ::operator delete(storage);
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
    return Insert(std::make_unique<CdotQELParam>(name, std::move(value)), index);
}

void CdotQELParams::AddNamedAs(const CdotQELParams& named, int count,
                               TinyVariant (*valueOf)(const CdotQELParam& named)) {
    AddMade(std::clamp(count, 0, named.GetCount()), [&](CdotQELParam* storage, int index) {
        const CdotQELParam& model = *named.Item(index);
        return ::new (storage) CdotQELParam(CdotQELParam::SharedName{model.Name()}, valueOf(model));
    });
}

int CdotQELParams::AddBlock(int count) {
    const int first = GetCount();
    AddMade(count, [](CdotQELParam* storage, int) { return ::new (storage) CdotQELParam; });
    return first;
}

template <typename Maker>
void CdotQELParams::AddMade(int count, Maker make) {
    if (count <= 0) return;
    const std::size_t first = m_nodes.size();
    m_nodes.reserve(first + count);
    try {
        for (int done = 0; done < count; done += kMaxBlockCount)
            AddOneBlock(std::min(count - done, kMaxBlockCount), done, make);
    } catch (...) {
        m_nodes.erase(m_nodes.begin() + static_cast<std::ptrdiff_t>(first), m_nodes.end());
        throw;
    }
}

template <typename Maker>
void CdotQELParams::AddOneBlock(int count, int first, Maker& make) {
    std::byte* const storage = static_cast<std::byte*>(::operator new(kBlockHeader + count * sizeof(CdotQELParam)));
    ParamBlock* const block = ::new (storage) ParamBlock{static_cast<std::size_t>(count)};
    auto* const params = reinterpret_cast<CdotQELParam*>(storage + kBlockHeader);
    for (int i = 0; i < count; ++i) {
        CdotQELParam* param;
        try {
            param = make(params + i, first + i);
        } catch (...) {
            // The parameters that were never made will not end; those that were end the block with the last of them.
            block->live -= count - i;
            if (block->live == 0) ::operator delete(storage);
            throw;
        }
        param->m_blockSlot = static_cast<std::uint16_t>(i + 1);
        // Cannot fail: the list has room.
        m_nodes.emplace_back(param);
    }
}

const TinyVariant& CdotQELParams::Value(int index) const {
    static const TinyVariant kAbsent(EVariantType::kPointer);
    const CdotQELParam* param = Item(index);
    return param ? param->GetValue() : kAbsent;
}

}  // namespace lanthorn
