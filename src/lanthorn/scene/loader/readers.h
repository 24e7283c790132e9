// The readers of the dotQEL templates, one table for each area of the scene.
#pragma once

#include <span>

#include "lanthorn/scene/loader/load_context.h"

namespace lanthorn {

/// The first file version that has a template.
enum class ESince { k30 = 300, k35 = 350, k36 = 360, k50 = 500, k60 = 600 };

/// When the references that wait under a template's type name are resolved.
enum class EResolve {
    kNever,
    /// Before any of the others, which may depend on them.
    kFirst,
    kAfterLoad,
};

struct TemplateReaderRow {
    const char* typeName;
    ESince since;
    CSLTemplate* (*read)(CdotQELTemplate& source, SLLoadContext& context);
    EResolve resolve = EResolve::kNever;
};

/// Where two rows have one type name, the later one wins in the versions that have it.
using TemplateReaders = std::span<const TemplateReaderRow>;

TemplateReaders GlobalReaders();
TemplateReaders ModelReaders();
TemplateReaders TransformReaders();
TemplateReaders GeometryReaders();
TemplateReaders LegacyGeometryReaders();
TemplateReaders AppearanceReaders();
TemplateReaders LightAndCameraReaders();
TemplateReaders AnimationReaders();
TemplateReaders KinematicsReaders();
TemplateReaders CustomDataReaders();

// The readers that most rows use. `kConnect` is the owner's connect operation.

/// Makes a `T` and offers it to the current model.
template <typename T, auto kConnect>
CSLTemplate* ReadIntoModel(CdotQELTemplate& source, SLLoadContext& context) {
    return context.Attach(context.Make<T>(source), context.model.Get(), kConnect);
}

/// Makes a `T` and offers it to the parent object; it stays unconnected when that is no `Owner`.
template <typename T, typename Owner, auto kConnect>
CSLTemplate* ReadIntoParent(CdotQELTemplate& source, SLLoadContext& context) {
    return context.Attach(context.Make<T>(source), context.ParentAs<Owner>(), kConnect);
}

/// The same, but makes nothing when the parent object is no `Owner`.
template <typename T, typename Owner, auto kConnect>
CSLTemplate* ReadOnlyUnder(CdotQELTemplate& source, SLLoadContext& context) {
    return context.ParentAs<Owner>() ? ReadIntoParent<T, Owner, kConnect>(source, context) : nullptr;
}

}  // namespace lanthorn
