#pragma once

#include "harness.h"

namespace lanthorn::bench {

/// The yardstick, about the least that any reader of a text file must do: it reads the file in blocks of 128 KiB and
/// converts each number with fast_float into one reserved array.
Work PrepareBareScan(const std::string& path);

}  // namespace lanthorn::bench
