/*
 * Turns the host's content into JSON through one set of `Write` overloads that call one another. A
 * member is a key followed by `Write` of its value; lists, dictionaries and variants recurse into
 * what they hold, so overload resolution picks the form of nested values. Nodes recurse through
 * their children, which makes a scene one nested object. The functions at the end write a bare
 * value, for which the caller has already written the key.
 */
#include "host/tool/content_json.h"

#include <concepts>
#include <ranges>

#include "host/content/qel_animation_data.h"

namespace host {
namespace {

/// One `Write` for each type, so that lists and dictionaries of anything are written by the same two templates.
class ContentWriter {
public:
    explicit ContentWriter(JsonWriter& json) : m_json(json) {}

    void Write(const NodeContent& node) {
        const auto* mesh = dynamic_cast<const MeshContent*>(&node);
        m_json.Object([&] {
            Member("name", node.Name);
            // Goes straight to `Text`: given a `const char*`, `Write` would choose the `bool`
            // overload, as that conversion ranks above the one to `std::string`.
            m_json.Key("kind").Text(mesh ? "mesh" : dynamic_cast<const BoneContent*>(&node) ? "bone" : "node");
            Member("transform", node.Transform);
            if (mesh) {
                Member("positions", mesh->Positions);
                Member("geometry", mesh->Geometry);
            }
            Member("animations", *node.Animations);
            m_json.Key("children").Array([&] {
                for (const auto& child : node.Children) Write(*child);
            });
        });
    }

    void Write(const ModelContent& model) {
        m_json.Object([&] {
            // The pointer form of `any_cast` gives null when the tag is empty or holds another
            // type; the two members are then left out.
            if (const auto* data = std::any_cast<QELXNARuntime::QELAnimationData>(&model.Tag)) {
                Member("boneNames", data->BoneNames);
                Member("boneInvBindPoses", data->BoneInvBindPoses);
            }
            Member("bones", model.Bones);
            Member("meshes", model.Meshes);
        });
    }

    void Write(const BitmapContent& bitmap) {
        m_json.Object([&] {
            Member("width", bitmap.Width());
            Member("height", bitmap.Height());
            // One flat list, row by row: a 2 by 2 bitmap gives (0,0), (1,0), (0,1), (1,1). A
            // reader needs the width to find the rows. Each pixel is itself an array of its
            // components.
            m_json.Key("pixels").Array([&] {
                for (int y = 0; y < bitmap.Height(); ++y) {
                    for (int x = 0; x < bitmap.Width(); ++x) Write(bitmap.GetPixel(x, y));
                }
            });
        });
    }

private:
    template <typename T>
    void Member(std::string_view key, const T& value) {
        m_json.Key(key);
        Write(value);
    }

    // Needed beside the integral overload, which accepts `bool` too; as the non-template, this one
    // wins.
    void Write(bool value) { m_json.Bool(value); }
    void Write(float value) { m_json.Float(value); }
    void Write(std::integral auto value) { m_json.Integer(value); }
    // A string is also a contiguous range. Without this overload the list template would write it
    // as an array of character codes.
    void Write(const std::string& text) { m_json.Text(text); }
    // The 16 cells as one flat array, so the translation is at indexes 12 to 14.
    void Write(const Matrix& matrix) { Write(matrix.Cells); }
    void Write(const AnimationChannel& channel) { Write(channel.Keyframes()); }

    template <typename... Types>
    void Write(const std::variant<Types...>& value) {
        // The held type is not recorded. It shows only in the form of the value: a float is a
        // number, a `Vector3` an array of three.
        std::visit([&](const auto& held) { Write(held); }, value);
    }

    template <std::ranges::contiguous_range List>
    void Write(const List& list) {
        m_json.Array([&] {
            // Each element goes through the overloads again, so a vector of `Vector3` becomes an
            // array of arrays.
            for (const auto& element : list) Write(element);
        });
    }

    template <typename T>
    void Write(const Dictionary<T>& dictionary) {
        m_json.Object([&] {
            for (const auto& entry : dictionary) Member(entry.first, entry.second);
        });
    }

    void Write(const AnimationContent& animation) {
        m_json.Object([&] {
            Member("duration", animation.Duration);
            Member("channels", animation.Channels);
        });
    }

    void Write(const AnimationKeyframe& keyframe) {
        m_json.Object([&] {
            Member("time", keyframe.Time);
            Member("transform", keyframe.Transform);
        });
    }

    void Write(const GeometryContent& batch) {
        m_json.Object([&] {
            Member("material", batch.Material);
            Member("corners", batch.Corners);
            // An object keyed by channel name. The weight table is not written, since each weight
            // carries its bone's name.
            m_json.Key("channels").Object([&] {
                for (const VertexChannel& channel : batch.Channels) Member(channel.Name, channel.Values);
            });
        });
    }

    void Write(const BoneWeightCollection& weights) {
        m_json.Array([&] {
            // A corner without weights gives an empty array, so the list still has one entry for
            // each corner.
            for (std::size_t bone = 0; bone < weights.size(); ++bone) Write(weights[bone]);
        });
    }

    void Write(const BoneWeight& weight) {
        m_json.Object([&] {
            m_json.Key("bone").Text(weight.BoneName);
            Member("weight", weight.Weight);
        });
    }

    void Write(const std::shared_ptr<const MaterialContent>& material) {
        // The key is already written and must get a value, so a batch without a material shows
        // null.
        if (!material) return m_json.Null();
        m_json.Object([&] {
            Member("name", material->Name);
            // A material of neither type gets no "kind", but its opaque data and textures are
            // still written.
            if (const auto* basic = dynamic_cast<const BasicMaterialContent*>(material.get())) {
                m_json.Key("kind").Text("basic");
                Member("diffuseColor", basic->DiffuseColor);
                Member("emissiveColor", basic->EmissiveColor);
                Member("specularColor", basic->SpecularColor);
                Member("specularPower", basic->SpecularPower);
            } else if (const auto* effect = dynamic_cast<const EffectMaterialContent*>(material.get())) {
                m_json.Key("kind").Text("effect");
                Member("effect", effect->Effect.Filename);
            }
            Member("opaqueData", material->OpaqueData);
            Member("textures", material->Textures);
        });
    }

    void Write(const ExternalReference& reference) {
        m_json.Object([&] {
            Member("name", reference.Name);
            Member("filename", reference.Filename);
        });
    }

    void Write(const ModelBoneContent& bone) {
        m_json.Object([&] {
            Member("name", bone.Name);
            // The root shows -1, which is `kNoParent`.
            Member("parent", bone.Parent);
            Member("transform", bone.Transform);
        });
    }

    void Write(const ModelMeshContent& mesh) {
        m_json.Object([&] {
            Member("name", mesh.Name);
            Member("parentBone", mesh.ParentBone);
            Member("parts", mesh.MeshParts);
        });
    }

    /// Counts only: the scene already shows the same values corner by corner.
    void Write(const ModelMeshPartContent& part) {
        m_json.Object([&] {
            Member("vertexCount", part.Positions.size());
            // Three indices make a triangle: 36 indices give 12.
            Member("triangleCount", part.Indices.size() / 3);
        });
    }

    // The caller's writer, which has to outlive this object. The functions below make a
    // `ContentWriter` for a single call, so nothing is kept between calls but the state of the
    // writer itself.
    JsonWriter& m_json;
};

}  // namespace

void WriteJson(JsonWriter& json, const NodeContent& node) {
    ContentWriter(json).Write(node);
}

void WriteJson(JsonWriter& json, const ModelContent& model) {
    ContentWriter(json).Write(model);
}

void WriteJson(JsonWriter& json, const BitmapContent& bitmap) {
    ContentWriter(json).Write(bitmap);
}

}  // namespace host
