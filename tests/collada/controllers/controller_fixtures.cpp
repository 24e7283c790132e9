/*
 * Builds the inputs of the controller tests in two forms, COLLADA text and scenes made through the
 * API, and condenses results into short strings that a test can compare. The text builders nest:
 * SourceText makes one source, the geometry, skin and morph builders wrap such sources, and
 * ControllerDocument adds the target geometries, the joints and the visual scene. Geometries and
 * skins write their own id as "@", which Replaced fills in last. AddTriangle, Bind and Animate
 * make the same kind of content in memory, with the same triangle as the text.
 */
#include "collada/controllers/controller_fixtures.h"

#include <sstream>

#include "lanthorn/scene/animation/fcurve.h"
#include "lanthorn/scene/globals/scene_info.h"
#include "lanthorn/scene/transform/qel_transform.h"
#include "support/xmllint.h"

namespace lanthorn::test {
namespace {

// Both counts come from the words in the values, so callers need not keep them in step: nine
// floats with a stride of 3 give count 9 on the array and 3 on the accessor. Empty values give 0
// for both.
std::string SourceText(std::string_view id, std::string_view arrayName, std::string_view values, int stride,
                       std::string_view params) {
    std::istringstream words{std::string(values)};
    const auto count = std::distance(std::istream_iterator<std::string>(words), {});
    return Join("<source id=\"", id, "\"><", arrayName, " id=\"", id, "-array\" count=\"", std::to_string(count), "\">",
                values, "</", arrayName, "><technique_common><accessor source=\"#", id, "-array\" count=\"",
                std::to_string(count / stride), "\" stride=\"", std::to_string(stride), "\">", params,
                "</accessor></technique_common></source>");
}

CSLModel& Named(CSLModel* model, TextView name) {
    model->SetName(name);
    model->QELTransform()->SetIdentity();
    return *model;
}

}  // namespace

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    // Without a match a test would go on with unchanged text and could pass for the wrong reason,
    // hence the exception.
    if (text.find(from) == std::string::npos) throw std::runtime_error(Join("nothing to replace: ", from));
    // The search resumes behind the inserted text, so a replacement may contain what it replaces,
    // as when a test puts elements before a closing tag.
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Turning the namespace declaration into a plain attribute leaves the elements in no namespace, so
// that //skin matches. A document without the declaration makes Replaced throw.
std::string Ask(std::string_view document, std::string_view expression) {
    return Squeezed(XPathText(Replaced(std::string(document), " xmlns=", " namespace="), expression));
}

std::string TriangleGeometry(std::string_view id, std::string_view corners, std::string_view attributes) {
    constexpr const char* kXYZ =
        R"(<param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/>)";
    return Replaced(
        Join("<geometry id=\"@\" ", attributes, "><mesh>", SourceText("@-xyz", "float_array", corners, 3, kXYZ),
             R"(<vertices id="@-vertices"><input semantic="POSITION" source="#@-xyz"/></vertices>
        <triangles count="1"><input semantic="VERTEX" source="#@-vertices" offset="0"/><p>0 1 2</p></triangles>
        </mesh></geometry>)"),
        "@", id);
}

std::string SkinText::Text() const {
    std::string matrices;
    // Matrix i moves by -i along X, the inverse of a bind pose at x = i.
    for (int i = 1; i <= matrixCount; ++i) matrices += Join("1 0 0 -", std::to_string(i), " 0 1 0 0 0 0 1 0 0 0 0 1 ");
    // Replacing after the join also fills in the "@" of the inputs, which tests may pass in
    // themselves. The vertex count stays 3 whatever vcount holds, so a test can make the two
    // disagree.
    return Replaced(
        Join(R"(<controller id="@"><skin source=")", source, "\">", bindShape,
             SourceText("@-joints", arrayName, joints, 1, R"(<param type="Name"/>)"),
             SourceText("@-poses", "float_array", matrices, 16, R"(<param type="float4x4"/>)"),
             SourceText("@-weights", "float_array", "1 0.25 0.75", 1, R"(<param type="float"/>)"),
             R"(<joints><input semantic="JOINT" source="#@-joints"/>
                            <input semantic="INV_BIND_MATRIX" source="#@-poses"/></joints><vertex_weights count="3">)",
             inputs, "<vcount>", vcount, "</vcount><v>", v, "</v></vertex_weights>",
             R"(<extra><technique profile="other"><note>kept</note></technique></extra></skin></controller>)"),
        "@", id);
}

// The array holds three weights, so with the two default targets the last weight belongs to none.
std::string MorphText(std::string_view targets, std::string_view source) {
    return Join(R"(<controller id="morph"><morph source=")", source, "\">",
                SourceText("morph-targets", "IDREF_array", targets, 1, R"(<param type="IDREF"/>)"),
                SourceText("morph-weights", "float_array", "0.5 0.25 0.125", 1, R"(<param type="float"/>)"),
                R"(<targets><input semantic="MORPH_TARGET" source="#morph-targets"/>
                   <input semantic="MORPH_WEIGHT" source="#morph-weights"/></targets></morph></controller>)");
}

std::string NodeText(std::string_view id, std::string_view controller, std::string_view inInstance) {
    return Join("<node id=\"", id, "\"><translate>7 8 9</translate><instance_controller url=\"#", controller, "\">",
                inInstance, "</instance_controller></node>");
}

std::string ControllerDocument(std::string_view controllers, std::string_view nodes) {
    // Against "tri", "smile" moves corner 0 by (0, 2, 3) and "frown" moves corner 2 by (0, 0, -5).
    // In the world the hip stands at (1, 5, 0) and the foot at (3, 5, 0). The sids j0 and j1 serve
    // skins that list their joints in a Name_array.
    return DocumentOf(Join("<library_geometries>", TriangleGeometry("tri", kCorners),
                           TriangleGeometry("smile", "1 2 3  0 1 0  0 0 1", "name=\"Smile\""),
                           TriangleGeometry("frown", "1 0 0  0 1 0  0 0 -4"), "</library_geometries>",
                           "<library_controllers>", controllers, "</library_controllers>",
                           VisualSceneOf(Join(nodes, R"(<node id="hip" sid="j0"><translate>1 5 0</translate>
                               <node id="foot" sid="j1"><translate>2 0 0</translate><rotate>0 0 1 90</rotate></node>
                               </node>)"))));
}

CSLModel& AddBone(CSLModel& parent, TextView name) {
    return Named(parent.AddModel(), name);
}

CSLModel& AddTriangle(CSLModel& parent, TextView name) {
    CSLModel& model = Named(parent.AddQELMesh(), name);
    CSLQELMesh& mesh = *PrimitiveAs<CSLQELMesh>(&model);
    CSLQELShape::AttributeList& positions = *mesh.QELShape()->AddVertexPositionList();
    SetFloats(positions, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    CSLQELTriangleList& triangles = *mesh.AddTriangleList();
    triangles.SetCount(3);
    for (int corner = 0; corner < 3; ++corner) triangles.GetVertexIndices()[corner] = corner;
    return model;
}

CSLEnvelope& Bind(CSLModel& skinned, CSLModel& deformer, const std::vector<SLVertexWeight>& weights) {
    // The list is reached through the skinned model's scene, so that model must be part of a scene
    // first.
    CSLEnvelope& envelope = *skinned.Scene()->AddEnvelopeList()->AddEnvelope();
    envelope.SetEnvelopedModel(&skinned);
    envelope.SetDeformer(&deformer);
    for (const SLVertexWeight& weight : weights) envelope.GetVertexWeightList().Add(weight);
    return envelope;
}

void Animate(CSLModel& model, TextView member, float from, float to) {
    CSLFCurve& curve = *model.QELTransform()->CreateFCurve(member, EFCurveInterpolationType::kLinear);
    curve.GetLinearKeyList()->Add({0, from});
    curve.GetLinearKeyList()->Add({10, to});
    model.Scene()->SceneInfo()->SetStart(0);
    model.Scene()->SceneInfo()->SetEnd(10);
}

std::string Envelopes(const CSLModel& skinned) {
    std::ostringstream text;
    for (const CSLEnvelope* envelope : skinned.GetEnvelopeList()) {
        text << (text.tellp() > 0 ? "; " : "") << envelope->GetDeformer()->GetName();
        // The position expected of the next entry. One that has another index prints as
        // "misnumbered", so plain numbers also prove that vertices 0, 1, 2 follow in order.
        float vertex = 0;
        for (const SLVertexWeight& entry : envelope->GetVertexWeightList().Records()) {
            text << (entry.vertexIndex == vertex++ ? " " : " misnumbered ") << entry.weight;
        }
    }
    return text.str();
}

void SetFloats(CSLQELShape::AttributeList& list, const std::vector<float>& values) {
    // The array needs its final size before the copy, which writes through a bare pointer and
    // checks no bounds.
    list.GetAttributeArray().Resize(static_cast<int>(values.size()));
    std::ranges::copy(values, list.GetAttributeArray().ArrayPtr());
}

}  // namespace lanthorn::test
