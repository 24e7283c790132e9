#include "lanthorn/base/node.h"

#include "lanthorn/base/pointer_range.h"
#include "lanthorn/base/status.h"
#include "lanthorn/base/trace.h"

namespace lanthorn {

CDYBCUserData::CDYBCUserData(TextView name, void* data, ReleaseFunction release)
    : m_name(name), m_data(data), m_release(release) {}

CDYBCUserData::~CDYBCUserData() {
    if (m_release) m_release(m_data);
}

CDYBCNode::CDYBCNode() = default;
CDYBCNode::~CDYBCNode() = default;

int CDYBCNode::AttachUserData(const char* name, void* data) {
    if (!m_userData) m_userData = std::make_unique<UserDataList>();
    m_userData->push_back(std::make_unique<CDYBCUserData>(name, data, nullptr));
    return kOk;
}

CDYBCUserData* CDYBCNode::FindUserData(const char* name) const {
    if (!m_userData) return nullptr;
    for (const auto& record : *m_userData) {
        if (record->GetName() == name) return record.get();
    }
    return nullptr;
}

CDYBCUserData* CDYBCNode::GetUserData(int index) const {
    return m_userData ? PointerRange(*m_userData)[index] : nullptr;
}

int CDYBCNode::RemoveUserData(const char* name) {
    if (!m_userData) return kOk;
    // The argument may be the name of a record that is about to go.
    const CDYBCString wanted(name);
    std::erase_if(*m_userData, [&](const auto& record) { return record->GetName() == wanted.GetText(); });
    return kOk;
}

void CDYBCNode::Dump() const {
    TraceAddress("CDYBCNode", this);
}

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
    auto clone = std::make_unique<CDYBCNode>();
    Clone(*clone);
    return clone;
}

}  // namespace lanthorn
