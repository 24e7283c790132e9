/*
 * Turns the up vector of a "lookat" into a roll and back, and ties a camera to a shared "camera"
 * element. `CameraElements` finds where the values are, and `LibraryCamera` binds each of its
 * parameters either to an optic of its own or to the "QEL_Camera" settings. On `Synchronize` the
 * optics are copied into those settings, so that both places agree.
 */
#include "lanthorn/collada/model/collada_camera.h"

#include <algorithm>
#include <cmath>

#include "lanthorn/base/trace.h"
#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/document/elements.h"
#include "lanthorn/collada/document/product_elements.h"

namespace lanthorn {
namespace {

constexpr CDYBCVector3D kUp(0, 1, 0);

/// Null unless the element is there and holds a number.
CCOLLADATemplate* FindOptic(const CCOLLADATemplate& camera, TextView name) {
    CCOLLADATemplate* element = camera.FindDescendant(name);
    return element && element->Value().IsNumber() ? element : nullptr;
}

}  // namespace

// The angle between the up vector, taken to be of unit length, and the one that a level camera
// would have. Looking along (0, 0, -1), `side` is (-1, 0, 0) and `levelUp` is (0, 1, 0), so an up
// vector of (1, 0, 0) gives -90.
float CSLCOLLADACamera::GetRoll() const {
    const CDYBCVector3D view = (GetInterestPosition() - GetPosition()).Normalized();
    const CDYBCVector3D side = kUp.CrossProduct(view).Normalized();
    const CDYBCVector3D levelUp = view.CrossProduct(side).Normalized();
    // Rounding can take the product just past 1, where `acos` gives no number.
    const float angle = std::acos(std::clamp(GetUpVector().Dot(levelUp), -1.0f, 1.0f));
    return (GetUpVector().Dot(side) < 0 ? -angle : angle) * kRadiansToDegrees;
}

// Stores just the up vector for the present view, so a camera that is moved or aimed afterwards
// may report another roll.
void CSLCOLLADACamera::SetRoll(float degrees) {
    CDYBCVector3D view = GetInterestPosition() - GetPosition();
    CDYBCMatrix4x4 orientation;
    orientation.AlignRoll(degrees * kDegreesToRadians, view);
    SetUpVector(orientation.TransformPoint(kUp));
}

CameraElements::CameraElements(CCOLLADATemplate& element, const CQELParser& parser) : camera(&element) {
    const ProductElement product = FindOrAddProduct(element, "QEL_Camera", parser);
    settings = product.element;
    hasNewSettings = product.isNew;
    fov = FindOptic(element, "yfov");
    // A "yfov" that holds no number is passed over as well.
    if (!fov) fov = FindOptic(element, "xfov");
    nearPlane = FindOptic(element, "znear");
    farPlane = FindOptic(element, "zfar");
}

LibraryCamera::LibraryCamera(CSLScene* scene, CSLModel* parent, const CameraElements& elements)
    : CSLQELCamera(scene, parent, elements.camera.Get()), m_fovElement(elements.fov), m_settings(elements.settings) {
    const ParameterTable members = CSLQELCamera::OwnParameters();
    // Null for each parameter that has no element of its own.
    std::vector<CCOLLADATemplate*> optics(members.Count());
    optics[kFov] = elements.fov.Get();
    optics[kNearPlane] = elements.nearPlane.Get();
    optics[kFarPlane] = elements.farPlane.Get();
    for (int index = 0; index < members.Count(); ++index) {
        CCOLLADATemplate* optic = optics[index];
        // An optic is value 0 of its element; any other parameter has the same index in the
        // settings as in the camera. Without a "znear", for example, the near plane is value
        // `kNearPlane` of the settings.
        members[index].proxy->ConnectSID(*this, optic ? optic : elements.settings.Get(), optic ? 0 : index, nullptr,
                                         EFCurveType::kParameter, members[index].name);
    }
}

int LibraryCamera::Synchronize() {
    // The optics are searched only after a change, and not for each of the nodes that share them.
    const bool isVertical = m_fovElement && m_fovElement->IsNamed("yfov");
    const bool hasTurned = m_fovElement && GetFovType() == (isVertical ? kHorizontalFov : kVerticalFov);
    // Of a camera that gives both angles, the vertical one was read; it now stands for the other.
    if (hasTurned && isVertical) RemoveChildren(*m_fovElement->GetParent(), "xfov");

    CopyOpticsToSettings();
    // Copied, since the call below may rename the element, and put back whatever its status: nodes
    // refer to the camera by this id.
    const std::string id(AttributeOf(Template(), "id"));
    // NOLINTNEXTLINE(bugprone-parent-virtual-call): the search is all that the plain camera adds.
    const int status = hasTurned ? CSLQELCamera::Synchronize() : CSLTemplate::Synchronize();
    SetTemplateName(id);
    return hasTurned ? status : TraceFailure(status, "CSLTemplate::Synchronize");
}

void LibraryCamera::CopyOpticsToSettings() {
    if (!m_settings) return;
    CdotQELParams& settings = m_settings->Params();
    const std::pair<int, float> optics[] = {{kFov, GetFov()}, {kNearPlane, GetNearPlane()}, {kFarPlane, GetFarPlane()}};
    for (const auto& [index, value] : optics) {
        // Settings with fewer values take just those that they have room for.
        if (index < settings.GetCount()) settings.Item(index)->GetValue().SetNumber(value);
    }
}

}  // namespace lanthorn
