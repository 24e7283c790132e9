/*
 * Turns the model, visibility, null and instance templates of a file into objects as they are
 * read. A model template adds a child to the load's current model, while the others are offered to
 * that model as its visibility or primitive.
 */
#include "lanthorn/scene/loader/readers.h"
#include "lanthorn/scene/model/model.h"
#include "lanthorn/scene/model/primitive.h"
#include "lanthorn/scene/model/visibility.h"

namespace lanthorn {
namespace {

CSLTemplate* ReadModel(CdotQELTemplate& source, SLLoadContext& context) {
    CSLModel* model = context.model->AddChild(context.Make<CSLModel>(source));
    context.AddModel(*model);
    return model;
}

CSLTemplate* ReadInstance(CdotQELTemplate& source, SLLoadContext& context) {
    auto* instance =
        context.Attach(context.Make<CSLInstance>(source), context.model.Get(), &CSLModel::ConnectPrimitive);
    // The name is looked up only in the post-load step that the kAfterLoad row sets up, so an
    // instance may precede its model in the file. The key must equal that row's type name.
    context.AddPending("DY_Instance", instance, [instance](SLLoadContext& loaded) {
        instance->SetReference(loaded.FindModel(instance->StoredReferenceName()));
    });
    return instance;
}

constexpr TemplateReaderRow kReaders[] = {
    {"DY_Model", ESince::k30, ReadModel},
    {"DY_Visibility", ESince::k30, ReadIntoModel<CSLVisibility, &CSLModel::ConnectVisibility>},
    {"DY_Null", ESince::k30, ReadIntoModel<CSLNull, &CSLModel::ConnectPrimitive>},
    {"DY_Instance", ESince::k30, ReadInstance, EResolve::kAfterLoad},
};

}  // namespace

TemplateReaders ModelReaders() {
    return kReaders;
}

}  // namespace lanthorn
