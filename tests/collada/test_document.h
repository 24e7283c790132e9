#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lanthorn/collada/document/collada_scene.h"
#include "support/scenes.h"

namespace lanthorn::test {

/// A COLLADA scene that is ready for use. Its construction throws when the scene cannot be made.
class TestDocument : public CSLCOLLADAScene {
public:
    /// A new, empty scene.
    TestDocument();
    /// The scene of a whole document.
    explicit TestDocument(std::string_view text);

    /// The written document, in which "created" and "modified" always hold the same date.
    std::string Written();

    /// Throws when there is no such model, or when its primitive is no `T`.
    CSLModel& Model(TextView name) const { return RequiredModel(*this, name); }
    template <typename T>
    T& PrimitiveOf(TextView modelName) const {
        return dynamic_cast<T&>(RequiredPrimitive(Model(modelName)));
    }

    /// What the parser's message callback received above the level of information.
    std::vector<std::string> errors;
    /// What the scene's message handler received as warnings, which it does not print.
    std::vector<std::string> warnings;

private:
    void CollectWarnings();
};

/// A whole document around these children of the root.
std::string DocumentOf(std::string_view children);
/// The children of a document whose one visual scene holds these nodes.
std::string VisualSceneOf(std::string_view nodes);

/// What is wrong with a written document: ill-formed XML, an id that two elements have, or a "#" reference in a "url",
/// "source" or material's "target" that leads nowhere. Empty when nothing is.
std::string DocumentProblems(std::string_view document);

/// Expects that the scene gives a sound document, the same one each time, and that loading and writing that document
/// changes nothing but white space. Returns the document.
std::string ExpectStableDocument(TestDocument& scene);

/// What a Python script prints, errors included, with `doc` as python3-collada loaded the document.
std::string AskPyCollada(std::string_view document, std::string_view script);

/// The extensions of the two file names tell the formats.
std::string ConvertedByAssimp(TextView text, TextView from, TextView to);

}  // namespace lanthorn::test
