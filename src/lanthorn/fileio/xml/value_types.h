// What type of content a COLLADA element has, by the name of the element or of a type of the COLLADA schema.
#pragma once

#include <cstdint>

#include "lanthorn/base/text_view.h"

namespace lanthorn {

/// The sixteen matrices of a kind have consecutive codes in the order 1x1, 1x2 ... 4x4. Named here are the ends of
/// those runs and the matrices that are read as numbers; the others stay text.
enum class ECOLLADAValueType {
    kUnknown = 0,
    kBool,
    kDateTime,
    kFloat,
    kInt,
    kName,
    kString,
    kToken,
    kListOfBools,
    kListOfFloats,
    kListOfHexBinary,
    kListOfInts,
    kListOfNames,
    kListOfTokens,
    kFloat2,
    kFloat3,
    kFloat4,
    kFloat7,
    kFloat1x1 = 18,
    kFloat2x2 = 23,
    kFloat2x3,
    kFloat2x4,
    kFloat3x2 = 27,
    kFloat3x3,
    kFloat3x4,
    kFloat4x2 = 31,
    kFloat4x3,
    kFloat4x4,
    kInt2,
    kInt3,
    kInt4,
    kInt1x1 = 37,
    kInt2x2 = 42,
    kInt3x3 = 47,
    kInt4x4 = 52,
    kBool2,
    kBool3,
    kBool4,
    kBool1x1 = 56,
    kBool4x4 = 71,
};

/// The rows of the table of schema types. Outside it the name is null, the code unknown and the count 1.
TextView GetCOLLADAValueTypeName(int row);
ECOLLADAValueType GetCOLLADAValueTypeCode(int row);
int GetCOLLADAValueTypeCount(int row);
/// The row of a schema type, or -1.
int FindCOLLADAValueType(TextView typeName);

/// For the name of an element or else of a schema type.
ECOLLADAValueType GetCOLLADAValueTypeByName(TextView name);
/// How many separate values the element's list of floats is split into; 1 when it stays one array.
int GetCOLLADAValueCountByName(TextView name);

/// How the list of floats of an element of that name is kept, besides the count that it is split into.
enum class EFloatListForm : std::uint8_t {
    kByCount,
    /// A "float_array": one array, whose "count" bounds it.
    kFloatArray,
    /// A "color": split into as many values as it has, when they are 3 or 4.
    kColor,
};

/// Both of the above, found at once, and the form of the element's list.
struct COLLADAValueTypeOfName {
    ECOLLADAValueType code = ECOLLADAValueType::kUnknown;
    int count = 1;
    EFloatListForm form = EFloatListForm::kByCount;
};
COLLADAValueTypeOfName GetCOLLADAValueTypeOfName(TextView name);

}  // namespace lanthorn
