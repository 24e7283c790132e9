// Meshes: their positions, the attributes of their corners, and their skin weights.
#include <algorithm>

#include "host/content/mesh_builder.h"
#include "lanthorn/base/number_text.h"
#include "lanthorn/pipeline/host_text.h"
#include "lanthorn/pipeline/importer.h"
#include "lanthorn/scene/appearance/base_material.h"
#include "lanthorn/scene/geometry/envelope.h"
#include "lanthorn/scene/geometry/qel_mesh.h"

namespace LT4XNA {
namespace {

using namespace lanthorn;
using AttributeList = CSLQELShape::AttributeList;
using Column = std::span<const std::int32_t>;
using Influence = host::BoneWeightTable::Influence;

constexpr int kNoChannel = -1;
constexpr int kNoComponent = -1;
/// Stands for the width that each list declares, less the index that an indexed shape puts first.
constexpr int kOwnWidth = 0;
constexpr std::size_t kMaxListsOfSemantic = host::MeshBuilder::kMaxVertexChannels;

/// A kind of attribute that becomes vertex channels.
struct Semantic {
    TextView name;
    std::string (*channelName)(int usageIndex);
    /// The floats that are read for an element. A wider list keeps its own width from one element to the next.
    int width;
};

constexpr Semantic kSemantics[] = {
    {CSLQELShape::kNormal, host::VertexChannelNames::Normal, 3},
    {CSLQELShape::kColor, host::VertexChannelNames::Color, 4},
    {CSLQELShape::kTexCoord, host::VertexChannelNames::TextureCoordinate, kOwnWidth},
};

/// The component of a texture coordinate that runs the other way in the host. Of four it is the third, not v.
constexpr int FlippedComponent(int width) {
    return width == 2 || width == 3 ? 1 : width == 4 ? 2 : kNoComponent;
}

/// An attribute list and the channel that it fills.
struct Attribute {
    const AttributeList* list;
    int width;
    bool isTexCoord = false;
    int channel = kNoChannel;
};

/// An attribute with a column whose indexes all lie in its list.
struct AttributeReader {
    template <std::size_t kWidth>
    std::array<float, kWidth> At(std::size_t row) const {
        std::array<float, kWidth> element;
        std::copy_n(values + stride * static_cast<std::size_t>(column[row]), kWidth, element.begin());
        if constexpr (FlippedComponent(kWidth) != kNoComponent) {
            float& component = element[FlippedComponent(kWidth)];
            if (attribute.isTexCoord) component = static_cast<float>(1.0 - component);
        }
        return element;
    }

    Attribute attribute;
    /// At the first float of the value that an element holds.
    const float* values;
    std::size_t stride;
    Column column;
};

float FractionOf(float percentage) {
    return std::clamp(static_cast<float>(percentage / 100.0), 0.0F, 1.0F);
}

/// Feeds one mesh to the host's builder. Its operations are called in their order.
class MeshConverter {
public:
    explicit MeshConverter(const CSLQELMesh& mesh)
        : m_mesh(mesh),
          m_builder(host::MeshBuilder::StartMesh(CDYBCString2String(mesh.GetName()))),
          m_indexWidth(mesh.QELShape() && mesh.QELShape()->GetShapeType() == EQELShapeType::kIndexed ? 1 : 0) {
        m_builder.SwapWindingOrder = true;
    }

    /// False when the mesh has no vertices. Throws when it has vertices without positions.
    bool CreatePositions() {
        const CSLQELVertexList* vertices = m_mesh.QELVertexList();
        if (!vertices || vertices->GetCount() == 0) return false;
        const AttributeList* list = m_mesh.QELShape() ? m_mesh.QELShape()->GetVertexPositionList() : nullptr;
        if (!list) m_builder.Fail("its vertices have no POSITION list");
        // The column bears the name of the list, which is "position" in every file written so far.
        const auto* column = vertices->GetAttributeByName("position");
        if (!column) column = vertices->GetAttributeByName(list->GetName());
        if (!column) {
            m_builder.Fail(Join("its vertex list has no column for the POSITION list \"", list->GetName(), "\""));
        }

        const AttributeReader positions = Bind({list, 3}, column->Records());
        m_vertexCount = positions.column.size();
        m_builder.ReservePositions(m_vertexCount);
        for (std::size_t vertex = 0; vertex < m_vertexCount; ++vertex) {
            const auto [x, y, z] = positions.At<3>(vertex);
            m_builder.CreatePosition(x, y, z);
        }
        return true;
    }

    void CreateAttributeChannels() {
        for (const Semantic& semantic : kSemantics) {
            std::vector<Attribute>& attributes = m_attributes.emplace_back();
            for (const AttributeList* list = m_mesh.QELShape()->GetFirstAttributeListBySemantic(semantic.name); list;
                 list = m_mesh.QELShape()->GetNextAttributeListBySemantic(semantic.name)) {
                // Even a list that gets no channel is looked for in every triangle list.
                if (attributes.size() == kMaxListsOfSemantic) {
                    m_builder.Fail(
                        Join("there are more than ", FormatInt(kMaxListsOfSemantic), " ", semantic.name, " lists"));
                }
                const bool isTexCoord = semantic.width == kOwnWidth;
                const int width =
                    isTexCoord ? static_cast<int>(list->GetAttributeType()) - m_indexWidth : semantic.width;
                const int channel = CreateChannel(semantic.channelName(static_cast<int>(attributes.size())), width);
                attributes.push_back({list, width, isTexCoord, channel});
            }
        }
    }

    /// An envelope whose deformer the scene lacks counts as absent.
    void CreateWeightChannel(std::span<CSLEnvelope* const> listed) {
        std::vector<const CSLEnvelope*> envelopes;
        std::vector<std::string> bones;
        for (const CSLEnvelope* envelope : listed) {
            if (!envelope->GetDeformer()) continue;
            envelopes.push_back(envelope);
            bones.push_back(CDYBCString2String(envelope->GetDeformer()->GetName()));
        }
        if (bones.empty()) return;

        std::vector<Influence> influences;
        m_weights =
            std::make_shared<const host::BoneWeightTable>(std::move(bones), m_vertexCount, [&](std::size_t bone) {
                ConvertInfluences(*envelopes[bone], influences);
                return std::span<const Influence>(influences);
            });
        m_weightChannel = m_builder.CreateVertexChannel(host::VertexChannelNames::Weights(), m_weights);
    }

    /// Without a material, or without a column for a channel, what the triangles before had carries over.
    void AddTriangles(const CSLQELTriangleList& triangles, std::shared_ptr<const host::MaterialContent> material) {
        if (material) m_builder.SetMaterial(std::move(material));
        const Column vertices = triangles.GetVertexIndices().Records();
        RequireWithin(vertices, m_vertexCount, "the vertex list");
        const std::vector<AttributeReader> readers = BindColumns(triangles);

        m_builder.ReserveTriangles(triangles.GetTriangleCount());
        for (std::size_t corner = 0; corner < vertices.size(); ++corner) {
            for (const AttributeReader& reader : readers) SetChannelData(reader, corner);
            if (m_weights) m_builder.SetVertexChannelData(m_weightChannel, (*m_weights)[vertices[corner]]);
            m_builder.AddTriangleVertex(vertices[corner]);
        }
    }

    std::unique_ptr<host::MeshContent> Finish() { return m_builder.FinishMesh(); }

private:
    int CreateChannel(std::string name, int width) {
        switch (width) {
            case 1: return m_builder.CreateVertexChannel<float>(std::move(name));
            case 2: return m_builder.CreateVertexChannel<host::Vector2>(std::move(name));
            case 3: return m_builder.CreateVertexChannel<host::Vector3>(std::move(name));
            case 4: return m_builder.CreateVertexChannel<host::Vector4>(std::move(name));
            default: return kNoChannel;
        }
    }

    void SetChannelData(const AttributeReader& reader, std::size_t corner) {
        const int channel = reader.attribute.channel;
        switch (reader.attribute.width) {
            case 1: return m_builder.SetVertexChannelData(channel, reader.At<1>(corner)[0]);
            case 2: return m_builder.SetVertexChannelData(channel, reader.At<2>(corner));
            case 3: return m_builder.SetVertexChannelData(channel, reader.At<3>(corner));
            default: return m_builder.SetVertexChannelData(channel, reader.At<4>(corner));
        }
    }

    /// Of each semantic, the lists before the first one that the triangles have no column for.
    std::vector<AttributeReader> BindColumns(const CSLQELTriangleList& triangles) const {
        std::vector<AttributeReader> readers;
        for (const std::vector<Attribute>& attributes : m_attributes) {
            for (const Attribute& attribute : attributes) {
                const auto* column = triangles.GetAttributeByName(attribute.list->GetName());
                if (!column) break;
                if (attribute.channel != kNoChannel) readers.push_back(Bind(attribute, column->Records()));
            }
        }
        return readers;
    }

    AttributeReader Bind(const Attribute& attribute, Column column) const {
        const AttributeList& list = *attribute.list;
        const std::string description = Join("the ", list.GetSemantic(), " list \"", list.GetName(), "\"");
        const int storedWidth = static_cast<int>(list.GetAttributeType());
        if (storedWidth < m_indexWidth + attribute.width && !column.empty()) {
            m_builder.Fail(Join(description, " is too narrow: ", FormatInt(m_indexWidth + attribute.width),
                                " floats an element are needed, and it has ", FormatInt(storedWidth)));
        }
        RequireWithin(column, list.GetCount(), description);
        return {attribute, list.GetAttributeArray().ArrayPtr() + m_indexWidth, static_cast<std::size_t>(storedWidth),
                column};
    }

    void RequireWithin(Column indexes, std::size_t count, TextView list) const {
        for (const std::int32_t index : indexes) {
            if (static_cast<std::size_t>(index) >= count) FailOutside(FormatInt(index), list, count);
        }
    }

    void ConvertInfluences(const CSLEnvelope& envelope, std::vector<Influence>& influences) const {
        influences.clear();
        for (const auto [vertex, percentage] : envelope.GetVertexWeightList().Records()) {
            if (!(vertex >= 0 && vertex < static_cast<double>(m_vertexCount))) {
                const TextView bone = envelope.GetDeformer()->GetName();
                FailOutside(Join(FormatInt(TruncateToInt64(vertex)), " in the envelope of \"", bone, "\""),
                            "the vertex list", m_vertexCount);
            }
            influences.push_back({static_cast<std::uint32_t>(vertex), FractionOf(percentage)});
        }
    }

    [[noreturn]] void FailOutside(TextView index, TextView list, std::size_t count) const {
        m_builder.Fail(Join("index ", index, " lies outside ", list, ", whose length is ", std::to_string(count)));
    }

    const CSLQELMesh& m_mesh;
    host::MeshBuilder m_builder;
    /// An indexed shape starts each element with the index of the value that it holds.
    int m_indexWidth;
    std::size_t m_vertexCount = 0;
    /// For each semantic, its lists in the shape's order.
    std::vector<std::vector<Attribute>> m_attributes;
    int m_weightChannel = kNoChannel;
    /// Null without a weight channel.
    std::shared_ptr<const host::BoneWeightTable> m_weights;
};

}  // namespace

std::unique_ptr<host::MeshContent> Importer::ConvertMeshFromLanthorn(const CSLModel& model) const {
    const auto& mesh = dynamic_cast<const CSLQELMesh&>(*model.Primitive());
    MeshConverter converter(mesh);
    if (!converter.CreatePositions()) return converter.Finish();

    converter.CreateAttributeChannels();
    converter.CreateWeightChannel(model.GetEnvelopeList());
    for (const CSLQELTriangleList* triangles : mesh.QELTriangleLists()) {
        const CSLBaseMaterial* material = triangles->GetMaterial();
        converter.AddTriangles(*triangles, material ? FindMaterial(material->GetName()) : nullptr);
    }
    return converter.Finish();
}

}  // namespace LT4XNA
