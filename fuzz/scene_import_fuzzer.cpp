// Imports the input as a dotQEL scene, processes it and writes its JSON. Only the host's error may stop that.
// The parser's dictionary serves here too, and samples/ has a further case to start from.
#include "fuzzer.h"
#include "host/content/content_error.h"
#include "host/tool/asset_build.h"
#include "lanthorn/pipeline/components.h"

namespace lanthorn::fuzz {

void RunInput(std::string_view bytes) {
    host::BuildContext context;
    try {
        host::BuildAsset({WriteInput(bytes, ".qel"), "/dev/null"}, LT4XNA::GetComponentDeclarations(), context);
    } catch (const host::ContentError& error) {
        Require(*error.what() != '\0', "a failure has a reason");
    }
}

}  // namespace lanthorn::fuzz
