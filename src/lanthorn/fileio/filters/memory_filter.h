#pragma once

#include <string>
#include <vector>

#include "lanthorn/fileio/filters/filter.h"

namespace lanthorn {

/// The whole chain of the in-memory encoding. There is one store in the process, for one filter at a time and not
/// guarded against threads. Writers append to it; a filter that has read from it empties it when it is destroyed.
class CMemoryFilter final : public CQELFilter {
public:
    static constexpr char kFormat[] = "mem";

    CMemoryFilter() : CQELFilter("MEMORY", kFormat) {}
    ~CMemoryFilter() override;

    /// The header that was set last, without its line feeds. It outlives the body.
    static CDYBCString GetStoredHeader() { return s_Header; }

    void SetHeader(TextView text) override;
    bool Open(TextView /*name*/, EOpenMode /*mode*/) override { return true; }
    int Close() override;
    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;
    bool Eof() const override { return m_unread.empty() && m_nextBlock >= s_Blocks.size(); }

private:
    void StoreBlock();
    void NextBlock();

    static inline CDYBCString s_Header;
    /// None is empty.
    static inline std::vector<std::string> s_Blocks;

    std::string m_written;
    std::string_view m_unread;
    std::size_t m_nextBlock = 0;
    bool m_hasRead = false;
};

}  // namespace lanthorn
