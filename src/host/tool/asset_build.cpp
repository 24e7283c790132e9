/*
 * Carries one asset from its file to a summary. The extension picks an importer, and the type of
 * what it returns, scene or texture, picks the `Finish` overload. A scene is processed into a
 * model, a texture is not. With a JSON file requested, both overloads write it before they
 * summarize, and an exception on the way skips the commit.
 */
#include "host/tool/asset_build.h"

#include <filesystem>

#include "host/content/model_processor.h"
#include "host/tool/content_json.h"
#include "host/tool/output_file.h"
#include "host/tool/summary.h"
#include "lanthorn/base/text_view.h"

namespace host {
namespace {

const ImporterDeclaration& ChooseImporter(const ComponentDeclarations& components, const std::string& asset) {
    // Includes the dot: "tree.TGA" gives ".TGA", which matches a declared ".tga". If several
    // importers declare it, the first wins.
    const std::string extension = std::filesystem::path(asset).extension();
    for (const ImporterDeclaration& importer : components.Importers) {
        for (const std::string& declared : importer.FileExtensions) {
            if (lanthorn::TextView(declared).EqualsIgnoringCase(extension)) return importer;
        }
    }
    throw ContentError("no importer is declared for the extension \"" + extension + "\" (see --list)");
}

template <typename Function>
void WriteJsonFile(const std::string& path, const Function& writeMembers) {
    OutputFile file(path);
    JsonWriter json(file.Stream());
    json.Object([&] { writeMembers(json); });
    json.Finish();
    file.Commit();
}

/// What follows the import, for each kind of content.
class AssetBuild {
public:
    AssetBuild(const BuildRequest& request, const ComponentDeclarations& components, BuildContext& context)
        : m_request(request), m_components(components), m_context(context) {}

    std::string Finish(std::unique_ptr<NodeContent> scene) const {
        if (!scene) {
            // Problems already reported may explain the missing node, so the longer message is
            // used only when there are none.
            throw ContentError(m_context.GetProblems().empty()
                                   ? "the importer returned no node: the file has no model that it can convert"
                                   : "the importer returned no node");
        }
        if (!m_request.JsonFile) return Summarize(*scene, Process(*scene));

        ModelContent model;
        WriteJsonFile(*m_request.JsonFile, [&](JsonWriter& json) {
            // The processor may change the scene, so that goes out first.
            WriteJson(json.Key("scene"), *scene);
            // Runs inside the callback, so a processor that throws also prevents the commit. The
            // model is declared outside because the summary needs it afterwards.
            model = Process(*scene);
            WriteJson(json.Key("model"), model);
        });
        return Summarize(*scene, model);
    }

    std::string Finish(std::unique_ptr<TextureContent> texture) const {
        // Each test makes the next one valid, and together they allow the two `front` calls below.
        if (!texture || texture->Faces.empty() || texture->Faces.front().empty()) {
            throw ContentError("the importer returned no bitmap");
        }
        const BitmapContent& bitmap = *texture->Faces.front().front();
        if (m_request.JsonFile) {
            WriteJsonFile(*m_request.JsonFile, [&](JsonWriter& json) { WriteJson(json.Key("texture"), bitmap); });
        }
        return Summarize(bitmap);
    }

private:
    ModelContent Process(NodeContent& scene) const {
        if (m_components.Processors.empty()) return ModelProcessor().Process(scene, m_context);
        return m_components.Processors.front().Create()->Process(scene, m_context);
    }

    const BuildRequest& m_request;
    const ComponentDeclarations& m_components;
    BuildContext& m_context;
};

}  // namespace

std::string BuildAsset(const BuildRequest& request, const ComponentDeclarations& components, BuildContext& context) {
    std::error_code ignored;
    // Compares the files, not their names, so "a.x" and "./a.x" count as one. A JSON file that
    // does not exist yet is the usual case; with the error code it gives false rather than an
    // exception.
    if (request.JsonFile && std::filesystem::equivalent(request.Asset, *request.JsonFile, ignored)) {
        throw ContentError("the JSON file would overwrite the asset");
    }
    const AssetBuild build(request, components, context);
    return std::visit([&](const auto& create) { return build.Finish(create()->Import(request.Asset, context)); },
                      ChooseImporter(components, request.Asset).Create);
}

}  // namespace host
