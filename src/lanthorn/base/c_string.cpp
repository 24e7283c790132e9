/*
 * Copies a text into a fresh zeroed block or into a caller's buffer, with a terminator after it.
 */
#include "lanthorn/base/c_string.h"

#include <string>

#include "lanthorn/base/status.h"

namespace lanthorn {
namespace {

PLXBlock<char[]> Duplicate(TextView text, std::size_t blockSize) {
    if (text.IsNull()) return nullptr;
    // The zero fill supplies the terminator, so `blockSize` must exceed the size of the text.
    PLXBlock<char[]> copy(static_cast<char*>(PLX_calloc(blockSize, 1)));
    if (copy) text.copy(copy.get(), text.size());
    return copy;
}

}  // namespace

PLXBlock<char[]> DYStrDup(TextView text) {
    return Duplicate(text, text.size() + 2);
}

PLXBlock<char[]> DYStrCopyNew(TextView text) {
    return Duplicate(text, text.size() + 1);
}

int DYStrCopy(std::span<char> destination, TextView source) {
    // `>=` keeps a place for the terminator: a destination of 4 takes at most 3 characters.
    if (source.size() >= destination.size()) return kFailed;
    std::char_traits<char>::move(destination.data(), source.data(), source.size());
    destination[source.size()] = '\0';
    return kOk;
}

std::span<char, 16> DYGetFreeParking() {
    static char buffer[16] = "free parking";
    return buffer;
}

}  // namespace lanthorn
