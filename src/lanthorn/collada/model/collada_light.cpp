/*
 * Binds the position and aim of a light to the transform elements of its node, and its colour and
 * other settings to its "light" element. `LightPlacement` first binds position and aim to spare
 * values of its own, then moves to the node's elements what these can hold directly. What stays
 * spare is not in the document, so `Synchronize` adds or replaces elements once such a value has
 * changed. The aim is a point for a spot and three angles in degrees for a directional light;
 * other lights have none.
 */
#include "lanthorn/collada/model/collada_light.h"

#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/document/product_elements.h"
#include "lanthorn/collada/model/node_parts.h"
#include "lanthorn/scene/transform/transform_step.h"

namespace lanthorn {
namespace {

using enum EFCurveType;

// Where the position and the aim start among the six spare values.
enum SpareValue { kSparePosition = 0, kSpareAim = 3 };

CSLVector3DProxy* AimOf(CSLLight& light) {
    if (auto* spot = dynamic_cast<CSLSpotLight*>(&light)) return &spot->GetInterestPositionProxy();
    auto* directional = dynamic_cast<CSLDirectionalLight*>(&light);
    return directional ? &directional->GetDirectionProxy() : nullptr;
}

bool IsSpot(const CSLLight& light) {
    return light.Type() == ETemplateType::kSpotLight;
}

std::unique_ptr<CCOLLADATemplate> ElementOfZeros(TextView name, std::initializer_list<const char*> valueNames) {
    auto element = CCOLLADATemplate::Create(name);
    for (const char* valueName : valueNames) element->AddFloatParameter(valueName, 0);
    return element;
}

// Puts the element before all other children, so elements that are added one after another end up
// in reverse order.
CCOLLADATemplate* Prepend(const CSLTemplate& owner, std::unique_ptr<CCOLLADATemplate> element, TextView sid) {
    CCOLLADATemplate& node = *ElementOf(&owner);
    element->AddAttribute("sid", FreeSID(node, sid));
    return node.GetChildren().Add(std::move(element), 0);
}

void BindTranslate(CSLLight& light, CCOLLADATemplate* translate) {
    light.GetPositionProxy().ConnectSID(
        light, translate,
        {{{0, kPositionX, nullptr, "X"}, {1, kPositionY, nullptr, "Y"}, {2, kPositionZ, nullptr, "Z"}}});
}

void AddTranslate(CSLLight& light) {
    BindTranslate(light, Prepend(light, ElementOfZeros("translate", {"posx", "posy", "posz"}), "translate"));
}

// Only for a light with an aim. One component of the aim becomes the angle of one "rotate", which
// leaves the axis of that element alone.
void BindAngle(CSLLight& light, int axis, CCOLLADATemplate* rotate) {
    constexpr EFCurveType kTypes[] = {kOrientationX, kOrientationY, kOrientationZ};
    AimOf(light)->GetProxy(axis).ConnectSID(light, rotate, CSLQELRotate::kAngle, "ANGLE", kTypes[axis], nullptr);
}

void BindLookAt(CSLTemplate& owner, CCOLLADATemplate* lookAt, CSLVector3DProxy& position, CSLVector3DProxy& interest) {
    position.ConnectSID(
        owner, lookAt,
        {{{0, kPositionX, nullptr, "Px"}, {1, kPositionY, nullptr, "Py"}, {2, kPositionZ, nullptr, "Pz"}}});
    // The up vector, values 6 to 8, is bound to nothing here.
    interest.ConnectSID(
        owner, lookAt,
        {{{3, kInterestX, nullptr, "Ix"}, {4, kInterestY, nullptr, "Iy"}, {5, kInterestZ, nullptr, "Iz"}}});
}

void BindSpare(CSLVector3DProxy& proxy, CCOLLADATemplate& values, SpareValue first) {
    proxy.Connect(&values, first, first + 1, first + 2);
}

bool IsSpare(CSLVector3DProxy& proxy, const CCOLLADATemplate& values) {
    // The x component speaks for all three, since they are bound and moved together.
    return values.Params().IndexOf(proxy.GetXProxy().ParameterReference()) >= 0;
}

}  // namespace

CCOLLADATemplate* AddLookAt(CSLTemplate& owner, CSLVector3DProxy& position, CSLVector3DProxy& interest) {
    auto values = ElementOfZeros("lookat", {"posx", "posy", "posz", "interestx", "interesty", "interestz", "upvectorx",
                                            "upvectory", "upvectorz"});
    CCOLLADATemplate* lookAt = Prepend(owner, std::move(values), "lookat");
    BindLookAt(owner, lookAt, position, interest);
    return lookAt;
}

// The new elements hold zeros, so a caller that wants to keep the placement must set it again
// afterwards, as `Synchronize` and `Replace` do.
void AddLightPlacement(CSLLight& light) {
    if (IsSpot(light)) {
        AddLookAt(light, light.GetPositionProxy(), *AimOf(light))->Params().Find("upvectory")->GetValue().SetNumber(1);
        return;
    }
    constexpr const char* kSIDs[] = {"rotateX", "rotateY", "rotateZ"};
    // Each goes in front of the one before, and the translation in front of them all. The node
    // then reads translate, z, y, x, which is the order that `ReadRotations` expects. A light
    // without an aim gets the translation alone.
    for (int axis = 0; AimOf(light) && axis < 3; ++axis) {
        auto rotate = ElementOfZeros("rotate", {"rotx", "roty", "rotz", "angle"});
        // The first three values are the axis: for `axis` 1 they become (0, 1, 0).
        rotate->Params().Item(axis)->GetValue().SetNumber(1);
        BindAngle(light, axis, Prepend(light, std::move(rotate), kSIDs[axis]));
    }
    AddTranslate(light);
}

LightElements::LightElements(CCOLLADATemplate& element, const CQELParser& parser) {
    // The order matters: "spot" is looked for last and wins over "directional", while an "area"
    // keeps a light from being directional.
    if (element.FindDescendant("directional") && !element.FindDescendant("area")) kind = CSLLight::EKind::kDirectional;
    if (element.FindDescendant("spot")) kind = CSLLight::EKind::kSpot;
    color = element.FindDescendant("color");
    const ProductElement product = FindOrAddProduct(element, "DY_LightInfo", parser);
    info = product.element;
    hasNewInfo = product.isNew;
}

void LightElements::Bind(CSLLight& light) const {
    light.GetColorProxy().ConnectSID(light, color.Get(), {{{0, kColorR}, {1, kColorG}, {2, kColorB}}});

    CSLLightInfo& settings =
        *light.ConnectLightInfo(std::make_unique<CSLLightInfo>(light.Scene(), light.ParentModel(), info.Get()));
    // `kIntensity` itself is included. Each setting has the same index in the element as in
    // `CSLLightInfo`.
    for (int index = 0; index <= CSLLightInfo::kIntensity; ++index) {
        CSLAnimatableType& proxy = settings.GetProxy(static_cast<CSLLightInfo::Parameter>(index));
        proxy.ConnectSID(settings, info.Get(), index, nullptr, kParameter, nullptr);
    }
}

LightPlacement::LightPlacement(CSLLight& light)
    : m_light(light),
      m_aim(AimOf(light)),
      m_spareValues(ElementOfZeros("values_extracted_from_matrix", {"posx", "posy", "posz", "rotx", "roty", "rotz"})) {
    // Done first, so that a value for which the node has no element can still be read and set.
    BindSpare(light.GetPositionProxy(), *m_spareValues, kSparePosition);
    if (m_aim) BindSpare(*m_aim, *m_spareValues, kSpareAim);

    const CCOLLADATemplate& node = *ElementOf(&light);
    if (CCOLLADATemplate* matrix = node.Child("matrix")) {
        ReadMatrix(*matrix);
    } else if (IsSpot(light) && node.Child("lookat")) {
        BindLookAt(light, node.Child("lookat"), light.GetPositionProxy(), *m_aim);
    } else {
        // The position comes before the rotations, because `SetAim` adds it to the aim of a spot.
        if (node.Child("translate")) BindTranslate(light, node.Child("translate"));
        ReadRotations(node.Children("rotate"));
    }
    // Taken last, as the value against which `Synchronize` tells whether the aim was changed.
    if (m_aim) m_aimRead = m_aim->Get();
}

/// The first three are taken to be about z, y and x.
void LightPlacement::ReadRotations(const std::vector<CCOLLADATemplate*>& rotations) {
    if (!m_aim || rotations.size() < 3) return;
    CDYBCVector3D angles;
    for (int axis = 0; axis < 3; ++axis) {
        // Angles of 30, 20 and 10 in document order become (10, 20, 30). Those of a spot are not
        // bound, since its aim is a point, which stays in the spare values.
        angles[axis] = rotations[2 - axis]->Params().Value(CSLQELRotate::kAngle).AsFloat();
        if (!IsSpot(m_light)) BindAngle(m_light, axis, rotations[2 - axis]);
    }
    SetAim(angles);
}

/// A document has the translation of a matrix in its last column.
void LightPlacement::ReadMatrix(CCOLLADATemplate& element) {
    // The values run row by row, so the last column is at 4 * row + 3. Only the position is bound
    // to them; the aim is worked out and kept in the spare values.
    m_light.GetPositionProxy().Connect(&element, 3, 7, 11);
    if (m_aim) SetAim(CSLMatrix4x4Proxy(&element, 0).Get().Transpose().GetRotation() * kRadiansToDegrees);
}

void LightPlacement::SetAim(const CDYBCVector3D& angles) {
    CDYBCMatrix4x4 rotation;
    rotation.SetRotation(angles * kDegreesToRadians);
    // A spot looks along its negative z axis, and its aim is set one unit ahead: without rotation,
    // at (1, 2, 3), it is (1, 2, 2).
    m_aim->Set(IsSpot(m_light) ? rotation.TransformPoint({0, 0, -1}) + m_light.GetPosition() : angles);
}

void LightPlacement::Synchronize() {
    if (!ElementOf(&m_light)) return;
    // Kept here because both branches below bind the position to new elements of zeros; the last
    // line sets it again.
    const CDYBCVector3D position = m_light.GetPosition();
    // Not "differs", which would hold for a value that is no number.
    if (m_aim && IsSpare(*m_aim, *m_spareValues) && (m_aim->Get() - m_aimRead).GetSquaredLength() > 0) {
        // Binds the aim to elements of the node, so that it is no longer spare at the next call.
        Replace();
    } else if (IsSpare(m_light.GetPositionProxy(), *m_spareValues) && position != CDYBCVector3D()) {
        // A position of zero needs no element, as a node without a translation is at the origin
        // already.
        AddTranslate(m_light);
    }
    m_light.SetPosition(position);
}

void LightPlacement::Replace() {
    const CDYBCVector3D aim = m_aim->Get();
    for (int axis = 0; axis < 3; ++axis) {
        // Before the elements go, so that no proxy stays listed for one that is deleted. The aim
        // needs no such step: it is still bound to the spare values here.
        COLLADASceneOf(m_light).SIDs().RemoveProxy(&m_light.GetPositionProxy().GetProxy(axis));
    }
    // A scale is part of neither position nor aim, so it stays, and follows the new elements.
    m_light.Template()->GetChildren().DeleteIf(
        [](const CdotQELTemplate& child) { return IsTransformElement(child) && !child.IsNamed("scale"); });
    AddLightPlacement(m_light);
    m_aim->Set(aim);
}

}  // namespace lanthorn
