// Opens the input as a dotQEL scene, evaluates it and writes it. What is written must load again with as many models.
#include <random>

#include "fuzzer.h"
#include "lanthorn/scene/core/scene.h"
#include "lanthorn/scene/model/model.h"
#include "scene_exercise.h"

namespace lanthorn::fuzz {
namespace {

/// The text from a random opening brace to its closing one, with the rest of the line before it.
std::string_view RandomTemplate(std::string_view text, std::minstd_rand& random) {
    const std::size_t open = text.find('{', random() % (text.size() + 1));
    const std::size_t start = text.rfind('\n', open) + 1;
    int depth = 0;
    for (std::size_t at = open; at < text.size(); ++at) {
        depth += (text[at] == '{') - (text[at] == '}');
        if (depth == 0) return text.substr(start, at + 1 - start);
    }
    return {};
}

}  // namespace

void RunInput(std::string_view bytes) {
    CSLScene scene;
    CSLScene again;
    if (!ExerciseScene(scene, WriteInput(bytes, ".qel"), again, kMemoryFileName)) return;
    scene.Root()->DeleteChildAt(0);
    scene.Synchronize();
}

}  // namespace lanthorn::fuzz

/// Puts a whole template of the second input into the first, which changes of single bytes would hardly ever do.
extern "C" std::size_t LLVMFuzzerCustomCrossOver(const char* first, std::size_t firstSize, const char* second,
                                                 std::size_t secondSize, char* out, std::size_t maxSize,
                                                 unsigned seed) {
    using namespace lanthorn::fuzz;
    std::minstd_rand random(seed);
    const std::string_view piece = RandomTemplate({second, secondSize}, random);
    return Splice({first, firstSize}, "}", random(), piece, {out, maxSize});
}
