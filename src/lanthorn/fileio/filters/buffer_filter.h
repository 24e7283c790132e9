// The heads of the chains on disk: filters that only collect bytes.
#pragma once

#include <string>

#include "lanthorn/fileio/filters/filter.h"

namespace lanthorn {

/// Talks to the next filter in whole blocks, of which only the last may be shorter.
class CBufferFilter final : public CQELFilter {
public:
    explicit CBufferFilter(std::unique_ptr<CQELFilter> next) : CQELFilter("Buffer", "buf", std::move(next)) {}

    int Close() override;
    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;
    bool Eof() const override { return m_unread.empty() && CQELFilter::Eof(); }
    long Tell() const override { return m_basePosition + m_position; }

    /// Passes on the bytes written so far.
    void Flush();
    /// Replaces the bytes to be read with the next block, and returns the result of reading it.
    int Fill();

private:
    int ReadBlock(char* block);

    std::string m_written;
    std::string m_block;
    std::string_view m_unread;
    /// The next filter's position before the latest block was read, and how much of that block has been taken.
    long m_basePosition = 0;
    long m_position = 0;
};

/// Gathers the whole body, which the binary files up to version 3.50 compress in one piece.
class CLegacyFilter final : public CQELFilter {
public:
    explicit CLegacyFilter(std::unique_ptr<CQELFilter> next) : CQELFilter("Buffer", "buf", std::move(next)) {}

    /// Also 4 for a body that is too long for its 32-bit length.
    int Close() override;
    int Write(const void* buffer, int count) override;

    /// Passes on all that was gathered; false when it is too long.
    bool Flush();

private:
    std::string m_body;
};

}  // namespace lanthorn
