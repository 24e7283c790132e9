/*
 * Describes two importers and one model processor to the host, as data with a factory for each.
 */
#include "lanthorn/pipeline/components.h"

#include "lanthorn/pipeline/image_importer.h"
#include "lanthorn/pipeline/importer.h"
#include "lanthorn/pipeline/processor.h"

namespace LT4XNA {

host::ComponentDeclarations GetComponentDeclarations() {
    // The factories capture nothing and make a new object at each call, so asking for the
    // declarations constructs no importer. The named fields must stay in the order in which the
    // host's types declare them.
    return {
        .Importers = {{.DisplayName = "Lanthorn Importer",
                       .FileExtensions = {".qel", ".dae"},
                       .CacheImportedData = true,
                       .Create = [] { return std::make_unique<Importer>(); }},
                      {.DisplayName = "Quillmere .PIC Importer",
                       .FileExtensions = {".pic"},
                       .CacheImportedData = true,
                       .Create = [] { return std::make_unique<ImageImporter>(); }}},
        .Processors = {{.DisplayName = "Lanthorn Model Processor",
                        .Create = [] { return std::make_unique<Processor>(); }}},
    };
}

}  // namespace LT4XNA
