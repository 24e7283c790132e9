// Named nodes, and the records through which an application hangs its own data on them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "lanthorn/base/link.h"
#include "lanthorn/base/string.h"

namespace lanthorn {

/// One named pointer of the application's. The release function, if any, is called with it when the record dies.
class CDYBCUserData final {
public:
    using ReleaseFunction = void (*)(void* data);

    CDYBCUserData(TextView name, void* data, ReleaseFunction release);
    CDYBCUserData(const CDYBCUserData&) = delete;
    CDYBCUserData& operator=(const CDYBCUserData&) = delete;
    ~CDYBCUserData();

    CDYBCString& GetName() { return m_name; }
    void* GetData() const { return m_data; }
    void SetData(void* data) { m_data = data; }
    ReleaseFunction GetReleaseFunction() const { return m_release; }
    void SetReleaseFunction(ReleaseFunction release) { m_release = release; }

private:
    CDYBCString m_name;
    void* m_data;
    ReleaseFunction m_release;
};

/// Base of templates, parameters, scene objects and pixel maps: a name, a flags word for the owner, and user data.
/// Those that links point at are `Linkable` as well.
class CDYBCNode {
public:
    CDYBCNode() = default;
    CDYBCNode(const CDYBCNode&) = delete;
    CDYBCNode& operator=(const CDYBCNode&) = delete;
    virtual ~CDYBCNode() {
        if (m_hasUserData) DropUserData();
    }

    CDYBCString& Name() { return m_name; }
    const CDYBCString& Name() const { return m_name; }
    /// For searches by name: a node without a name, or a null text, matches nothing.
    bool IsNamed(TextView name) const { return !name.IsNull() && m_name.GetText() && m_name.View() == name; }

    std::uint32_t GetFlags() const { return m_flags; }
    void SetFlags(std::uint32_t flags) { m_flags = flags; }

    /// Appends a record without a release function. Names need not be unique.
    int AttachUserData(const char* name, void* data);
    /// The first record of that name, or null.
    CDYBCUserData* FindUserData(const char* name) const;
    /// Null when the index is out of range.
    CDYBCUserData* GetUserData(int index) const;
    /// Destroys every record of that name; none is no failure.
    int RemoveUserData(const char* name);

    virtual void Dump() const;
    virtual std::size_t GetUsedMemory() const;
    virtual std::size_t GetAllocatedMemory() const;
    virtual std::size_t GetClassSize() const;

    /// Copies the name, and neither flags nor user data, into the target or into a new node.
    CDYBCNode& Clone(CDYBCNode& target) const;
    std::unique_ptr<CDYBCNode> Clone() const;

protected:
    /// Shares the text of the name.
    explicit CDYBCNode(const CDYBCString& name) : m_name(name) {}

private:
    void DropUserData() noexcept;

    CDYBCString m_name;
    std::uint32_t m_flags = 0;
    /// Most nodes never have user data, so the records live in a table beside the nodes, made by the first record;
    /// this says whether the table holds any of this node's. The bytes after it are free for a derived class.
    bool m_hasUserData = false;
};

}  // namespace lanthorn
