/*
 * Maps vertex data to groups of consecutive template parameters: a count, a semantic, for numbered
 * sets a texture space, and the values. Constructors look through the groups and bind an array to
 * each semantic they know. Adding an array inserts a group and then binds to it; removing unbinds
 * first and uses the count parameter to find the group again. The groups are read from the
 * template each time, because every insertion or removal shifts the indices behind it.
 * Synchronizing writes the current counts back.
 */
#include "lanthorn/scene/legacy/shape.h"

#include "lanthorn/base/trace.h"
#include "lanthorn/scene/core/scene.h"

namespace lanthorn {

// The storage mode is settled before any array is bound, because `Bind` needs it. It is also
// written back, so that a template that named none, or an unknown one, now has the mode in use.
CSLBaseShape::CSLBaseShape(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, EShapeType type)
    : CSLTemplate(scene, parent, source), m_type(kShapeTypeNames.ToEnum(StoredText(kType)).value_or(type)) {
    SetName(ShapeNameOf(GetName()));
    StoreText(kType, kShapeTypeNames.ToText(m_type));
    for (const ShapeGroup& group : Groups()) {
        if (group.semantic == kPositionSemantic) m_positions.Bind(source, group, m_type);
        if (group.semantic == kNormalSemantic) m_normals.Bind(source, group, m_type);
        if (group.semantic == kColorSemantic) m_colors.Bind(source, group, m_type);
    }
}

std::unique_ptr<CSLBaseShape> CSLBaseShape::CreateUnder(CSLTemplate& owner, EShapeType type) {
    std::unique_ptr<CSLBaseShape> shape;
    if (owner.Scene()->IsVersionAtLeast(3, 50)) {
        shape = owner.CreateChild<CSLShape_35>("DY_Shape", type);
    } else {
        shape = owner.CreateChild<CSLShape>("DY_Shape", type);
    }
    Fixed(shape.get());
    return shape;
}

// `place` counts groups, not parameters. An array of the other storage mode is refused, since one
// mode holds for the whole shape.
template <typename Value>
bool CSLBaseShape::AddArray(ShapeArray<Value>& array, EShapeType type, int place, TextView semantic) {
    if (type != m_type || array.IsPresent()) return false;
    const std::optional<ShapeGroup> group = InsertGroup(place, semantic);
    if (group) array.Bind(Template(), *group, type);
    return group.has_value();
}

int CSLBaseShape::Fix() {
    const int status = TraceFailure(CSLTemplate::Fix(), "CSLTemplate::Fix");
    // The result is ignored because false is also the normal case, in which the positions already
    // exist.
    AddArray(m_positions, m_type, 0, kPositionSemantic);
    return status;
}

int CSLBaseShape::Synchronize() {
    const int status = TraceFailure(CSLTemplate::Synchronize(), "CSLTemplate::Synchronize");
    // A name that was read without a suffix still has its prefix.
    SetTemplateName(Join(kShapeNamePrefix, NameOrModelName().WithoutPrefix(kShapeNamePrefix)));
    // Counted from the template and not from the bound arrays, so groups of an unknown semantic
    // are included.
    StoreInt(kArrayCount, static_cast<int>(Groups().size()));
    m_positions.StoreCount();
    m_normals.StoreCount();
    m_colors.StoreCount();
    return status;
}

CSLBaseShape::ColorArray::OrderedList* CSLBaseShape::AddColorList() {
    return AddArray(m_colors, EShapeType::kOrdered, PlaceAfterNormals(), kColorSemantic) ? GetColorList() : nullptr;
}

CSLBaseShape::ColorArray::IndexedList* CSLBaseShape::AddIndexedColorList() {
    return AddArray(m_colors, EShapeType::kIndexed, PlaceAfterNormals(), kColorSemantic) ? GetIndexedColorList()
                                                                                         : nullptr;
}

std::vector<ShapeGroup> CSLBaseShape::Groups() const {
    return Template() ? ShapeGroupsOf(*Template()) : std::vector<ShapeGroup>();
}

// In a template with just the two leading parameters, positions take 2, 3 and 4. A numbered set
// added next begins at 5, with its semantic at 6, texture space at 7 and values at 8.
std::optional<ShapeGroup> CSLBaseShape::InsertGroup(int place, TextView semantic, bool hasSetName) {
    if (!ParameterAt(Template(), kType)) return std::nullopt;
    CdotQELParams& params = Template()->Params();
    const std::vector<ShapeGroup> groups = Groups();
    const int first = place < std::ssize(groups) ? groups[place].first : params.GetCount();

    int index = first;
    params.Add("nbVertices", TinyVariant::Int(0), index++);
    params.Add(semantic, TinyVariant::String(semantic), index++);
    if (hasSetName) params.Add("textureSpace", TinyVariant(EVariantType::kString), index++);
    params.Add(semantic, TinyVariant(EVariantType::kFloatArray), index);
    // The semantic is taken from the new parameter because the argument may view a temporary
    // string, as in `AddUVCoordArray`, that ends before the group is used.
    return ShapeGroup{first, index, params.Value(first + 1).Text()};
}

int CSLBaseShape::RemoveGroup(const CdotQELParam* count, TextView semantic) {
    for (const ShapeGroup& group : Groups()) {
        CdotQELParams& params = Template()->Params();
        if (params.Item(group.first) != count || group.semantic != semantic) continue;
        // Goes from back to front, so that the indices still to be removed stay valid. The list of
        // groups is out of date afterwards, hence the immediate return.
        for (int index = group.floats; index >= group.first; --index) params.Remove(index);
        return kOk;
    }
    return kFailed;
}

CSLShape::CSLShape(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, EShapeType type)
    : CSLBaseShape(scene, parent, source, type) {
    for (const ShapeGroup& group : Groups()) {
        if (group.semantic == kTextureSemantic) m_coordinates.Bind(source, group, GetShapeType());
    }
}

int CSLShape::Synchronize() {
    m_coordinates.StoreCount();
    return TraceFailure(CSLBaseShape::Synchronize(), "CSLBaseShape::Synchronize");
}

UVArray::OrderedList* CSLShape::AddUVCoordList() {
    return AddArray(m_coordinates, EShapeType::kOrdered, PlaceAfterColors(), kTextureSemantic) ? GetUVCoordList()
                                                                                               : nullptr;
}

UVArray::IndexedList* CSLShape::AddIndexedUVCoordList() {
    return AddArray(m_coordinates, EShapeType::kIndexed, PlaceAfterColors(), kTextureSemantic) ? GetIndexedUVCoordList()
                                                                                               : nullptr;
}

// The semantic stays null, as the caller has already matched it and only the positions of the
// parameters matter here.
CSLUVCoordArray::CSLUVCoordArray(CdotQELTemplate* source, int first, EShapeType type)
    : m_textureSpace(source, first + kTextureSpace) {
    m_set.Bind(source, {first, first + kValues, nullptr}, type);
}

int CSLUVCoordArray::Synchronize() {
    m_set.StoreCount();
    return kOk;
}

CSLShape_35::CSLShape_35(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, EShapeType type)
    : CSLBaseShape(scene, parent, source, type) {
    // `BindSet` raises the number that `NextSemantic` asks for. Groups numbered 0, 2, 1 therefore
    // bind 0 and 1; set 2 was passed while 1 was awaited and stays unbound.
    for (const ShapeGroup& group : Groups()) {
        if (group.semantic == NextSemantic()) BindSet(group);
    }
}

int CSLShape_35::Synchronize() {
    int status = TraceFailure(CSLBaseShape::Synchronize(), "CSLBaseShape::Synchronize");
    for (CSLUVCoordArray* set : GetUVCoordArrays()) {
        // The first failure is kept, and the counts of the sets after it are not written.
        if (status == kOk) status = TraceFailure(set->Synchronize(), "CSLUVCoordArray::Synchronize");
    }
    return status;
}

CSLUVCoordArray* CSLShape_35::AddUVCoordArray() {
    const std::optional<ShapeGroup> group = InsertGroup(static_cast<int>(Groups().size()), NextSemantic(), true);
    return group ? BindSet(*group) : nullptr;
}

int CSLShape_35::RemoveUVCoordArray() {
    if (m_sets.empty()) return kNotFound;
    const CdotQELParam* count = m_sets.back()->m_set.Unbind();
    // Popped before `RemoveGroup`, so that `NextSemantic` names the removed set: of three sets two
    // remain, which gives "TEX_COORD_UV2".
    m_sets.pop_back();
    return RemoveGroup(count, NextSemantic());
}

int CSLShape_35::ClearUVCoordArrays() {
    int status = kOk;
    while (status == kOk && !m_sets.empty()) status = RemoveUVCoordArray();
    return TraceFailure(status, "CSLShape_35::RemoveUVCoordArray");
}

std::string CSLShape_35::NextSemantic() const {
    return Join(kTextureSemantic, FormatInt(GetUVCoordArrayCount()));
}

// Sets are held by pointer, so one handed out earlier stays valid when the vector grows.
CSLUVCoordArray* CSLShape_35::BindSet(const ShapeGroup& group) {
    return m_sets.emplace_back(std::make_unique<CSLUVCoordArray>(Template(), group.first, GetShapeType())).get();
}

}  // namespace lanthorn
