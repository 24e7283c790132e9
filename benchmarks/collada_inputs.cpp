/*
 * Writes COLLADA documents as text, from fixed fragments and loops over a count. Each public
 * function hands GeneratedFile a name and a writer, which puts the opening first, then the
 * libraries if there are some, then the nodes, and last the closing that ends the elements left
 * open. Ids tie the pieces together, so an id changed in one helper must also change wherever a
 * url, source or target refers to it.
 */
#include "collada_inputs.h"

#include <ostream>

#include "inputs.h"

namespace lanthorn::bench {
namespace {

constexpr char kOpening[] = R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
<asset><created>2000-01-01T00:00:00Z</created><modified>2000-01-01T00:00:00Z</modified><up_axis>Y_UP</up_axis></asset>
)";
// Has to come before kClosing, which ends both elements and refers to the id "world".
constexpr char kSceneOpening[] = "<library_visual_scenes><visual_scene id=\"world\">\n";
constexpr char kClosing[] = R"(</visual_scene></library_visual_scenes>
<scene><instance_visual_scene url="#world"/></scene>
</COLLADA>
)";

/// `components` has one letter for each value of a vertex.
template <std::size_t kWidth>
void WriteSource(std::ostream& out, const char* id, std::string_view components, std::array<float, kWidth> (*of)(int),
                 int vertexCount) {
    // Three vertices of width 3 give a count of 9 and a stride of 3. There must be as many letters
    // in the components as kWidth says, for each becomes one param of the accessor.
    out << "<source id=\"" << id << "\"><float_array id=\"" << id << "-array\" count=\"" << kWidth * vertexCount
        << "\">\n";
    for (int vertex = 0; vertex < vertexCount; ++vertex) {
        for (const float value : of(vertex)) out << value << ' ';
        out << '\n';
    }
    out << "</float_array><technique_common><accessor source=\"#" << id << "-array\" count=\"" << vertexCount
        << "\" stride=\"" << kWidth << "\">";
    for (const char name : components) out << "<param name=\"" << name << "\" type=\"float\"/>";
    out << "</accessor></technique_common></source>\n";
}

/// The geometry "grid", with the first triangles of the big grid and the material symbol "surface".
void WriteGeometry(std::ostream& out, int triangleCount) {
    // Takes the third corner of the last triangle as the highest vertex in use, so the sources end
    // there. This holds only while Triangle numbers its corners that way, and triangleCount must
    // be at least 1.
    const int vertexCount = BigGrid::Triangle(triangleCount - 1)[2] + 1;
    out << "<library_geometries><geometry id=\"grid\"><mesh>\n";
    WriteSource(out, "position", "XYZ", BigGrid::Position, vertexCount);
    WriteSource(out, "normal", "XYZ", BigGrid::Normal, vertexCount);
    WriteSource(out, "texcoord", "ST", BigGrid::TexCoord, vertexCount);
    out << R"(<vertices id="vertices"><input semantic="POSITION" source="#position"/></vertices>
<triangles material="surface" count=")"
        << triangleCount << R"(">
<input semantic="VERTEX" source="#vertices" offset="0"/>
<input semantic="NORMAL" source="#normal" offset="1"/>
<input semantic="TEXCOORD" source="#texcoord" offset="2" set="0"/>
<p>)";
    for (int triangle = 0; triangle < triangleCount; ++triangle) {
        // The inputs have the offsets 0, 1 and 2, so each corner needs three indices. They are
        // equal because all three sources are in vertex order: vertex 5 gives "5 5 5".
        for (const int vertex : BigGrid::Triangle(triangle)) out << vertex << ' ' << vertex << ' ' << vertex << ' ';
        out << '\n';
    }
    out << "</p></triangles></mesh></geometry></library_geometries>\n";
}

// Corners 0, 1 and 2 lie at (0, 0, 0), (1, 0, 0) and (0, 1, 0).
std::array<float, 3> CornerPosition(int corner) {
    return {corner == 1 ? 1.0f : 0.0f, corner == 2 ? 1.0f : 0.0f, 0};
}

// The number is part of every id, since ids must be unique within a document: 7 gives
// "triangle7-position" and "triangle7-vertices". There is a single input, so one index for each
// corner is enough.
void WriteTriangleGeometry(std::ostream& out, int number) {
    const std::string id = "triangle" + std::to_string(number);
    out << "<geometry id=\"" << id << "\"><mesh>\n";
    WriteSource(out, (id + "-position").c_str(), "XYZ", CornerPosition, 3);
    out << "<vertices id=\"" << id << "-vertices\"><input semantic=\"POSITION\" source=\"#" << id
        << "-position\"/></vertices>\n<triangles count=\"1\"><input semantic=\"VERTEX\" source=\"#" << id
        << "-vertices\" offset=\"0\"/><p>0 1 2</p></triangles></mesh></geometry>\n";
}

// Each material refers to an effect of its own, although the effects are alike, so both libraries
// grow with the count.
void WriteMaterials(std::ostream& out, int count) {
    out << "<library_effects>\n";
    for (int i = 0; i < count; ++i) {
        out << "<effect id=\"effect" << i << "\"><profile_COMMON><technique sid=\"common\"><phong>"
            << "<diffuse><color>0.5 0.5 0.5 1</color></diffuse></phong></technique></profile_COMMON></effect>\n";
    }
    out << "</library_effects>\n<library_materials>\n";
    for (int i = 0; i < count; ++i) {
        out << "<material id=\"material" << i << "\"><instance_effect url=\"#effect" << i << "\"/></material>\n";
    }
    out << "</library_materials>\n";
}

void WriteDocument(std::ostream& out, int triangleCount, int nodeCount) {
    out << kOpening;
    WriteMaterials(out, nodeCount);
    WriteGeometry(out, triangleCount);
    out << kSceneOpening;
    // Node i binds the symbol "surface", which the triangles of WriteGeometry name, to material i.
    // This is why there are as many materials as nodes.
    for (int i = 0; i < nodeCount; ++i) {
        out << "<node id=\"node" << i << "\"><translate sid=\"translation\">" << i << " 0 0</translate>"
            << "<instance_geometry url=\"#grid\"><bind_material><technique_common>"
            << "<instance_material symbol=\"surface\" target=\"#material" << i << "\"/>"
            << "</technique_common></bind_material></instance_geometry></node>\n";
    }
    out << kClosing;
}

void WritePlacement(std::ostream& out, int object) {
    // COLLADA applies these from the last to the first: a point is scaled, then turned by degrees
    // about the Y axis, then moved. Another order of the elements would give another placement.
    const auto [position, turn, scaling] = Placement::Of(object);
    out << "<translate>" << position[0] << ' ' << position[1] << ' ' << position[2] << "</translate><rotate>0 1 0 "
        << turn << "</rotate><scale>" << scaling[0] << ' ' << scaling[1] << ' ' << scaling[2] << "</scale>";
}

}  // namespace

std::string BigGridDocument() {
    return GeneratedFile("grid.dae", [](std::ostream& out) { WriteDocument(out, BigGrid::kTriangleCount, 1); });
}

// The geometry stays at two triangles, so the document grows only with its nodes and materials.
std::string ManyNodesDocument(int count) {
    return GeneratedFile("nodes" + std::to_string(count) + ".dae",
                         [=](std::ostream& out) { WriteDocument(out, 2, count); });
}

std::string GeometriesDocument(int count) {
    return GeneratedFile("geometries" + std::to_string(count) + ".dae", [=](std::ostream& out) {
        out << kOpening << "<library_geometries>\n";
        for (int i = 0; i < count; ++i) WriteTriangleGeometry(out, i);
        out << "</library_geometries>\n" << kSceneOpening;
        for (int i = 0; i < count; ++i) {
            out << "<node id=\"node" << i << "\" name=\"node" << i << "\">"
                << "<instance_geometry url=\"#triangle" << i << "\"/></node>\n";
        }
        out << kClosing;
    });
}

std::string PlacedModelsDocument(int count) {
    return GeneratedFile("placed" + std::to_string(count) + ".dae", [=](std::ostream& out) {
        out << kOpening << kSceneOpening;
        for (int i = 0; i < count; ++i) {
            // Model 3 is "m3" here and "MDL-m3" in PlacedModelsText, with the same Placement in
            // both.
            out << "<node id=\"m" << i << "\" name=\"m" << i << "\">";
            WritePlacement(out, i);
            out << "</node>\n";
        }
        out << kClosing;
    });
}

std::string PlainNodesDocument(int count) {
    return GeneratedFile("plain" + std::to_string(count) + ".dae", [=](std::ostream& out) {
        out << kOpening << kSceneOpening;
        for (int i = 0; i < count; ++i) {
            out << "<node id=\"node" << i << "\" name=\"node" << i << "\" sid=\"node" << i
                << "\" type=\"NODE\"></node>\n";
        }
        out << kClosing;
    });
}

}  // namespace lanthorn::bench
