// The course of an import, and the tree of nodes with their transforms.
#include "lanthorn/pipeline/importer.h"

#include <algorithm>

#include "lanthorn/pipeline/asset_path.h"
#include "lanthorn/pipeline/host_matrix.h"
#include "lanthorn/pipeline/host_text.h"
#include "lanthorn/scene/core/scene.h"
#include "lanthorn/scene/geometry/envelope.h"
#include "lanthorn/scene/model/model.h"
#include "lanthorn/scene/transform/qel_base_pose.h"
#include "lanthorn/scene/transform/qel_transform.h"

namespace LT4XNA {
namespace {

using namespace lanthorn;

constexpr std::uint32_t kBoneFlag = 0x10000000;
/// The model that holds an animator's handles, which a game has no use for.
constexpr std::string_view kSkippedModel = "RigControls";

// Any flag counts, not just kBoneFlag: a model with other flags also becomes a bone and stops the
// climb in MarkBones.
bool IsBone(const CSLModel& model) {
    return model.GetFlags() != 0;
}

// The callbacks hold the context by reference, so the scene must not outlive it; EndImport
// destroys the scene before Import returns.
std::unique_ptr<CSLScene> CreateReportingScene(host::BuildContext& context) {
    auto scene = std::make_unique<CSLScene>();
    scene->SetParserMessageCallback([&context](const char* text, EParserMessageLevel level) {
        if (level != EParserMessageLevel::kInfo) context.ReportProblem(TextView(text));
    });
    const auto report = [&context](CSLMessageHandler&, EMessageLevel, const char* text) {
        context.ReportProblem(TextView(text));
        return true;
    };
    *scene->MessageHandler() = CSLMessageHandler(nullptr, report, report, report, nullptr, nullptr);
    return scene;
}

CDYBCMatrix4x4 BasePoseMatrix(CSLQELBasePose& pose) {
    pose.ComputeMatrix();
    return pose.GetMatrix();
}

/// From the scene's space to that of the model as it was bound; the identity where there is no such matrix.
CDYBCMatrix4x4 InverseBindMatrix(const CSLModel& model) {
    CDYBCMatrix4x4 inverse;
    if (CSLQELBasePose* pose = model.GetQELBasePose()) {
        BasePoseMatrix(*pose).GetInverse(inverse);
    } else if (const CSLQELTransform* transform = model.QELTransform()) {
        transform->GetGlobalMatrix().GetInverse(inverse);
    }
    return inverse;
}

}  // namespace

Importer::Importer() = default;

Importer::~Importer() = default;

std::unique_ptr<host::NodeContent> Importer::Import(const std::string& filename, host::BuildContext& context) {
    // The destructor runs after the return value is built, and also when a conversion throws.
    // TakeRoot has thus moved the root out of m_Trees before EndImport destroys the rest.
    struct EndOnExit {
        Importer& importer;
        ~EndOnExit() { importer.EndImport(); }
    } const end{*this};

    m_Context = &context;
    CDYBCString path;
    String2CDYBCString(filename, path);
    m_pPLXScene = CreateReportingScene(context);
    if (m_pPLXScene->Open(path) == kOk && m_pPLXScene->Read() == kOk) ConvertSceneFromLanthorn();
    return TakeRoot();
}

// A null m_Root matches nothing, since m_Trees holds no null entries. Any other root is found
// there: none of its ancestors had a transform, so no node took it as a child.
std::unique_ptr<host::NodeContent> Importer::TakeRoot() {
    const auto root = std::ranges::find_if(m_Trees, [this](const auto& tree) { return tree.get() == m_Root; });
    return root == m_Trees.end() ? nullptr : std::move(*root);
}

// What refers to other data goes first: loaded values point into the scene, the keys of
// m_MaterialIndexes are views of names in m_MaterialLibrary, and m_Nodes points at nodes that
// m_Trees owns.
void Importer::EndImport() {
    m_LoadedValues.clear();
    m_KeyframeCount = 0;
    m_MaterialIndexes.clear();
    m_MaterialLibrary.clear();
    m_Nodes.Clear();
    m_Root = nullptr;
    m_Trees.clear();
    if (m_pPLXScene) m_pPLXScene->Close();
    m_pPLXScene.reset();
    m_Context = nullptr;
}

std::string Importer::BuildAbsolutePath(const CSLScene& scene, TextView relativePath) {
    return ResolveAgainstFile(scene.FileName().View(), relativePath);
}

// Materials come first because meshes look them up, and bones are marked before CreateNode chooses
// a type by the flags. Animations need the finished m_Nodes and m_Root.
int Importer::ConvertSceneFromLanthorn() {
    CSLModel& root = *m_pPLXScene->Root();
    // A transform outside of any model has landed on the root, which is not to become a node.
    root.ConnectQELTransform(nullptr);

    ConvertMaterialLibraryFromLanthorn(*m_pPLXScene->GetMaterialLibrary());
    MarkBones(root);
    ConvertNodeFromLanthorn(root);
    if (m_Root) ConvertAnimations();
    return kOk;
}

void Importer::MarkBones(const CSLModel& model) {
    for (const CSLEnvelope* envelope : model.GetEnvelopeList()) {
        // Above a model that is marked already, so are the others.
        for (CSLModel* bone = envelope->GetDeformer(); bone && !IsBone(*bone);) {
            bone->SetFlags(bone->GetFlags() | kBoneFlag);
            CSLModel* parent = bone->Parent();
            // The climb ends below the scene's root or a parent without a primitive. If C deforms,
            // its parent B has a primitive and B's parent A has none, C and B are marked but A is
            // not.
            bone = parent && parent != m_pPLXScene->Root() && parent->Primitive() ? parent : nullptr;
        }
    }
    for (const CSLModel* child : model.GetChildrenList()) MarkBones(*child);
}

// Goes depth first and converts a model's transform before its children, which may need its global
// matrix. Below a model without a transform, the converted children become trees of their own in
// m_Trees, not children of a node further up.
std::unique_ptr<host::NodeContent> Importer::ConvertNodeFromLanthorn(const CSLModel& model) {
    // The models below it are left out too.
    if (model.GetName() == kSkippedModel) return nullptr;

    std::unique_ptr<host::NodeContent> node;
    if (model.QELTransform()) {
        node = CreateNode(model);
        if (!m_Root) m_Root = node.get();
        m_Nodes.Add(node->Name, node.get());
        ConvertTransformFromLanthorn(model, *node);
    }
    for (const CSLModel* child : model.GetChildrenList()) {
        std::unique_ptr<host::NodeContent> converted = ConvertNodeFromLanthorn(*child);
        if (!converted) continue;
        if (node) {
            node->Children.Add(std::move(converted));
        } else {
            m_Trees.push_back(std::move(converted));
        }
    }
    return node;
}

std::unique_ptr<host::NodeContent> Importer::CreateNode(const CSLModel& model) const {
    // Tested before the flags, so a mesh that also serves as a bone stays a mesh node.
    if (model.GetPrimitiveType() == ETemplateType::kQELMesh) return ConvertMeshFromLanthorn(model);
    auto node = IsBone(model) ? std::make_unique<host::BoneContent>() : std::make_unique<host::NodeContent>();
    node->Name = CDYBCString2String(model.GetName());
    return node;
}

void Importer::ConvertTransformFromLanthorn(const CSLModel& model, host::NodeContent& node) {
    CSLQELTransform& transform = *model.QELTransform();
    // For the children: the stored one is stale when a file has the transform behind them.
    transform.ComputeGlobalMatrix();
    CSLQELBasePose* pose = model.GetQELBasePose();
    // A base pose is relative to the scene, so the parent's inverse makes it relative to the
    // parent: with pure translations, a parent bound at x = 2 and a child at x = 5 give 3. There
    // is a parent, because the scene's root has lost its transform.
    node.Transform =
        ToHostMatrix(pose ? InverseBindMatrix(*model.Parent()) * BasePoseMatrix(*pose) : transform.GetMatrix());
}

}  // namespace LT4XNA
