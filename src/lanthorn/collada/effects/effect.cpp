#include "lanthorn/collada/effects/effect.h"

#include <algorithm>

#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/document/elements.h"
#include "lanthorn/collada/effects/effect_part.h"

namespace lanthorn {
namespace {

using Shader = CSLCOLLADAFXCommonShader;
using enum Shader::EShaderModel;

struct SlotRow {
    const char* name;
    bool isColor;
    /// The simplest model that has the slot.
    Shader::EShaderModel since;
};

constexpr SlotRow kSlots[Shader::kSlotCount] = {
    {"emission", true, kConstant},      {"ambient", true, kLambert},
    {"diffuse", true, kLambert},        {"specular", true, kPhong},
    {"shininess", false, kPhong},       {"reflective", true, kConstant},
    {"reflectivity", false, kConstant}, {"transparent", true, kConstant},
    {"transparency", false, kConstant}, {"index_of_refraction", false, kConstant},
};

/// `kSlotCount` for an element that is no slot.
int SlotOf(const CdotQELTemplate& element) {
    return static_cast<int>(std::ranges::find(kSlots, element.TypeName(), &SlotRow::name) - std::begin(kSlots));
}

}  // namespace

int CSLCOLLADAFXCommonShader::Fix() {
    CCOLLADATemplate* element = ElementOf(this);
    if (!element) return kOk;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (!m_slots[slot] && m_model >= kSlots[slot].since) ReadSlot(*element->FindOrAddChild(kSlots[slot].name));
    }
    SortChildren(*element, SlotOf);
    return kOk;
}

void CSLCOLLADAFXCommonShader::ReadSlot(CCOLLADATemplate& element) {
    const int slot = SlotOf(element);
    if (slot == kSlotCount) return;
    if (kSlots[slot].isColor) {
        m_slots[slot] = MakePart<ColorSlot>(*this, &element);
    } else {
        m_slots[slot] = MakePart<FloatSlot>(*this, &element);
    }
}

int CSLCOLLADAFXCommonShader::Synchronize() {
    for (const std::unique_ptr<CSLTemplate>& slot : m_slots) {
        if (slot) slot->Synchronize();
    }
    return kOk;
}

int CSLCOLLADAFXCommonProfile::Fix() {
    CCOLLADATemplate* element = ElementOf(this);
    if (element && !element->Child("technique")) element->AddChild("technique")->AddAttribute("sid", "default");
    return kOk;
}

CSLCOLLADAFXCommonShader* CSLCOLLADAFXCommonProfile::CreateShader(Shader::EShaderModel model) {
    m_shader.Remove();
    Fix();
    const TextView name = Shader::kModelNames.ToText(model);
    CCOLLADATemplate* element =
        ElementOf(this) && !name.IsNull() ? ElementOf(this)->Child("technique")->AddChild(name) : nullptr;
    return m_shader.Connect(std::make_unique<Shader>(Scene(), ParentModel(), element, model));
}

CSLCOLLADAFXCommonShader* CSLCOLLADAFXCommonProfile::ReadShader(CCOLLADATemplate& element) {
    const std::optional<Shader::EShaderModel> model = Shader::kModelNames.ToEnum(element.TypeName());
    if (!model) return nullptr;
    m_shader.Replace(MakePart<Shader>(*this, &element, *model));
    for (CCOLLADATemplate* child : element.Children()) m_shader->ReadSlot(*child);
    return GetShader();
}

CSLCOLLADAFXCommonProfile* CSLCOLLADAFX::CreateProfile() {
    return ReplacePart(*this, m_profile, "profile_COMMON");
}

}  // namespace lanthorn
