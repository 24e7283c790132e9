// The reader of "instance_geometry". Geometries are reached through it, and not by the walk.
#include "lanthorn/collada/document/kept_references.h"
#include "lanthorn/collada/geometry/collada_mesh.h"
#include "lanthorn/collada/model/collada_model.h"
#include "lanthorn/collada/reader/node_instance.h"
#include "lanthorn/scene/appearance/material_library.h"
#include "lanthorn/scene/loader/template_callbacks.h"

namespace lanthorn {
namespace {

// When this gives null, the model has no primitive, and AddNullUnlessShown, which runs after the
// node's children, gives it a null and takes back the mark that AcceptInstance set.
CSLTemplate* ReadGeometryInstance(CCOLLADATemplate& instance, SLLoadContext& context) {
    CSLCOLLADAModel* model = AcceptInstance(instance, context);
    if (!model) return nullptr;
    // Comes after the check of the model, so that a further instance of the node leaves the
    // context's library as it was. A URL that names no geometry still changes it.
    context.materialLibrary = DocumentLoad::Of(context).scene.AddMaterialLibrary();

    CCOLLADATemplate* geometry = ResolveInstance(instance, context, kGeometryReference);
    return geometry ? model->ConnectPrimitive(context.Make<CSLCOLLADAMesh>(*geometry)) : nullptr;
}

constexpr ElementReaderRow kReaders[] = {{"instance_geometry", ReadGeometryInstance, FixAfterChildren}};

}  // namespace

ElementReaders MeshReaders() {
    return kReaders;
}

}  // namespace lanthorn
