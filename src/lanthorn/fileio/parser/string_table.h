#pragma once

#include <string>
#include <vector>

#include "lanthorn/base/text_view.h"

namespace lanthorn {

class DYFileInterface;

/// Numbered texts with a binary form: each text behind its 32-bit length. No scene file holds such a table.
class CQELStringTable {
public:
    /// Empties the table and lets it take that many texts; until then it takes none.
    void Allocate(int capacity);
    /// Does nothing when the table is full.
    void Add(TextView text);
    void Clear() { m_texts.clear(); }

    int GetCount() const { return static_cast<int>(m_texts.size()); }
    /// Null when the index is out of range.
    TextView Get(int index) const;
    /// The index of the first such text, or -1.
    int Find(TextView text) const;

    /// Reads texts until the table is full. Like `Write`, it returns 4 when the file does not go along.
    int Read(DYFileInterface& file);
    int Write(DYFileInterface& file) const;

private:
    int m_capacity = 0;
    std::vector<std::string> m_texts;
};

}  // namespace lanthorn
