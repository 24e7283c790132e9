// Between the CgFX shader of a material and its form in a document: the code in the effect, by reference or inline,
// and the technique and the values in the material's "instance_effect".
#include <algorithm>

#include <unistd.h>

#include "lanthorn/base/number_text.h"
#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/document/elements.h"
#include "lanthorn/collada/effects/collada_material.h"
#include "lanthorn/collada/effects/loaded_image.h"
#include "lanthorn/collada/geometry/geometry_table.h"
#include "lanthorn/fileio/xml/xml_text.h"
#include "lanthorn/scene/appearance/image_library.h"
#include "lanthorn/scene/custom/custom_pset.h"

namespace lanthorn {
namespace {

using enum EVariantType;

constexpr int kRealTimeOutputType = 16;
constexpr int kCoordinateSetCount = 16;
// ImportCgFX gives the set this name, and ExportCgFX finds it again by it.
constexpr const char* kValueSetName = "CGFX_Parameters";
// The position is the axis: import names component i with entry i, and export puts a value with
// that ending back at i.
constexpr std::array<TextView, 4> kComponentSuffixes = {"_X", "_Y", "_Z", "_W"};

/// The numbers that a document has elements for. Doubles are written as floats.
struct NumberType {
    const char* elementName;
    EVariantType scalar;
    EVariantType array;
};

constexpr NumberType kNumberTypes[] = {{"bool", kBool, kBoolArray},
                                       {"int", kInt, kIntArray},
                                       {"float", kFloat, kFloatArray},
                                       {"float", kDouble, kFloatArray}};

// Null for strings, arrays and whatever else has no row, which Export takes to mean that the value
// is no number.
const NumberType* NumberTypeOf(const TinyVariant& value) {
    const auto* row = std::ranges::find(kNumberTypes, value.Type(), &NumberType::scalar);
    return row == std::end(kNumberTypes) ? nullptr : row;
}

std::string CoordinateSemantic(int set) {
    return Join("TEXCOORD", FormatInt(set));
}

// Import binds "TEXCOORD3" to "tspace_id_3", and export writes the same pair back, so both must go
// on using the same number.
std::string CoordinateParameter(int set) {
    return Join("tspace_id_", FormatInt(set));
}

/// The connection point for the image of the sampler of that number.
std::string TexturePointName(int sampler) {
    return Join("Texture_", FormatInt(sampler));
}

// Decides both which hints are read and which are deleted on export, so hints for other platforms
// survive an export.
bool IsCgHint(const CdotQELTemplate& child) {
    return child.IsNamed("technique_hint") && AttributeOf(&child, "platform") == "CG";
}

// From a document to a shader.

const CCOLLADATemplate* FindChildWith(const CCOLLADATemplate* parent, TextView name, TextView attribute,
                                      TextView text) {
    // Accepting null lets ImportCgFX nest two calls: without a fitting "extra", the search for its
    // "technique" ends here.
    if (!parent) return nullptr;
    for (const CCOLLADATemplate* child : parent->Children(name)) {
        if (child->Attribute(attribute) == text) return child;
    }
    return nullptr;
}

// Null is passed on, so that calls can be nested to go down several levels.
const CCOLLADATemplate* FirstChild(const CdotQELTemplate* parent) {
    return parent ? AsElement(parent->GetChildren().Item(0)) : nullptr;
}

// An "import" without a "url" is skipped, and the first one that has it decides.
TextView ImportedURL(const CCOLLADATemplate& technique) {
    for (const CCOLLADATemplate* reference : technique.Children("import")) {
        if (!reference->Attribute("url").IsNull()) return reference->Attribute("url");
    }
    return nullptr;
}

// Backslashes count only in a path without any forward slash. The result is npos when there is no
// separator at all.
std::size_t LastSeparator(TextView path) {
    return path.rfind(path.Contains("/") ? '/' : '\\');
}

bool IsReadable(TextView path) {
    return access(Join(path).c_str(), R_OK) == 0;
}

/// The file as the URL names it, or else beside the scene's; when it is nowhere, its bare name.
std::string FindEffectFile(TextView url, TextView sceneFile) {
    TextView path = LocalPathOf(url);
    // If no local path comes out of the URL, it is cut behind the first "//", or used whole when
    // it has none.
    if (path.IsNull()) path = url.Contains("//") ? TextView(url.substr(url.find("//") + 2)) : url;
    // Without a directory in the scene's file name there is nowhere else to look, so the path is
    // returned even if it cannot be read.
    if (IsReadable(path) || LastSeparator(sceneFile) == TextView::npos) return std::string(path);

    // For a path without a separator, npos + 1 wraps around to 0 and the bare name is the whole
    // path.
    const TextView bareName = path.substr(LastSeparator(path) + 1);
    // For the scene "/work/a.dae" and the path "fx/metal.cgfx", this tries "/work/fx/metal.cgfx"
    // and then "/work/metal.cgfx".
    for (const TextView relative : {path, bareName}) {
        std::string candidate = Join(sceneFile.substr(0, LastSeparator(sceneFile)), "/", relative);
        if (IsReadable(candidate)) return candidate;
    }
    return std::string(bareName);
}

void ImportReference(CSLQELShader& shader, TextView url) {
    AddNamedValue(shader, "filename", TinyVariant::String(FindEffectFile(url, shader.Scene()->FileName())));
    // ExportCgFX reads this flag to choose between writing a reference and writing the code.
    AddNamedValue(shader, "external_ref", TinyVariant::Bool(true));
}

// Wraps the profile in an "effect" element that repeats the attributes of the real one.
// ExportInlineCode relies on this shape when it removes the outer tags.
void ImportInlineCode(CSLQELShader& shader, const CCOLLADATemplate& effect, const CCOLLADATemplate& profile) {
    CDYBCString code = "<effect ";
    for (const CdotQELParam* attribute : effect.Attributes()) {
        // Escaping keeps a quote inside a value from ending the attribute early.
        code.Concat(Join(attribute->Name(), "=\"", EscapeXMLAttribute(attribute->GetValue().Text()), "\" "));
    }
    code.Concat(">\r\n");
    profile.ToXMLText(code);
    code.Concat("\r\n</effect>\r\n");

    const TextView sceneFile = shader.Scene()->FileName();
    AddNamedValue(shader, "external_ref", TinyVariant::Bool(false));
    AddNamedValue(shader, "includepath", TinyVariant::String(sceneFile.substr(0, LastSeparator(sceneFile))));
    // This is the value that ExportCgFX reads back; "code" receives the same text.
    AddNamedValue(shader, "code2", TinyVariant::String(code));
    AddNamedValue(shader, "code", TinyVariant::String(code));
}

// The loop does not stop at a match, so the last fitting hint wins. Without one the result is
// empty rather than null.
TextView HintedTechnique(const CCOLLADATemplate* instanceEffect) {
    TextView technique = "";
    if (!instanceEffect) return technique;
    for (const CCOLLADATemplate* child : instanceEffect->Children()) {
        if (IsCgHint(*child) && !child->Attribute("ref").IsNull()) technique = child->Attribute("ref");
    }
    return technique;
}

// The index is not checked here and must be below the array's count. Elements of a bool array are
// 16-bit integers, hence the comparison with 0.
TinyVariant ComponentOf(const TinyVariant& array, int index) {
    switch (array.Type()) {
        case kBoolArray: return TinyVariant::Bool(array.Elements<std::int16_t>()[index] != 0);
        case kIntArray: return TinyVariant::Int(array.Elements<std::int32_t>()[index]);
        case kFloatArray: return TinyVariant::Float(array.Elements<float>()[index]);
        case kDoubleArray: return TinyVariant::Number(kDouble, array.Elements<double>()[index]);
        default: return TinyVariant::Bool(false);
    }
}

/// Turns the set-parameters of a material into the values of a shader's set, and into its texture points.
class ValueImport {
public:
    ValueImport(const CSLCOLLADAMaterial& material, CSLQELShader& shader, CSLCustomPSet& set)
        : m_material(material), m_shader(shader), m_set(set) {
        // All references are collected before Run starts, so a sampler finds its surface wherever
        // that stands in the list.
        for (CSLCOLLADASetParam* parameter : material.GetSetParamList()) m_byRef.Add(parameter->GetRef(), parameter);
    }

    void Run() {
        for (const CSLCOLLADASetParam* parameter : m_material.GetSetParamList()) {
            // A set-parameter without a child element has no value to import and is passed over.
            if (const CCOLLADATemplate* value = FirstChild(parameter->Template())) Import(parameter->GetRef(), *value);
        }
    }

private:
    void Import(TextView name, const CCOLLADATemplate& element) {
        const CQELParser& parser = *m_shader.Scene()->Parser();
        const bool surfacesAreSamplers = parser.GetMajorVersion() == 1 && parser.GetMinorVersion() == 40;
        // For a sampler this is the name of its surface; for a surface it is the name of the image
        // itself.
        const TextView source = TrimmedText(FirstChild(&element));
        // An element with parameters of its own holds a plain value. Elements that fit none of the
        // three cases are dropped.
        if (element.Params().GetCount() > 0) {
            AddValue(name, element.Value());
        } else if (element.TypeName().starts_with("sampler")) {
            AddSampler(name, element.TypeName(), ImageOfSurface(source));
        } else if (element.TypeName().starts_with("surface") && surfacesAreSamplers) {
            // A surface of type "2D" becomes a "sampler2D". Its text already names the image, so
            // no lookup through ImageOfSurface is needed.
            AddSampler(name, Join("sampler", element.Attribute("type")), source);
        }
    }

    // Numbers and strings keep their name. An array is split, so that "color" with three floats
    // becomes "color_X", "color_Y" and "color_Z", which Export joins again. One of more than four
    // elements, such as a 4x4 matrix, is left out.
    void AddValue(TextView name, const TinyVariant& value) {
        if (value.IsNumber() || value.IsString()) return AddNamedValue(m_set, name, value);
        if (value.Count() > std::ssize(kComponentSuffixes)) return;
        for (int i = 0; i < value.Count(); ++i) {
            AddNamedValue(m_set, Join(name, kComponentSuffixes[i]), ComponentOf(value, i));
        }
    }

    /// A name that leads to no surface is taken for that of an image.
    TextView ImageOfSurface(TextView name) const {
        // Goes from the set-parameter of that name to its surface and on to the surface's first
        // child, whose text is the image.
        const TextView image = TrimmedText(FirstChild(FirstChild(ElementOf(m_byRef.Find(name)))));
        return image.IsNull() ? name : image;
    }

    void AddSampler(TextView name, TextView type, TextView image) {
        // Any number of samplers can lead to one long name.
        if (!COLLADASceneOf(m_shader).Geometries().Afford(std::ssize(image))) return;
        // The value itself holds only the type, as in "[sampler2D]"; the image goes to the
        // connection point.
        AddNamedValue(m_set, name, TinyVariant::String(Join("[", type, "]")));
        CSLShaderConnectionPoint* point = m_shader.AddConnectionPoint();
        // Nothing but the count ties a sampler to its point: the first gets "Texture_0", the next
        // "Texture_1". ValueExport counts the samplers in the same way, so the order of the values
        // must be kept. A sampler refused above takes no number.
        point->SetName(TexturePointName(m_samplerCount++));
        point->SetImage(image);
    }

    const CSLCOLLADAMaterial& m_material;
    CSLQELShader& m_shader;
    CSLCustomPSet& m_set;
    NameMap<CSLCOLLADASetParam> m_byRef;
    int m_samplerCount = 0;
};

// From a shader to a document.

const TinyVariant& ValueOf(const CSLQELShader& shader, TextView name) {
    // Static, so that a reference can be returned even when the shader lacks the parameter.
    static const TinyVariant kNothing;
    const CSLVariantParameter* parameter = shader.FindParameterByName(name);
    return parameter ? parameter->GetValue() : kNothing;
}

// Builds the nesting that ImportCgFX searches for: an "extra" of type "import", in it a
// "technique" with the profile "NV_import", and in that the "import" with the URL.
void ExportReference(CCOLLADATemplate& effect, TextView fileName) {
    if (fileName.IsNull()) return;
    CCOLLADATemplate* extra = effect.AddChild("extra");
    extra->AddAttribute("type", "import");
    CCOLLADATemplate* technique = extra->AddChild("technique");
    technique->AddAttribute("profile", "NV_import");
    CCOLLADATemplate* reference = technique->AddChild("import");
    reference->AddAttribute("profile", "cgfx");
    // A name that starts with a slash or contains a colon, as one with a drive letter does, gets
    // the file scheme. Other names are written as relative references.
    reference->AddAttribute("url",
                            Join(fileName.Contains(":") || fileName.starts_with('/') ? "file:///" : "", fileName));
}

/// The code comes in an "effect" element of its own, whose tags are left out.
void ExportInlineCode(CCOLLADATemplate& effect, TextView code) {
    // Without a ">" there is no opening tag to leave out, and nothing is written.
    if (!code.Contains(">")) return;
    const TextView content = code.substr(code.find('>') + 1);
    // Searching from the end finds the outer closing tag. If there is none, npos makes substr keep
    // everything up to the end.
    effect.AddMarkupParameter("content", content.substr(0, content.rfind("</effect>")));
}

void ExportTechnique(CCOLLADATemplate& instanceEffect, TextView technique) {
    // The old hints have to go, since the new one is put first and HintedTechnique takes the last:
    // one left behind would win at the next import.
    instanceEffect.GetChildren().DeleteIf(IsCgHint);
    CCOLLADATemplate* hint = instanceEffect.GetChildren().Add(CCOLLADATemplate::Create("technique_hint"), 0);
    hint->AddAttribute("platform", "CG");
    hint->AddAttribute("ref", technique);
}

// Fills only the three array types that kNumberTypes names; the components arrive as doubles and
// are converted one by one.
TinyVariant ArrayOf(EVariantType type, std::span<const double> components) {
    TinyVariant array(type);
    if (!array.Resize(static_cast<int>(components.size()))) return array;
    for (std::size_t i = 0; i < components.size(); ++i) {
        const TinyVariant component = TinyVariant::Number(kDouble, components[i]);
        if (type == kBoolArray) array.Elements<std::int16_t>()[i] = component.AsBool();
        if (type == kIntArray) array.Elements<std::int32_t>()[i] = component.AsInt();
        if (type == kFloatArray) array.Elements<float>()[i] = component.AsFloat();
    }
    return array;
}

/// Turns the values of a shader's set, which follow the technique, into the set-parameters of a material.
class ValueExport {
public:
    // Copies the pointers, not the parameters, so that entries can be struck out without changing
    // the set. The set must live until Run is done.
    ValueExport(CSLCOLLADAMaterial& material, const CSLQELShader& shader, const CSLCustomPSet& set)
        : m_material(material),
          m_shader(shader),
          m_waiting(set.GetParameterList().begin(), set.GetParameterList().end()) {}

    void Run() {
        // Starts at 1 because place 0 holds the technique, which ExportCgFX writes on its own.
        for (std::size_t index = 1; index < m_waiting.size(); ++index) {
            if (m_waiting[index]) Export(*m_waiting[index], index);
        }
    }

private:
    // A number whose name ends in "_X" starts a vector, a text that starts with "[sampler" is a
    // sampler, and the rest is written as a single value, as a "string" if it is no number.
    void Export(const CSLVariantParameter& parameter, std::size_t index) {
        const TextView name = parameter.GetName();
        const TinyVariant& value = parameter.GetValue();
        const NumberType* type = NumberTypeOf(value);
        // The name must be longer than the suffix, or one that is just "_X" would give a vector
        // without a name.
        if (type && name.size() > kComponentSuffixes[0].size() && name.ends_with(kComponentSuffixes[0])) {
            const TextView vectorName = name.substr(0, name.size() - kComponentSuffixes[0].size());
            // Strikes out the later components, so that Run does not export them a second time.
            // The entry at index stays, and with it the value used below.
            const std::vector<double> components = TakeComponents(vectorName, index);
            // The count becomes part of the element's name: three floats give "float3". A lone
            // "_X" gives "float1" and keeps its scalar value instead of an array.
            AddValueElement(vectorName, Join(type->elementName, FormatInt(std::ssize(components))))
                .AddParameter("value", components.size() == 1 ? value : ArrayOf(type->array, components));
        } else if (value.Text().starts_with("[sampler")) {
            // Drops the brackets: of the 11 characters of "[sampler2D]", the 9 from place 1 on are
            // "sampler2D".
            AddSampler(name, value.Text().substr(1, value.Text().size() - 2));
        } else {
            AddValueElement(name, type ? type->elementName : "string").AddParameter("value", value);
        }
    }

    /// The first, and the others among the next three values. One that is missing before the last is 0.
    std::vector<double> TakeComponents(TextView vectorName, std::size_t first) {
        std::vector<double> components{m_waiting[first]->GetValue().AsDouble()};
        // Four places at most, the first included, and never past the end of the list.
        const std::size_t end = std::min(first + kComponentSuffixes.size(), m_waiting.size());
        for (std::size_t index = first + 1; index < end; ++index) {
            const TextView name = m_waiting[index] ? m_waiting[index]->GetName() : "";
            // Another "_X" starts the next vector, so what follows it is not searched.
            if (name.ends_with(kComponentSuffixes[0])) break;
            for (std::size_t axis = 1; axis < kComponentSuffixes.size(); ++axis) {
                if (name != Join(vectorName, kComponentSuffixes[axis])) continue;
                // With only "_X" and "_Z" present, this grows the list from 1 to 3 and leaves 0
                // for "Y". The maximum keeps it from shrinking when "_Z" comes before "_Y".
                components.resize(std::max(components.size(), axis + 1));
                components[axis] = std::exchange(m_waiting[index], nullptr)->GetValue().AsDouble();
            }
        }
        return components;
    }

    // Writes two set-parameters: a surface that names the image, and the sampler, whose "source"
    // names the surface. Import follows the same path back through ImageOfSurface.
    void AddSampler(TextView name, TextView type) {
        const std::string surfaceName = Join(name, "_surface");
        CCOLLADATemplate& surface = AddValueElement(surfaceName, "surface");
        surface.AddAttribute("type", "2D");
        // The number advances once per sampler in the order of the values, as it does in
        // ValueImport.
        surface.AddChild("init_from")->AddParameter("value", ImageID(TexturePointName(m_samplerCount++)));
        AddValueElement(name, type).AddChild("source")->AddParameter("value", surfaceName);
    }

    std::string ImageID(TextView pointName) const {
        const PointerRange<CSLShaderConnectionPoint> points = m_shader.GetConnectionPointList();
        const auto point =
            std::find_if(points.begin(), points.end(), [&](auto* it) { return it->GetName() == pointName; });
        // Stored documents spell it this way.
        const TextView name = point == points.end() || (*point)->GetImage().IsNull() ? "unkown" : (*point)->GetImage();
        const CSLImageLibrary* images = m_shader.Scene()->GetImageLibrary();
        const CSLImage* image = images ? images->FindImage(name) : nullptr;
        // An image that the library does not have still gets an id, made of its name and the usual
        // suffix.
        return image ? image->ElementID() : Join(name, CSLImage::kIDSuffix);
    }

    /// In a set-parameter that replaces any of that name.
    CCOLLADATemplate& AddValueElement(TextView name, TextView elementName) {
        m_material.RemoveSetParam(m_material.FindSetParam(name));
        CSLCOLLADASetParam* parameter = m_material.AddSetParam();
        parameter->SetRef(name);
        return *ElementOf(parameter)->AddChild(elementName);
    }

    CSLCOLLADAMaterial& m_material;
    const CSLQELShader& m_shader;
    /// Null for a value that has gone into a vector.
    std::vector<const CSLVariantParameter*> m_waiting;
    int m_samplerCount = 0;
};

}  // namespace

// Gives kOk as well when the effect has no CgFX code. The checks come before the shader is added,
// so that such a material gets none.
int CSLCOLLADAMaterial::ImportCgFX() {
    const CCOLLADATemplate* effect = ElementOf(GetEffect());
    if (!effect) return kOk;
    const CCOLLADATemplate* reference =
        FindChildWith(FindChildWith(effect, "extra", "type", "import"), "technique", "profile", "NV_import");
    const CCOLLADATemplate* profile = effect->Child("profile_CG");
    // A reference takes precedence over inline code: if it is there but has no URL, nothing is
    // imported, even when there is a "profile_CG".
    if (reference ? ImportedURL(*reference).IsNull() : !profile) return kOk;

    CSLQELShader& shader = AddEffectShader(kCgFXProgID, kRealTimeOutputType, {"RealTime"});
    reference ? ImportReference(shader, ImportedURL(*reference)) : ImportInlineCode(shader, *effect, *profile);
    for (int set = 0; set < kCoordinateSetCount; ++set) {
        m_bindings.push_back({Link(&shader), CoordinateSemantic(set), CoordinateParameter(set)});
    }

    CSLCustomPSet* values = shader.AddCustomPSet();
    if (!values) return kOk;
    values->SetName(kValueSetName);
    // Must be added before all other values, since export takes the value at place 0 for the
    // technique. It is passed on even when no hint was found, as an empty text.
    AddNamedValue(*values, "Technique", TinyVariant::String(HintedTechnique(m_instanceEffect.Get())));
    ValueImport(*this, shader, *values).Run();
    return kOk;
}

int CSLCOLLADAMaterial::ExportCgFX(const CSLConnectionPoint& point) {
    CSLQELShader* shader = point.GetShader();
    CCOLLADATemplate* effect = ElementOf(GetEffect());
    // Without a shader, an effect and an "instance_effect" there is nothing to write from or into,
    // which counts as success.
    if (!shader || !effect || !InstanceEffect()) return kOk;

    if (ValueOf(*shader, "external_ref").AsBool()) {
        ExportReference(*effect, ValueOf(*shader, "filename").Text());
    } else {
        ExportInlineCode(*effect, ValueOf(*shader, "code2").Text());
    }

    const CSLCustomPSet* values = shader->FindCustomPSet(kValueSetName);
    if (values && values->GetParameterCount() > 0) {
        // The first value is the technique by position; its name is not checked.
        ExportTechnique(*InstanceEffect(), values->GetParameterList()[0]->GetValue().Text());
        ValueExport(*this, *shader, *values).Run();
    }
    // Comes after the export, which reads the parameters of this set through pointers.
    shader->RemoveCustomPSet(values);

    for (int set = 0; set < kCoordinateSetCount; ++set) {
        const std::string parameter = CoordinateParameter(set);
        // Only coordinate sets for which the shader has a parameter are bound, though import sets
        // up bindings for all sixteen.
        if (shader->FindParameterByName(parameter)) ExportBinds(*shader, parameter, CoordinateSemantic(set));
    }
    return kOk;
}

}  // namespace lanthorn
