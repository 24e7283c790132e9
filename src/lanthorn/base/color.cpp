/*
 * Scales a byte colour to full length and narrows float results to bytes.
 */
#include "lanthorn/base/color.h"

#include "lanthorn/base/number_text.h"

namespace lanthorn {

void CDYBCColor4ub::Normalize() {
    constexpr std::uint8_t kFull = 255;
    if (IsBlack()) {
        Set(kFull, 0, 0, kFull);
    } else {
        // `length` is captured before the first assignment, so the original length divides every
        // component.
        Assign<4>([this, length = GetLength<3>()](int i) { return At(i) / length * kFull; });
    }
}

std::uint8_t CDYBCColor4ub::ToComponent(float value) {
    return static_cast<std::uint8_t>(TruncateToInt64(value));
}

}  // namespace lanthorn
