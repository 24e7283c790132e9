// The bases of importers and processors, and the declarations through which the host finds them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace host {

class NodeContent;
struct ModelContent;
struct TextureContent;

/// The context of an import or of processing: a component's way to the user.
class BuildContext {
public:
    /// For problems only, as the host shows each on standard error. Reporting one does not fail the build.
    /// Blanks and line ends around the text are dropped, and so is a text that has nothing else.
    void ReportProblem(std::string_view text);
    const std::vector<std::string>& GetProblems() const { return m_problems; }

private:
    std::vector<std::string> m_problems;
};

template <typename Content>
class ContentImporter {
public:
    virtual ~ContentImporter() = default;

    /// Fails by returning null or by throwing `ContentError`.
    virtual std::unique_ptr<Content> Import(const std::string& filename, BuildContext& context) = 0;
};

template <typename Input, typename Output>
class ContentProcessor {
public:
    virtual ~ContentProcessor() = default;

    /// May change the input. Fails by throwing `ContentError`.
    virtual Output Process(Input& input, BuildContext& context) = 0;
};

template <typename Component>
using Factory = std::function<std::unique_ptr<Component>()>;

struct ImporterDeclaration {
    std::string DisplayName;
    /// With their dots. They match in any case.
    std::vector<std::string> FileExtensions;
    /// Whether a host may keep the imported content between builds. This one keeps nothing.
    bool CacheImportedData = false;
    std::variant<Factory<ContentImporter<NodeContent>>, Factory<ContentImporter<TextureContent>>> Create;
};

struct ProcessorDeclaration {
    std::string DisplayName;
    Factory<ContentProcessor<NodeContent, ModelContent>> Create;
};

/// All that a library of components offers.
struct ComponentDeclarations {
    std::vector<ImporterDeclaration> Importers;
    std::vector<ProcessorDeclaration> Processors;
};

}  // namespace host
