// Between the shader on a material's "surface" and the common profile of its effect.
#include <algorithm>
#include <optional>
#include <unordered_set>

#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/effects/collada_material.h"
#include "lanthorn/scene/appearance/image_library.h"

namespace lanthorn {
namespace {

using Shader = CSLCOLLADAFXCommonShader;

constexpr int kSurfaceOutputType = 4;
constexpr const char* kCoordinates = "tspace_id";
constexpr const char* kUseAlpha = "usealphatrans";
constexpr const char* kInvert = "inverttrans";
constexpr const char* kTransparentColor = "transparency";
constexpr const char* kTransparencyScale = "scaletrans";

/// A slot, and the name that it has in a shader. A parameter sets each value whose name is part of its own, but of
/// one group only the first.
struct SlotName {
    Shader::Slot slot;
    const char* name;
    int group;
};

// The flags share this group with the last colour row and all the number rows.
constexpr int kLastGroup = 2;
// Rows of one group must stand together, and the last group must end this table and fill the next,
// because ValuesOf remembers only the group that matched last.
constexpr SlotName kColorSlots[] = {
    {Shader::kEmission, "color", 0},          {Shader::kAmbient, "ambient", 0},
    {Shader::kDiffuse, "diffuse", 0},         {Shader::kSpecular, "specular", 1},
    {Shader::kReflective, "reflectivity", 1}, {Shader::kTransparent, kTransparentColor, 2},
};
constexpr SlotName kFloatSlots[] = {
    {Shader::kShininess, "shiny", 2},
    {Shader::kTransparency, kTransparencyScale, 2},
    {Shader::kReflectivity, "scalerefl", 2},
    {Shader::kIndexOfRefraction, "index_of_refraction", 2},
};

struct Channel {
    const char* suffix;
    float CDYBCVector4D::*member;
};

// Export and import both build parameter names from these suffixes, so a colour written by one is
// found by the other.
constexpr Channel kChannels[] = {{".red", &CDYBCVector4D::x},
                                 {".green", &CDYBCVector4D::y},
                                 {".blue", &CDYBCVector4D::z},
                                 {".alpha", &CDYBCVector4D::w}};

// Changes ASCII letters only. The names in the tables are in lower case, so text must pass through
// here before it is searched for them.
std::string Lowercased(TextView text) {
    std::string lower(text);
    for (char& letter : lower) {
        if (letter >= 'A' && letter <= 'Z') letter += 'a' - 'A';
    }
    return lower;
}

CDYBCVector4D Inverted(const CDYBCVector4D& color) {
    return {1 - color.x, 1 - color.y, 1 - color.z, 1 - color.w};
}

CDYBCVector4D Scaled(const CDYBCVector4D& color, float factor) {
    return {color.x * factor, color.y * factor, color.z * factor, color.w * factor};
}

std::string CoordinateSemantic(TextView connectionName) {
    return Join(connectionName, "_TEXCOORD");
}

// From a shader to a profile.

std::optional<Shader::EShaderModel> ModelOf(const CSLQELShader& shader) {
    // The model is recognised by its name anywhere in the ProgID, whatever the case. If several
    // names fit, the first in the order of kModelNames wins.
    const std::string progID = Lowercased(shader.GetProgID());
    for (const char* name : Shader::kModelNames.names) {
        if (TextView(progID).Contains(name)) return Shader::kModelNames.ToEnum(name);
    }
    return std::nullopt;
}

/// The values of a shader's parameters, by slot. The two flags are true when they are not 0.
struct SurfaceValues {
    // Has no default values, unlike the other members; ValuesOf fills it before any key is used.
    std::array<CDYBCVector4D, Shader::kSlotCount> colors;
    std::array<float, Shader::kSlotCount> numbers{};
    float invert = 0;
    float useAlpha = 0;
};

// Points into a SurfaceValues, which must stay in place for as long as the key is used.
struct ValueKey {
    std::string name;
    int group;
    float* value;
};

// Lists the keys in the order of their groups, 0, 1 and 2: four for a colour row, one for a number
// row, then the two flags.
std::vector<ValueKey> KeysOf(SurfaceValues& values) {
    std::vector<ValueKey> keys;
    for (const SlotName& row : kColorSlots) {
        for (const Channel& channel : kChannels) {
            keys.push_back({Join(row.name, channel.suffix), row.group, &(values.colors[row.slot].*channel.member)});
        }
    }
    for (const SlotName& row : kFloatSlots) keys.push_back({row.name, row.group, &values.numbers[row.slot]});
    keys.push_back({kInvert, kLastGroup, &values.invert});
    keys.push_back({kUseAlpha, kLastGroup, &values.useAlpha});
    return keys;
}

SurfaceValues ValuesOf(const CSLQELShader& shader) {
    SurfaceValues values;
    // A colour that the shader does not mention is exported as black with an alpha of 1.
    values.colors.fill({0, 0, 0, 1});
    const std::vector<ValueKey> keys = KeysOf(values);
    for (const CSLVariantParameter* parameter : shader.GetParameterList()) {
        const std::string name = Lowercased(parameter->GetName());
        int matchedGroup = -1;
        for (const ValueKey& key : keys) {
            // The search goes on after a match, since a name may set one value in each group.
            // "color.red_specular.red" sets the red of emission and of specular, while
            // "shiny_scalerefl" sets only the shininess, both keys being in group 2.
            if (key.group == matchedGroup || !TextView(name).Contains(key.name)) continue;
            *key.value = parameter->GetFloatValue();
            matchedGroup = key.group;
        }
    }
    return values;
}

/// A document has no flag for an inverted colour, and in the alpha mode the scale goes into the colour too.
void ExportTransparency(SurfaceValues& values, Shader::ColorSlot& slot) {
    const bool usesAlpha = values.useAlpha != 0;
    CDYBCVector4D& color = values.colors[Shader::kTransparent];
    // The colour is inverted when exactly one of the two flags is set. With alpha and no
    // inversion, (0, 0, 0, 0) becomes (1, 1, 1, 1); with both flags it stays as it is.
    if (usesAlpha != (values.invert != 0)) color = Inverted(color);
    // The exchange leaves 1 as the number that ExportValues writes afterwards, so the scale is not
    // applied twice. A colour of 1 with a scale of 0.25 is written as 0.25 with a transparency of
    // 1.
    if (usesAlpha) color = Scaled(color, std::exchange(values.numbers[Shader::kTransparency], 1.0f));
    slot.SetOpaque(usesAlpha ? "A_ONE" : "RGB_ZERO");
}

// Takes a copy, because ExportTransparency changes the colour and the scale. That has to happen
// before the loops below write them.
void ExportValues(SurfaceValues values, const Shader& target) {
    ExportTransparency(values, *target.GetTransparent());
    for (const SlotName& row : kColorSlots) {
        Shader::ColorSlot* slot = target.GetColorSlot(row.slot);
        // A slot is null when the shader model lacks it, and one that already holds a texture
        // keeps it instead of the colour.
        if (slot && !slot->HasTexture()) slot->CreateColor()->SetColor(values.colors[row.slot]);
    }
    for (const SlotName& row : kFloatSlots) {
        Shader::FloatSlot* slot = target.GetFloatSlot(row.slot);
        if (slot) slot->CreateFloat()->SetValue(values.numbers[row.slot]);
    }
}

TextView FirstImage(const CSLQELShader& shader) {
    for (const CSLShaderConnectionPoint* point : shader.GetConnectionPointList()) {
        if (!point->GetImage().IsNull()) return point->GetImage();
    }
    return nullptr;
}

const CSLQELShader* FirstInput(const CSLQELShader& shader) {
    for (const CSLShaderConnectionPoint* point : shader.GetConnectionPointList()) {
        if (point->GetShader()) return point->GetShader();
    }
    return nullptr;
}

/// Along the chain of first inputs: the first shader with an image and coordinates, or else the first with an image.
const CSLQELShader* FindImageShader(const CSLQELShader* start) {
    const CSLQELShader* found = nullptr;
    // Shaders can be connected in a circle; meeting one a second time ends the walk.
    std::unordered_set<const CSLQELShader*> visited;
    for (const CSLQELShader* shader = start; shader && visited.insert(shader).second; shader = FirstInput(*shader)) {
        if (FirstImage(*shader).IsNull()) continue;
        if (shader->FindParameterByName(kCoordinates)) return shader;
        // Kept as the fallback while the walk looks further for an image that has coordinates.
        if (!found) found = shader;
    }
    return found;
}

// From a profile to a shader.

const CSLCOLLADAFXCommonFloat* FloatIn(const Shader::FloatSlot* slot) {
    return slot ? slot->GetFloat() : nullptr;
}

/// Anything but "RGB_ZERO" means the alpha mode, as does the lack of a slot.
bool UsesAlpha(const Shader& source) {
    return AttributeOf(ElementOf(source.GetTransparent()), "opaque") != "RGB_ZERO";
}

void AddTransparencyFlags(const Shader& source, CSLQELShader& shader) {
    // Both flags get the same value, and with equal flags ExportTransparency does not invert. A
    // colour imported as it stands is thus exported as it stands.
    CSLCOLLADAMaterial::AddBoolParameter(shader, kUseAlpha, UsesAlpha(source));
    CSLCOLLADAMaterial::AddBoolParameter(shader, kInvert, UsesAlpha(source));
}

// Changes a parameter that is already there and adds none, so colours and flags must have been
// added to the shader before.
void ChangeValue(const CSLQELShader& shader, TextView name, float value) {
    if (CSLVariantParameter* parameter = shader.FindParameterByName(name)) parameter->SetFloatValue(value);
}

/// In the alpha mode the scale goes into the colour. Plain white, which many tools write for an opaque surface, is
/// stored inverted.
void AdjustTransparentColor(const CSLQELShader& shader, CDYBCVector4D color, float scale, bool usesAlpha) {
    // Scaling comes before the test for white: in the alpha mode, white with a scale of 0.5
    // becomes 0.5 throughout and is not inverted.
    if (usesAlpha) color = Scaled(color, scale);
    const bool isWhite = color.x == 1 && color.y == 1 && color.z == 1;
    // White counts as opaque here with an alpha above 0 in the alpha mode, or with a scale of 0 in
    // the other. White with alpha 1 and scale 1 is stored as (0, 0, 0, 0) with the invert flag
    // off, which ExportTransparency turns back into white.
    if (isWhite && (usesAlpha ? color.w > 0 : scale == 0)) {
        color = Inverted(color);
        ChangeValue(shader, kInvert, usesAlpha ? 0.0f : 1.0f);
    }
    for (const Channel& channel : kChannels) {
        ChangeValue(shader, Join(kTransparentColor, channel.suffix), color.*channel.member);
    }
}

void ImportTransparency(const Shader& source, CSLQELShader& shader) {
    const Shader::ColorSlot* transparent = source.GetTransparent();
    // With a transparent slot, ImportNumbers has added the flags already; adding them here too
    // would give the shader duplicates.
    if (!transparent) AddTransparencyFlags(source, shader);
    const CSLCOLLADAFXCommonFloat* scale = FloatIn(source.GetTransparency());
    if (!scale) return;

    // In the alpha mode the parameter is 1, because AdjustTransparentColor multiplies the scale
    // into the colour.
    CSLCOLLADAMaterial::AddFloatParameter(shader, kTransparencyScale, UsesAlpha(source) ? 1 : scale->GetValue());
    if (!transparent || !transparent->HasColor()) return;
    AdjustTransparentColor(shader, transparent->GetColor()->GetColor(), scale->GetValue(), UsesAlpha(source));
}

void ImportNumbers(const Shader& source, CSLQELShader& shader) {
    if (source.GetTransparent()) {
        // The flags have to exist before the loop, where ImportTransparency may change the invert
        // flag.
        AddTransparencyFlags(source, shader);
        if (!source.GetTransparency()) CSLCOLLADAMaterial::AddFloatParameter(shader, kTransparencyScale, 1);
    }
    for (const SlotName& row : kFloatSlots) {
        const Shader::FloatSlot* slot = source.GetFloatSlot(row.slot);
        if (slot && row.slot == Shader::kTransparency) {
            ImportTransparency(source, shader);
        } else if (const CSLCOLLADAFXCommonFloat* number = FloatIn(slot)) {
            CSLCOLLADAMaterial::AddFloatParameter(shader, row.name, number->GetValue());
        }
    }
}

}  // namespace

int CSLCOLLADAMaterial::ExportCommonProfile(const CSLConnectionPoint& point) {
    const CSLQELShader* shader = point.GetShader();
    const std::optional<Shader::EShaderModel> model = shader ? ModelOf(*shader) : std::nullopt;
    // Leaves before CreateProfile, so a shader of an unknown model adds no profile to the effect.
    if (!model || !ElementOf(GetEffect())) return kOk;
    const Shader& target = *Fixed(m_effect->CreateProfile()->CreateShader(*model));

    // Textures go first, because ExportValues gives a colour to the slots that are still without
    // one.
    for (const CSLShaderConnectionPoint* input : shader->GetConnectionPointList()) {
        const std::string name = Lowercased(input->GetName());
        for (const SlotName& row : kColorSlots) {
            Shader::ColorSlot* slot = target.GetColorSlot(row.slot);
            // The search stops at the first slot that takes a texture with coordinates. A texture
            // without them is stored as well, but the search goes on and may fill further slots
            // whose names are part of the connection's name.
            if (slot && ExportTextureSlot(name, row.name, input->GetShader(), *slot)) break;
        }
    }
    ExportValues(ValuesOf(*shader), target);
    return kOk;
}

bool CSLCOLLADAMaterial::ExportTextureSlot(TextView name, TextView key, const CSLQELShader* source,
                                           CSLCOLLADAFXCommonColorTexture& slot) {
    // The first connection to fill a slot wins. The image may lie further up the chain than the
    // shader that is connected directly.
    const CSLQELShader* shader = name.Contains(key) && !slot.HasTexture() ? FindImageShader(source) : nullptr;
    CSLCOLLADAFXCommonTexture* texture = shader ? slot.CreateTexture() : nullptr;
    if (!texture) return false;

    const CSLImageLibrary* images = Scene()->GetImageLibrary();
    if (images) texture->SetImage(images->FindImage(FirstImage(*shader)));
    // The slot keeps its texture and image here; false says only that there are no coordinates to
    // bind.
    if (!shader->FindParameterByName(kCoordinates)) return false;
    texture->SetTexcoord(CoordinateSemantic(name));
    // The models must bind the very semantic that the texture names, so both come from the same
    // call: a connection "diffuse" gives "diffuse_TEXCOORD".
    ExportBinds(*shader, kCoordinates, CoordinateSemantic(name));
    return true;
}

int CSLCOLLADAMaterial::ImportCommonProfile() {
    const Shader* source = m_effect && m_effect->GetProfile() ? m_effect->GetProfile()->GetShader() : nullptr;
    if (!source) return kOk;

    // The text of the model becomes part of the ProgID, where ModelOf finds it again on export. A
    // model without a text gives an empty ProgID.
    const TextView model = Shader::kModelNames.ToText(source->GetShaderModel());
    CSLQELShader& shader = AddEffectShader(model.IsNull() ? "" : Join("Quillmere.material-", model, ".1"),
                                           kSurfaceOutputType, {"surface", "shadow", "Photon"});
    for (const SlotName& row : kColorSlots) {
        if (const Shader::ColorSlot* slot = source->GetColorSlot(row.slot))
            ImportColorOrTexture(*slot, shader, row.name);
    }
    // Must follow the colours, since the transparent colour is corrected by changing parameters
    // that the loop above has added.
    ImportNumbers(*source, shader);
    return kOk;
}

void CSLCOLLADAMaterial::ImportColorOrTexture(const CSLCOLLADAFXCommonColorTexture& slot, CSLQELShader& shader,
                                              TextView name) {
    // A colour takes precedence over a texture. A slot with neither adds nothing to the shader.
    if (slot.HasColor()) return AddColorParameters(shader, name, slot.GetColor()->GetColor());
    CSLCOLLADAFXCommonTexture* texture = slot.GetTexture();
    if (!texture) return;

    CSLQELShader& imageShader = *AddShader();
    imageShader.SetName("Image");
    imageShader.SetProgID("Quillmere.txt2d-image-explicit.1");
    // The parameter must exist for a later export, where FindImageShader and ExportTextureSlot
    // look it up by name to tell whether the image has coordinates.
    AddNamedValue(imageShader, kCoordinates, TinyVariant::String(""));
    imageShader.ConnectToImage(texture->GetImage(), "tex");
    shader.ConnectToShader(&imageShader, name);

    // The semantic that the document uses is noted for ImportTextureBindings. The call after it
    // looks for the one that an export would have made from the slot's name.
    m_bindings.push_back({Link(&imageShader), std::string(texture->GetTexcoord()), kCoordinates});
    ImportBinds(imageShader, kCoordinates, CoordinateSemantic(name));
}

void CSLCOLLADAMaterial::AddColorParameters(CSLQELShader& shader, TextView name, const CDYBCVector4D& color) {
    for (const Channel& channel : kChannels)
        AddFloatParameter(shader, Join(name, channel.suffix), color.*channel.member);
}

void CSLCOLLADAMaterial::AddFloatParameter(CSLQELShader& shader, TextView name, float value) {
    AddNamedValue(shader, name, TinyVariant::Float(value));
}

void CSLCOLLADAMaterial::AddBoolParameter(CSLQELShader& shader, TextView name, bool value) {
    AddNamedValue(shader, name, TinyVariant::Bool(value));
}

}  // namespace lanthorn
