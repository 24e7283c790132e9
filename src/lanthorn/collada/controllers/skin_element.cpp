/*
 * Converts a "skin" element to SkinData and back. Reading looks up the sources, makes the joints
 * from the names and matrices, and only then walks the influences, since each of them is stored in
 * the joint that it names. Writing first fills a full table of vertex rows and joint columns and
 * gathers the distinct weights on the way. Only when that table fits is the element emptied and
 * rebuilt, so a refusal leaves it untouched. Weights are percentages in SkinData and fractions in
 * the document, and matrices are transposed on each crossing.
 */
#include "lanthorn/collada/controllers/skin_element.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "lanthorn/base/number_text.h"
#include "lanthorn/collada/controllers/controller_elements.h"
#include "lanthorn/collada/document/elements.h"

namespace lanthorn {
namespace {

constexpr std::size_t kMatrixSize = 16;
constexpr int kMatrixWidth = 4;
// As a joint index in "v" it stands for the bind shape, both when read and when written.
constexpr int kBindShapeJoint = -1;

// The caller must have checked that 16 * (index + 1) cells exist, as the span does not. Index 2
// takes cells 32 to 47.
CDYBCMatrix4x4 MatrixAt(std::span<const float> cells, std::size_t index) {
    return CDYBCMatrix4x4(cells.subspan(index * kMatrixSize).first<kMatrixSize>()).Transpose();
}

// Takes its matrix by value because Transpose works in place, and the caller's must keep its
// layout.
void AppendMatrix(std::vector<float>& cells, CDYBCMatrix4x4 matrix) {
    matrix.Transpose();
    // Adding zero keeps a cell from being written as "-0.000000".
    for (std::size_t cell = 0; cell < kMatrixSize; ++cell) cells.push_back(matrix.Get(static_cast<int>(cell)) + 0.0f);
}

/// Where the two indexes stand in each influence of "v".
struct InfluenceLayout {
    // The stride is one more than the largest offset of any input, so numbers of inputs that are
    // not used here are stepped over. Offsets 0, 1 and 3 give a stride of 4.
    explicit InfluenceLayout(const CCOLLADATemplate& vertexWeights)
        : joint(OffsetOf(FindInput(vertexWeights, "JOINT"), 0)),
          weight(OffsetOf(FindInput(vertexWeights, "WEIGHT"), 1)),
          stride(std::max(joint, weight) + 1) {
        for (const CCOLLADATemplate* input : vertexWeights.Children("input")) {
            stride = std::max(stride, OffsetOf(input, 0) + 1);
        }
    }

    // May be negative when the document says so; ReadInfluences refuses that for the two offsets
    // it indexes with.
    static std::int64_t OffsetOf(const CCOLLADATemplate* input, int ifAbsent) {
        const TextView text = AttributeOf(input, "offset");
        return text.IsNull() ? ifAbsent : ParseInt(text);
    }

    std::int64_t joint;
    std::int64_t weight;
    // Initialised from the two fields above, so it has to stay declared after them.
    std::int64_t stride;
};

/// Null for an index that is no joint.
SkinInfluences* InfluencesOf(SkinData& data, int joint) {
    if (joint == kBindShapeJoint) return &data.bindShapeInfluences;
    return joint >= 0 && joint < std::ssize(data.joints) ? &data.joints[joint].influences : nullptr;
}

// Walks "v" one influence at a time, and drops what it has read from the front of `indexes`. So
// the size test for each vertex is against what is left: a count of 3 with a stride of 2 needs 6
// more numbers. On false, `data` is partly filled and must be thrown away.
bool ReadInfluences(SkinData& data, const InfluenceLayout& layout, std::span<const std::int32_t> counts,
                    std::span<const std::int32_t> indexes, std::span<const float> weights) {
    if (layout.joint < 0 || layout.weight < 0) return false;
    for (const std::int32_t count : counts) {
        // The stride has 64 bits, so the product is not cut to the 32 bits of the count.
        if (count < 0 || count * layout.stride > std::ssize(indexes)) return false;
        for (int i = 0; i < count; ++i, indexes = indexes.subspan(layout.stride)) {
            SkinInfluences* influences = InfluencesOf(data, indexes[layout.joint]);
            // An unknown joint is passed over before its weight index is looked at, so that index
            // cannot make the skin count as damaged.
            if (!influences) continue;
            const std::int32_t weight = indexes[layout.weight];
            if (weight < 0 || weight >= std::ssize(weights)) return false;
            // vertexCount is still the number of the vertex being read. If it names a joint twice,
            // the last weight wins. A weight of 0.25 is kept as 25.
            SetInfluence(*influences, {data.vertexCount, static_cast<float>(weights[weight] * 100.0)});
        }
        // Also for a vertex without influences, or the later ones would get the wrong numbers.
        ++data.vertexCount;
    }
    return true;
}

bool ReadJoints(SkinData& data, const CCOLLADATemplate& nameArray, std::span<const float> matrices) {
    const std::vector<TextView> names = SplitNames(nameArray.Text());
    // Three names need 48 numbers. Surplus matrices are ignored.
    if (matrices.size() < names.size() * kMatrixSize) return false;
    data.jointNames = {names.begin(), names.end()};
    data.namesAreSIDs = nameArray.IsNamed("Name_array");
    // The order of the names is kept, because the joint indexes in "v" count along it.
    for (std::size_t joint = 0; joint < names.size(); ++joint) data.joints.push_back({MatrixAt(matrices, joint), {}});
    return true;
}

/// The weights of a skin without repeats, in the order in which they were first asked for.
class DistinctWeights {
public:
    /// Of the earliest that lies within the tolerance.
    int IndexOf(float percent) {
        constexpr double kTolerance = 1e-5;
        const auto weight = static_cast<float>(percent * 0.01);
        const int unlisted = static_cast<int>(m_values.size());
        int index = unlisted;
        // Keys are sorted, so only the few around the weight are visited. With 0.5 and 0.500015
        // listed in that order, 0.500008 lies near both and gets the index of 0.5.
        for (auto near = m_indexes.lower_bound(weight - kTolerance);
             near != m_indexes.end() && near->first <= weight + kTolerance; ++near) {
            if (std::fabs(near->first - weight) < kTolerance) index = std::min(index, near->second);
        }
        if (index == unlisted) {
            // The first weight of a cluster stands for those near it that come later. The index is
            // its place in m_values, so the two containers must grow together.
            m_indexes.emplace(weight, index);
            m_values.push_back(weight);
        }
        return index;
    }

    int IndexOfZero() {
        // Zero is listed only once a cell needs it. The remembered index stays right, since
        // entries are not removed and later ones get higher indexes.
        if (!m_zero) m_zero = IndexOf(0);
        return *m_zero;
    }

    std::span<const float> Values() const { return m_values; }

private:
    std::vector<float> m_values;
    std::map<double, int> m_indexes;
    std::optional<int> m_zero;
};

/// The content of "v": a row for each vertex, with a pair of indexes for each column.
void FillColumn(std::span<std::int32_t> table, std::int64_t columnCount, std::int64_t column, int joint,
                const SkinInfluences& influences, DistinctWeights& weights) {
    auto next = influences.begin();
    int vertex = 0;
    // A row takes two numbers for each column: with 3 columns, column 1 fills 2 and 3, then 8 and
    // 9, then 14 and 15.
    for (std::int64_t at = 2 * column; at < std::ssize(table); at += 2 * columnCount, ++vertex) {
        // Influences are taken in one pass, which relies on their order by vertex. One that came
        // too late would block those after it, and their cells would refer to zero.
        const bool isInfluenced = next != influences.end() && next->vertex == vertex;
        table[at] = joint;
        table[at + 1] = isInfluenced ? weights.IndexOf((next++)->percent) : weights.IndexOfZero();
    }
}

CCOLLADATemplate* WriteJointSource(CCOLLADATemplate& skin, TextView id, const SkinData& data) {
    CCOLLADATemplate* source =
        WriteCOLLADASource(skin, id, "Joints", TinyVariant::String(JoinNames(data.jointNames)),
                           static_cast<int>(data.joints.size()), 1, data.namesAreSIDs ? "Name" : "IDREF");
    // ReadJoints tells "sid"s from ids by this very element name.
    if (data.namesAreSIDs) NameArrayOf(source)->Name().SetText("Name_array");
    return source;
}

CCOLLADATemplate* WriteMatrixSource(CCOLLADATemplate& skin, TextView id, const SkinData& data) {
    std::vector<float> cells;
    for (const SkinJoint& joint : data.joints) AppendMatrix(cells, joint.inverseBind);
    return WriteCOLLADASource(skin, id, "Matrices", TinyVariant::FloatArray(cells, kMatrixWidth),
                              static_cast<int>(data.joints.size()), kMatrixSize, "float4x4");
}

void WriteBindShape(CCOLLADATemplate& skin, const SkinData& data) {
    std::vector<float> cells;
    AppendMatrix(cells, data.bindShape);
    skin.AddChild("bind_shape_matrix")->AddParameter("array", TinyVariant::FloatArray(cells, kMatrixWidth));
}

}  // namespace

void SetInfluence(SkinInfluences& influences, SkinInfluence influence) {
    // Removed before the new weight is looked at, so that a 0 can also take a weight away: 30 and
    // then 0 for vertex 4 leave no entry for it.
    if (!influences.empty() && influences.back().vertex == influence.vertex) influences.pop_back();
    if (influence.percent != 0 && std::isfinite(influence.percent)) influences.push_back(influence);
}

CDYBCMatrix4x4 ReadBindShape(const CCOLLADATemplate& skin) {
    const std::span<const float> cells = FloatsOf(skin.Child("bind_shape_matrix"));
    return cells.size() >= kMatrixSize ? MatrixAt(cells, 0) : CDYBCMatrix4x4();
}

SkinReading ReadSkin(const CCOLLADATemplate& skin, DocumentIndex& index) {
    const CCOLLADATemplate* joints = skin.Child("joints");
    const CCOLLADATemplate* names = NameArrayOf(SourceOfInput(index, joints, "JOINT"));
    const CCOLLADATemplate* matrices = FloatArrayOf(SourceOfInput(index, joints, "INV_BIND_MATRIX"));
    const CCOLLADATemplate* vertexWeights = skin.Child("vertex_weights");
    const CCOLLADATemplate* weights = FloatArrayOf(SourceOfInput(index, vertexWeights, "WEIGHT"));
    // An absent element gives an empty reading that is not marked as damaged. The test of
    // `weights`, which are looked up through vertexWeights, has to stay ahead of the calls on
    // vertexWeights.
    if (!names || !matrices || !weights || !vertexWeights->Child("vcount") || !vertexWeights->Child("v")) return {};

    const auto counts = vertexWeights->Child("vcount")->Value().Elements<std::int32_t>();
    const auto indexes = vertexWeights->Child("v")->Value().Elements<std::int32_t>();
    const std::size_t bindShapeSize = FloatsOf(skin.Child("bind_shape_matrix")).size();
    SkinData data;
    data.bindShape = ReadBindShape(skin);
    // No bind shape is fine, but one of 1 to 15 cells is damage. ReadJoints must run before
    // ReadInfluences, which finds no joints to fill otherwise.
    const bool isSound = (bindShapeSize == 0 || bindShapeSize >= kMatrixSize) &&
                         ReadJoints(data, *names, FloatsOf(matrices)) &&
                         ReadInfluences(data, InfluenceLayout(*vertexWeights), counts, indexes, FloatsOf(weights));
    if (!isSound) return {std::nullopt, true};
    return {std::move(data), false, counts.size() + indexes.size()};
}

bool WriteSkin(CCOLLADATemplate& skin, TextView controllerID, const SkinData& data) {
    const int jointCount = static_cast<int>(data.joints.size());
    // The bind shape gets a column, the last, only if it holds some vertex.
    const int columnCount = jointCount + (data.bindShapeInfluences.empty() ? 0 : 1);
    // Counted in 64 bits, as 200 columns and 6,000,000 vertices already make 2,400,000,000
    // indexes, more than an int holds.
    const std::int64_t indexCount = std::int64_t{2} * columnCount * data.vertexCount;
    // One line of values, which every reader takes: some fail on a "v" that starts with a line feed.
    TinyVariant indexes(EVariantType::kIntArray);
    if (!std::in_range<int>(indexCount) || !indexes.Resize(static_cast<int>(indexCount))) return false;

    DistinctWeights weights;
    // All columns come before the weight source is written, because filling them is what collects
    // the weights.
    for (int column = 0; column < columnCount; ++column) {
        const bool isJoint = column < jointCount;
        FillColumn(indexes.Elements<std::int32_t>(), columnCount, column, isJoint ? column : kBindShapeJoint,
                   isJoint ? data.joints[column].influences : data.bindShapeInfluences, weights);
    }

    KeepOnlyExtras(skin);
    WriteBindShape(skin, data);
    const CCOLLADATemplate* jointSource = WriteJointSource(skin, controllerID, data);
    const CCOLLADATemplate* matrixSource = WriteMatrixSource(skin, controllerID, data);
    const CCOLLADATemplate* weightSource =
        WriteCOLLADASource(skin, controllerID, "Weights", TinyVariant::FloatArray(weights.Values()),
                           static_cast<int>(weights.Values().size()), 1, "float");

    CCOLLADATemplate* joints = skin.AddChild("joints");
    AddSourceInput(*joints, "JOINT", *jointSource);
    AddSourceInput(*joints, "INV_BIND_MATRIX", *matrixSource);

    CCOLLADATemplate* vertexWeights = skin.AddChild("vertex_weights");
    vertexWeights->AddAttribute("count", FormatInt(data.vertexCount));
    // Offsets 0 and 1 match the pairs that FillColumn lays down.
    AddSourceInput(*vertexWeights, "JOINT", *jointSource, 0);
    AddSourceInput(*vertexWeights, "WEIGHT", *weightSource, 1);
    // Rows are full, so the counts are all alike: with 3 joints and a bind shape column, each
    // vertex has 4.
    const std::vector<std::int32_t> counts(data.vertexCount, columnCount);
    vertexWeights->AddChild("vcount")->AddParameter("array", TinyVariant::IntArray(counts));
    vertexWeights->AddChild("v")->AddParameter("array", std::move(indexes));
    return true;
}

}  // namespace lanthorn
