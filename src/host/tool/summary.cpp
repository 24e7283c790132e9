#include "host/tool/summary.h"

#include <algorithm>
#include <unordered_set>

#include "host/content/qel_animation_data.h"
#include "lanthorn/base/number_text.h"
#include "lanthorn/base/text_view.h"

namespace host {
namespace {

using lanthorn::Join;
using Lines = std::vector<std::string>;

constexpr std::size_t kMaxLinesOfSection = 50;

std::string Count(std::size_t count, const char* one, const char* many) {
    return Join(std::to_string(count), " ", count == 1 ? one : many);
}

std::string Section(const char* title, const Lines& lines) {
    std::string text = Join(title, " (", std::to_string(lines.size()), ")\n");
    const std::size_t shown = std::min(lines.size(), kMaxLinesOfSection);
    for (std::size_t i = 0; i < shown; ++i) text += Join("  ", Printable(lines[i]), "\n");
    if (shown < lines.size()) text += Join("  ... and ", std::to_string(lines.size() - shown), " more\n");
    return text;
}

void DescribeTree(const NodeContent& node, const std::string& indent, Lines& lines) {
    const char* kind = dynamic_cast<const MeshContent*>(&node)   ? " (mesh)"
                       : dynamic_cast<const BoneContent*>(&node) ? " (bone)"
                                                                 : "";
    lines.push_back(Join(indent, node.Name, kind));
    for (const auto& child : node.Children) DescribeTree(*child, indent + "  ", lines);
}

std::string DescribeMesh(const ModelMeshContent& mesh) {
    std::size_t triangles = 0;
    std::size_t vertices = 0;
    for (const ModelMeshPartContent& part : mesh.MeshParts) {
        triangles += part.Indices.size() / 3;
        vertices += part.Positions.size();
    }
    std::string text = Join(mesh.Name, ": ", Count(triangles, "triangle", "triangles"), ", ",
                            Count(vertices, "vertex", "vertices"), ", ", Count(mesh.MeshParts.size(), "part", "parts"));
    if (mesh.MeshParts.empty()) return text;
    for (const VertexChannel& channel : mesh.MeshParts.front().Channels) text += Join(", ", channel.Name);
    return text;
}

std::string DescribeMaterial(const MaterialContent& material) {
    const auto* effect = dynamic_cast<const EffectMaterialContent*>(&material);
    std::string text = Join(material.Name, effect ? Join(": effect ", effect->Effect.Filename) : ": basic");
    for (const auto& [sampler, texture] : material.Textures) text += Join(", ", sampler, " = ", texture.Filename);
    return text;
}

Lines DescribeMaterials(const ModelContent& model) {
    Lines lines;
    std::unordered_set<const MaterialContent*> seen;
    for (const ModelMeshContent& mesh : model.Meshes) {
        for (const ModelMeshPartContent& part : mesh.MeshParts) {
            const MaterialContent* material = part.Material.get();
            if (material && seen.insert(material).second) lines.push_back(DescribeMaterial(*material));
        }
    }
    return lines;
}

std::string DescribeAnimation(const std::string& name, const AnimationContent& animation) {
    std::size_t keyframes = 0;
    for (const auto& [node, channel] : animation.Channels) keyframes += channel.Keyframes().size();
    constexpr Ticks kTicksPerMillisecond = kTicksPerSecond / 1000;
    return Join(name, ": ", lanthorn::FormatInt(animation.Duration / kTicksPerMillisecond), " ms, ",
                Count(animation.Channels.size(), "channel", "channels"), ", ",
                Count(keyframes, "keyframe", "keyframes"));
}

std::string DescribeImporter(const ImporterDeclaration& importer) {
    std::string text = importer.DisplayName + ":";
    for (const std::string& extension : importer.FileExtensions) text += Join(" ", extension);
    return text;
}

}  // namespace

std::string Summarize(const NodeContent& scene, const ModelContent& model) {
    Lines nodes, meshes, animations;
    DescribeTree(scene, "", nodes);
    for (const ModelMeshContent& mesh : model.Meshes) meshes.push_back(DescribeMesh(mesh));
    for (const auto& [name, animation] : *scene.Animations) animations.push_back(DescribeAnimation(name, animation));
    const auto* data = std::any_cast<QELXNARuntime::QELAnimationData>(&model.Tag);
    return Join(Section("Nodes", nodes), Section("Meshes", meshes), Section("Materials", DescribeMaterials(model)),
                Section("Bones", data ? data->BoneNames : Lines()), Section("Animations", animations));
}

std::string Summarize(const BitmapContent& bitmap) {
    return Join("Texture: ", std::to_string(bitmap.Width()), " x ", std::to_string(bitmap.Height()), ", ",
                bitmap.ComponentCount() == 4 ? "RGBA" : "RGB", "\n");
}

std::string Summarize(const ComponentDeclarations& components) {
    Lines importers, processors;
    for (const ImporterDeclaration& importer : components.Importers) importers.push_back(DescribeImporter(importer));
    for (const ProcessorDeclaration& processor : components.Processors) processors.push_back(processor.DisplayName);
    return Section("Importers", importers) + Section("Processors", processors);
}

std::string Printable(std::string text) {
    std::ranges::replace_if(
        text, [](unsigned char c) { return c < ' ' || c == '\x7F'; }, '?');
    return text;
}

}  // namespace host
