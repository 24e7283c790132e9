/*
 * Keeps an ordered list of elementary transform steps and multiplies their matrices into one. Each
 * Add method has CreatePart make a step on a new template under the stack's, then hands it to the
 * matching Connect method, which takes the step over. Curve evaluation, synchronization and the
 * listing of templates do the base class's part first and then walk the same list.
 */
#include "lanthorn/scene/transform/qel_polymatricks.h"

#include "lanthorn/fileio/xml/collada_template.h"
#include "lanthorn/scene/core/scene.h"
#include "lanthorn/scene/core/sync_steps.h"

namespace lanthorn {
namespace {

/// As `CreateChild`, but in a COLLADA scene the template is an element, so that it can take a "sid".
template <typename T>
std::unique_ptr<T> CreatePart(CSLTemplate& owner, TextView typeName) {
    CSLScene* scene = owner.Scene();
    // An owner without a template goes to CreateChild even in a COLLADA scene, because it has no
    // children to add an element to.
    if (!scene->IsCOLLADA() || !owner.Template()) return owner.CreateChild<T>(typeName);

    auto element = CCOLLADATemplate::Create();
    element->InitFromSchema(typeName, scene->Parser());
    // The element moves into the owner's children, and the step is built on the pointer that Add
    // returns.
    return std::make_unique<T>(scene, owner.ParentModel(), owner.Template()->GetChildren().Add(std::move(element)));
}

}  // namespace

std::unique_ptr<CSLQELPolymatricks> CSLQELPolymatricks::CreateUnder(CSLTemplate& transform) {
    return CreatePart<CSLQELPolymatricks>(transform, "QEL_Polymatricks");
}

int CSLQELPolymatricks::Synchronize() {
    constexpr const char* kOperation = "CSLTemplate::Synchronize";
    return SyncSteps(CSLTemplate::Synchronize(), kOperation).Then(m_steps, kOperation).Status();
}

TextView CSLQELPolymatricks::ParameterNameFromProxy(const CSLAnimatableType* proxy) {
    for (TransformStep* step : m_steps) {
        if (const TextView name = step->ParameterNameFromProxy(proxy); !name.IsNull()) return name;
    }
    return nullptr;
}

CDYBCMatrix4x4 CSLQELPolymatricks::ComputeMatrix() const {
    // The product starts as the identity and takes each factor on its right: steps A, B, C give A
    // * B * C, so C reaches a point first.
    CDYBCMatrix4x4 product;
    for (const TransformStep* step : m_steps) product.Multiply(step->ComputeMatrix());
    return product;
}

int CSLQELPolymatricks::EvaluateFCurves(float time) {
    CSLTemplate::EvaluateFCurves(time);
    for (TransformStep* step : m_steps) step->EvaluateFCurves(time);
    return kOk;
}

void CSLQELPolymatricks::ListTemplates(std::vector<CdotQELTemplate*>& templates) const {
    CSLTemplate::ListTemplates(templates);
    for (const TransformStep* step : m_steps) step->ListTemplates(templates);
}

CSLQELTranslate* CSLQELPolymatricks::AddTranslate() {
    return ConnectTranslate(CreatePart<CSLQELTranslate>(*this, "QEL_Translate"));
}

CSLQELRotate* CSLQELPolymatricks::AddRotate() {
    return ConnectRotate(CreatePart<CSLQELRotate>(*this, "QEL_Rotate"));
}

CSLQELScale* CSLQELPolymatricks::AddScale() {
    return ConnectScale(CreatePart<CSLQELScale>(*this, "QEL_Scale"));
}

CSLQELShear* CSLQELPolymatricks::AddShear() {
    return ConnectShear(CreatePart<CSLQELShear>(*this, "QEL_Shear"));
}

CSLQELLookat* CSLQELPolymatricks::AddLookat() {
    return ConnectLookat(CreatePart<CSLQELLookat>(*this, "QEL_Lookat"));
}

CSLQELMatrix* CSLQELPolymatricks::AddMatrix() {
    return ConnectMatrix(CreatePart<CSLQELMatrix>(*this, "QEL_Matrix"));
}

}  // namespace lanthorn
