// Files with the operations of a C stream, behind an interface so that readers can stand on any file-like object.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>

#include "lanthorn/base/text_view.h"

namespace lanthorn {

enum class EOpenMode { kReadText, kReadBinary, kWriteText, kWriteBinary };

/// Each operation has the arguments and the result of the C library function of the same meaning.
class DYFileInterface {
public:
    DYFileInterface() = default;
    DYFileInterface(const DYFileInterface&) = delete;
    DYFileInterface& operator=(const DYFileInterface&) = delete;
    virtual ~DYFileInterface() = default;

    virtual int close() = 0;
    virtual std::size_t read(void* buffer, std::size_t size, std::size_t count) = 0;
    virtual std::size_t write(const void* buffer, std::size_t size, std::size_t count) = 0;
    /// The text is data, not a format. Returns its length, or -1.
    virtual int printf(TextView text) = 0;
    virtual int seek(long offset, int origin) = 0;
    virtual long tell() const = 0;
    virtual int fgetc() = 0;
    virtual int eof() const = 0;
    virtual int error() const = 0;
    virtual int flush() = 0;
    virtual int dyungetc(int byte) = 0;
    /// Null when the file is not open.
    virtual operator std::FILE*() const = 0;

    /// `fgetc` and `dyungetc` by way of `read` and `seek`. Both give `EOF` on failure.
    int ReadByte();
    int StepBack(int byte);
};

/// A C stream. While it is not open, every operation reports a failure.
class DYFile final : public DYFileInterface {
public:
    /// Borrows the stream: only an explicit `close` closes it.
    explicit DYFile(std::FILE* stream) : m_stream(stream) {}
    /// The stream is null when the file cannot be opened. The destructor closes it, but only `close` can tell
    /// whether the last bytes were written.
    DYFile(TextView path, EOpenMode mode);
    ~DYFile() override;

    int close() override;
    std::size_t read(void* buffer, std::size_t size, std::size_t count) override;
    std::size_t write(const void* buffer, std::size_t size, std::size_t count) override;
    int printf(TextView text) override;
    int seek(long offset, int origin) override;
    long tell() const override;
    int fgetc() override;
    int eof() const override;
    int error() const override;
    int flush() override;
    int dyungetc(int byte) override;
    operator std::FILE*() const override { return m_stream; }

private:
    std::FILE* m_stream;
    bool m_ownsStream = false;
};

/// Holds a file. Copies share it, and once one of them has closed it the others hold a closed file.
class DYFilePtr {
public:
    DYFilePtr() = default;
    /// Holds a file also when it cannot be opened; the conversion to a stream tells.
    DYFilePtr(TextView path, EOpenMode mode);
    /// Holds nothing when the stream is null.
    explicit DYFilePtr(std::FILE* stream);

    /// Closes the file and lets go of it. Like the operations below, it reports a failure when nothing is held.
    int Close();
    std::size_t write(const void* buffer, std::size_t size, std::size_t count);
    int fgetc();
    int eof() const;
    operator std::FILE*() const;

    /// Null when nothing is held.
    DYFileInterface* Get() const { return m_file.get(); }
    DYFileInterface* operator->() const { return Get(); }

private:
    std::shared_ptr<DYFileInterface> m_file;
};

}  // namespace lanthorn
