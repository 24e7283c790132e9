#include "host/tool/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "host/content/content_error.h"

namespace host {

OutputFile::OutputFile(const std::filesystem::path& path) : m_path(path) {
    std::error_code ignored;
    const auto status = std::filesystem::symlink_status(path, ignored);
    if (!exists(status) || is_regular_file(status)) {
        m_draft = path.parent_path() / (".lanthorn-" + std::to_string(std::random_device()()) + ".tmp");
    }
    m_stream.open(m_draft.empty() ? m_path : m_draft, std::ios::binary);
    if (!m_stream) Fail();
}

OutputFile::~OutputFile() {
    if (!m_draft.empty()) std::remove(m_draft.c_str());
}

void OutputFile::Commit() {
    m_stream.close();
    if (!m_stream || (!m_draft.empty() && std::rename(m_draft.c_str(), m_path.c_str()) != 0)) Fail();
    m_draft.clear();
}

void OutputFile::Fail() const {
    const std::string reason = std::strerror(errno);
    throw ContentError("cannot write " + m_path.string() + ": " + reason);
}

}  // namespace host
