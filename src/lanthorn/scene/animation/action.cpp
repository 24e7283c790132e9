/*
 * Keeps an action's curves, static values and shape reference in step with their templates;
 * replaced references are removed, while cleared ones move to a list that the action owns.
 */
#include "lanthorn/scene/animation/action.h"

#include "lanthorn/scene/geometry/qel_shape.h"

namespace lanthorn {

CSLQELShape* CSLQELShapeReference::ConnectShape(CSLQELShape* shape) {
    m_shape = shape;
    return shape;
}

CSLAction::CSLAction(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source) : CSLTemplate(scene, parent, source) {
    if (GetType() > EActionType::kLast) SetType(EActionType::kLast);
}

int CSLAction::Synchronize() {
    int status = CSLTemplate::Synchronize();
    status |= m_curves.SynchronizeAll();
    status |= m_staticValues.SynchronizeAll();
    m_shapeReference.Synchronize();
    return status;
}

CSLQELShapeReference* CSLAction::AddShapeReference() {
    // The new reference is made before the old one goes, so a failed creation leaves the old one
    // in place to be returned.
    if (auto fresh = CreateChild<CSLQELShapeReference>("QEL_ShapeReference")) {
        m_shapeReference.Remove();
        Fixed(ConnectShapeReference(std::move(fresh)));
    }
    return GetShapeReference();
}

int CSLAction::ClearShapeReference() {
    m_forgottenReferences.Connect(m_shapeReference.Release());
    return kOk;
}

}  // namespace lanthorn
