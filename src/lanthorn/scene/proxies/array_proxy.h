#pragma once

#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>

#include "lanthorn/base/arena.h"
#include "lanthorn/base/status.h"
#include "lanthorn/scene/proxies/animatable_type.h"

namespace lanthorn {

/// An array parameter seen as a growable array of records, each made of `kWidth` elements. The data stays in the
/// parameter. Unbound, or on a parameter of another element type, the array is empty and cannot grow. A proxy made
/// on its own, such as a column of a vertex list, is a step of the load's arena like the object that holds it.
template <typename Record, typename Element = Record, int kWidth = 1>
class CSLArrayProxy : public ThreadArenaStorage {
    static_assert(std::is_trivially_copyable_v<Record> && sizeof(Record) == kWidth * sizeof(Element));

public:
    CSLArrayProxy() = default;
    CSLArrayProxy(CdotQELTemplate* source, int index) { Connect(source, index); }
    explicit CSLArrayProxy(CdotQELParam* parameter) : m_parameter(parameter) {}

    /// A missing parameter leaves the binding as it is, and is no failure.
    int Connect(CdotQELTemplate* source, int index) {
        if (CdotQELParam* parameter = ParameterAt(source, index)) m_parameter = parameter;
        return kOk;
    }
    CdotQELParam* ParameterReference() const { return m_parameter.Get(); }

    /// The whole records, in place until the array grows. Loops should take this once rather than index the proxy.
    std::span<Record> Records() const {
        TinyVariant* value = Value();
        if (!value) return {};
        const std::span<Element> elements = value->Elements<Element>();
        return {reinterpret_cast<Record*>(elements.data()), elements.size() / kWidth};
    }
    int GetUsed() const { return static_cast<int>(Records().size()); }
    int GetSize() const { return Value() ? Value()->Capacity() / kWidth : 0; }
    Record* ArrayPtr() const { return Records().data(); }
    Record& operator[](int index) const { return Records()[index]; }

    /// Sets the number of records; when they do not fit, makes room for `growth` times as many. Fresh records are
    /// zero. Returns the count afterwards, which is the old one when the array cannot grow.
    int ExpandArray(int count, int growth) {
        TinyVariant* value = Value();
        const std::int64_t elements = std::int64_t{count} * kWidth;
        if (value && count >= 0 && std::in_range<int>(elements)) {
            if (count > GetSize() && std::in_range<int>(elements * growth)) {
                value->Reserve(static_cast<int>(elements * growth));
            }
            value->Resize(static_cast<int>(elements));
        }
        return GetUsed();
    }
    int Resize(int count) { return ExpandArray(count, 2); }
    int ResizeExact(int count) { return ExpandArray(count, 1); }
    int Extend(int count) {
        const std::int64_t total = std::int64_t{GetUsed()} + count;
        return std::in_range<int>(total) ? Resize(static_cast<int>(total)) : GetUsed();
    }
    /// Returns the new count.
    int Add(Record record) {
        const int index = GetUsed();
        if (Extend(1) > index) Records()[index] = record;
        return GetUsed();
    }

private:
    TinyVariant* Value() const {
        return m_parameter && m_parameter->GetValue().template IsArrayOf<Element>() ? &m_parameter->GetValue()
                                                                                    : nullptr;
    }

    Link<CdotQELParam> m_parameter;
};

}  // namespace lanthorn
