/*
 * Keeps the attribute lists of a shape in one sequence, where different semantics can lie mixed,
 * and finds them by semantic. AddList picks the width from the shape type, lookups and removals by
 * semantic share HasSemantic, and the walk from first to next keeps its place in m_cursor.
 */
#include "lanthorn/scene/geometry/qel_shape.h"

#include <algorithm>

namespace lanthorn {
namespace {

// An empty semantic matches nothing, not even a new list that has none yet.
bool HasSemantic(const CSLQELSubComponentAttributeList& list, TextView semantic) {
    return !semantic.empty() && list.GetSemantic() == semantic;
}

}  // namespace

CSLQELShape::CSLQELShape(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, EQELShapeType type)
    : CSLTemplate(scene, parent, source), m_type(type) {
    SetName(ShapeNameOf(GetName()));
}

EQELShapeType CSLQELShape::StoredShapeType(const CdotQELTemplate& source) {
    return kShapeTypeNames.ToEnum(source.Params().Value(kType).Text()).value_or(EQELShapeType::kOrdered);
}

int CSLQELShape::Synchronize() {
    SetTemplateName(Join(kShapeNamePrefix, NameOrModelName()));
    StoreText(kType, kShapeTypeNames.ToText(m_type));
    m_lists.SynchronizeAll();
    return kOk;
}

CSLQELShape::AttributeList* CSLQELShape::AddAttributeList(EAttributeType type) {
    AttributeList* list = m_lists.Add(*this, "QEL_SubComponentAttributeList");
    if (list) list->SetAttributeType(type);
    return list;
}

CSLQELShape::AttributeList* CSLQELShape::GetFirstAttributeListBySemantic(TextView semantic) const {
    // Const getters move the cursor too: GetVertexPositionList in the middle of a walk over
    // normals makes that walk lose its place.
    m_cursor = 0;
    return GetNextAttributeListBySemantic(semantic);
}

CSLQELShape::AttributeList* CSLQELShape::GetNextAttributeListBySemantic(TextView semantic) const {
    while (AttributeList* list = AttributeLists()[m_cursor]) {
        // Advanced before the test, so that the next call starts behind the list returned here.
        ++m_cursor;
        if (HasSemantic(*list, semantic)) return list;
    }
    return nullptr;
}

int CSLQELShape::GetAttributeListCountBySemantic(TextView semantic) const {
    return static_cast<int>(std::count_if(m_lists.begin(), m_lists.end(),
                                          [&](const AttributeList* list) { return HasSemantic(*list, semantic); }));
}

int CSLQELShape::RemoveAttributeListsBySemantic(TextView semantic) {
    return m_lists.RemoveIf([&](const AttributeList& list) { return HasSemantic(list, semantic); });
}

CSLQELShape::AttributeList* CSLQELShape::AddList(TextView semantic, EAttributeType orderedType) {
    // Positions take 3 floats when ordered and 4 when indexed. The widest ordered type passed in
    // is kFloat4, so the sum stays within kFloat5.
    const int width = static_cast<int>(orderedType) + (m_type == EQELShapeType::kIndexed ? 1 : 0);
    AttributeList* list = AddAttributeList(static_cast<EAttributeType>(width));
    if (list) list->SetSemantic(semantic);
    return list;
}

int CSLQELShape::RemoveLastList(TextView semantic) {
    // Searches from the back; without a match the index ends at -1, which RemoveAttributeList
    // refuses.
    int index = GetAttributeListCount() - 1;
    while (index >= 0 && !HasSemantic(*AttributeLists()[index], semantic)) --index;
    return RemoveAttributeList(index);
}

}  // namespace lanthorn
