// Documents and scenes for the tests of skins and morphs.
#pragma once

#include <string>
#include <vector>

#include "collada/test_document.h"
#include "lanthorn/scene/geometry/envelope.h"
#include "lanthorn/scene/geometry/qel_mesh.h"

namespace lanthorn::test {

/// The corners of the geometry "tri", and of `AddTriangle`.
inline constexpr const char* kCorners = "1 0 0  0 1 0  0 0 1";

/// A "geometry" of one triangle.
std::string TriangleGeometry(std::string_view id, std::string_view corners, std::string_view attributes = "");

/// The parts of a "controller" with a skin, by default one that gives vertex 0 to "hip", vertex 2 to "foot", and
/// shares vertex 1 between them. Joint i was bound at x = i + 1.
struct SkinText {
    std::string id = "skin";
    std::string source = "#tri";
    std::string bindShape = "<bind_shape_matrix>2 0 0 0  0 2 0 0  0 0 2 10  0 0 0 1</bind_shape_matrix>";
    std::string arrayName = "IDREF_array";
    std::string joints = "hip foot";
    int matrixCount = 2;
    std::string inputs = R"(<input semantic="JOINT" offset="0" source="#@-joints"/>
                            <input semantic="WEIGHT" offset="1" source="#@-weights"/>)";
    std::string vcount = "1 2 1";
    /// The weights are 1, 0.25 and 0.75.
    std::string v = "0 0  0 1 1 2  1 0";

    /// With the id in place of each "@".
    std::string Text() const;
};

/// The "controller" "morph", with the weights 0.5, 0.25 and 0.125.
std::string MorphText(std::string_view targets = "smile frown", std::string_view source = "#tri");

/// A node that instances the controller.
std::string NodeText(std::string_view id, std::string_view controller, std::string_view inInstance = "");

/// Also has the geometries "tri", "smile" and "frown", and the nodes "hip" and, below it, "foot".
std::string ControllerDocument(std::string_view controllers, std::string_view nodes);

/// The text with every occurrence replaced. Throws when there is none.
std::string Replaced(std::string text, std::string_view from, std::string_view to);
/// The text of an XPath expression in which names need no namespace, with single blanks.
std::string Ask(std::string_view document, std::string_view expression);

/// Children with the identity as their transform.
CSLModel& AddBone(CSLModel& parent, TextView name);
CSLModel& AddTriangle(CSLModel& parent, TextView name);
CSLEnvelope& Bind(CSLModel& skinned, CSLModel& deformer, const std::vector<SLVertexWeight>& weights);

/// A linear curve from frame 0 to frame 10, which the scene then spans.
void Animate(CSLModel& model, TextView member, float from, float to);

/// The deformers' names and the percentages, as "hip 100 25 0; foot 0 75 100".
std::string Envelopes(const CSLModel& skinned);
void SetFloats(CSLQELShape::AttributeList& list, const std::vector<float>& values);

}  // namespace lanthorn::test
