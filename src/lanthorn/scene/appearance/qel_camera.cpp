/*
 * Synchronizes the camera, keeps the name of a COLLADA field of view in step with its type, and
 * translates between parameter names and proxies. Both directions of that translation read the one
 * table at the end.
 */
#include "lanthorn/scene/appearance/qel_camera.h"

#include "lanthorn/base/trace.h"
#include "lanthorn/fileio/xml/collada_template.h"

namespace lanthorn {
namespace {

void RenameFovElement(const CCOLLADATemplate* camera, TextView from, TextView to) {
    CCOLLADATemplate* fov = camera ? camera->FindPath({"optics", "technique_common", "perspective", from}) : nullptr;
    // Without this check for `to`, the parent could end up with two elements of the same name.
    if (fov && !fov->ParentElement()->Child(to)) fov->Name().SetText(to);
}

}  // namespace

int CSLQELCamera::Synchronize() {
    const int status = TraceFailure(CSLTemplate::Synchronize(), "CSLTemplate::Synchronize");
    // Type 0 turns "yfov" into "xfov", type 1 does the reverse, and any other value leaves the
    // name alone. A failed status does not prevent the renaming.
    if (GetFovType() == kHorizontalFov) RenameFovElement(AsElement(Template()), "yfov", "xfov");
    if (GetFovType() == kVerticalFov) RenameFovElement(AsElement(Template()), "xfov", "yfov");
    return status;
}

CSLAnimatableType* CSLQELCamera::GetParameterForFCurve(EFCurveType type, TextView name) {
    // Types other than `kParameter` give null, whatever the name.
    return type == EFCurveType::kParameter ? OwnParameters().Find(name) : nullptr;
}

TextView CSLQELCamera::ParameterNameFromProxy(const CSLAnimatableType* proxy) {
    return OwnParameters().NameOf(proxy);
}

ParameterTable CSLQELCamera::OwnParameters() {
    return {
        {"std", m_std},
        {"aspect", m_aspect},
        {"fov", m_fov},
        {"fovtype", m_fovType},
        {"proj", m_projection},
        {"orthoheight", m_orthoHeight},
        {"interestdist", m_interestDistance},
        {"near", m_nearPlane},
        {"far", m_farPlane},
        {"projplane", m_projPlane},
        {"projplanewidth", m_projPlaneWidth},
        {"projplaneheight", m_projPlaneHeight},
        {"projplaneoffx", m_projPlaneOffsetX},
        {"projplaneoffy", m_projPlaneOffsetY},
    };
}

}  // namespace lanthorn
