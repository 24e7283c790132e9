#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <vector>

#include "lanthorn/scene/core/fcurve_type.h"

namespace lanthorn {

class CSLAnimatableType;
class CSLVector3DProxy;

/// The animatable members of one object, with the names and the f-curve types under which each is known.
class ParameterTable {
public:
    struct Row {
        Row(const char* animationName, CSLAnimatableType& member) : name(animationName), proxy(&member) {}
        Row(EFCurveType channel, CSLAnimatableType& member) : type(channel), proxy(&member) {}
        Row(const char* animationName, EFCurveType channel, CSLAnimatableType& member)
            : name(animationName), type(channel), proxy(&member) {}

        const char* name = nullptr;
        std::optional<EFCurveType> type;
        CSLAnimatableType* proxy;
    };

    ParameterTable(std::initializer_list<Row> rows = {}) : m_rows(rows) {}

    /// Room for that many rows in all, for a table that is about to grow by many.
    ParameterTable& Reserve(int rows) {
        m_rows.reserve(static_cast<std::size_t>(rows));
        return *this;
    }
    /// For a subclass that has more members than its base.
    ParameterTable& Add(std::initializer_list<Row> rows);
    /// The three components, under a name each.
    ParameterTable& AddVector(const std::array<const char*, 3>& names, CSLVector3DProxy& vector);
    /// Lets the name of an f-curve type, such as "COLOR-R", stand for that type's member.
    ParameterTable& AcceptTypeNames();

    int Count() const { return static_cast<int>(m_rows.size()); }
    const Row& operator[](int index) const { return m_rows[index]; }
    bool IsEmpty() const { return m_rows.empty(); }
    bool Holds(const CSLAnimatableType* proxy) const;

    /// The first match, or null. Names are compared exactly.
    CSLAnimatableType* Find(TextView name) const;
    CSLAnimatableType* Find(EFCurveType type) const;
    TextView NameOf(const CSLAnimatableType* proxy) const;

private:
    std::vector<Row> m_rows;
    bool m_acceptsTypeNames = false;
};

}  // namespace lanthorn
