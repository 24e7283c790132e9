#pragma once

#include "host/content/matrix.h"
#include "lanthorn/base/matrix4x4.h"

namespace LT4XNA {

/// Both are for row vectors, so every element keeps its place.
inline host::Matrix ToHostMatrix(const lanthorn::CDYBCMatrix4x4& matrix) {
    host::Matrix converted;
    for (int cell = 0; cell < std::ssize(converted.Cells); ++cell) converted.Cells[cell] = matrix.Get(cell);
    return converted;
}

}  // namespace LT4XNA
