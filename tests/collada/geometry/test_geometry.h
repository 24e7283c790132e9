// Documents around one geometry, and its content as plain values.
#pragma once

#include <string>
#include <vector>

#include "collada/test_document.h"
#include "lanthorn/collada/geometry/collada_mesh.h"

namespace lanthorn::test {

using Ints = std::vector<int>;
using Floats = std::vector<float>;

template <typename T>
std::vector<T> ValuesOf(const CSLArrayProxy<T>& array) {
    return {array.Records().begin(), array.Records().end()};
}

template <typename T>
void Fill(CSLArrayProxy<T>& array, const std::vector<T>& values) {
    array.Resize(static_cast<int>(values.size()));
    std::ranges::copy(values, array.ArrayPtr());
}

/// With one letter of `params` for each value of an element.
inline std::string SourceOf(TextView id, TextView params, int count, TextView floats) {
    std::string source =
        Join("<source id='", id, "'><float_array id='", id, "-array' count='", std::to_string(count * params.size()),
             "'>", floats, "</float_array><technique_common><accessor source='#", id, "-array' count='",
             std::to_string(count), "' stride='", std::to_string(params.size()), "'>");
    for (const char name : params) source += Join("<param name='", std::string(1, name), "' type='float'/>");
    return source + "</accessor></technique_common></source>";
}

/// The corners of a unit square as the vertices "v", two normals "g-n" and three pairs of coordinates "g-uv".
inline std::string Square() {
    return Join(SourceOf("pos", "XYZ", 4, "0 0 0 1 0 0 1 1 0 0 1 0"), SourceOf("g-n", "XYZ", 2, "0 0 1 0 0 -1"),
                SourceOf("g-uv", "ST", 3, "0 0 1 0 1 1"),
                "<vertices id='v'><input semantic='POSITION' source='#pos'/></vertices>");
}

/// The inputs of `Square` at these offsets.
inline std::string InputsAt(int vertex, int normal, int uv) {
    return Join("<input semantic='VERTEX' source='#v' offset='", std::to_string(vertex), "'/>",
                "<input semantic='NORMAL' source='#g-n' offset='", std::to_string(normal), "'/>",
                "<input semantic='TEXCOORD' source='#g-uv' offset='", std::to_string(uv), "' set='3'/>");
}

/// A node that instances "g", with the material "skin" bound to that one, if any.
inline std::string InstanceNode(TextView id, TextView material = {}) {
    const std::string binding = Join("<bind_material><technique_common><instance_material symbol='skin' target='#",
                                     material, "'/></technique_common></bind_material>");
    return Join("<node id='", id, "'><instance_geometry url='#g'>", material.empty() ? "" : binding,
                "</instance_geometry></node>");
}

/// The geometry "g" with that mesh, and the materials "red", "blue" and "skin".
inline std::string MeshDocument(TextView mesh, TextView nodes = InstanceNode("a")) {
    std::string materials;
    for (const char* id : {"red", "blue", "skin"}) {
        materials += Join("<material id='", id, "'><instance_effect url='#fx'/></material>");
    }
    return DocumentOf(Join("<library_effects><effect id='fx'><profile_COMMON><technique sid='t'><phong/></technique>",
                           "</profile_COMMON></effect></library_effects><library_materials>", materials,
                           "</library_materials><library_geometries><geometry id='g'><mesh>", mesh,
                           "</mesh></geometry></library_geometries>", VisualSceneOf(nodes)));
}

}  // namespace lanthorn::test
