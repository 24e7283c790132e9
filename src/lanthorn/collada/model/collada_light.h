// The lights of a COLLADA scene. A light stands on its "node", whose transform elements hold its position and aim;
// its colour and its light information are in a "light" element, which several nodes may share.
#pragma once

#include <memory>

#include "lanthorn/fileio/xml/collada_template.h"
#include "lanthorn/scene/appearance/light.h"

namespace lanthorn {

/// Its cone and spread angles are not part of the document.
class CSLCOLLADASpotLight : public CSLSpotLight {
public:
    using CSLSpotLight::CSLSpotLight;
};

/// Puts a "lookat" of zeros first in the node and binds the two vectors to it; the owner stands on that node.
CCOLLADATemplate* AddLookAt(CSLTemplate& owner, CSLVector3DProxy& position, CSLVector3DProxy& interest);

/// Puts the elements that place a light of this kind first in its node, and binds it to them.
void AddLightPlacement(CSLLight& light);

/// What a "light" element holds, found once for all the nodes that share it.
struct LightElements {
    /// A "DY_LightInfo" that is missing is made, with zeros.
    LightElements(CCOLLADATemplate& element, const CQELParser& parser);

    /// Binds the colour, and connects the light information.
    void Bind(CSLLight& light) const;

    /// Ambient and area lights are point lights.
    CSLLight::EKind kind = CSLLight::EKind::kPoint;
    Link<CCOLLADATemplate> color;
    Link<CCOLLADATemplate> info;
    bool hasNewInfo;
};

/// Binds a light to the elements by which a document has placed it, and keeps what these cannot hold.
class LightPlacement {
public:
    explicit LightPlacement(CSLLight& light);

    /// When a value that has no element was changed, gives the node elements that hold it.
    void Synchronize();

private:
    void ReadRotations(const std::vector<CCOLLADATemplate*>& rotations);
    void ReadMatrix(CCOLLADATemplate& element);
    /// Sets the direction, or the interest at the distance 1, from angles in degrees.
    void SetAim(const CDYBCVector3D& angles);
    void Replace();

    CSLLight& m_light;
    /// The direction or the interest; null for a point light.
    CSLVector3DProxy* m_aim;
    std::unique_ptr<CCOLLADATemplate> m_spareValues;
    CDYBCVector3D m_aimRead;
};

/// A light of the class `Light` that was read from a document.
template <typename Light>
class LoadedLight : public Light {
public:
    using Light::Light;

    int Synchronize() override {
        m_placement.Synchronize();
        return Light::Synchronize();
    }

private:
    LightPlacement m_placement{*this};
};

}  // namespace lanthorn
