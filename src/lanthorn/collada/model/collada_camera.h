// The two cameras of a COLLADA scene.
#pragma once

#include "lanthorn/scene/appearance/camera.h"
#include "lanthorn/scene/appearance/qel_camera.h"

namespace lanthorn {

class CCOLLADATemplate;
class CQELParser;

/// A camera that is placed by the "lookat" of its node, and so has an up vector in place of a roll.
class CSLCOLLADACamera : public CSLCamera {
public:
    using CSLCamera::CSLCamera;

    /// Both go by the position and the interest as they are now.
    float GetRoll() const override;
    void SetRoll(float degrees) override;

    /// Zero until it, or the roll, is set.
    CDYBCVector3D GetUpVector() const { return m_upVector.Get(); }
    void SetUpVector(const CDYBCVector3D& up) { m_upVector.Set(up); }
    CSLVector3DProxy& GetUpVectorProxy() { return m_upVector; }

private:
    enum Parameter { kUpVector = 6 };

    CSLVector3DProxy m_upVector{Template(), kUpVector};
};

/// Where a "camera" element, which many nodes may share, holds its values. An optic is null unless it has a number.
struct CameraElements {
    /// A "QEL_Camera" that is missing is made, with zeros.
    CameraElements(CCOLLADATemplate& element, const CQELParser& parser);

    Link<CCOLLADATemplate> camera;
    Link<CCOLLADATemplate> settings;
    /// The "yfov", or else the "xfov".
    Link<CCOLLADATemplate> fov;
    Link<CCOLLADATemplate> nearPlane;
    Link<CCOLLADATemplate> farPlane;
    bool hasNewSettings;
};

/// A `CSLQELCamera` on a "camera" element. What its optics do not hold is in the "QEL_Camera" of its extra technique.
class LibraryCamera : public CSLQELCamera {
public:
    LibraryCamera(CSLScene* scene, CSLModel* parent, const CameraElements& elements);

    /// The element keeps its id whatever the camera is called. The "QEL_Camera" takes the optics' values.
    int Synchronize() override;

private:
    void CopyOpticsToSettings();

    Link<CCOLLADATemplate> m_fovElement;
    Link<CCOLLADATemplate> m_settings;
};

}  // namespace lanthorn
