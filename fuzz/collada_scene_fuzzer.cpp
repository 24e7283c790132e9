// Opens the input as a COLLADA scene, evaluates it and writes it. What is written must load again with as many models,
// and from then on no round of writing and loading may add or lose an element.
#include <algorithm>
#include <random>

#include "fuzzer.h"
#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/fileio/parser/parser.h"
#include "lanthorn/scene/model/model.h"
#include "scene_exercise.h"

namespace lanthorn::fuzz {
namespace {

int CountWrittenElements(CSLScene& scene, const std::string& path) {
    Require(scene.Write(path) == kOk, "a scene that was written can be written again");
    CQELParser parser;
    parser.SetIOMode(EIOMode::kRead);
    Require(parser.Open(path) == kOk && parser.Read() == kOk, "what was written is well-formed");
    return parser.Roots().GetTotalCount();
}

/// The text from a random start tag to its end tag.
std::string_view RandomElement(std::string_view text, std::minstd_rand& random) {
    const std::size_t start = text.find('<', random() % (text.size() + 1));
    int depth = 0;
    for (std::size_t open = start; open < text.size(); open = text.find('<', open + 1)) {
        const std::size_t close = text.find('>', open);
        if (close == std::string_view::npos) break;
        if (text[close - 1] != '/') depth += text[open + 1] == '/' ? -1 : 1;
        if (depth < 0) return RandomElement(text.substr(close), random);
        if (depth == 0) return text.substr(start, close + 1 - start);
    }
    return {};
}

/// The start of a tag of the element's name when the text has one, so that the element gets a parent that reads it.
std::string_view MarkFor(std::string_view element, std::string_view text, std::minstd_rand& random) {
    const std::string_view tag = element.substr(0, element.find_first_of(" />"));
    return random() % 2 == 0 && text.find(tag) != std::string_view::npos ? tag : "</";
}

/// The value of a random attribute without its "#", or a random word of a text.
std::string_view RandomValue(std::string_view text, std::minstd_rand& random) {
    const bool isAttribute = random() % 3 != 0;
    std::size_t start = text.find(isAttribute ? "=\"" : ">", random() % (text.size() + 1));
    if (start == std::string_view::npos) return text.substr(text.size());
    start = std::min(text.find_first_not_of("#", start + (isAttribute ? 2 : 1)), text.size());
    return text.substr(start, text.find_first_of(isAttribute ? "\"" : " <", start) - start);
}

/// Drops an element, or gives a value one that the document has elsewhere or an extreme one. All keep it well-formed.
std::string Mutated(std::string_view text, std::minstd_rand& random) {
    constexpr std::string_view kExtremes[] = {"", "0", "1", "-1", "17", "2147483647", "1e38", "NaN"};
    const auto choice = random() % 4;
    const std::string_view old = choice == 0 ? RandomElement(text, random) : RandomValue(text, random);
    std::string_view fresh = choice == 1 ? kExtremes[random() % std::size(kExtremes)] : "";
    if (choice > 1) fresh = RandomValue(text, random);
    return old.data() ? std::string(text).replace(old.data() - text.data(), old.size(), fresh) : std::string(text);
}

}  // namespace

void RunInput(std::string_view bytes) {
    const std::string rewrite = WriteInput("", ".again.dae");
    CSLCOLLADAScene scene;
    CSLCOLLADAScene again;
    if (!ExerciseScene(scene, WriteInput(bytes, ".dae"), again, rewrite)) return;

    const int count = CountWrittenElements(again, WriteInput("", ".dae"));
    Require(CountWrittenElements(scene, WriteInput("", ".dae")) == count, "a second round adds and loses nothing");

    scene.Root()->DeleteChildAt(0);
    scene.Synchronize();
}

}  // namespace lanthorn::fuzz

/// libFuzzer's own changes of bytes. Builds that only replay cases lack it.
extern "C" [[gnu::weak]] std::size_t LLVMFuzzerMutate(char* data, std::size_t size, std::size_t maxSize);

/// Changes bytes only now and then, since few such changes get past the XML parser.
extern "C" std::size_t LLVMFuzzerCustomMutator(char* data, std::size_t size, std::size_t maxSize, unsigned seed) {
    std::minstd_rand random(seed);
    if (random() % 8 == 0) return LLVMFuzzerMutate(data, size, maxSize);
    return lanthorn::fuzz::Mutated({data, size}, random).copy(data, maxSize);
}

/// Puts a whole element of the second input into the first, which changes of single bytes would hardly ever do.
extern "C" std::size_t LLVMFuzzerCustomCrossOver(const char* first, std::size_t firstSize, const char* second,
                                                 std::size_t secondSize, char* out, std::size_t maxSize,
                                                 unsigned seed) {
    using namespace lanthorn::fuzz;
    std::minstd_rand random(seed);
    const std::string_view text(first, firstSize);
    const std::string_view element = RandomElement({second, secondSize}, random);
    const std::string_view mark = MarkFor(element, text, random);
    return Splice(text, mark, random(), element, {out, maxSize});
}
