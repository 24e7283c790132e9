/*
 * Reads custom parameter sets and user data into the template they belong to. Sets and blobs
 * connect through CSLTemplate itself, while parameter infos go only under a set and user data only
 * under a list.
 */
#include "lanthorn/scene/appearance/self_placed_primitive.h"
#include "lanthorn/scene/custom/custom_pset.h"
#include "lanthorn/scene/custom/user_data.h"
#include "lanthorn/scene/loader/readers.h"
#include "lanthorn/scene/model/model.h"

namespace lanthorn {
namespace {

CSLTemplate* ReadParameterInfo(CdotQELTemplate& source, SLLoadContext& context) {
    CSLTemplate* info =
        ReadOnlyUnder<CSLQELCustomParamInfo, CSLCustomPSet, &CSLCustomPSet::ConnectCustomParamInfo>(source, context);
    // An info that its set did not take is returned as null, whereas a set or blob is returned
    // even when it stays unconnected.
    return context.IsUnconnected(info) ? nullptr : info;
}

/// The template of a light or camera stands for its model, and the sets inside it are the model's.
CSLTemplate* ReadCustomPSet(CdotQELTemplate& source, SLLoadContext& context) {
    CSLTemplate* owner = context.parent.Get();
    // The owner changes only if the light or camera already has a parent model; otherwise the set
    // is offered to the primitive itself.
    if (const auto* placed = context.ParentAs<SelfPlacedPrimitive>(); placed && placed->ParentModel()) {
        owner = placed->ParentModel();
    }
    return context.Attach(context.Make<CSLCustomPSet>(source), owner, &CSLTemplate::ConnectCustomPSet);
}

CSLTemplate* ReadBlob(CdotQELTemplate& source, SLLoadContext& context) {
    CSLTemplate* owner = context.parent.Get();
    return context.Attach(context.Make<CSLUserDataBlob>(source, owner), owner, &CSLTemplate::ConnectUserDataBlob);
}

constexpr TemplateReaderRow kReaders[] = {
    {"QEL_CustomPSet", ESince::k30, ReadCustomPSet},
    {"QEL_CustomParamInfo", ESince::k36, ReadParameterInfo},
    {"QEL_UserData", ESince::k36, ReadOnlyUnder<CSLUserData, CSLUserDataList, &CSLUserDataList::ConnectUserData>},
    {"QEL_UserDataBlob", ESince::k50, ReadBlob},
};

}  // namespace

TemplateReaders CustomDataReaders() {
    return kReaders;
}

}  // namespace lanthorn
