/*
 * Gathers the reader tables of the scene's areas into callbacks, one set for each row that the
 * scene's version has. Each row's version and resolve time also decide which steps run after its
 * templates are read.
 */
#include "lanthorn/scene/loader/readers.h"

#include "lanthorn/scene/core/scene.h"

namespace lanthorn {
namespace {

SLTemplateCallbacks CallbacksOf(const TemplateReaderRow& row) {
    SLTemplateCallbacks callbacks{.ReadCallback = row.read};
    // The objects of the newer templates have exactly the parts that the file gives them.
    if (row.since < ESince::k50) callbacks.PostChildrenCallback = FixAfterChildren;

    // Captures the name pointer by value, since the callback outlives this call and must not hold
    // the row reference.
    const auto resolve = [typeName = row.typeName](SLLoadContext& context) { return context.ResolvePending(typeName); };
    if (row.resolve == EResolve::kFirst) callbacks.PostLibraryCallback = resolve;
    if (row.resolve == EResolve::kAfterLoad) callbacks.PostLoadCallback = resolve;
    return callbacks;
}

}  // namespace

int CSLScene::RegisterAllCallbacks() {
    for (const TemplateReaders area :
         {GlobalReaders(), ModelReaders(), TransformReaders(), GeometryReaders(), LegacyGeometryReaders(),
          AppearanceReaders(), LightAndCameraReaders(), AnimationReaders(), KinematicsReaders(), CustomDataReaders()}) {
        for (const TemplateReaderRow& row : area) {
            // The enum packs major and minor as hundreds and remainder: k35 is 350, which asks for
            // version 3, 50.
            const int version = static_cast<int>(row.since);
            if (IsVersionAtLeast(version / 100, version % 100)) RegisterCallback(row.typeName, CallbacksOf(row));
        }
    }
    return kOk;
}

}  // namespace lanthorn
