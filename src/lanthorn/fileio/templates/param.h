// The named values of a template, and their list.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "lanthorn/base/arena.h"
#include "lanthorn/base/link.h"
#include "lanthorn/base/node.h"
#include "lanthorn/fileio/templates/node_list.h"
#include "lanthorn/fileio/templates/variant.h"

namespace lanthorn {

/// One named, typed value. The node's flags word is its write mode.
///
/// A template holds dozens of parameters and few of them are ever linked to, so a parameter keeps no head of a list
/// of links: its block keeps them, and one with storage of its own has its head in a table beside the parameters.
/// Where a head is made when the parameter is first linked to, linking may throw `std::bad_alloc`.
class CdotQELParam final : public CDYBCNode {
public:
    /// A parameter has storage of its own, or shares a block with those that were made with it (see
    /// `CdotQELParams::AddNamedAs`). Either way `delete` ends it alone; a block goes with its last parameter. A small
    /// block that is made while an arena serves the thread is a step of it; the rest is storage of the heap.
    static void* operator new(std::size_t size);
    static void operator delete(CdotQELParam* param, std::destroying_delete_t);
    /// Only for a parameter whose construction failed, which has storage of its own.
    static void operator delete(void* storage);

    /// The write mode of a text that goes into the file as it is: no quotes, no escapes, no layout.
    static constexpr std::uint32_t kWriteRaw = 1;

    /// No name, and a value whose type is not decided yet.
    CdotQELParam() : m_value(EVariantType::kPointer) {}
    CdotQELParam(TextView name, EVariantType type, int secondType = 0);
    CdotQELParam(TextView name, TinyVariant value);
    ~CdotQELParam() override {
        BreakLinks();
        if (m_awaitsCopy) EndAwaitedCopies();
    }
    static std::unique_ptr<CdotQELParam> Create() { return std::make_unique<CdotQELParam>(); }

    /// The value in place: changing it changes the parameter.
    TinyVariant& GetValue() {
        Reach();
        return m_value;
    }
    const TinyVariant& GetValue() const {
        Reach();
        return m_value;
    }
    /// Takes the type as well. Move a large array in to spare the copy.
    void SetValue(TinyVariant value) {
        Reach();
        m_value = std::move(value);
    }
    /// Keeps the parameter's type: numbers are converted, and a value of another kind gives the zero.
    void CopyValue(const TinyVariant& value);
    /// Back to the zero of its type.
    void ResetValue() {
        Reach();
        m_value = TinyVariant(m_value.Type(), m_value.SecondType());
    }
    /// Releases a text or an array; a number stays.
    void FreeValue();

    /// Name and value, in storage of their own.
    std::unique_ptr<CdotQELParam> Clone() const;

    /// Appends "<name><value>", the value as a COLLADA document spells it. ">" and "&" are escaped as in XML.
    void ToString(CDYBCString& out) const;
    /// Consumes two such fields and becomes a string. False when the text lacks them.
    bool FromString(TextView& text);
    /// Consumes the text up to the end of its first field. False, with nothing changed, when there is none.
    static bool ExtractName(CDYBCString& name, TextView& text);

    /// Lets `copy` take the elements of `source` when either of the two is next reached, rather than now: so that
    /// a large array that several parameters hold costs its memory once for as long as nobody looks at them. The
    /// copy's array must have as many elements as the source's, with storage of its own that was never written to,
    /// which costs no memory until the elements go into it; they go in without an allocation, so that reaching
    /// either later cannot fail. A source may have many copies. False, with nothing changed, when the arrays differ
    /// in type or count, when the copy takes part already or the source is a copy itself, or when too many copies
    /// wait; the caller then copies at once.
    static bool AwaitCopy(CdotQELParam& source, CdotQELParam& copy);

private:
    friend class CdotQELParams;
    friend class BlockOwners<CdotQELParam>;
    friend LinkHead& LinksOf(const CdotQELParam& param) { return param.Links(); }

    struct SharedName {
        const CDYBCString& name;
    };
    /// Shares the text of the name.
    CdotQELParam(SharedName name, TinyVariant value) : CDYBCNode(name.name), m_value(std::move(value)) {}
    /// Without a name.
    explicit CdotQELParam(TinyVariant value) : m_value(std::move(value)) {}

    /// For a list that holds a block whole.
    static std::size_t BlockPlace(const CdotQELParam& param) { return param.m_blockSlot; }

    /// Whatever reads or changes the value comes here first.
    void Reach() const {
        if (m_awaitsCopy) [[unlikely]]
            MakeAwaitedCopies();
    }
    /// Gives every copy that waits for this parameter, or that this one is, its elements.
    void MakeAwaitedCopies() const;
    /// For the destructor: a copy leaves the list, and the first copy of a source takes its elements over.
    void EndAwaitedCopies() noexcept;
    /// The head of the parameter's list of links, made when it is first asked for. Throws `std::bad_alloc`.
    inline LinkHead& Links() const;
    /// The same for a parameter outside blocks.
    LinkHead& LooseLinks() const;
    /// For the destructor: every link to the parameter reads as null.
    inline void BreakLinks() noexcept;
    void BreakLooseLinks() noexcept;

    /// Whether the parameter is a copy that waits for its source, or a source that a copy waits for. With the slot
    /// and the mark of links, it fits in the bytes that the node leaves free.
    bool m_awaitsCopy = false;
    /// 0 for a parameter with storage of its own; else its place in its block, counted from 1.
    std::uint16_t m_blockSlot : 15 = 0;
    /// Whether a parameter outside blocks has a head in the table, which it then has to leave. It shares a word with
    /// the slot, which the readers of a list that holds a block read; a parameter of a block never sets it, so that
    /// threads which read a scene and link to its parameters never write a word that another reads.
    mutable std::uint16_t m_hasLooseLinks : 1 = 0;
    TinyVariant m_value;
};

/// The parameters of a template, or the attributes of an element, in file order.
class CdotQELParams : public NodeList<CdotQELParam, BlockOwners<CdotQELParam>> {
public:
    static std::unique_ptr<CdotQELParams> Create() { return std::make_unique<CdotQELParams>(); }

    /// Inserts before the index and returns the parameter.
    CdotQELParam* Add(std::unique_ptr<CdotQELParam> param, int index = kAppend);
    CdotQELParam* Add(TextView name, TinyVariant value, int index = kAppend);
    /// Appends a parameter for each of the first `count` of `named`, which shares its name, as those of a template
    /// share their definition's, and has the value that `valueOf(const CdotQELParam& named)` gives for it, made in
    /// turn. They take one allocation, and nothing is added when one of them fails.
    template <typename ValueOf>
    void AddNamedAs(const CdotQELParams& named, int count, ValueOf valueOf) {
        const NodeRange<CdotQELParam> models = named.Members();
        AddMade(std::clamp(count, 0, named.GetCount()), [&](CdotQELParam* storage, int index) {
            const CdotQELParam& model = *models[index];
            return ::new (storage) CdotQELParam(CdotQELParam::SharedName{model.Name()}, valueOf(model));
        });
    }
    /// Appends that many parameters without names or values, which take one allocation between them, for the caller
    /// to fill; returns the index of the first. Adds nothing when it fails.
    int AddBlock(int count);
    /// Appends that many parameters without names, with the values that `valueOf(int index)` gives, made in turn.
    /// They take one allocation, and nothing is added when one of them fails.
    template <typename ValueOf>
    void AddUnnamed(int count, ValueOf valueOf) {
        AddMade(count, [&](CdotQELParam* storage, int index) { return ::new (storage) CdotQELParam(valueOf(index)); });
    }
    /// Whether the members are the parameters of one block, in its order, so that each lies behind the one before.
    bool IsOneBlock() const { return m_nodes.IsBlock(); }
    /// Hands the parameter to the caller; null when the index is out of range.
    std::unique_ptr<CdotQELParam> Remove(int index) { return Extract(index); }

    /// For reading: the value of a parameter that is absent reads as 0, as a null text and as an empty array.
    const TinyVariant& Value(int index) const;
    const TinyVariant& Value(TextView name) const { return Value(FindIndex(name)); }

private:
    /// What the parameters of a block share: the number of them that are alive, where the block's storage is from,
    /// and how many it was made with. The parameters follow it.
    ///
    /// Each parameter has a head of links in its block. A step of an arena, which is small, keeps them before the
    /// block, the first parameter's nearest: the values that the transforms of a load link to are such blocks, which
    /// then link without an allocation. Storage from the heap, which holds the many parameters of a template, has a
    /// word before the block that points at the heads once the first of its parameters is linked to.
    struct Block {
        std::uint32_t live;
        bool isArenaStep;
        std::uint16_t count;
    };
    static constexpr std::size_t kBlockHeader = sizeof(Block);
    static_assert(kBlockHeader % alignof(CdotQELParam) == 0);
    /// The most parameters that one block holds, so that each knows its place and the block its count.
    static constexpr int kMaxBlockCount = (1 << 15) - 1;
    /// A larger block has storage of its own from the heap: in an arena, the rest of a block that it no longer fits
    /// would go unused.
    static constexpr std::size_t kLargestArenaBlock = 512;
    friend class CdotQELParam;

    /// Storage for a block of that many parameters, its count of the living set to all of them. Throws
    /// `std::bad_alloc`.
    static Block* StartBlock(int count);
    /// Counts that many parameters of the block out, and frees the block once none is left.
    static void Release(Block* block, std::uint32_t parameters = 1) noexcept {
        block->live -= parameters;
        if (block->live == 0) Free(block);
    }
    static void Free(Block* block) noexcept;
    static Block* BlockOf(const CdotQELParam& param) {
        CdotQELParam* const first = const_cast<CdotQELParam*>(&param) - (param.m_blockSlot - 1);
        return std::launder(reinterpret_cast<Block*>(reinterpret_cast<std::byte*>(first) - kBlockHeader));
    }
    /// The head of the parameter in that slot of a step of an arena.
    static LinkHead* HeadInPlace(Block& block, int slot) {
        return std::launder(reinterpret_cast<LinkHead*>(&block) - slot);
    }
    /// The word before a block of heap storage.
    static std::atomic<LinkHead*>& HeadsWord(Block& block) {
        return *std::launder(reinterpret_cast<std::atomic<LinkHead*>*>(&block) - 1);
    }
    /// The parameter's head among those of its block.
    static LinkHead& HeadIn(const CdotQELParam& param) {
        Block& block = *BlockOf(param);
        const int slot = param.m_blockSlot;
        return block.isArenaStep ? *HeadInPlace(block, slot) : HeapHeads(block)[slot - 1];
    }
    /// The same, or null where the heads of the block were never made.
    static LinkHead* MadeHeadIn(const CdotQELParam& param) {
        Block& block = *BlockOf(param);
        const int slot = param.m_blockSlot;
        if (block.isArenaStep) return HeadInPlace(block, slot);
        LinkHead* const heads = HeadsWord(block).load(std::memory_order_acquire);
        return heads ? heads + (slot - 1) : nullptr;
    }
    /// The heads of a block of heap storage, which the first thread to ask for them makes.
    static LinkHead* HeapHeads(Block& block);
    static LinkHead* StartHeads(Block& block);

    /// Appends the parameters that `make(CdotQELParam* storage, int index)` constructs, which take one allocation.
    /// Adds nothing when one of them fails. An empty list that takes a single block holds just the block.
    template <typename Maker>
    void AddMade(int count, Maker make) {
        if (count <= 0) return;
        if (m_nodes.empty() && count <= kMaxBlockCount) {
            m_nodes.HoldBlock(MakeBlock(count, 0, make), static_cast<std::size_t>(count));
            return;
        }
        NodeOwners<CdotQELParam>& owners = m_nodes.Owners(static_cast<std::size_t>(count));
        const std::size_t first = owners.size();
        owners.reserve_more(count);
        try {
            for (int done = 0; done < count; done += kMaxBlockCount) {
                const int made = std::min(count - done, kMaxBlockCount);
                CdotQELParam* const params = MakeBlock(made, done, make);
                // Cannot fail: the list has room.
                for (int i = 0; i < made; ++i) owners.emplace_back(params + i);
            }
        } catch (...) {
            owners.erase(owners.begin() + static_cast<std::ptrdiff_t>(first), owners.end());
            throw;
        }
    }

    /// A block of at most as many as a parameter can count; returns the first of them. Makes none when one fails.
    template <typename Maker>
    static CdotQELParam* MakeBlock(int count, int first, Maker& make) {
        Block* const block = StartBlock(count);
        auto* const params = reinterpret_cast<CdotQELParam*>(reinterpret_cast<std::byte*>(block) + kBlockHeader);
        for (int i = 0; i < count; ++i) {
            CdotQELParam* param;
            try {
                param = make(params + i, first + i);
            } catch (...) {
                // The parameters that were never made will not end; those that were end the block with the last of
                // them.
                Release(block, static_cast<std::uint32_t>(count - i));
                for (int made = 0; made < i; ++made) delete (params + made);
                throw;
            }
            param->m_blockSlot = static_cast<std::uint16_t>(i + 1);
            if (block->isArenaStep) ::new (HeadInPlace(*block, i + 1)) LinkHead;
        }
        return params;
    }
};

LinkHead& CdotQELParam::Links() const {
    if (m_blockSlot != 0) return CdotQELParams::HeadIn(*this);
    LinkHead& head = LooseLinks();
    m_hasLooseLinks = 1;
    return head;
}

void CdotQELParam::BreakLinks() noexcept {
    if (m_blockSlot != 0) {
        if (LinkHead* const head = CdotQELParams::MadeHeadIn(*this)) head->Break();
    } else if (m_hasLooseLinks) {
        BreakLooseLinks();
    }
}

}  // namespace lanthorn
