#pragma once

#include "lanthorn/base/link.h"
#include "lanthorn/base/text_view.h"

namespace lanthorn {

/// A reference to another object that the file holds as that object's name. A name that never found its object is
/// written as it was read. Once the reference has had an object, it is written as what it refers to now, which is
/// nothing when that object is gone: the old name would bind a later object of that name.
template <typename T>
class NameReference {
public:
    T* Get() const { return m_target.Get(); }
    void Set(T* target) {
        m_target = target;
        if (target) m_hasHadTarget = true;
    }

    /// Null while the name that was read is to stay.
    TextView NameToWrite() const {
        if (m_target) return m_target->GetName();
        return m_hasHadTarget ? TextView("") : TextView();
    }

private:
    Link<T> m_target;
    bool m_hasHadTarget = false;
};

}  // namespace lanthorn
