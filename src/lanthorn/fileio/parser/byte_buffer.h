#pragma once

#include <string>

#include "lanthorn/base/text_view.h"

namespace lanthorn {

/// A text that is put together piece by piece and reused: always terminated, and it never gives its room back.
class CQELByteBuffer {
public:
    CQELByteBuffer() { m_bytes.reserve(kInitialCapacity); }

    void Append(char byte) { m_bytes.push_back(byte); }
    void Append(std::string_view bytes) { m_bytes.append(bytes); }
    void Clear() { m_bytes.clear(); }

    std::size_t GetLength() const { return m_bytes.size(); }
    TextView GetText() const { return m_bytes; }

private:
    static constexpr std::size_t kInitialCapacity = 256;

    std::string m_bytes;
};

}  // namespace lanthorn
