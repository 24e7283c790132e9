/*
 * Answers what content a name stands for from two constant tables, one of schema types and one of
 * elements. A name goes through a hash index to a row number, and the row number through a bounds
 * check to a row. A name that is not found travels as -1 and ends as a default row, so no step in
 * between has to test for it. The lookup by name asks the element table first and turns to the
 * schema types only when that has no row. The indexes are built at first use and only read
 * afterwards.
 */
#include "lanthorn/fileio/xml/value_types.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <unordered_map>

namespace lanthorn {
namespace {

using enum ECOLLADAValueType;

// The tables fill the members by position, so their order here must match that of the rows. What a
// row leaves out keeps the default given here, and a row made from nothing is the answer for a
// name or number that is not found.
struct ValueTypeRow {
    TextView name;
    ECOLLADAValueType code = kUnknown;
    // Only rows of the element table raise it above 1. It is separate from the code: "ambient" is
    // kFloat3 and still has a count of 1.
    int count = 1;
    EFloatListForm form = EFloatListForm::kByCount;
};

// Rows and columns count from 1, and `first` must be the 1x1 code of its kind. Matrix(kFloat1x1,
// 2, 3) is 18 + 4 * 1 + 3 - 1 = 24, which is kFloat2x3. A result without an enumerator, such as 19
// for "float1x2", is still a valid value of the enum.
constexpr ECOLLADAValueType Matrix(ECOLLADAValueType first, int rows, int columns) {
    return static_cast<ECOLLADAValueType>(static_cast<int>(first) + 4 * (rows - 1) + columns - 1);
}

// clang-format off
constexpr ValueTypeRow COLLADAValueTypes[] = {
    {"bool", kBool}, {"dateTime", kDateTime}, {"roll", kFloat}, {"float", kFloat}, {"int", kInt}, {"Name", kName},
    {"string", kString}, {"token", kToken}, {"ListOfBools", kListOfBools}, {"ListOfFloats", kListOfFloats},
    {"ListOfHexBinary", kListOfHexBinary}, {"ListOfInts", kListOfInts}, {"ListOfNames", kListOfNames},
    {"ListOfTokens", kListOfTokens}, {"float1", kFloat}, {"float2", kFloat2}, {"float3", kFloat3}, {"float4", kFloat4},
    {"float7", kFloat7}, {"float1x1", Matrix(kFloat1x1, 1, 1)}, {"float1x2", Matrix(kFloat1x1, 1, 2)},
    {"float1x3", Matrix(kFloat1x1, 1, 3)}, {"float1x4", Matrix(kFloat1x1, 1, 4)}, {"float2x1", Matrix(kFloat1x1, 2, 1)},
    {"float2x2", Matrix(kFloat1x1, 2, 2)}, {"float2x3", Matrix(kFloat1x1, 2, 3)}, {"float2x4", Matrix(kFloat1x1, 2, 4)},
    {"float3x1", Matrix(kFloat1x1, 3, 1)}, {"float3x2", Matrix(kFloat1x1, 3, 2)}, {"float3x3", Matrix(kFloat1x1, 3, 3)},
    {"float3x4", Matrix(kFloat1x1, 3, 4)}, {"float4x1", Matrix(kFloat1x1, 4, 1)}, {"float4x2", Matrix(kFloat1x1, 4, 2)},
    {"float4x3", Matrix(kFloat1x1, 4, 3)}, {"float4x4", Matrix(kFloat1x1, 4, 4)}, {"int1", kInt}, {"int2", kInt2},
    {"int3", kInt3}, {"int4", kInt4}, {"int1x1", Matrix(kInt1x1, 1, 1)}, {"int1x2", Matrix(kInt1x1, 1, 2)},
    {"int1x3", Matrix(kInt1x1, 1, 3)}, {"int1x4", Matrix(kInt1x1, 1, 4)}, {"int2x1", Matrix(kInt1x1, 2, 1)},
    {"int2x2", Matrix(kInt1x1, 2, 2)}, {"int2x3", Matrix(kInt1x1, 2, 3)}, {"int2x4", Matrix(kInt1x1, 2, 4)},
    {"int3x1", Matrix(kInt1x1, 3, 1)}, {"int3x2", Matrix(kInt1x1, 3, 2)}, {"int3x3", Matrix(kInt1x1, 3, 3)},
    {"int3x4", Matrix(kInt1x1, 3, 4)}, {"int4x1", Matrix(kInt1x1, 4, 1)}, {"int4x2", Matrix(kInt1x1, 4, 2)},
    {"int4x3", Matrix(kInt1x1, 4, 3)}, {"int4x4", Matrix(kInt1x1, 4, 4)}, {"bool1", kBool}, {"bool2", kBool2},
    {"bool3", kBool3}, {"bool4", kBool4}, {"bool1x1", Matrix(kBool1x1, 1, 1)}, {"bool1x2", Matrix(kBool1x1, 1, 2)},
    {"bool1x3", Matrix(kBool1x1, 1, 3)}, {"bool1x4", Matrix(kBool1x1, 1, 4)}, {"bool2x1", Matrix(kBool1x1, 2, 1)},
    {"bool2x2", Matrix(kBool1x1, 2, 2)}, {"bool2x3", Matrix(kBool1x1, 2, 3)}, {"bool2x4", Matrix(kBool1x1, 2, 4)},
    {"bool3x1", Matrix(kBool1x1, 3, 1)}, {"bool3x2", Matrix(kBool1x1, 3, 2)}, {"bool3x3", Matrix(kBool1x1, 3, 3)},
    {"bool3x4", Matrix(kBool1x1, 3, 4)}, {"bool4x1", Matrix(kBool1x1, 4, 1)}, {"bool4x2", Matrix(kBool1x1, 4, 2)},
    {"bool4x3", Matrix(kBool1x1, 4, 3)}, {"bool4x4", Matrix(kBool1x1, 4, 4)},
};

// A row with kUnknown as its code would be passed over in favour of the schema types, since that
// code is what marks a missing element. "float_array" spells out its count of 1 only to reach the
// form behind it.
constexpr ValueTypeRow COLLADAElementValueTypes[] = {
    {"p", kListOfInts}, {"v", kListOfInts}, {"vcount", kListOfInts},
    {"float_array", kListOfFloats, 1, EFloatListForm::kFloatArray}, {"bind_shape_matrix", kListOfFloats},
    {"min", kListOfFloats}, {"max", kListOfFloats}, {"translate", kListOfFloats, 3}, {"rotate", kListOfFloats, 4},
    {"matrix", kListOfFloats, 16}, {"scale", kListOfFloats, 3}, {"color", kListOfFloats, 3, EFloatListForm::kColor},
    {"lookat", kListOfFloats, 9}, {"skew", kListOfFloats, 7},
    {"ambient", kFloat3}, {"diffuse", kFloat3}, {"emission", kFloat3}, {"reflective", kFloat3}, {"specular", kFloat3},
    {"transparent", kFloat3}, {"attenuation", kString}, {"falloff", kString}, {"a", kFloat}, {"angle", kFloat},
    {"attenuation_scale", kFloat}, {"b", kFloat}, {"bottom", kFloat}, {"falloff_scale", kFloat}, {"g", kFloat},
    {"left", kFloat}, {"q", kFloat}, {"r", kFloat}, {"reflectivity", kFloat}, {"right", kFloat}, {"s", kFloat},
    {"shininess", kFloat}, {"t", kFloat}, {"tangen.x", kFloat}, {"tangen.y", kFloat}, {"tangen.z", kFloat},
    {"time", kFloat}, {"top", kFloat}, {"transparency", kFloat}, {"u", kFloat}, {"w", kFloat}, {"x", kFloat},
    {"xfov", kFloat}, {"y", kFloat}, {"yfov", kFloat}, {"z", kFloat}, {"zfar", kFloat}, {"znear", kFloat},
};
// clang-format on

/// The rows of a table by name. Most elements are named in neither table, which a walk through both would find
/// only at their ends.
class RowIndex {
public:
    explicit RowIndex(std::span<const ValueTypeRow> table) {
        // The first of two rows with the same name would win, as emplace leaves an existing key
        // alone.
        for (int row = 0; row < std::ssize(table); ++row) m_rows.emplace(table[row].name, row);
    }
    int Find(std::string_view name) const {
        const auto found = m_rows.find(name);
        return found == m_rows.end() ? -1 : found->second;
    }

private:
    // The keys are views that own no text, so the names of the table must outlive the index. Those
    // of the two constant tables are literals and do.
    std::unordered_map<std::string_view, int> m_rows;
};

// Takes any number, including the -1 of a failed Find, which gives the default row: null name,
// kUnknown, count 1, kByCount.
ValueTypeRow RowAt(std::span<const ValueTypeRow> table, int row) {
    return row >= 0 && row < std::ssize(table) ? table[row] : ValueTypeRow();
}

// The static index is built once, on the first call, and the language makes that safe when several
// threads arrive together. The index and the table passed to RowAt must belong together, as a row
// number means nothing in the other table.
ValueTypeRow ElementRow(TextView name) {
    static const RowIndex kRows(COLLADAElementValueTypes);
    return RowAt(COLLADAElementValueTypes, kRows.Find(name));
}

}  // namespace

TextView GetCOLLADAValueTypeName(int row) {
    return RowAt(COLLADAValueTypes, row).name;
}

ECOLLADAValueType GetCOLLADAValueTypeCode(int row) {
    return RowAt(COLLADAValueTypes, row).code;
}

int GetCOLLADAValueTypeCount(int row) {
    return RowAt(COLLADAValueTypes, row).count;
}

// The result is a position in the table, good for the three getters above, so moving rows changes
// it.
int FindCOLLADAValueType(TextView typeName) {
    static const RowIndex kRows(COLLADAValueTypes);
    return kRows.Find(typeName);
}

COLLADAValueTypeOfName GetCOLLADAValueTypeOfName(TextView name) {
    const ValueTypeRow row = ElementRow(name);
    // The count and the form come from the element row even when the code comes from the schema
    // types. So "translate" gives kListOfFloats with 3, while "float3", which is no element here,
    // gives kFloat3 with the default 1.
    return {row.code != kUnknown ? row.code : GetCOLLADAValueTypeCode(FindCOLLADAValueType(name)), row.count, row.form};
}

ECOLLADAValueType GetCOLLADAValueTypeByName(TextView name) {
    return GetCOLLADAValueTypeOfName(name).code;
}

// Schema types are not consulted: "lookat" gives 9, and a name without an element row gives 1.
int GetCOLLADAValueCountByName(TextView name) {
    return ElementRow(name).count;
}

}  // namespace lanthorn
