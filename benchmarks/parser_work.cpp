#include "parser_work.h"

#include <memory>

#include "lanthorn/base/status.h"
#include "lanthorn/fileio/parser/parser.h"

namespace lanthorn::bench {
namespace {

std::unique_ptr<CQELParser> Load(const std::string& path) {
    auto parser = std::make_unique<CQELParser>();
    Require(parser->Open(path) == kOk && parser->Read() == kOk && parser->GetError() == kOk, "the file loads");
    return parser;
}

}  // namespace

Work Reading(const std::string& path) {
    return [path] { Load(path); };
}

Work Writing(const std::string& path, const std::string& name) {
    const std::shared_ptr<CQELParser> parser = Load(path);
    parser->SetIOMode(EIOMode::kWrite);
    return [parser, name] {
        Require(parser->Open(ScratchPath(name)) == kOk && parser->Write() == kOk && parser->Close() == kOk,
                "the file is written");
    };
}

}  // namespace lanthorn::bench
