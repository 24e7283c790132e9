// Reads the input as a COLLADA document. A tree that loads must survive its flat form, and a rewrite must load again
// with as many elements. The input is also tried as a flat form, which user data brings in from files.
#include "fuzzer.h"
#include "lanthorn/base/status.h"
#include "lanthorn/fileio/parser/parser.h"
#include "lanthorn/fileio/xml/collada_template.h"

namespace lanthorn::fuzz {
namespace {

bool Load(CQELParser& parser, TextView name) {
    parser.Roots().Clear();
    parser.SetIOMode(EIOMode::kRead);
    return parser.Open(name) == kOk && parser.Read() == kOk;
}

void CheckFlatForm(const CCOLLADATemplate& root) {
    CDYBCString flat;
    root.ToString(flat);
    TextView rest = flat;
    CCOLLADATemplate copy;
    Require(copy.FromString(rest) == kOk && rest.empty(), "a flat form can be read");
    CDYBCString again;
    copy.ToString(again);
    Require(again == flat, "a flat form loses nothing");
}

}  // namespace

void RunInput(std::string_view bytes) {
    TextView flat = bytes;
    CCOLLADATemplate().FromString(flat);

    CQELParser parser;
    if (!Load(parser, WriteInput(bytes, ".dae"))) return;
    const int elementCount = parser.Roots().GetTotalCount();
    CheckFlatForm(*AsElement(parser.Roots().Item(0)));

    const std::string rewrite = WriteInput("", ".dae");
    parser.SetIOMode(EIOMode::kWrite);
    Require(parser.Open(rewrite) == kOk && parser.Write() == kOk && parser.Close() == kOk,
            "a tree that was read can be written");
    Require(Load(parser, rewrite), "what was written can be read");
    Require(parser.Roots().GetTotalCount() == elementCount, "every element survives");
}

}  // namespace lanthorn::fuzz
