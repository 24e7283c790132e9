#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "lanthorn/base/file.h"
#include "lanthorn/base/text_view.h"

namespace lanthorn {

/// The input of an image decoder: a block of the caller's memory, or a file read a window at a time, so that a large
/// image is never held twice.
class CDYILStream {
public:
    CDYILStream() = default;
    CDYILStream(const void* data, std::size_t size) : m_rest(static_cast<const std::uint8_t*>(data), size) {}

    /// False, leaving the stream empty, when the file cannot be opened for reading.
    bool Open(TextView fileName);
    void Close();

    std::size_t GetRemaining() const { return m_rest.size() + m_unread; }
    /// Copies as many of the bytes as remain, and returns the number of whole elements among them.
    std::size_t Read(void* destination, std::size_t elementSize, std::size_t count);
    /// The next bytes in place, valid until the next call. Null, and nothing is consumed, when fewer remain or the
    /// file no longer holds them.
    const std::uint8_t* Take(std::size_t size) {
        if (size > m_rest.size() && !Refill(size)) return nullptr;
        const std::uint8_t* first = m_rest.data();
        m_rest = m_rest.subspan(size);
        return first;
    }

private:
    /// Moves what is left of the window to its front and reads behind it until at least `size` bytes are there.
    bool Refill(std::size_t size);

    std::unique_ptr<DYFile> m_file;
    std::vector<std::uint8_t> m_window;
    /// What the file holds behind the window.
    std::size_t m_unread = 0;
    std::span<const std::uint8_t> m_rest;
};

}  // namespace lanthorn
