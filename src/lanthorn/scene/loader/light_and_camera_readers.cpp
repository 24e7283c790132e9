/*
 * Makes lights and cameras from their templates, giving each self-placed one a model of its own
 * under the current model, while a QEL_Camera becomes the primitive of the model it stands in.
 */
#include "lanthorn/scene/appearance/camera.h"
#include "lanthorn/scene/appearance/light.h"
#include "lanthorn/scene/appearance/qel_camera.h"
#include "lanthorn/scene/loader/readers.h"
#include "lanthorn/scene/model/model.h"

namespace lanthorn {
namespace {

/// Makes a `T` together with the model that its template stands for.
template <typename T>
CSLTemplate* ReadSelfPlaced(CdotQELTemplate& source, SLLoadContext& context) {
    // The model gets no template, as the primitive holds it; AddModel tells such a model by this
    // and enters its own name alone.
    CSLModel* model = context.model->AddChild(std::make_unique<CSLModel>(&context.scene, nullptr, nullptr));
    CSLPrimitive* primitive = model->ConnectPrimitive(std::make_unique<T>(&context.scene, model, &source));
    context.AddModel(*model);
    return primitive;
}

CSLTemplate* ReadLight(CdotQELTemplate& source, SLLoadContext& context) {
    // The kind is read straight from the template because it decides which class to make.
    switch (static_cast<CSLLight::EKind>(CSLIntProxy(&source, CSLLight::kKind).Get())) {
        case CSLLight::EKind::kPoint: return ReadSelfPlaced<CSLPointLight>(source, context);
        case CSLLight::EKind::kInfinite: return ReadSelfPlaced<CSLInfiniteLight>(source, context);
        case CSLLight::EKind::kSpot: return ReadSelfPlaced<CSLSpotLight>(source, context);
        case CSLLight::EKind::kDirectional: return ReadSelfPlaced<CSLDirectionalLight>(source, context);
    }
    // A kind outside the four makes neither light nor model, and the template's children are read
    // in the enclosing object's context.
    return nullptr;
}

constexpr TemplateReaderRow kReaders[] = {
    {"DY_Light", ESince::k30, ReadLight},
    {"DY_LightInfo", ESince::k36, ReadOnlyUnder<CSLLightInfo, CSLLight, &CSLLight::ConnectLightInfo>},
    {"DY_Camera", ESince::k30, ReadSelfPlaced<CSLCamera>},
    {"QEL_Camera", ESince::k60, ReadIntoModel<CSLQELCamera, &CSLModel::ConnectPrimitive>},
};

}  // namespace

TemplateReaders LightAndCameraReaders() {
    return kReaders;
}

}  // namespace lanthorn
