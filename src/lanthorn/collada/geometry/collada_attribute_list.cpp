/*
 * Shows the floats of a mesh source as a list of attribute values and writes changes back to the
 * document. The constructor sends a blank element to `LayOut` and another to `Read`, which works
 * out the layout from the accessor and shows the floats in place or has `Gather` copy them. The
 * Resolve methods then supply semantic and name. The stored name, width and number of floats say
 * what the document has, and `Synchronize` compares the list with them to settle the id, the
 * array, the values and the layout, in that order.
 */
#include "lanthorn/collada/geometry/collada_attribute_list.h"

#include <algorithm>
#include <array>

#include "lanthorn/base/number_text.h"
#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/document/elements.h"
#include "lanthorn/collada/geometry/geometry_table.h"
#include "lanthorn/collada/geometry/inputs.h"

namespace lanthorn {
namespace {

constexpr int kDefaultWidth = 3;
constexpr int kMaxWidth = 4;

struct SemanticRow {
    TextView semantic;
    /// One letter for each "param" that a list of this semantic can have.
    TextView components;
    bool belongsToVertices = false;
    /// Stands for the list's name in the id.
    TextView idSuffix = {};
};

constexpr SemanticRow kSemantics[] = {
    {"POSITION", "XYZW", true, "Pos"},
    {"VERTEX", "XYZW", true, "Pos"},
    {"WEIGHTMAP", "W", true},
    {"NORMAL", "XYZW"},
    {"TEXCOORD", "UVW"},
    {"COLOR", "RGBA"},
    {"TEXTANGENT", "XYZW"},
    {"TEXBINORMAL", "XYZW"},
};

/// The text of a semantic of the table, one that all lists share, and their names too; null for another.
const CDYBCString* SharedNameOf(TextView semantic) {
    // Built once, at the first call, and kept until the program ends, so the pointers handed out
    // stay valid.
    static const auto names = [] {
        std::array<CDYBCString, std::size(kSemantics)> texts;
        for (std::size_t row = 0; row < texts.size(); ++row) texts[row].SetText(kSemantics[row].semantic);
        return texts;
    }();
    const auto* row = std::ranges::find(kSemantics, semantic, &SemanticRow::semantic);
    return row == std::end(kSemantics) ? nullptr : &names[static_cast<std::size_t>(row - std::begin(kSemantics))];
}

SemanticRow RowOf(TextView semantic) {
    const auto* row = std::ranges::find(kSemantics, semantic, &SemanticRow::semantic);
    return row == std::end(kSemantics) ? SemanticRow() : *row;
}

/// Documents older than version 1.4 spell the common technique as a profile.
CCOLLADATemplate* FindAccessor(const CCOLLADATemplate& source) {
    const CCOLLADATemplate* common = source.Child("technique_common");
    for (const CCOLLADATemplate* technique : source.Children("technique")) {
        // A technique with this profile wins over a "technique_common", and the last of several
        // wins.
        if (technique->Attribute("profile") == "COMMON") common = technique;
    }
    return common ? common->Child("accessor") : nullptr;
}

/// The content of a "float_array", which the parser leaves without a value when it is empty.
TinyVariant& FloatsOf(CCOLLADATemplate& array) {
    if (!array.Value().IsArrayOf<float>()) {
        // The floats are taken before `Clear`, which drops the parameters that they may come from.
        TinyVariant floats = TinyVariant::FloatArray(array.Floats());
        array.Params().Clear();
        array.AddParameter("array", std::move(floats));
    }
    return array.Params().Item(0)->GetValue();
}

/// A stride beyond the widest element leaves room for other attributes: the named parameters are this one's.
int WidthOf(const CCOLLADATemplate* accessor, int stride) {
    if (stride >= 1 && stride <= kMaxWidth) return stride;
    if (!accessor) return kDefaultWidth;
    const auto named = std::ranges::count_if(
        accessor->Children("param"), [](const CCOLLADATemplate* param) { return !param->Attribute("name").empty(); });
    // A stride of 8 with the named parameters "S" and "T" gives the width 2. Without names, or
    // with more than four, the width is 3.
    return named >= 1 && named <= kMaxWidth ? static_cast<int>(named) : kDefaultWidth;
}

/// A parameter without a name marks a value that is passed over.
int LeadingGap(const CCOLLADATemplate* accessor) {
    if (!accessor) return 0;
    const std::vector<CCOLLADATemplate*> params = accessor->Children("param");
    const auto named =
        std::ranges::find_if(params, [](const CCOLLADATemplate* param) { return !param->Attribute("name").empty(); });
    // Three nameless parameters ahead of "S" give a gap of 3.
    return named == params.end() ? 0 : static_cast<int>(named - params.begin());
}

std::string UnusedArrayID(const CCOLLADATemplate& source) {
    return UnusedID(source.ParentElement(), Join(source.Attribute("id"), "-array"));
}

}  // namespace

CDYBCString SemanticText(TextView semantic) {
    if (const CDYBCString* shared = SharedNameOf(semantic)) return *shared;
    // Null becomes the empty text, so a list without a semantic does not hold a null one.
    return CDYBCString(semantic.IsNull() ? TextView("") : semantic);
}

TextView AttributeNameOf(TextView sourceID, TextView geometryID) {
    // An empty geometry id would be found at 0, and a leading "-" of the source's id would then be
    // cut.
    const std::size_t at = geometryID.empty() ? TextView::npos : sourceID.find(geometryID);
    // Whatever stands before the geometry's id goes as well: "scene-cube-uv" with "cube" gives
    // "uv". A source id that ends with the geometry's gives an empty name.
    return at == TextView::npos ? sourceID : TextView(sourceID.substr(at + geometryID.size())).WithoutPrefix("-");
}

CSLCOLLADASubComponentAttributeList::CSLCOLLADASubComponentAttributeList(CSLScene* scene, CSLModel* parent,
                                                                         CCOLLADATemplate* source,
                                                                         const SourceArrays& arrays)
    : CSLQELSubComponentAttributeList(scene, parent, source) {
    if (source) {
        // `GetSourceID` is virtual, but during construction this class's own version runs, not
        // that of a derived class.
        source->GetChildren().GetCount() == 0 && GetSourceID().IsNull() ? LayOut(*source) : Read(*source, arrays);
    }
    // A list without values in place or gathered starts empty, and can grow.
    const bool showsArray = m_array && GetAttributeArray().ParameterReference() == m_array->Params().Item(0);
    if (!showsArray && !m_copy) HoldCopy(TinyVariant(EVariantType::kFloatArray));
    // Taken after the list is connected, so that a list nobody has changed does not count as
    // resized. That includes one left empty because its copy was not afforded: its floats in the
    // document stay untouched.
    m_storedFloats = GetAttributeArray().GetUsed();
}

void CSLCOLLADASubComponentAttributeList::LayOut(CCOLLADATemplate& source) {
    // The first `Synchronize` replaces these texts. `m_storedWidth` stays 0, which differs from
    // any width of 1 to 4, so the layout is written even for a list without values.
    source.AddAttribute("id", "name");
    m_array = source.AddChild("float_array");
    m_array->AddAttribute("id", "semantic");
    m_array->AddAttribute("count", "0");
    m_array->AddParameter("array", EVariantType::kFloatArray);
    GetAttributeArray().Connect(m_array.Get(), 0);

    m_accessor = source.AddChild("technique_common")->AddChild("accessor");
    for (const char* name : {"source", "count", "stride"}) m_accessor->AddAttribute(name, "COMMON");
}

void CSLCOLLADASubComponentAttributeList::Read(const CCOLLADATemplate& source, const SourceArrays& arrays) {
    // Marks the source as one that has its id; otherwise `Synchronize` would give it a new one.
    StoreName();
    m_accessor = FindAccessor(source);
    m_array = arrays.Find(LocalID(AttributeOf(Accessor(), "source")));
    if (!m_array) m_array = source.Child("float_array");

    const int stride = ParseInt(AttributeOf(Accessor(), "stride"));
    const int width = WidthOf(Accessor(), stride);
    m_storedWidth = static_cast<std::uint8_t>(width);
    SetAttributeType(static_cast<EAttributeType>(width));
    // A source without floats keeps offset and stride at 0, and the constructor gives it an empty
    // copy.
    if (!m_array) return;

    const int floats = FloatsOf(*m_array.Get()).Count();
    // The two differ only for a stride outside 1 to 4. One below 1 is raised to the width, which
    // also keeps the division below from dividing by zero.
    m_stride = std::max(stride, width);
    // Within 0 and `floats`, so that the differences below cannot be negative.
    m_offset = std::clamp(ParseInt(AttributeOf(Accessor(), "offset")), 0, floats);
    if (stride > kMaxWidth) m_offset += std::min(LeadingGap(Accessor()), floats - m_offset);

    // The last element needs only its width, not a whole stride: 16 floats with offset 3, width 2
    // and stride 8 hold (16 - 3 - 2) / 8 + 1 = 2 elements. The test comes first because a
    // remainder of -1 would divide to 0 and still count one element.
    const int present = floats - m_offset < Width() ? 0 : (floats - m_offset - Width()) / m_stride + 1;
    const TextView countText = AttributeOf(Accessor(), "count");
    // A count that promises more than the array holds is cut down, so `Gather` cannot read past
    // the end.
    const int count = countText.IsNull() ? present : std::clamp(ParseInt(countText), 0, present);
    // In place, the list shows the array from its start, so each float up to the end must be its
    // own and closely packed.
    if (m_array->GetParent() == &source && m_offset == 0 && m_stride == Width() && count == present) {
        GetAttributeArray().Connect(m_array.Get(), 0);
    } else if (COLLADASceneOf(*this).Geometries().Afford(std::int64_t{2} * count * Width() *
                                                         std::int64_t{sizeof(float)})) {
        // Twice the bytes are asked for, since the floats are held both as values and as the
        // record in `gathered`.
        Gather(count);
    }
}

void CSLCOLLADASubComponentAttributeList::Gather(int count) {
    const std::span<const float> floats = m_array->Value().Elements<float>();
    std::vector<float> gathered;
    gathered.reserve(static_cast<std::size_t>(count) * Width());
    for (int element = 0; element < count; ++element) {
        // With offset 3, stride 8 and width 2, the elements are the floats 3 and 4, then 11 and
        // 12.
        const auto first = floats.begin() + m_offset + std::ptrdiff_t{element} * m_stride;
        gathered.insert(gathered.end(), first, first + Width());
    }
    TinyVariant values = TinyVariant::FloatArray(gathered);
    // The values are made before `gathered` is moved away, so both start out equal.
    HoldCopy(std::move(values), std::move(gathered));
}

void CSLCOLLADASubComponentAttributeList::HoldCopy(TinyVariant values, std::vector<float> gathered) {
    auto copy = std::make_unique<Copy>();
    copy->values.Params().Add("array", std::move(values));
    copy->gathered = std::move(gathered);
    // The list is connected to the new copy before the assignment below frees an older one. Moving
    // the pointer leaves the copy at its address, so the connection holds.
    GetAttributeArray().Connect(&copy->values, 0);
    m_copy = std::move(copy);
}

void CSLCOLLADASubComponentAttributeList::ResolveSemantic(const CCOLLADATemplate& input) {
    const TextView semantic = input.Attribute("semantic");
    if (semantic.IsNull()) return;
    m_semantic = SemanticText(semantic);
    // The semantic's text, shared.
    Name() = m_semantic;
    // The name comes from the document, so it must not count as a renaming that changes the id.
    StoreName();
}

void CSLCOLLADASubComponentAttributeList::ResolveSemanticAndName(const CCOLLADATemplate& input) {
    const TextView semantic = input.Attribute("semantic");
    if (semantic.IsNull()) return;
    m_semantic = SemanticText(semantic);
    // In the geometry "cube", the source "cube-uv" gets the name "uv".
    SetName(AttributeNameOf(GetSourceID(), GeometryIDOf(Template())));
    StoreName();
}

bool CSLCOLLADASubComponentAttributeList::BelongsToVertices() const {
    return RowOf(m_semantic).belongsToVertices;
}

bool CSLCOLLADASubComponentAttributeList::IsNeededByOthers() const {
    return COLLADASceneOf(*this).Geometries().Sources().IsNeededByOthers(*this);
}

void CSLCOLLADASubComponentAttributeList::ListTemplates(std::vector<CdotQELTemplate*>& templates) const {
    if (!IsNeededByOthers()) CSLQELSubComponentAttributeList::ListTemplates(templates);
}

int CSLCOLLADASubComponentAttributeList::Synchronize() {
    CCOLLADATemplate* source = ElementOf(this);
    if (!source) return kOk;
    // A semantic with a fixed suffix has an id that does not depend on the name, so a new name
    // changes nothing there.
    const bool isRenamed = (!m_hasStoredName || m_storedName.View() != GetName()) && RowOf(m_semantic).idSuffix.empty();
    // Comes before the array is dealt with, whose id is derived from the source's. A new source
    // gets an id even when others need it.
    if (!m_hasStoredName || (isRenamed && !IsNeededByOthers())) AssignID(*source);

    if (HasLostItsPlace()) TakeOwnArray(*source);
    if (!m_array) return kOk;

    // Values that are unchanged are not written, since that would undo what another list has
    // written to the same floats.
    if (!IsInPlace() && (IsResized() || !std::ranges::equal(GetAttributeArray().Records(), m_copy->gathered))) {
        if (IsResized()) {
            // What follows in the array is another accessor's, so the values move to its end.
            m_offset = m_array->Value().Count();
            m_stride = Width();
        }
        if (const int status = Scatter()) return status;
    }
    if (IsResized()) WriteLayout(*source);
    return kOk;
}

bool CSLCOLLADASubComponentAttributeList::IsResized() const {
    return GetAttributeArray().GetUsed() != m_storedFloats || Width() != m_storedWidth;
}

/// The array of another source may be that one's values in place, which can shrink or go, and must not grow.
bool CSLCOLLADASubComponentAttributeList::HasLostItsPlace() const {
    if (!m_array) return GetAttributeArray().GetUsed() > 0;
    // The source's own array can grow for it, so only a borrowed one is tested: for a change of
    // size, or for having become too short.
    return m_array->GetParent() != Template() && (IsResized() || End() > m_array->Value().Count());
}

std::int64_t CSLCOLLADASubComponentAttributeList::End() const {
    // Computed in 64 bits, since the product may exceed an int; `Scatter` checks the range before
    // it resizes. Two elements with offset 3, stride 8 and width 2 end at 3 + 8 + 2 = 13.
    return m_offset + (GetCount() == 0 ? 0 : std::int64_t{GetCount() - 1} * m_stride + Width());
}

/// The array of a renamed source keeps its id, since other accessors may name it.
void CSLCOLLADASubComponentAttributeList::AssignID(CCOLLADATemplate& source) {
    // Emptied first, so that `UnusedID` does not take the source's own old id for one in use.
    source.SetAttribute("id", "");
    TextView suffix = RowOf(m_semantic).idSuffix;
    if (suffix.empty()) suffix = GetName().empty() ? GetSemantic() : GetName();
    // In the geometry "cube", positions give "cube-Pos" and a list "uv" gives "cube-uv", from
    // which `AttributeNameOf` gets "uv" back.
    source.SetAttribute("id", UnusedID(source.ParentElement(), Join(GeometryIDOf(Template()), "-", suffix)));
    if (m_array && !m_hasStoredName) m_array->SetAttribute("id", UnusedArrayID(source));
    // Must follow the test above, as it sets `m_hasStoredName`.
    StoreName();
}

void CSLCOLLADASubComponentAttributeList::TakeOwnArray(CCOLLADATemplate& source) {
    source.GetChildren().DeleteIf([](const CdotQELTemplate& child) { return child.TypeName().ends_with("_array"); });
    // The schema puts the array first in a source, but behind an "asset".
    m_array = source.GetChildren().Add(CCOLLADATemplate::Create("float_array"), source.Child("asset") ? 1 : 0);
    m_array->AddAttribute("id", UnusedArrayID(source));
    m_array->AddParameter("array", EVariantType::kFloatArray);
    // Makes the list count as resized, so that `Synchronize` writes all values and the accessor to
    // the new array.
    m_storedWidth = 0;
}

int CSLCOLLADASubComponentAttributeList::Scatter() {
    TinyVariant& array = FloatsOf(*m_array.Get());
    const std::int64_t end = End();
    // Fails before a value is written, when the end does not fit an int or the array cannot grow.
    if (end > array.Count() && !(std::in_range<int>(end) && array.Resize(static_cast<int>(end)))) return kFailed;

    const std::span<const float> values = GetAttributeArray().Records();
    for (std::ptrdiff_t element = 0; element < GetCount(); ++element) {
        // Writes only the list's own floats; those between the elements, which belong to other
        // accessors, keep their values. The elements are fetched after the resize, which may have
        // moved them.
        std::copy_n(values.begin() + element * Width(), Width(),
                    array.Elements<float>().begin() + m_offset + element * m_stride);
    }
    // Renews the record, so that the next `Synchronize` finds no difference.
    m_copy->gathered.assign(values.begin(), values.end());
    m_array->SetAttribute("count", FormatInt(array.Count()));
    return kOk;
}

void CSLCOLLADASubComponentAttributeList::WriteLayout(CCOLLADATemplate& source) {
    TinyVariant& array = FloatsOf(*m_array.Get());
    array.SetSecondType(Width());
    // The accessor names the array by its id, so there has to be one.
    if (m_array->Attribute("id").empty()) m_array->SetAttribute("id", UnusedArrayID(source));
    m_array->SetAttribute("count", FormatInt(array.Count()));

    if (!m_accessor) m_accessor = source.FindOrAddChild("technique_common")->AddChild("accessor");
    m_accessor->SetAttribute("source", Join("#", m_array->Attribute("id")));
    m_accessor->SetAttribute("count", FormatInt(GetCount()));
    m_accessor->SetAttribute("stride", FormatInt(Width()));
    m_accessor->RemoveAttribute("offset");
    if (m_offset > 0) m_accessor->AddAttribute("offset", FormatInt(m_offset));
    // Has to run before the new width is stored. The second test catches parameters of the old
    // stride: five, of which two are named, are too many once the stride is 2.
    if (Width() != m_storedWidth || std::ssize(m_accessor->Children("param")) > Width()) WriteParams();

    m_storedWidth = static_cast<std::uint8_t>(Width());
    m_storedFloats = GetAttributeArray().GetUsed();
}

void CSLCOLLADASubComponentAttributeList::WriteParams() {
    RemoveChildren(*Accessor(), "param");
    // Texture coordinates of width 2 get "U" and "V". A semantic outside the table has no letters
    // and leaves the accessor without parameters; `WidthOf` then goes by the stride.
    const TextView components = RowOf(m_semantic).components.substr(0, Width());
    for (std::size_t i = 0; i < components.size(); ++i) {
        CCOLLADATemplate* param = AddEmptyElement(*Accessor(), "param");
        param->AddAttribute("name", components.substr(i, 1));
        param->AddAttribute("type", "float");
    }
}

}  // namespace lanthorn
