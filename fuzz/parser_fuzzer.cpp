// Reads the input as a dotQEL file. A tree that loads must also be written, load again with as many templates, and
// from then on be written with the same bytes every time, whatever encoding it passes through.
#include <fstream>
#include <iterator>

#include "fuzzer.h"
#include "lanthorn/base/status.h"
#include "lanthorn/fileio/parser/parser.h"

namespace lanthorn::fuzz {
namespace {

bool Load(CQELParser& parser, TextView name) {
    parser.Roots().Clear();
    parser.SetIOMode(EIOMode::kRead);
    return parser.Open(name) == kOk && parser.Read() == kOk && parser.GetError() == kOk;
}

bool Save(CQELParser& parser, TextView name) {
    parser.SetIOMode(EIOMode::kWrite);
    return parser.Open(name) == kOk && parser.Write() == kOk && parser.Close() == kOk;
}

std::string Contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

/// The text of an unknown template gains the line feed that the writer puts behind the opening brace and the tabs
/// that it puts before the closing one. Dropping them makes the next write the same as the last.
void DropWrittenLayout(const CdotQELTemplates& templates, std::size_t depth = 0) {
    for (CdotQELTemplate* item : templates) {
        if (item->IsRawText()) {
            TinyVariant& value = item->Params().Item(0)->GetValue();
            std::string_view text = value.Text();
            if (text.starts_with('\n')) text.remove_prefix(1);
            if (text.ends_with(std::string(depth, '\t'))) text.remove_suffix(depth);
            value.SetText(std::string(text));
        }
        DropWrittenLayout(item->GetChildren(), depth + 1);
    }
}

/// Writes the tree to a file of its own in that encoding and loads it again. Returns the bytes.
std::string Rewrite(CQELParser& parser, EFileFormat format, std::string_view extension) {
    DropWrittenLayout(parser.Roots());
    parser.SetFormat(format);
    const std::string path = WriteInput("", extension);
    Require(Save(parser, path), "a tree that was read back can be written");
    Require(Load(parser, path), "what was written can be read again");
    return Contents(path);
}

}  // namespace

void RunInput(std::string_view bytes) {
    CQELParser parser;
    if (!Load(parser, WriteInput(bytes, ".qel"))) return;
    const int templateCount = parser.Roots().GetTotalCount();

    // Text goes back through the in-memory store and binary through its own filters, so every encoding is reached.
    const std::string rewrite = parser.GetFormat() == EFileFormat::kBinary ? WriteInput("", ".qel") : kMemoryFileName;
    Require(Save(parser, rewrite), "a tree that was read can be written");
    Require(Load(parser, rewrite), "what was written can be read");
    Require(parser.Roots().GetTotalCount() == templateCount, "every template survives");

    // The first write settles counts, types and layout. A binary file between two text files then changes nothing.
    const std::string settled = Rewrite(parser, EFileFormat::kText, ".first.qel");
    Rewrite(parser, EFileFormat::kBinary, ".binary.qel");
    Require(Rewrite(parser, EFileFormat::kText, ".second.qel") == settled,
            "a settled tree is written the same way again");
}

}  // namespace lanthorn::fuzz
