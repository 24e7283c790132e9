// Documents with materials, and the materials' shaders as text.
#pragma once

#include <sstream>

#include <gtest/gtest.h>

#include "collada/test_document.h"
#include "lanthorn/collada/effects/collada_libraries.h"
#include "lanthorn/scene/appearance/image_library.h"
#include "support/xmllint.h"

namespace lanthorn::test {

/// The material "paint" and, behind it, its effect "look" with these children.
inline std::string PaintOf(std::string_view effect, std::string_view instanceChildren = "") {
    return Join(R"(<library_materials><material id="paint"><instance_effect url="#look">)", instanceChildren,
                R"(</instance_effect></material></library_materials><library_effects><effect id="look">)", effect,
                "</effect></library_effects>");
}

inline std::string PhongOf(std::string_view slots, std::string_view parameters = "") {
    return Join("<profile_COMMON>", parameters, R"(<technique sid="t"><phong>)", slots,
                "</phong></technique></profile_COMMON>");
}

inline CSLCOLLADAMaterial& MaterialOf(const CSLScene& scene, TextView name = "paint") {
    auto* material = dynamic_cast<CSLCOLLADAMaterial*>(scene.GetMaterialLibrary()->FindMaterial(name));
    if (!material) throw std::runtime_error(Join("no material ", name));
    return *material;
}

inline CSLQELShader& ShaderOf(const CSLScene& scene, int index = 0) {
    CSLQELShader* shader = MaterialOf(scene).GetShaderList()[index];
    if (!shader) throw std::runtime_error("no such shader");
    return *shader;
}

/// The shader of a new material "paint", behind a connection point of that name.
inline CSLQELShader& AddPaint(CSLCOLLADAScene& scene, TextView progID, TextView pointName = "surface") {
    CSLQELMaterial& material = *scene.AddMaterialLibrary()->AddQELMaterial();
    material.SetName("paint");
    CSLQELShader& shader = *material.AddShader();
    shader.SetProgID(progID);
    CSLConnectionPoint& point = *material.AddConnectionPoint();
    point.SetName(pointName);
    point.SetShader(&shader);
    return shader;
}

inline CSLImage& AddImage(CSLScene& scene, TextView name) {
    CSLImage& image = *scene.AddImageLibrary()->AddImage();
    image.SetName(name);
    return image;
}

/// "name=value" for each parameter whose name contains the filter. Truth values read "yes" and "no".
template <typename Holder>
std::string ValuesOf(const Holder& holder, TextView filter = "") {
    std::ostringstream out;
    for (const CSLVariantParameter* parameter : holder.GetParameterList()) {
        if (!parameter->GetName().Contains(filter)) continue;
        const TinyVariant& value = parameter->GetValue();
        out << parameter->GetName() << '=';
        if (value.IsString() || value.Type() == EVariantType::kBool) {
            out << (value.IsString() ? value.Text() : value.AsBool() ? "yes" : "no") << ' ';
        } else {
            out << value.AsDouble() << ' ';
        }
    }
    return Squeezed(out.str());
}

/// An XPath expression on a written document, with its white space squeezed. Names need no namespace.
inline std::string At(std::string document, std::string_view expression) {
    document.replace(document.find("xmlns="), 5, "plain");
    return Squeezed(XPathText(document, expression));
}

}  // namespace lanthorn::test
