#pragma once

#include <memory>

#include "lanthorn/fileio/bodies/legacy_geometry.h"
#include "lanthorn/scene/geometry/shape_type.h"
#include "lanthorn/scene/proxies/array_proxy.h"
#include "lanthorn/scene/proxies/number_proxy.h"

namespace lanthorn {

/// An element of an indexed shape.
template <typename Value>
struct SLIndexedValue {
    /// A whole number; files store it as a float.
    float index;
    Value value;
};

/// One array of a legacy shape, with its count. It is either absent or seen in the storage mode of its shape, and
/// the accessors of the other mode give null.
template <typename Value>
class ShapeArray {
    static constexpr int kWidth = sizeof(Value) / sizeof(float);

public:
    using OrderedList = CSLArrayProxy<Value, float, kWidth>;
    using IndexedList = CSLArrayProxy<SLIndexedValue<Value>, float, kWidth + 1>;

    void Bind(CdotQELTemplate* source, const ShapeGroup& group, EShapeType type) {
        Unbind();
        m_count.Connect(source, group.first);
        if (type == EShapeType::kIndexed) {
            m_indexed = std::make_unique<IndexedList>(source, group.floats);
        } else {
            m_ordered = std::make_unique<OrderedList>(source, group.floats);
        }
    }
    /// Returns the count parameter, by which the group can be told from others of its semantic.
    const CdotQELParam* Unbind() {
        m_ordered.reset();
        m_indexed.reset();
        return m_count.ParameterReference();
    }

    bool IsPresent() const { return m_ordered || m_indexed; }
    int Count() const { return m_ordered ? m_ordered->GetUsed() : m_indexed ? m_indexed->GetUsed() : 0; }
    OrderedList* Ordered() const { return m_ordered.get(); }
    IndexedList* Indexed() const { return m_indexed.get(); }
    Value* OrderedPtr() const { return m_ordered ? m_ordered->ArrayPtr() : nullptr; }
    SLIndexedValue<Value>* IndexedPtr() const { return m_indexed ? m_indexed->ArrayPtr() : nullptr; }

    void StoreCount() {
        if (IsPresent()) m_count = Count();
    }

private:
    CSLIntProxy m_count;
    std::unique_ptr<OrderedList> m_ordered;
    std::unique_ptr<IndexedList> m_indexed;
};

}  // namespace lanthorn
