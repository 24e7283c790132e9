/*
 * Keeps the index arrays of vertex and face lists at one length and ties each to a template
 * parameter. Constructors first bind the arrays, then clamp the stored count to a limit and resize
 * to it. Columns and count live in a table that several lists on one template can share, whereas
 * attribute names live in the template, so adding or removing an attribute has to change both.
 * Synchronizing writes the current counts back to the template.
 */
#include "lanthorn/scene/geometry/qel_sub_component_list.h"

#include <algorithm>

#include "lanthorn/base/trace.h"

namespace lanthorn {
namespace {

/// Vertices without attributes need no room in a file, so nothing else bounds their count. Each is written as a line.
constexpr int kMaxBareVertices = 1 << 20;

/// The name of the vertex indices that every list on a template made from its definition appends, whose text they
/// share. Made before any load, so that the text is the heap's and outlives the arena of every load.
const CDYBCString kVertexIndicesName("vertexIndices");

}  // namespace

int CSLQELSubComponentList::SetCount(int count) {
    if (count < 0) return kBadArgument;
    m_table->count = count;
    // The count is already set and a failing column does not stop the loop, so after `kFailed` the
    // columns can differ in length from each other and from the count.
    int status = kOk;
    for (IndexArray* column : IndexLists()) {
        if (column->Resize(count) != count) status = kFailed;
    }
    return status;
}

std::span<const std::string> CSLQELSubComponentList::AttributeNames() const {
    // Read without making the list of names, which a list without attributes never needs.
    const CdotQELParam* names = ParameterAt(Template(), kAttributes);
    return names ? names->GetValue().Strings() : std::span<const std::string>();
}

CSLQELSubComponentList::IndexArray* CSLQELSubComponentList::GetAttributeByName(TextView name) const {
    if (name.IsNull()) return nullptr;
    const std::span<const std::string> names = AttributeNames();
    const auto found =
        std::ranges::find_if(names, [&](const std::string& own) { return name.EqualsIgnoringCase(own); });
    // A name's position is also its column's index. An unknown name yields the number of names,
    // one past the last column, which the range reads as null.
    return IndexLists()[found - names.begin()];
}

int CSLQELSubComponentList::AddAttribute(TextView name) {
    std::vector<std::string>* names = MutableNames();
    if (!names) return -1;
    const int index = GetAttributeCount();
    // The new parameter goes directly behind the existing columns: with `firstColumn` 3 and two
    // attributes it is placed at 5, and the returned index is 2.
    CdotQELParam* column =
        Template()->Params().Add(name, TinyVariant(EVariantType::kIntArray), m_table->firstColumn + index);
    names->push_back(std::string(name));
    AddColumn(IndexArray(column)).Resize(m_table->count);
    return index;
}

int CSLQELSubComponentList::RemoveLastAttribute() {
    std::vector<std::string>* names = MutableNames();
    if (m_table->columns.empty() || !names || names->empty()) return kNotFound;
    CdotQELParams& parameters = Template()->Params();
    // The parameter is looked up through the last column, so this has to come before that column
    // is erased.
    parameters.Remove(parameters.IndexOf(m_table->columns[m_table->columns.size() - 1]->ParameterReference()));
    names->pop_back();
    m_table->columns.erase(m_table->columns.end() - 1);
    // The inputs may never have been made, or may be fewer than the columns, so one is dropped
    // only when they outnumber the columns.
    if (m_table->inputs.size() > m_table->columns.size()) m_table->inputs.pop_back();
    return kOk;
}

TextView CSLQELSubComponentList::GetInputSemantic(int index) const {
    if (!GetAttributeByIndex(index)) return nullptr;
    // Null means that there is no such attribute; empty text means that the attribute exists but
    // its input was never set.
    return index < std::ssize(m_table->inputs) ? TextView(m_table->inputs[index].semantic) : TextView("");
}

void CSLQELSubComponentList::SetInputSemantic(int index, TextView semantic) {
    if (Input* input = InputOf(index)) input->semantic = semantic;
}

TextView CSLQELSubComponentList::GetInputSource(int index) const {
    if (!GetAttributeByIndex(index)) return nullptr;
    return index < std::ssize(m_table->inputs) ? TextView(m_table->inputs[index].source) : TextView("");
}

void CSLQELSubComponentList::SetInputSource(int index, TextView source) {
    if (Input* input = InputOf(index)) input->source = source;
}

CSLQELSubComponentList::Input* CSLQELSubComponentList::InputOf(int index) {
    if (!GetAttributeByIndex(index)) return nullptr;
    // Makes inputs for all columns at once. Resizing can move them, so a pointer returned earlier
    // must not be kept across calls.
    if (index >= std::ssize(m_table->inputs)) m_table->inputs.resize(m_table->columns.size());
    return &m_table->inputs[index];
}

void CSLQELSubComponentList::BindAttributes(int firstColumn) {
    m_table->firstColumn = firstColumn;
    // The attribute count grows with each added column and so serves as the running offset: with
    // `firstColumn` 3, two names bind parameters 3 and 4.
    for (const std::string& name : AttributeNames()) AddColumn(ArrayAt(firstColumn + GetAttributeCount(), name));
}

int CSLQELSubComponentList::LongestColumn() const {
    int longest = 0;
    for (const IndexArray* column : IndexLists()) longest = std::max(longest, column->GetUsed());
    return longest;
}

CSLQELSubComponentList::IndexArray CSLQELSubComponentList::ArrayAt(int index, TextView name) const {
    return IndexArray(ParameterOrAppended(Template(), index, name, EVariantType::kIntArray));
}

std::vector<std::string>* CSLQELSubComponentList::MutableNames() const {
    CdotQELParam* names = ParameterAt(Template(), kAttributes);
    return names ? names->GetValue().MutableStrings() : nullptr;
}

CSLQELSubComponentList::IndexArray& CSLQELSubComponentList::AddColumn(const IndexArray& column) {
    return **m_table->columns.insert(m_table->columns.end(), std::make_unique<IndexArray>(column));
}

CSLQELVertexList::CSLQELVertexList(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source)
    : CSLQELSubComponentList(scene, parent, source) {
    BindAttributes(kFirstColumn);
    // The longest column bounds the stored count: 500 stored with 300 indices gives 300 vertices,
    // and a negative count gives 0.
    const int limit = GetAttributeCount() > 0 ? LongestColumn() : kMaxBareVertices;
    CSLQELSubComponentList::SetCount(std::clamp(StoredInt(kVertexCount), 0, limit));
}

int CSLQELVertexList::Synchronize() {
    StoreInt(kVertexCount, GetCount());
    return kOk;
}

int QELFaceList::Synchronize() {
    StoreText(kMaterial, MaterialName());
    return TraceFailure(CSLTemplate::Synchronize(), "CSLTemplate::Synchronize");
}

int QELFaceList::SetCount(int count) {
    const int status = CSLQELSubComponentList::SetCount(count);
    const bool resized = m_vertexIndices.Resize(count) == count;
    // An error from the columns is passed on as it is; only a success turns into `kFailed` when
    // the vertex indices could not be resized.
    return status == kOk && !resized ? kFailed : status;
}

QELFaceList::Shared QELFaceList::Share() const {
    Shared shared;
    shared.table = SharedTable();
    return shared;
}

void QELFaceList::BindNodes(int vertexIndices, std::int64_t storedCount) {
    // Bound before the attributes, so that parameters appended to a new template end up in the
    // order that the indexes expect.
    m_vertexIndices = IndexArray(
        ParameterOrAppendedSharingName(Template(), vertexIndices, kVertexIndicesName, EVariantType::kIntArray));
    BindAttributes(vertexIndices + 1);
    // A count that no array bears out must not be allocated.
    const int present = std::max(LongestColumn(), m_vertexIndices.GetUsed());
    QELFaceList::SetCount(static_cast<int>(std::clamp<std::int64_t>(storedCount, 0, present)));
}

CSLQELTriangleList::CSLQELTriangleList(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source)
    : QELFaceList(scene, parent, source) {
    // Multiplied in 64 bits, because 1,000,000,000 stored triangles would make 3,000,000,000
    // nodes, more than an `int` holds. `BindNodes` clamps before it narrows.
    BindNodes(kVertexIndices, std::int64_t{StoredInt(kTriangleCount)} * kCorners);
}

int CSLQELTriangleList::Synchronize() {
    // The division drops an incomplete triangle from the count: 7 nodes are stored as 2 triangles.
    StoreInt(kTriangleCount, GetTriangleCount());
    return QELFaceList::Synchronize();
}

QELCountedFaceList::QELCountedFaceList(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source,
                                       TextView nodeCountsName)
    : QELFaceList(scene, parent, source), m_nodeCounts(ArrayAt(kNodeCounts, nodeCountsName)) {
    BindNodes(kVertexIndices, StoredInt(kNodeTotal));
}

int QELCountedFaceList::Synchronize() {
    StoreInt(kNodeTotal, GetCount());
    StoreInt(kFaceCount, m_nodeCounts.GetUsed());
    const int status = QELFaceList::Synchronize();
    if (status != kOk) return status;
    // Checked last, because the node counts are changed separately from the nodes. On `kFailed`
    // here, the counts and the material have already been written.
    return NodeCountsFit(m_nodeCounts.Records(), GetVertexIndices().GetUsed()) ? kOk : kFailed;
}

}  // namespace lanthorn
