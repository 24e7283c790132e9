#pragma once

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "lanthorn/base/status.h"
#include "lanthorn/fileio/templates/template.h"

namespace lanthorn {

/// Inserts `width` empty texts before the index, or at the end when that is out of range. Returns the first one's.
int InsertParameterRun(CdotQELParams& params, int index, int width);
/// Destroys, in one pass, the `width` parameters that start at each of `starts`.
void DeleteParameterRuns(CdotQELParams& params, std::span<const CdotQELParam* const> starts, int width);

/// Owns objects that have no template of their own, but stand each on `kWidth` consecutive parameters of their
/// owner's: the named values and the connections of materials, shaders and operators. A `T` is made from the template
/// and the index of its first parameter, which its `ParameterReference` returns.
template <typename T, int kWidth = 1>
class ParameterRuns {
public:
    /// Binds as many runs from `first` on as the parameter at `countIndex` announces and the template holds.
    ParameterRuns(CdotQELTemplate* source, int countIndex, int first) : m_source(source) {
        if (!source) return;
        const CdotQELParams& params = source->Params();
        const int count = std::min(params.Value(countIndex).AsInt(), (params.GetCount() - first) / kWidth);
        for (int run = 0; run < count; ++run) m_items.push_back(std::make_unique<T>(source, first + run * kWidth));
    }

    PointerRange<T> Items() const { return m_items; }
    int Count() const { return static_cast<int>(m_items.size()); }

    /// Appends an object whose parameters exist already; refuses only null.
    T* Connect(std::unique_ptr<T>&& item) { return item ? m_items.emplace_back(std::move(item)).get() : nullptr; }

    /// Appends an object on new, empty texts, which go before the parameter at the index. Null without a template.
    T* Add(int index = CdotQELParams::kAppend) {
        if (!m_source) return nullptr;
        return Connect(std::make_unique<T>(m_source.Get(), InsertParameterRun(m_source->Params(), index, kWidth)));
    }

    /// Removing and clearing destroy the parameters too. 16 when there is no such object.
    int Remove(int index) { return Items()[index] ? Erase(index, 1) : kBadArgument; }
    int Remove(const T* item) {
        return Remove(static_cast<int>(std::ranges::find(m_items, item, &std::unique_ptr<T>::get) - m_items.begin()));
    }
    int Clear() { return Erase(0, Count()); }

    /// Synchronizes every object, whatever fails, and returns the OR of their statuses.
    int SynchronizeAll() {
        int status = kOk;
        for (T* item : Items()) status |= item->Synchronize();
        return status;
    }

private:
    int Erase(int first, int count) {
        std::vector<const CdotQELParam*> starts;
        for (int index = first; index < first + count; ++index) starts.push_back(m_items[index]->ParameterReference());
        if (m_source) DeleteParameterRuns(m_source->Params(), starts, kWidth);
        m_items.erase(m_items.begin() + first, m_items.begin() + first + count);
        return kOk;
    }

    Link<CdotQELTemplate> m_source;
    std::vector<std::unique_ptr<T>> m_items;
};

}  // namespace lanthorn
