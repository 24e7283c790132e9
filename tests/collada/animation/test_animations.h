// Pieces of animated documents, and ways to the curves of a scene.
#pragma once

#include <algorithm>
#include <vector>

#include "collada/test_document.h"
#include "lanthorn/scene/animation/mixer.h"
#include "lanthorn/scene/transform/qel_transform.h"

namespace lanthorn::test {

/// A node whose elements convert to the members of its transform.
inline std::string PlacedNode(TextView id) {
    return Join(R"(<node id=")", id, R"("><translate sid="move">0 0 0</translate>)",
                R"(<rotate sid="turn">1 0 0 0</rotate></node>)");
}

/// `components` has the name of each value of a key as one letter, or is "float4x4".
inline std::string FloatSource(TextView id, TextView numbers, TextView components = "X") {
    const bool isMatrix = components == "float4x4";
    std::string params = isMatrix ? R"(<param type="float4x4"/>)" : "";
    for (const char name : isMatrix ? TextView("") : components) {
        params += Join(R"(<param name=")", std::string(1, name), R"(" type="float"/>)");
    }
    return Join(R"(<source id=")", id, R"("><float_array id=")", id, R"(-array">)", numbers,
                R"(</float_array><technique_common><accessor source="#)", id, R"(-array" stride=")",
                std::to_string(isMatrix ? 16 : components.size()), R"(">)", params,
                "</accessor></technique_common></source>");
}

inline std::string ChannelTo(TextView target, TextView animation) {
    return Join(R"(<channel source="#)", animation, R"(-sampler" target=")", target, R"("/>)");
}

/// The lists of a sampler. One that is null is left out.
struct Keys {
    TextView times = "0 10";
    TextView values = "1 3";
    TextView components = "X";
    TextView names = nullptr;
    TextView in = nullptr;
    TextView out = nullptr;

    /// The sources, then the sampler "id-sampler".
    std::string Elements(TextView id) const {
        std::string sources;
        std::string inputs;
        const auto add = [&](TextView semantic, TextView text, TextView valueNames) {
            if (text.IsNull()) return;
            const std::string source = Join(id, "-", semantic);
            sources += valueNames.IsNull()
                           ? Join(R"(<source id=")", source, R"("><Name_array>)", text, "</Name_array></source>")
                           : FloatSource(source, text, valueNames);
            inputs += Join(R"(<input semantic=")", semantic, R"(" source="#)", source, R"("/>)");
        };
        add("INPUT", times, "T");
        add("OUTPUT", values, components);
        add("IN_TANGENT", in, "X");
        add("OUT_TANGENT", out, "X");
        add("INTERPOLATION", names, nullptr);
        return Join(sources, R"(<sampler id=")", id, R"(-sampler">)", inputs, "</sampler>");
    }
};

inline std::string AnimationOf(TextView id, TextView target, const Keys& keys = {}, TextView more = "") {
    return Join(R"(<animation id=")", id, R"(">)", keys.Elements(id), ChannelTo(target, id), more, "</animation>");
}

inline std::string AnimatedDocument(TextView animations, TextView nodes = nullptr, TextView clips = nullptr) {
    return DocumentOf(Join(clips.IsNull() ? "" : Join("<library_animation_clips>", clips, "</library_animation_clips>"),
                           "<library_animations>", animations, "</library_animations>",
                           VisualSceneOf(nodes.IsNull() ? PlacedNode("box") : std::string(nodes))));
}

/// A new model whose transform is the identity.
inline CSLModel& AddPlainModel(CSLModel& parent, TextView name) {
    CSLModel& model = *parent.AddModel();
    model.SetName(name);
    model.QELTransform()->SetIdentity();
    return model;
}

/// Throws when the member of the model's transform has no curve.
inline CSLFCurve& CurveOf(const TestDocument& scene, TextView model, TextView member) {
    CSLFCurve* curve = scene.Model(model).QELTransform()->FindParameterFCurve(member);
    if (!curve) throw std::runtime_error(Join("no curve on ", model, ".", member));
    return *curve;
}

/// The numbers of all keys, one key after the other.
inline std::vector<float> NumbersOf(const CSLBaseFCurve& curve) {
    const auto numbers = curve.Template()->Params().Value(CSLBaseFCurve::kKeys).Elements<float>();
    return {numbers.begin(), numbers.end()};
}

inline void SetNumbers(CSLBaseFCurve& curve, const std::vector<float>& numbers) {
    curve.Template()->Params().Item(CSLBaseFCurve::kKeys)->SetValue(TinyVariant::FloatArray(numbers));
}

/// The values of one attribute of all elements of that name, in document order and with blanks between them.
inline std::string AttributesOf(std::string_view document, TextView element, TextView attribute) {
    const std::string tag = Join("<", element, " ");
    const std::string opening = Join(" ", attribute, "=\"");
    std::string values;
    for (std::size_t at = document.find(tag); at != std::string_view::npos; at = document.find(tag, at + 1)) {
        const std::size_t start = document.find(opening, at) + opening.size();
        values += Join(values.empty() ? "" : " ", document.substr(start, document.find('"', start) - start));
    }
    return values;
}

inline std::string TargetsOf(std::string_view document) {
    return AttributesOf(document, "channel", "target");
}

}  // namespace lanthorn::test
