#pragma once

#include <initializer_list>
#include <optional>
#include <vector>

#include "lanthorn/scene/core/fcurve_type.h"

namespace lanthorn {

class CSLAnimatableType;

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

    /// For a subclass that has more members than its base.
    ParameterTable& Add(std::initializer_list<Row> rows);
    /// Lets the name of an f-curve type, such as "COLOR-R", stand for that type's member.
    ParameterTable& AcceptTypeNames();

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
