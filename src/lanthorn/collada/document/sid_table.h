// Where the targets of animation channels meet the proxies that they drive.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "lanthorn/scene/core/parameter_table.h"
#include "lanthorn/scene/core/template.h"
#include "lanthorn/scene/proxies/animatable_type.h"

namespace lanthorn {

/// One animatable member of a scene object. No lookup finds it once its owner or its proxy is gone. In a table, the
/// texts are the table's own, and last as long as the record.
struct SidRecord {
    Link<CSLTemplate> owner;
    /// The "sid", followed by "." and a member where there is one: "translate.X".
    TextView target;
    Link<CSLAnimatableType> proxy;
    EFCurveType type;
    TextView parameterName;

    bool IsAlive() const { return owner && proxy; }
};

/// How the records of a group of members are made from their owner, whose members they all are.
struct SidGroupKind {
    /// The members in order, each with its name.
    ParameterTable (*members)(CSLTemplate& owner);
    /// The part of a target after the "." for a member of that name, as "X" for "x".
    std::string (*memberText)(std::string_view name);
    EFCurveType type;
    /// The owner of the records, from the object that added the group and the part that it named; the object itself
    /// where this is null. Called when the records are made, and null then for one that is gone.
    CSLTemplate* (*ownerOfPart)(CSLTemplate& adder, std::uint32_t part) = nullptr;
};

/// Records keep their address until `Clear`. Every lookup gives the first match in the order of addition, or null.
/// Adding only appends: the indexes by owner and by proxy take in what was added when a lookup or a removal next
/// needs them, so that reading a document of many targets and few channels hashes nothing per target. A group
/// holds the records of one owner's members in a single entry until anything reads or removes records; what is added
/// meanwhile waits behind it.
class SidTable {
public:
    SidTable() = default;
    SidTable(SidTable&&) noexcept = default;
    SidTable& operator=(SidTable&&) noexcept = default;

    /// Keeps copies of the record's texts.
    void Add(SidRecord record);
    /// The same, with the target made of the sid and the member, as in "translate.X"; an empty member adds nothing.
    void Add(CSLTemplate* owner, TextView sid, TextView member, CSLAnimatableType* proxy, EFCurveType type,
             TextView parameterName);
    /// Chooses every member of a group, however many there are.
    static constexpr std::uint32_t kEveryMember = ~std::uint32_t{0};

    /// The records of the members whose places are set in `chosen` (bit 0 for the first), as `Add` makes them: the
    /// target is the "sid" and the member's text, or without a "sid" the member's name and its text. They are made
    /// when first needed, from what the owner's members are then; none is made once the owner is gone. The parts of
    /// one owner that follow one another without a "sid", with the same kind and choice, share one entry.
    void AddGroup(CSLTemplate* owner, TextView sid, std::uint32_t chosen, const SidGroupKind& kind,
                  std::uint32_t part = 0);
    /// Ends all records of that owner, so that its members can be registered under other targets.
    void Remove(const CSLTemplate* owner);
    /// The same for one member.
    void RemoveProxy(const CSLAnimatableType* proxy);
    void Clear() { *this = {}; }

    const std::deque<SidRecord>& Records() const {
        MakeGroups();
        return m_records;
    }
    const SidRecord* Find(const CSLTemplate* owner, TextView target) const;
    const SidRecord* FindByProxy(const CSLAnimatableType* proxy) const;
    /// By the name of the owner or of its model. Takes linear time; see `SidNameIndex`.
    const SidRecord* FindByName(TextView name, TextView target) const;

private:
    /// The records of one key, each of which names the place of the next one in its list of places.
    struct Chain {
        std::size_t first;
        std::size_t last;
    };
    /// An address may have been that of an object that is gone; the records of that one are no longer alive.
    template <typename T>
    using Index = std::unordered_map<const T*, Chain>;

    template <typename T, typename Predicate>
    const SidRecord* FindIn(const Index<T>& index, const std::vector<std::size_t>& next, const T* key,
                            Predicate matches) const;
    template <typename T>
    static void Append(Index<T>& index, std::vector<std::size_t>& next, const T* key, std::size_t place);
    /// Without a kind, it stands for the first of the waiting records.
    struct Group {
        Link<CSLTemplate> owner;
        /// Kept by the table; null for none.
        TextView sid;
        std::uint32_t chosen;
        /// For the kind's `ownerOfPart`: the first of the parts, which follow one another.
        std::uint32_t part;
        std::uint32_t partCount;
        const SidGroupKind* kind;

        /// Whether the part can join the group rather than take an entry of its own.
        bool IsContinuedBy(const CSLTemplate* adder, TextView partSid, std::uint32_t partChosen,
                           const SidGroupKind& partKind, std::uint32_t next) const {
            return kind == &partKind && partKind.ownerOfPart && sid.IsNull() && partSid.IsNull() &&
                   chosen == partChosen && part + partCount == next && owner.Get() == adder;
        }
    };

    /// Makes the records of the groups and moves the waiting ones after them, all in the order of addition.
    void MakeGroups() const;
    /// Those of one owner in the group.
    void MakeRecords(const Group& group, CSLTemplate& owner) const;
    /// Where a record that is being added goes: after those of the groups that are not made yet.
    SidRecord& NewRecord();
    static void Fill(SidRecord& record, CSLTemplate* owner, TextView target, CSLAnimatableType* proxy, EFCurveType type,
                     TextView parameterName);
    /// Indexes the records that were added since it last ran.
    void CatchUp() const;
    /// Copies that last as long as the table; never null.
    TextView Keep(std::string_view text) const;
    /// As in "translate.X", or the bare "sid" without a member.
    TextView KeepTarget(std::string_view sid, std::string_view member) const;
    /// The parameter's name of a record with that kept target.
    TextView KeepName(TextView target, TextView parameterName) const;
    char* TextRoom(std::size_t size) const;

    // A lookup makes the records of the groups first, so what holds records changes in const calls too.
    mutable std::deque<SidRecord> m_records;
    mutable std::vector<Group> m_groups;
    /// Records added while groups were waiting, which come after those.
    mutable std::deque<SidRecord> m_waiting;
    /// The texts of the records, many to a block: most are a few letters long.
    mutable std::vector<std::unique_ptr<char[]>> m_textBlocks;
    mutable char* m_textEnd = nullptr;
    mutable std::size_t m_textRoom = 0;
    /// The records before this place are in the indexes.
    mutable std::size_t m_indexed = 0;
    /// By the place of a record: the place of the next one of the same owner, or of the same proxy.
    mutable std::vector<std::size_t> m_nextOfOwner;
    mutable std::vector<std::size_t> m_nextOfProxy;
    mutable Index<CSLTemplate> m_byOwner;
    mutable Index<CSLAnimatableType> m_byProxy;
};

/// `SidTable::FindByName` in constant time, for the records and names as they were when the index was made.
class SidNameIndex {
public:
    explicit SidNameIndex(const SidTable& table);

    const SidRecord* Find(TextView name, TextView target) const;
    /// The member at that place among those of one sid, in the order of their values: 1 is the "Y" of a "translate".
    const SidRecord* FindMember(TextView name, TextView sid, std::size_t place) const;

private:
    std::unordered_map<std::string, const SidRecord*> m_records;
    /// By name and sid. Of the owners that share both, the first has them.
    std::unordered_map<std::string, std::vector<const SidRecord*>> m_members;
};

}  // namespace lanthorn
