/*
 * Joins float proxies into vectors, colors and matrices, whose reads and writes go component by
 * component to the bound parameters. The `Connect` methods bind each component by its own index.
 * The `ConnectSID` methods first register the components with the owner's scene and then bind
 * them. A color with alpha leaves red, green and blue to its base and handles the fourth channel
 * itself.
 */
#include "lanthorn/scene/proxies/composite_proxy.h"

#include "lanthorn/scene/core/scene.h"

namespace lanthorn {
namespace {

int ConnectThree(std::array<CSLFloatProxy, 3>& proxies, CdotQELTemplate* source, int first, int second, int third) {
    proxies[0].Connect(source, first);
    proxies[1].Connect(source, second);
    return proxies[2].Connect(source, third);
}

void Register(CSLTemplate& owner, TextView sid, TextView member, CSLFloatProxy& proxy, const SIDComponent& component) {
    // Without a sid nothing is registered, yet the callers still bind the proxy: the value can be
    // read and written but is no animation target.
    if (!sid.IsNull()) owner.Scene()->AddSID(&owner, sid, member, &proxy, component.type, component.parameterName);
}

}  // namespace

int CSLVector3DProxy::Connect(CdotQELTemplate* source, int x, int y, int z) {
    return ConnectThree(m_components, source, x, y, z);
}

int CSLVector3DProxy::ConnectSID(CSLTemplate& owner, CdotQELTemplate* element,
                                 const std::array<SIDComponent, 3>& components, TextView sid) {
    // A sid from the caller takes precedence over the element's own attribute.
    if (sid.IsNull()) sid = SIDAttribute(element);
    for (int axis = 0; axis < 3; ++axis) {
        Register(owner, sid, components[axis].member, m_components[axis], components[axis]);
    }
    // Each axis has its own index, so the file's order is free: indexes 2, 0, 1 bind x to
    // parameter 2, y to 0 and z to 1.
    return Connect(element, components[0].index, components[1].index, components[2].index);
}

void CSLVector3DProxy::Set(const CDYBCVector3D& vector) {
    m_components[0] = vector.x;
    m_components[1] = vector.y;
    m_components[2] = vector.z;
}

int CSLColorProxy::Connect(CdotQELTemplate* source, int red, int green, int blue) {
    return ConnectThree(m_channels, source, red, green, blue);
}

int CSLColorProxy::ConnectSID(CSLTemplate& owner, CdotQELTemplate* element,
                              const std::array<SIDComponent, 3>& channels) {
    // The member names are fixed here; unlike the vector, a color does not read `member` from its
    // components.
    constexpr const char* kMembers[] = {"R", "G", "B"};
    for (int i = 0; i < 3; ++i) Register(owner, SIDAttribute(element), kMembers[i], m_channels[i], channels[i]);
    return Connect(element, channels[0].index, channels[1].index, channels[2].index);
}

void CSLColorProxy::Set(float red, float green, float blue) {
    m_channels[0] = red;
    m_channels[1] = green;
    m_channels[2] = blue;
}

int CSLRGBAColorProxy::Connect(CdotQELTemplate* source, int red, int green, int blue, int alpha) {
    CSLColorProxy::Connect(source, red, green, blue);
    return m_alpha.Connect(source, alpha);
}

int CSLRGBAColorProxy::ConnectSID(CSLTemplate& owner, CdotQELTemplate* element,
                                  const std::array<SIDComponent, 4>& channels) {
    // The base takes exactly three channels, so the fourth is registered and bound separately
    // below.
    CSLColorProxy::ConnectSID(owner, element, {channels[0], channels[1], channels[2]});
    Register(owner, SIDAttribute(element), "A", m_alpha, channels[3]);
    return m_alpha.Connect(element, channels[3].index);
}

CDYBCVector4D CSLRGBAColorProxy::Get() const {
    CDYBCVector4D color = CSLColorProxy::Get();
    // Alpha is kept outside the base, so `w` has to be filled in here.
    color.w = m_alpha;
    return color;
}

void CSLRGBAColorProxy::Set(const CDYBCVector4D& color) {
    CSLColorProxy::Set(color.x, color.y, color.z);
    m_alpha = color.w;
}

// For elements that are scattered or in another order: element i is bound to parameter
// `indexes[i]`.
CSLMatrix4x4Proxy::CSLMatrix4x4Proxy(CdotQELTemplate* source, const std::array<int, kElementCount>& indexes) {
    for (int i = 0; i < kElementCount; ++i) m_elements[i].Connect(source, indexes[i]);
}

// For elements stored in a row: with `first` 2, element 0 is bound to parameter 2 and element 5 to
// parameter 7.
CSLMatrix4x4Proxy::CSLMatrix4x4Proxy(CdotQELTemplate* source, int first) {
    for (int i = 0; i < kElementCount; ++i) m_elements[i].Connect(source, first + i);
}

CDYBCMatrix4x4 CSLMatrix4x4Proxy::Get() const {
    CDYBCMatrix4x4 matrix;
    // An element that is not bound reads as 0.
    for (int i = 0; i < kElementCount; ++i) matrix.Set(i, m_elements[i].Get());
    return matrix;
}

void CSLMatrix4x4Proxy::Set(const CDYBCMatrix4x4& matrix) {
    for (int i = 0; i < kElementCount; ++i) m_elements[i] = matrix.Get(i);
}

CSLFloatProxy& CSLMatrix4x4Proxy::GetElement(int row, int column) {
    // Each index on its own, since a position alone lets (0, 4) or (-1, 5) pass for another element.
    const bool inside = static_cast<unsigned>(row) < 4 && static_cast<unsigned>(column) < 4;
    // Row 1, column 2 gives 4 * 1 + 2 = 6. A negative index becomes a huge number in the unsigned
    // cast, so one comparison covers both ends. Outside the matrix the result is element 0, so the
    // reference always names an existing proxy.
    return m_elements[inside ? 4 * row + column : 0];
}

}  // namespace lanthorn
