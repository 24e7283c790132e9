/*
 * Keeps the records of animatable members in the order of addition and finds them by owner, proxy
 * or name. While groups are pending, a single record goes to a waiting queue and leaves a marker
 * among the groups, from which MakeGroups later restores the order. CatchUp makes the groups and
 * then indexes what is new, so lookups by owner or proxy and removals run it first. An ended
 * record stays in its place with a null link, and lookups pass over it.
 */
#include "lanthorn/collada/document/sid_table.h"

#include <cstring>

#include "lanthorn/scene/model/model.h"

namespace lanthorn {
namespace {

// Ends a chain of places. Zero cannot do so, being the place of the first record.
constexpr std::size_t kNoPlace = static_cast<std::size_t>(-1);
constexpr std::size_t kTextBlockBytes = 4096;

/// No name holds a NUL, so the two parts cannot run into each other.
std::string KeyOf(TextView name, TextView target) {
    return std::string(name).append(1, '\0').append(target);
}

}  // namespace

// A chain is a list linked by places. For a key with records at 0, 3 and 5, next holds 3 at 0, 5
// at 3 and kNoPlace at 5, and the chain is {0, 5}. It has to be called once for each record in
// order, since push_back must land exactly at index place.
template <typename T>
void SidTable::Append(Index<T>& index, std::vector<std::size_t>& next, const T* key, std::size_t place) {
    next.push_back(kNoPlace);
    const auto [entry, isNew] = index.try_emplace(key, Chain{place, place});
    if (isNew) return;
    next[entry->second.last] = place;
    entry->second.last = place;
}

template <typename T, typename Predicate>
const SidRecord* SidTable::FindIn(const Index<T>& index, const std::vector<std::size_t>& next, const T* key,
                                  Predicate matches) const {
    // Must come before the search, because it adds to the very index and list that were passed by
    // reference.
    CatchUp();
    const auto entry = index.find(key);
    if (entry == index.end()) return nullptr;
    for (std::size_t place = entry->second.first; place != kNoPlace; place = next[place]) {
        const SidRecord& record = m_records[place];
        // Life is tested first, so a predicate never sees a record without an owner or a proxy.
        if (record.IsAlive() && matches(record)) return &record;
    }
    return nullptr;
}

// Gives uninitialized room that the caller must fill. Blocks are never resized, so texts handed
// out earlier stay where they are when more blocks are added.
char* SidTable::TextRoom(std::size_t size) const {
    if (size > kTextBlockBytes / 4) {
        // A long text has a block of its own, and the block being filled stays in use.
        m_textBlocks.push_back(std::make_unique_for_overwrite<char[]>(size));
        return m_textBlocks.back().get();
    }
    if (m_textRoom < size) {
        // What is left of the old block is given up. That is less than 1024 bytes, since longer
        // texts never get here.
        m_textBlocks.push_back(std::make_unique_for_overwrite<char[]>(kTextBlockBytes));
        m_textEnd = m_textBlocks.back().get();
        m_textRoom = kTextBlockBytes;
    }
    char* const start = m_textEnd;
    m_textEnd += size;
    m_textRoom -= size;
    return start;
}

TextView SidTable::Keep(std::string_view text) const {
    if (text.empty()) return "";
    char* const start = TextRoom(text.size());
    std::memcpy(start, text.data(), text.size());
    return std::string_view(start, text.size());
}

// Writes the joined text straight into its final room: "translate" and "X" take 9 + 1 + 1 = 11
// bytes.
TextView SidTable::KeepTarget(std::string_view sid, std::string_view member) const {
    if (member.empty()) return Keep(sid);
    const std::size_t size = sid.size() + 1 + member.size();
    char* const start = TextRoom(size);
    std::memcpy(start, sid.data(), sid.size());
    start[sid.size()] = '.';
    std::memcpy(start + sid.size() + 1, member.data(), member.size());
    return std::string_view(start, size);
}

// A group without a kind marks the turn of one waiting record, so there must be as many markers as
// waiting records. If the marker cannot be added, the record is taken out again to keep them
// equal.
SidRecord& SidTable::NewRecord() {
    if (m_groups.empty()) return m_records.emplace_back();
    SidRecord& record = m_waiting.emplace_back();
    try {
        m_groups.push_back({{}, nullptr, 0, 0, 0, nullptr});
    } catch (...) {
        m_waiting.pop_back();
        throw;
    }
    return record;
}

void SidTable::Add(SidRecord record) {
    // The texts are copied before a record is made, so a failed allocation here leaves no unfilled
    // record behind.
    record.target = Keep(record.target);
    record.parameterName = Keep(record.parameterName);
    NewRecord() = std::move(record);
}

void SidTable::Add(CSLTemplate* owner, TextView sid, TextView member, CSLAnimatableType* proxy, EFCurveType type,
                   TextView parameterName) {
    const TextView target = KeepTarget(sid, member);
    const TextView keptName = KeepName(target, parameterName);
    SidRecord& record = NewRecord();
    Fill(record, owner, target, proxy, type, keptName);
}

void SidTable::AddGroup(CSLTemplate* owner, TextView sid, std::uint32_t chosen, const SidGroupKind& kind,
                        std::uint32_t part) {
    // Parts 0, 1 and 2 added in a row become one entry with part 0 and partCount 3. Only the last
    // entry can be extended, or the part would move ahead of what was added in between.
    if (!m_groups.empty() && m_groups.back().IsContinuedBy(owner, sid, chosen, kind, part)) {
        ++m_groups.back().partCount;
        return;
    }
    // A null sid stays null, because Keep would turn it into an empty text and MakeRecords treats
    // the two differently.
    m_groups.push_back({Link<CSLTemplate>(owner), sid.IsNull() ? sid : Keep(sid), chosen, part, 1, &kind});
}

// The result may point into the target, which must therefore be a kept text already. For
// "translate.X" and "translate" it is the target's first nine characters.
TextView SidTable::KeepName(TextView target, TextView parameterName) const {
    // A member without a "sid" is known by its parameter's name, which then starts its target.
    return target.starts_with(parameterName) ? target.substr(0, parameterName.size()) : Keep(parameterName);
}

void SidTable::Fill(SidRecord& record, CSLTemplate* owner, TextView target, CSLAnimatableType* proxy, EFCurveType type,
                    TextView parameterName) {
    record.owner = owner;
    record.target = target;
    record.proxy = proxy;
    record.type = type;
    record.parameterName = parameterName;
}

void SidTable::MakeRecords(const Group& group, CSLTemplate& owner) const {
    const ParameterTable members = group.kind->members(owner);
    for (int index = 0; index < members.Count() && index < 32; ++index) {
        // A choice of 5, which is binary 101, takes the members at places 0 and 2.
        if (!(group.chosen >> index & 1u)) continue;
        const ParameterTable::Row& member = members[index];
        const TextView target =
            KeepTarget(group.sid.IsNull() ? TextView(member.name) : group.sid, group.kind->memberText(member.name));
        const TextView name = KeepName(target, member.name);
        Fill(m_records.emplace_back(), &owner, target, member.proxy, group.kind->type, name);
    }
}

// The callbacks of a kind must not add to this table, since the loop holds a reference into
// m_groups while they run.
void SidTable::MakeGroups() const {
    for (std::size_t made = 0; made < m_groups.size(); ++made) {
        const Group& group = m_groups[made];
        const std::size_t before = m_records.size();
        try {
            if (!group.kind) {
                // Copied before it is taken out, so that a failed copy leaves it waiting together
                // with its marker.
                m_records.push_back(m_waiting.front());
                m_waiting.pop_front();
                continue;
            }
            for (std::uint32_t part = group.part; part < group.part + group.partCount; ++part) {
                CSLTemplate* owner = group.owner.Get();
                if (owner && group.kind->ownerOfPart) owner = group.kind->ownerOfPart(*owner, part);
                if (owner) MakeRecords(group, *owner);
            }
        } catch (...) {
            // The groups not yet made stay for the next call, and this one is made whole or not at all.
            m_records.resize(before);
            m_groups.erase(m_groups.begin(), m_groups.begin() + static_cast<std::ptrdiff_t>(made));
            throw;
        }
    }
    // The waiting queue is empty by now too, so NewRecord can append directly to the records
    // again.
    m_groups.clear();
}

void SidTable::CatchUp() const {
    MakeGroups();
    if (m_indexed == m_records.size()) return;
    // Only a batch as large as what is indexed makes room at once: room for a few more at a time would rehash at
    // each lookup.
    const std::size_t added = m_records.size() - m_indexed;
    // With 100 records indexed, a batch of 150 reserves room for 250 in the lists, while a batch
    // of 50 leaves the growth to the containers.
    if (added > m_indexed) {
        m_nextOfOwner.reserve(m_records.size());
        m_nextOfProxy.reserve(m_records.size());
        m_byOwner.reserve(m_byOwner.size() + added);
        m_byProxy.reserve(m_byProxy.size() + added);
    }
    for (; m_indexed < m_records.size(); ++m_indexed) {
        // A record that ended before it was indexed is found by no lookup, so its key does not matter.
        const SidRecord& record = m_records[m_indexed];
        Append(m_byOwner, m_nextOfOwner, record.owner.Get(), m_indexed);
        Append(m_byProxy, m_nextOfProxy, record.proxy.Get(), m_indexed);
    }
}

void SidTable::Remove(const CSLTemplate* owner) {
    // Without this, records still held in groups or not yet indexed would escape the removal.
    CatchUp();
    // Taking the entry out lets records added later for this owner start a new chain, so lookups
    // no longer walk the ended ones.
    const auto entry = m_byOwner.extract(owner);
    if (!entry) return;
    for (std::size_t place = entry.mapped().first; place != kNoPlace; place = m_nextOfOwner[place]) {
        m_records[place].owner = nullptr;
    }
}

void SidTable::RemoveProxy(const CSLAnimatableType* proxy) {
    CatchUp();
    const auto entry = m_byProxy.find(proxy);
    if (entry == m_byProxy.end()) return;
    // The entry stays in the index here, and lookups skip its ended records.
    for (std::size_t place = entry->second.first; place != kNoPlace; place = m_nextOfProxy[place]) {
        m_records[place].proxy = nullptr;
    }
}

const SidRecord* SidTable::Find(const CSLTemplate* owner, TextView target) const {
    return FindIn(m_byOwner, m_nextOfOwner, owner, [&](const SidRecord& record) { return record.target == target; });
}

const SidRecord* SidTable::FindByProxy(const CSLAnimatableType* proxy) const {
    return FindIn(m_byProxy, m_nextOfProxy, proxy, [](const SidRecord&) { return true; });
}

const SidRecord* SidTable::FindByName(TextView name, TextView target) const {
    // The scan reads the records themselves, so the groups have to be made but the indexes need
    // not be current.
    MakeGroups();
    for (const SidRecord& record : m_records) {
        if (!record.IsAlive() || record.target != target) continue;
        const CSLModel* model = record.owner->ParentModel();
        if (record.owner->IsNamed(name) || (model && model->IsNamed(name))) return &record;
    }
    return nullptr;
}

// Stores pointers into the table's records, so the table must outlive the index and must not be
// cleared while it is in use.
SidNameIndex::SidNameIndex(const SidTable& table) {
    const auto add = [this](TextView name, const SidRecord& record) {
        // The first record of a key is kept and later ones are ignored, which matches the order in
        // which FindByName searches.
        m_records.try_emplace(KeyOf(name, record.target), &record);
        const std::size_t dot = record.target.find('.');
        if (dot == std::string::npos) return;
        std::vector<const SidRecord*>& members = m_members[KeyOf(name, TextView(record.target).substr(0, dot))];
        // Only the owner that came first may add members. The check of the last one keeps a record
        // from entering twice when its owner and its model have the same name.
        const bool isOwners =
            members.empty() || (members.front()->owner.Get() == record.owner.Get() && members.back() != &record);
        if (isOwners) members.push_back(&record);
    };
    for (const SidRecord& record : table.Records()) {
        if (!record.IsAlive()) continue;
        add(record.owner->GetName(), record);
        if (const CSLModel* model = record.owner->ParentModel()) add(model->GetName(), record);
    }
}

// Once the record kept for a key has ended, the result is null, even if a later record has the
// same name and target.
const SidRecord* SidNameIndex::Find(TextView name, TextView target) const {
    const auto entry = m_records.find(KeyOf(name, target));
    return entry != m_records.end() && entry->second->IsAlive() ? entry->second : nullptr;
}

const SidRecord* SidNameIndex::FindMember(TextView name, TextView sid, std::size_t place) const {
    const auto entry = m_members.find(KeyOf(name, sid));
    if (entry == m_members.end() || place >= entry->second.size()) return nullptr;
    const SidRecord* record = entry->second[place];
    // An ended member keeps its place, so those behind it do not move up.
    return record->IsAlive() ? record : nullptr;
}

}  // namespace lanthorn
