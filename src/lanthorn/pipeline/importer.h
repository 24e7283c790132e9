#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/content/component.h"
#include "host/content/mesh_content.h"
#include "lanthorn/base/text_view.h"
#include "lanthorn/fileio/templates/variant.h"

namespace lanthorn {
class CdotQELParam;
class CSLAction;
class CSLFCurve;
class CSLMaterialLibrary;
class CSLModel;
class CSLQELMaterial;
class CSLScene;
enum class EFCurveInterpolationType;
}  // namespace lanthorn

namespace LT4XNA {

/// Imports a dotQEL scene of version 5.0 or later as a tree of nodes, bones and meshes, with their materials, and
/// with the animation of their transforms sampled at every whole frame. One import at a time for each object.
class Importer final : public host::ContentImporter<host::NodeContent> {
public:
    /// Two keys can ask for any number of keyframes, of 72 bytes each. More than these end the import. The scene's
    /// limit also counts, as keyframes, what every action spends anew on every model.
    static constexpr std::int64_t kMaxKeyframesOfChannel = 1'000'000;
    static constexpr std::int64_t kMaxKeyframesOfScene = 10'000'000;

    Importer();
    ~Importer() override;

    /// The tree of the first model that has a transform, which also holds all animations. Null when there is no such
    /// model, as in a COLLADA document or a 3.x file, and when the file cannot be read; the context has the reason
    /// then. Throws `host::ContentError` for a duplicate name, a damaged mesh or texture path, and animations that
    /// cannot be sampled.
    std::unique_ptr<host::NodeContent> Import(const std::string& filename, host::BuildContext& context) override;

    /// Resolves a path against the folder of the scene's file; see `ResolveAgainstFile`.
    static std::string BuildAbsolutePath(const lanthorn::CSLScene& scene, lanthorn::TextView relativePath);

private:
    using CSLModel = lanthorn::CSLModel;
    using SharedMaterial = std::shared_ptr<const host::MaterialContent>;

    /// What a parameter held before an action's curve drove it.
    struct LoadedValue {
        lanthorn::CdotQELParam* parameter;
        lanthorn::TinyVariant value;
    };

    // importer.cpp
    int ConvertSceneFromLanthorn();
    void MarkBones(const CSLModel& model);
    /// Null for a model that yields no node.
    std::unique_ptr<host::NodeContent> ConvertNodeFromLanthorn(const CSLModel& model);
    std::unique_ptr<host::NodeContent> CreateNode(const CSLModel& model) const;
    /// The model's ancestors must have been converted.
    static void ConvertTransformFromLanthorn(const CSLModel& model, host::NodeContent& node);
    std::unique_ptr<host::NodeContent> TakeRoot();
    void EndImport();

    // importer_meshes.cpp
    std::unique_ptr<host::MeshContent> ConvertMeshFromLanthorn(const CSLModel& model) const;

    // importer_materials.cpp
    void ConvertMaterialLibraryFromLanthorn(const lanthorn::CSLMaterialLibrary& library);
    SharedMaterial ConvertMaterialFromLanthorn(const lanthorn::CSLQELMaterial& material) const;
    /// The first of exactly that name, or null.
    SharedMaterial FindMaterial(lanthorn::TextView name) const;

    // importer_animations.cpp
    void ConvertAnimations();
    /// Throws when the scene's total gets beyond its limit.
    void CountKeyframes(std::int64_t count);
    /// The first model with a transform and no primitive, whose mixer alone counts; or null.
    static CSLModel* FindFirstModel(CSLModel& model);
    void ConvertNodeAnimationFromLanthorn(const CSLModel& model, host::NodeContent& root, const std::string& name);
    void ConvertTransformAnimationsFromLanthorn(const CSLModel& model, const host::NodeContent& node,
                                                host::NodeContent& root, const std::string& name);
    void ConvertTransformAnimationFromLanthorn(const CSLModel& model, const host::NodeContent& node,
                                               host::AnimationContent& animation);
    static void RemoveNodeAnimation(const CSLModel& model);
    void ApplyAction(CSLModel& model, const lanthorn::CSLAction& action);
    /// Null when the path names no parameter of a transform in the mixer's tree, or one that has a curve. Reports a
    /// path that names a model outside that tree.
    lanthorn::CSLFCurve* CreateActionCurve(CSLModel& model, const lanthorn::CSLAction& action, lanthorn::TextView path,
                                           lanthorn::EFCurveInterpolationType interpolation);
    void RestoreLoadedValues();

    std::unique_ptr<lanthorn::CSLScene> m_pPLXScene;
    host::BuildContext* m_Context = nullptr;
    /// The first node that was created.
    host::NodeContent* m_Root = nullptr;
    /// Owns the nodes without a parent, of which the root is one.
    std::vector<std::unique_ptr<host::NodeContent>> m_Trees;
    host::Dictionary<const host::NodeContent*> m_Nodes{"node"};
    /// In the order of the scene's library.
    std::vector<SharedMaterial> m_MaterialLibrary;
    std::unordered_map<std::string_view, std::size_t> m_MaterialIndexes;
    std::vector<LoadedValue> m_LoadedValues;
    std::int64_t m_KeyframeCount = 0;
};

}  // namespace LT4XNA
