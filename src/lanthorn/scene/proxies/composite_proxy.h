// Proxies that move several float parameters at once, as a vector, a colour or a matrix.
#pragma once

#include <array>

#include "lanthorn/base/matrix4x4.h"
#include "lanthorn/base/vector.h"
#include "lanthorn/scene/proxies/number_proxy.h"

namespace lanthorn {

/// How one component of a composite proxy becomes a target of COLLADA animation channels.
struct SIDComponent {
    /// The index of its value in the element.
    int index;
    EFCurveType type = EFCurveType::kParameter;
    TextView parameterName = nullptr;
    /// What follows the "sid" and a dot in the target. Colours have their own: "R", "G", "B" and "A".
    TextView member = nullptr;
};

/// In all composite proxies `Connect` and `ConnectSID` return the status of the last component.
class CSLVector3DProxy {
public:
    /// Unbound.
    CSLVector3DProxy() = default;
    CSLVector3DProxy(CdotQELTemplate* source, int x, int y, int z) { Connect(source, x, y, z); }
    /// On three consecutive parameters.
    CSLVector3DProxy(CdotQELTemplate* source, int first) : CSLVector3DProxy(source, first, first + 1, first + 2) {}

    int Connect(CdotQELTemplate* source, int x, int y, int z);
    /// Without `sid` the targets start with the element's "sid"; when it has none either, nothing is registered.
    int ConnectSID(CSLTemplate& owner, CdotQELTemplate* element, const std::array<SIDComponent, 3>& components,
                   TextView sid = nullptr);

    CDYBCVector3D Get() const { return {m_components[0], m_components[1], m_components[2]}; }
    void Set(const CDYBCVector3D& vector);

    CSLFloatProxy& GetXProxy() { return m_components[0]; }
    CSLFloatProxy& GetYProxy() { return m_components[1]; }
    CSLFloatProxy& GetZProxy() { return m_components[2]; }
    /// `axis` is 0, 1 or 2.
    CSLFloatProxy& GetProxy(int axis) { return m_components[axis]; }
    const CSLFloatProxy& GetProxy(int axis) const { return m_components[axis]; }

private:
    std::array<CSLFloatProxy, 3> m_components;
};

class CSLColorProxy {
public:
    CSLColorProxy(CdotQELTemplate* source, int red, int green, int blue) { Connect(source, red, green, blue); }
    /// On three consecutive parameters.
    CSLColorProxy(CdotQELTemplate* source, int first) : CSLColorProxy(source, first, first + 1, first + 2) {}

    int Connect(CdotQELTemplate* source, int red, int green, int blue);
    /// Registers the channels only when the element has a "sid", and connects them in any case.
    int ConnectSID(CSLTemplate& owner, CdotQELTemplate* element, const std::array<SIDComponent, 3>& channels);

    /// Alpha is 1.
    CDYBCVector4D Get() const { return {m_channels[0], m_channels[1], m_channels[2], 1.0f}; }
    void Set(float red, float green, float blue);

    CSLFloatProxy& GetRedProxy() { return m_channels[0]; }
    CSLFloatProxy& GetGreenProxy() { return m_channels[1]; }
    CSLFloatProxy& GetBlueProxy() { return m_channels[2]; }

private:
    std::array<CSLFloatProxy, 3> m_channels;
};

class CSLRGBAColorProxy : public CSLColorProxy {
public:
    CSLRGBAColorProxy(CdotQELTemplate* source, int red, int green, int blue, int alpha)
        : CSLColorProxy(source, red, green, blue), m_alpha(source, alpha) {}

    int Connect(CdotQELTemplate* source, int red, int green, int blue, int alpha);
    int ConnectSID(CSLTemplate& owner, CdotQELTemplate* element, const std::array<SIDComponent, 4>& channels);

    CDYBCVector4D Get() const;
    void Set(const CDYBCVector4D& color);

    CSLFloatProxy& GetAlphaProxy() { return m_alpha; }

private:
    CSLFloatProxy m_alpha;
};

/// Sixteen parameters, row by row.
class CSLMatrix4x4Proxy {
public:
    static constexpr int kElementCount = 16;

    CSLMatrix4x4Proxy(CdotQELTemplate* source, const std::array<int, kElementCount>& indexes);
    /// On sixteen consecutive parameters.
    CSLMatrix4x4Proxy(CdotQELTemplate* source, int first);

    CDYBCMatrix4x4 Get() const;
    void Set(const CDYBCMatrix4x4& matrix);

    /// A row or a column outside the matrix gives the first element.
    CSLFloatProxy& GetElement(int row, int column);

private:
    std::array<CSLFloatProxy, kElementCount> m_elements;
};

}  // namespace lanthorn
