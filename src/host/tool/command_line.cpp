/*
 * Parses the arguments, then lists the components or builds one asset, and maps the outcome to an
 * exit code. Results go to `out`; the problems and the failure of a build go to `errors`, each led
 * by the asset's name.
 */
#include "host/tool/command_line.h"

#include <ostream>

#include <CLI/CLI.hpp>

#include "host/tool/asset_build.h"
#include "host/tool/summary.h"

namespace host {
namespace {

int Build(const BuildRequest& request, const ComponentDeclarations& components, std::ostream& out,
          std::ostream& errors) {
    BuildContext context;
    std::optional<std::string> failure;
    try {
        // Flushing here turns a failed write into a failure of the build, instead of losing it at
        // exit.
        if (!(out << BuildAsset(request, components, context)).flush()) failure = "the summary cannot be written";
    } catch (const std::bad_alloc&) {
        failure = "out of memory";
    } catch (const std::exception& error) {
        failure = error.what();
    }
    // Printed after a successful build as well; they do not change the exit code.
    for (const std::string& problem : context.GetProblems()) {
        errors << request.Asset << ": " << Printable(problem) << '\n';
    }
    if (!failure) return kExitBuilt;
    errors << request.Asset << ": error: " << Printable(*failure) << '\n';
    return kExitNotBuilt;
}

}  // namespace

int RunCommandLine(std::span<const char* const> arguments, const ComponentDeclarations& components, std::ostream& out,
                   std::ostream& errors) {
    BuildRequest request;
    bool list = false;
    CLI::App app("Imports a scene or an image, processes a scene into a model, and prints a summary.", "lanthorn-host");
    app.footer("Exit code: 0 when content was built, 1 when not, 2 for bad usage.");
    CLI::Option* asset = app.add_option("ASSET", request.Asset, "The file to import; its extension picks the importer");
    asset->type_name("");
    CLI::Option* json = app.add_option("--json", request.JsonFile, "Also write the content as JSON")->type_name("FILE");
    app.add_flag("--list", list, "Print the declared importers and processors")->excludes(asset, json);
    try {
        app.parse(static_cast<int>(arguments.size()), arguments.data());
        // The option is not marked as required, because `--list` works without it. Thrown inside
        // the `try`, this is reported like a parse error.
        if (!list && asset->empty()) throw CLI::RequiredError("ASSET");
    } catch (const CLI::ParseError& error) {
        // A request for help arrives as a `ParseError` too, with exit code 0; other codes become
        // `kExitBadUsage`.
        return app.exit(error, out, errors) == 0 ? kExitBuilt : kExitBadUsage;
    }

    if (!list) return Build(request, components, out, errors);
    out << Summarize(components);
    return kExitBuilt;
}

}  // namespace host
