#include "lanthorn/scene/core/parameter_table.h"

#include <algorithm>

#include "lanthorn/scene/proxies/composite_proxy.h"

namespace lanthorn {

ParameterTable& ParameterTable::Add(std::initializer_list<Row> rows) {
    m_rows.insert(m_rows.end(), rows);
    return *this;
}

ParameterTable& ParameterTable::AddVector(const std::array<const char*, 3>& names, CSLVector3DProxy& vector) {
    return Add({{names[0], vector.GetXProxy()}, {names[1], vector.GetYProxy()}, {names[2], vector.GetZProxy()}});
}

ParameterTable& ParameterTable::AcceptTypeNames() {
    m_acceptsTypeNames = true;
    return *this;
}

bool ParameterTable::Holds(const CSLAnimatableType* proxy) const {
    return std::ranges::find(m_rows, proxy, &Row::proxy) != m_rows.end();
}

CSLAnimatableType* ParameterTable::Find(TextView name) const {
    for (const Row& row : m_rows) {
        if (row.name && name == row.name) return row.proxy;
    }
    const std::optional<EFCurveType> type = m_acceptsTypeNames ? kFCurveTypeNames.ToEnum(name) : std::nullopt;
    return type ? Find(*type) : nullptr;
}

CSLAnimatableType* ParameterTable::Find(EFCurveType type) const {
    for (const Row& row : m_rows) {
        if (row.type == type) return row.proxy;
    }
    return nullptr;
}

TextView ParameterTable::NameOf(const CSLAnimatableType* proxy) const {
    const auto row = std::ranges::find(m_rows, proxy, &Row::proxy);
    return row == m_rows.end() ? nullptr : row->name;
}

}  // namespace lanthorn
