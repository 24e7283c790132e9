// Reads the input as a dotQEL file. A tree that loads must also be written, and load again with as many templates.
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

}  // namespace

void RunInput(std::string_view bytes) {
    CQELParser parser;
    if (!Load(parser, WriteInput(bytes, ".qel"))) return;
    const int templateCount = parser.Roots().GetTotalCount();

    // Text goes back through the in-memory store and binary through its own filters, so every encoding is reached.
    const std::string rewrite = parser.GetFormat() == EFileFormat::kBinary ? WriteInput("", ".qel") : kMemoryFileName;
    parser.SetIOMode(EIOMode::kWrite);
    Require(parser.Open(rewrite) == kOk && parser.Write() == kOk && parser.Close() == kOk,
            "a tree that was read can be written");
    Require(Load(parser, rewrite), "what was written can be read");
    Require(parser.Roots().GetTotalCount() == templateCount, "every template survives");
}

}  // namespace lanthorn::fuzz
