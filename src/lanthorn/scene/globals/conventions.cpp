/*
 * Binds the six convention codes of a coordinate system to template parameters, and fills them
 * from a small table of presets.
 */
#include "lanthorn/scene/globals/conventions.h"

#include <iterator>

namespace lanthorn {

int CSLCoordinateSystem::ConnectProxies(CdotQELTemplate* source) {
    m_handRotation.Connect(source, kHandRotation);
    m_uAxis.Connect(source, kUAxis);
    m_vAxis.Connect(source, kVAxis);
    m_xAxis.Connect(source, kXAxis);
    m_yAxis.Connect(source, kYAxis);
    m_zAxis.Connect(source, kZAxis);
    return kOk;
}

int CSLCoordinateSystem::SetPreset(int preset) {
    struct Preset {
        int handRotation, vAxis, yAxis, zAxis;
    };
    constexpr Preset kPresets[] = {{1, 1, 2, 5}, {0, 0, 2, 4}, {0, 0, 3, 4}, {1, 0, 2, 5}};

    m_uAxis = EUOrientation{0};
    m_xAxis = EAxisOrientation{0};
    // Preset 1, for example, takes the row {0, 0, 2, 4}: hand rotation 0, V 0, Y 2 and Z 4. The
    // test at both ends keeps the index inside the table.
    if (preset >= 0 && preset < std::ssize(kPresets)) {
        m_handRotation = EHandRotation{kPresets[preset].handRotation};
        m_vAxis = EVOrientation{kPresets[preset].vAxis};
        m_yAxis = EAxisOrientation{kPresets[preset].yAxis};
        m_zAxis = EAxisOrientation{kPresets[preset].zAxis};
    }
    return preset;
}

}  // namespace lanthorn
