#include "lanthorn/image/stream.h"

#include <algorithm>
#include <filesystem>

#include "lanthorn/base/file.h"

namespace lanthorn {

bool CDYILStream::Open(TextView fileName) {
    Close();
    // Unlike seeking to the end, this fails for a directory or a device.
    std::error_code error;
    const std::size_t size = std::filesystem::file_size(std::string_view(fileName), error);
    if (error) return false;

    DYFile file(fileName, EOpenMode::kReadBinary);
    PLXBlock<std::uint8_t[]> bytes(static_cast<std::uint8_t*>(PLX_calloc(size + 1, 1)));
    if (!file || !bytes || file.read(bytes.get(), 1, size) != size) return false;
    m_fileBytes = std::move(bytes);
    m_rest = {m_fileBytes.get(), size};
    return true;
}

void CDYILStream::Close() {
    m_rest = {};
    m_fileBytes.reset();
}

std::size_t CDYILStream::Read(void* destination, std::size_t elementSize, std::size_t count) {
    if (elementSize == 0) return 0;
    const std::size_t size = count > GetRemaining() / elementSize ? GetRemaining() : count * elementSize;
    std::copy_n(Take(size), size, static_cast<std::uint8_t*>(destination));
    return size / elementSize;
}

}  // namespace lanthorn
