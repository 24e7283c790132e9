/*
 * Keeps the user data of nodes in one table keyed by node address, while the node itself carries
 * just a flag. A node has an entry exactly while its flag is set, and both change together under
 * the table's lock. Lookups test the flag first and then rely on the entry being there. Dropped
 * records are moved out under the lock and destroyed once it is released.
 */
#include "lanthorn/base/node.h"

#include <algorithm>
#include <iterator>
#include <mutex>

#include "lanthorn/base/pointer_range.h"
#include "lanthorn/base/side_table.h"
#include "lanthorn/base/status.h"
#include "lanthorn/base/trace.h"

namespace lanthorn {

CDYBCUserData::CDYBCUserData(TextView name, void* data, ReleaseFunction release)
    : m_name(name), m_data(data), m_release(release) {}

// The release function is read only now, so the last one set counts, and it is called even when
// the data is null.
CDYBCUserData::~CDYBCUserData() {
    if (m_release) m_release(m_data);
}

namespace {

using UserDataList = std::vector<std::unique_ptr<CDYBCUserData>>;

/// The records of every node that has any.
using UserDataTable = SideTable<CDYBCNode, UserDataList>;

}  // namespace

void CDYBCNode::DropUserData() noexcept {
    UserDataList doomed;
    {
        UserDataTable& table = UserDataTable::Get();
        const std::lock_guard guard(table.lock);
        const auto found = table.parts.find(this);
        if (found == table.parts.end()) return;
        // Moving the list out leaves an empty one for `erase` to destroy, so no release function
        // runs here.
        doomed = std::move(found->second);
        table.parts.erase(found);
        m_hasUserData = false;
    }
    // A release function may reach the records of other nodes, so the records die outside the lock.
}

int CDYBCNode::AttachUserData(const char* name, void* data) {
    // Made before the table is touched, so a failure to allocate it leaves the node without a
    // stray entry.
    auto record = std::make_unique<CDYBCUserData>(name, data, nullptr);
    UserDataTable& table = UserDataTable::Get();
    const std::lock_guard guard(table.lock);
    UserDataList& list = table.parts[this];
    // Set before `push_back`, which may throw: the entry exists from the line above on, and
    // without the flag the destructor would leave it behind under a dead address.
    m_hasUserData = true;
    list.push_back(std::move(record));
    return kOk;
}

CDYBCUserData* CDYBCNode::FindUserData(const char* name) const {
    if (!m_hasUserData) return nullptr;
    UserDataTable& table = UserDataTable::Get();
    const std::lock_guard guard(table.lock);
    // `at` throws for a missing entry, which the flag has ruled out.
    for (const auto& record : table.parts.at(this)) {
        if (record->GetName() == name) return record.get();
    }
    return nullptr;
}

CDYBCUserData* CDYBCNode::GetUserData(int index) const {
    if (!m_hasUserData) return nullptr;
    UserDataTable& table = UserDataTable::Get();
    const std::lock_guard guard(table.lock);
    // A negative index turns into a huge unsigned one in the range's check, and so gives null too.
    return PointerRange(table.parts.at(this))[index];
}

int CDYBCNode::RemoveUserData(const char* name) {
    if (!m_hasUserData) return kOk;
    UserDataList doomed;
    {
        UserDataTable& table = UserDataTable::Get();
        const std::lock_guard guard(table.lock);
        UserDataList& list = table.parts.at(this);
        // The argument may be the name of a record that is about to go, so the records go after the search.
        const auto kept = std::stable_partition(list.begin(), list.end(),
                                                [&](const auto& record) { return !(record->GetName() == name); });
        // Survivors keep their order but move up: removing "a" from a, b, a, c leaves b at index 0
        // and c at 1.
        doomed.assign(std::make_move_iterator(kept), std::make_move_iterator(list.end()));
        list.erase(kept, list.end());
        // An emptied list must leave the table together with the flag, or the two would disagree.
        if (list.empty()) {
            table.parts.erase(this);
            m_hasUserData = false;
        }
    }
    return kOk;
}

void CDYBCNode::Dump() const {
    TraceAddress("CDYBCNode", this);
}

// Counts the name alone, not the records in the table.
std::size_t CDYBCNode::GetUsedMemory() const {
    return m_name.GetUsedMemory();
}

std::size_t CDYBCNode::GetAllocatedMemory() const {
    return m_name.GetAllocatedMemory();
}

std::size_t CDYBCNode::GetClassSize() const {
    return sizeof(CDYBCNode);
}

CDYBCNode& CDYBCNode::Clone(CDYBCNode& target) const {
    target.m_name = m_name;
    return target;
}

std::unique_ptr<CDYBCNode> CDYBCNode::Clone() const {
    // Makes a plain `CDYBCNode`, even when called on an object of a derived class.
    auto clone = std::make_unique<CDYBCNode>();
    Clone(*clone);
    return clone;
}

}  // namespace lanthorn
