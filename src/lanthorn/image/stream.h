#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "lanthorn/base/memory.h"
#include "lanthorn/base/text_view.h"

namespace lanthorn {

/// The input of an image decoder: a block of the caller's memory, or the bytes of a file.
class CDYILStream {
public:
    CDYILStream() = default;
    CDYILStream(const void* data, std::size_t size) : m_rest(static_cast<const std::uint8_t*>(data), size) {}

    /// Reads the whole file. False, leaving the stream empty, when that fails.
    bool Open(TextView fileName);
    void Close();

    std::size_t GetRemaining() const { return m_rest.size(); }
    /// Copies as many of the bytes as remain, and returns the number of whole elements among them.
    std::size_t Read(void* destination, std::size_t elementSize, std::size_t count);
    /// The next bytes in place. Null, and nothing is consumed, when fewer remain.
    const std::uint8_t* Take(std::size_t size) {
        if (size > m_rest.size()) return nullptr;
        const std::uint8_t* first = m_rest.data();
        m_rest = m_rest.subspan(size);
        return first;
    }

private:
    PLXBlock<std::uint8_t[]> m_fileBytes;
    std::span<const std::uint8_t> m_rest;
};

}  // namespace lanthorn
