// The two cameras of a COLLADA scene.
#pragma once

#include "lanthorn/scene/appearance/camera.h"
#include "lanthorn/scene/appearance/qel_camera.h"

namespace lanthorn {

class CCOLLADATemplate;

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

/// A `CSLQELCamera` on a "camera" element, which several nodes may share. The field of view and the two planes are
/// those of its optics; all else is in the "QEL_Camera" of its extra technique.
class LibraryCamera : public CSLQELCamera {
public:
    /// A "QEL_Camera" that is missing is made, with zeros.
    LibraryCamera(CSLScene* scene, CSLModel* parent, CCOLLADATemplate& camera);

    /// The element keeps its id whatever the camera is called.
    int Synchronize() override;
    /// Takes the type of the field of view from the name of its element.
    void ReadFovType();

private:
    Link<CCOLLADATemplate> m_fovElement;
};

}  // namespace lanthorn
