// The status codes that toolkit operations return as an int. Callers and logs rely on the values.
#pragma once

namespace lanthorn {

inline constexpr int kOk = 0;
/// The XML library counted an error.
inline constexpr int kParseFailed = 1;
/// It exists already, or cannot exist here.
inline constexpr int kRefused = 2;
/// Wrong state, failed open or write, bad header, version or data, parameter index out of range.
inline constexpr int kFailed = 4;
inline constexpr int kWrongType = 8;
/// A token cannot be read, or a brace stands where a value was expected.
inline constexpr int kBadToken = 13;
/// Nothing to act on: a null argument, an index out of range, an object that is not in the list.
inline constexpr int kBadArgument = 16;
inline constexpr int kBadPaletteIndex = 23;
/// A named item is absent, or there is nothing to remove.
inline constexpr int kNotFound = 36;
inline constexpr int kBadTemplate = 45;
inline constexpr int kCannotReadFile = 148;
inline constexpr int kNoImageDriver = 149;

}  // namespace lanthorn
