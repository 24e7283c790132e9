#include "lanthorn/image/stream.h"

#include <algorithm>
#include <filesystem>

namespace lanthorn {
namespace {

/// Large enough for the longest scanline that one read asks for: four channels of 65,535 pixels.
constexpr std::size_t kWindowSize = std::size_t{1} << 20;

}  // namespace

bool CDYILStream::Open(TextView fileName) {
    Close();
    // Unlike seeking to the end, this fails for a directory or a device.
    std::error_code error;
    const std::size_t size = std::filesystem::file_size(std::string_view(fileName), error);
    if (error) return false;

    auto file = std::make_unique<DYFile>(fileName, EOpenMode::kReadBinary);
    if (!*file) return false;
    m_file = std::move(file);
    m_unread = size;
    return true;
}

void CDYILStream::Close() {
    m_rest = {};
    m_unread = 0;
    m_file.reset();
    m_window = std::vector<std::uint8_t>();
}

bool CDYILStream::Refill(std::size_t size) {
    if (!m_file || size > GetRemaining()) return false;
    const std::size_t kept = m_rest.size();
    const std::size_t wanted = std::min(std::max(size, kWindowSize), GetRemaining());
    if (m_window.size() < wanted) {
        std::vector<std::uint8_t> larger(wanted);
        std::ranges::copy(m_rest, larger.begin());
        m_window = std::move(larger);
    } else {
        std::copy(m_rest.begin(), m_rest.end(), m_window.begin());  // forwards, so overlapping is fine
    }

    const std::size_t arriving = wanted - kept;
    if (m_file->read(m_window.data() + kept, 1, arriving) != arriving) {
        // The file has shrunk since it was opened.
        m_rest = {};
        m_unread = 0;
        return false;
    }
    m_unread -= arriving;
    m_rest = {m_window.data(), wanted};
    return true;
}

std::size_t CDYILStream::Read(void* destination, std::size_t elementSize, std::size_t count) {
    if (elementSize == 0) return 0;
    const std::size_t size = count > GetRemaining() / elementSize ? GetRemaining() : count * elementSize;
    const std::uint8_t* bytes = Take(size);
    if (!bytes) return 0;
    std::copy_n(bytes, size, static_cast<std::uint8_t*>(destination));
    return size / elementSize;
}

}  // namespace lanthorn
