// Materials: an effect with its parameters and textures where the scene has one, and fixed colours otherwise.
#include <algorithm>
#include <optional>

#include "lanthorn/pipeline/asset_path.h"
#include "lanthorn/pipeline/host_text.h"
#include "lanthorn/pipeline/importer.h"
#include "lanthorn/scene/appearance/image_library.h"
#include "lanthorn/scene/appearance/material_library.h"
#include "lanthorn/scene/appearance/qel_material.h"
#include "lanthorn/scene/core/scene.h"
#include "lanthorn/scene/custom/custom_pset.h"

namespace LT4XNA {
namespace {

using namespace lanthorn;
using Parameters = PointerRange<CSLVariantParameter>;

constexpr std::string_view kEffectConnection = "RealTime";
constexpr std::string_view kEffectProgID = "Quillmere.DXFx2.1";
constexpr std::string_view kEffectFileParameter = "filename";
constexpr std::string_view kEffectParameterSet = "DirectXFX_Parameters";
constexpr std::string_view kSamplerPrefix = "[sampler";
// In the order of a vector's axes, since GatherVector uses the axis as the index.
constexpr std::array<std::string_view, 4> kComponentSuffixes = {"_X", "_Y", "_Z", "_W"};

/// No file has a longer one, and every sampler that uses an image gets a copy.
constexpr std::size_t kMaxTexturePathLength = 4096;

// For a CSLQELMaterial without a usable effect; materials of other types get the value below.
constexpr float kSpecularPowerOfQELMaterial = 50;
constexpr float kSpecularPowerOfOthers = 0;

// Only the name comes from the scene; the colours are the same for every material made here.
std::shared_ptr<const host::MaterialContent> CreateBasicMaterial(TextView name, float specularPower) {
    auto material = std::make_shared<host::BasicMaterialContent>();
    material->Name = CDYBCString2String(name);
    material->EmissiveColor = {0.3F, 0.3F, 0.3F};
    material->DiffuseColor = {0.7F, 0.7F, 0.7F};
    material->SpecularColor = {1, 1, 1};
    material->SpecularPower = specularPower;
    return material;
}

// The first connection point that has both the right name and a shader with the right ProgID
// decides. Null makes the caller fall back to a basic material.
const CSLQELShader* FindEffectShader(const CSLQELMaterial& material) {
    for (const CSLConnectionPoint* point : material.GetConnectionPointList()) {
        const CSLQELShader* shader = point->GetShader();
        if (point->GetName() == kEffectConnection && shader && shader->GetProgID() == kEffectProgID) return shader;
    }
    return nullptr;
}

std::string ResolvePath(const CSLScene& scene, TextView path) {
    return IsAbsolutePath(path) ? CDYBCString2String(path) : Importer::BuildAbsolutePath(scene, path);
}

/// An unsigned number becomes the signed one with the same bits. Nothing for an array.
std::optional<host::OpaqueValue> ConvertValue(const TinyVariant& value) {
    using enum EVariantType;
    // The type of each returned expression selects the kind of value that is stored, so the casts
    // matter: an unsigned byte of 200 is stored as the signed byte -56.
    switch (value.Type()) {
        case kBool: return value.AsBool();
        case kByte:
        case kUByte: return static_cast<std::int8_t>(value.AsInt());
        case kShort:
        case kUShort: return static_cast<std::int16_t>(value.AsInt());
        case kInt:
        case kUInt:
        case kLong:
        case kULong: return value.AsInt();
        case kFloat:
        case kDouble: return value.AsFloat();
        case kString: return CDYBCString2String(value.Text());
        default: return std::nullopt;
    }
}

// Only the start of the text is compared, in any case, so whatever follows the prefix makes no
// difference.
bool IsSampler(const CSLVariantParameter& parameter) {
    return TextView(parameter.GetValue().Text().substr(0, kSamplerPrefix.size())).EqualsIgnoringCase(kSamplerPrefix);
}

bool StartsVector(const CSLVariantParameter& parameter) {
    const EVariantType type = parameter.GetValue().Type();
    return (type == EVariantType::kFloat || type == EVariantType::kDouble) &&
           parameter.GetName().ends_with(kComponentSuffixes[0]);
}

/// Takes the components that follow the x at `index`, which ends at the last one taken. A missing y or z is 0.
host::OpaqueValue GatherVector(Parameters parameters, int& index) {
    host::Vector4 vector = {parameters[index]->GetFloatValue()};
    for (std::size_t axis = 1; axis < vector.size(); ++axis) {
        // Relies on the range giving null just past its last parameter, as the loop in
        // ConvertParameters does.
        const CSLVariantParameter* next = parameters[index + 1];
        // The same parameter is then tried against the next suffix. For Tint_X followed by Tint_Z,
        // the y stays 0, the z is taken at the next axis, and the result is a Vector3.
        if (!next || !next->GetName().ends_with(kComponentSuffixes[axis])) continue;
        vector[axis] = next->GetFloatValue();
        ++index;
    }
    // Here `index` is at the last component taken, so a w makes it a Vector4 even when y or z was
    // missing. An x alone gives a Vector3 with two zeros.
    if (parameters[index]->GetName().ends_with(kComponentSuffixes.back())) return vector;
    return host::Vector3{vector[0], vector[1], vector[2]};
}

/// The first value of a name stays. Returns the names of the samplers, which have no value.
std::vector<std::string> ConvertParameters(Parameters parameters, host::MaterialContent& material) {
    // Values that ConvertValue cannot represent are dropped here without a report.
    const auto store = [&](TextView name, std::optional<host::OpaqueValue> value) {
        if (value && !material.OpaqueData.ContainsKey(name)) {
            material.OpaqueData.Add(CDYBCString2String(name), std::move(*value));
        }
    };

    std::vector<std::string> samplers;
    // GatherVector also moves `index`, to the last component it took, so the increment goes on to
    // the first parameter after the vector.
    for (int index = 0; const CSLVariantParameter* parameter = parameters[index]; ++index) {
        const TextView name = parameter->GetName();
        if (IsSampler(*parameter)) {
            // The order is kept because ConvertTextures hands out these names one after another.
            samplers.push_back(CDYBCString2String(name));
        } else if (StartsVector(*parameter)) {
            // The vector is stored under the name without its suffix: Tint_X, Tint_Y and Tint_Z
            // become one value, Tint.
            store(name.substr(0, name.size() - kComponentSuffixes[0].size()), GatherVector(parameters, index));
        } else {
            store(name, ConvertValue(parameter->GetValue()));
        }
    }
    return samplers;
}

/// Looks at as many connection points as there are samplers. One that leads to no image uses up no name.
void ConvertTextures(const CSLQELShader& shader, std::span<const std::string> samplers,
                     host::MaterialContent& material) {
    const CSLImageLibrary* images = shader.Scene()->GetImageLibrary();
    if (!images) return;
    const int pointCount = std::min(static_cast<int>(samplers.size()), shader.GetConnectionPointCount());
    for (int point = 0; point < pointCount; ++point) {
        const TextView name = shader.GetConnectionPointList()[point]->GetImage();
        const CSLImage* image = name.empty() ? nullptr : images->FindImage(name);
        if (!image) continue;
        if (image->GetSourceFile().size() > kMaxTexturePathLength) {
            throw host::ContentError(Join("image \"", name, "\": the path of its file is too long"));
        }
        const std::string file = ResolvePath(*shader.Scene(), image->GetSourceFile());
        // The number of textures so far is the index of the next unused name, which requires a
        // material that starts without textures. With samplers Base and Bump, if the first point
        // has no image and the second has one, that image goes to Base. The index stays in range,
        // as each point adds at most one texture and there are no more points than samplers.
        material.Textures.Add(samplers[material.Textures.size()], {file, std::string(FileNameOf(file))});
    }
}

}  // namespace

// Adds one entry for each material of the scene's library, in its order, and indexes the entries
// by name for FindMaterial. It must run before any mesh is converted.
void Importer::ConvertMaterialLibraryFromLanthorn(const CSLMaterialLibrary& library) {
    CSLImageLibrary* images = m_pPLXScene->GetImageLibrary();
    const CSLImageLibrary::Index index = images ? images->IndexByName() : nullptr;
    for (const CSLBaseMaterial* material : library.GetMaterialList()) {
        const TextView name = material->GetName();
        // Null for a material of another type, which then gets a basic material.
        const auto* network = dynamic_cast<const CSLQELMaterial*>(material);
        m_MaterialLibrary.push_back(network ? ConvertMaterialFromLanthorn(*network)
                                            : CreateBasicMaterial(name, kSpecularPowerOfOthers));
        // The key is a view of the name inside the shared material, so it stays valid when the
        // vector grows. A name that is already there keeps its first index: for the names a, b, a
        // the map holds 0 and 1, and the third material is never found by name.
        m_MaterialIndexes.try_emplace(m_MaterialLibrary.back()->Name, m_MaterialLibrary.size() - 1);
    }
}

Importer::SharedMaterial Importer::ConvertMaterialFromLanthorn(const CSLQELMaterial& material) const {
    const CSLQELShader* shader = FindEffectShader(material);
    const CSLVariantParameter* file = shader ? shader->FindParameterByName(kEffectFileParameter) : nullptr;
    // An effect without a file name as a string cannot be referred to, so the material becomes a
    // basic one.
    if (!file || !file->GetValue().IsString()) {
        return CreateBasicMaterial(material.GetName(), kSpecularPowerOfQELMaterial);
    }

    auto effect = std::make_shared<host::EffectMaterialContent>();
    effect->Name = CDYBCString2String(material.GetName());
    effect->Effect.Filename = ResolvePath(*m_pPLXScene, file->GetValue().Text());
    if (const CSLCustomPSet* values = shader->FindCustomPSet(kEffectParameterSet)) {
        // The parameters are converted first, as an argument, and the temporary list of sampler
        // names lives until ConvertTextures returns. Without the parameter set, the effect has
        // only its name and file.
        ConvertTextures(*shader, ConvertParameters(values->GetParameterList(), *effect), *effect);
    }
    return effect;
}

// With a null result, MeshConverter::AddTriangles leaves the material of the preceding triangles
// in force.
Importer::SharedMaterial Importer::FindMaterial(TextView name) const {
    const auto found = m_MaterialIndexes.find(name);
    return found == m_MaterialIndexes.end() ? nullptr : m_MaterialLibrary[found->second];
}

}  // namespace LT4XNA
