// From the nodes of a document and their transform elements to the model tree.
#include <algorithm>
#include <typeinfo>
#include <utility>

#include "lanthorn/base/checked_cast.h"
#include "lanthorn/collada/document/product_elements.h"
#include "lanthorn/collada/model/collada_model.h"
#include "lanthorn/collada/model/node_parts.h"
#include "lanthorn/collada/model/node_transform.h"
#include "lanthorn/collada/reader/channel_readers.h"
#include "lanthorn/collada/reader/extras.h"
#include "lanthorn/collada/reader/node_instance.h"
#include "lanthorn/fileio/xml/collada_writer.h"
#include "lanthorn/fileio/xml/value_types.h"
#include "lanthorn/scene/transform/qel_base_pose.h"
#include "lanthorn/scene/transform/qel_polymatricks.h"

namespace lanthorn {
namespace {

bool IsInCurrentNode(const CCOLLADATemplate& element, const SLLoadContext& context) {
    return element.GetParent() && element.GetParent() == NodeOf(context.model.Get());
}

/// The root for the nodes of the scene's visual scene, and the node library for those of a library of nodes. Null
/// for any other node, such as one of another visual scene.
CSLModel* TopLevelParent(const CCOLLADATemplate& node, const SLLoadContext& context) {
    const CdotQELTemplate* parent = node.GetParent();
    DocumentLoad& load = DocumentLoad::Of(context);
    if (parent && parent == load.visualScene) return load.scene.Root();
    const bool isPrototype = parent && parent->IsNamed("library_nodes") && IsDocumentLibrary(parent, context);
    return isPrototype ? &load.scene.AddNodeLibrary() : nullptr;
}

CSLTemplate* ReadNode(CCOLLADATemplate& node, SLLoadContext& context) {
    CSLModel* parent = IsInCurrentNode(node, context) ? context.model.Get() : TopLevelParent(node, context);
    return parent ? parent->AddChild(MakeNodeModel(node, *parent, context)) : nullptr;
}

/// A "DY_Null" that the document did not have, which is not written either. Each is made like the first of the load,
/// whose definition and callbacks it shares, so that the schema and the shared callbacks are searched once.
std::unique_ptr<CCOLLADATemplate> NewUnshownNull(SLLoadContext& context) {
    std::unique_ptr<CCOLLADATemplate>& first = DocumentLoad::Of(context).unshownNull;
    if (!first) {
        first = CCOLLADATemplate::CreateFromSchema("DY_Null", context.scene.Parser());
        first->SetWriteCallback(WriteCOLLADANothing);
    }
    auto element = CCOLLADATemplate::Create();
    element->InitFromDefinition(*first);
    return element;
}

int AddNullUnlessShown(CSLTemplate& object, SLLoadContext& context) {
    auto* const loaded = CheckedCast<CSLCOLLADAModel>(&object);
    if (!loaded) throw std::bad_cast();
    CSLCOLLADAModel& model = *loaded;
    if (model.Primitive()) return kOk;
    model.ShowReadInstance(false);
    CCOLLADATemplate& node = *model.Node();
    // Most nodes have no instance, and so no room for its name.
    if (std::as_const(node).InstancedName().GetLength() != 0) node.InstancedName() = "";

    CCOLLADATemplate* element = node.FindExtraChild("DY_Null");
    if (!element) element = node.Child("DY_Null");
    if (!element) element = CCOLLADATemplate::AddToParent(NewUnshownNull(context), node);
    model.ConnectPrimitive(std::make_unique<CSLNull>(&context.scene, &model, element));
    return kOk;
}

/// The parser fills a short list with zeros, but gives an element without text, or with a "type", other values.
void HoldFloats(CCOLLADATemplate& element, int count) {
    if (element.Params().GetCount() == count && element.Value().Type() == EVariantType::kFloat) return;
    std::vector<float> values = element.Floats();
    values.resize(count);
    element.Params().Clear();
    for (const float value : values) element.AddFloatParameter(nullptr, value);
}

/// Most steps of a node that is read are owed to its transform, which makes them when first asked for: most nodes
/// convert their steps, and are never asked.
template <typename Step>
CSLTemplate* ReadStep(CCOLLADATemplate& element, SLLoadContext& context) {
    if (!IsInCurrentNode(element, context)) return nullptr;
    // Each class of step is read from the elements of one name, which hold the same number of values.
    static const int kValueCount = GetCOLLADAValueCountByName(element.TypeName());
    HoldFloats(element, kValueCount);
    element.SetWriteStyle(EWriteStyle::kNoID);
    // Made once for each thread that reads, like the other shared names.
    static thread_local const std::vector<CDYBCString> kNames = [&] {
        Step unplaced(&context.scene, nullptr, nullptr);
        return ValueNames(unplaced);
    }();
    NodeTransform* owing = NodeTransform::Of(*context.model.Get());
    if (owing && owing->OweStep(element, kNames)) return nullptr;

    const CSLQELTransform* transform = context.model->QELTransform();
    CSLQELPolymatricks* stack = transform ? transform->GetPolymatricks() : nullptr;
    if (!stack) return nullptr;
    // The steps of a node are read one after another: the first gives the stack room for all of them.
    if (stack->GetTransformCount() == 0) {
        const CdotQELTemplates& siblings = element.GetParent()->GetChildren();
        stack->ReserveTransforms(
            static_cast<int>(std::count_if(siblings.begin(), siblings.end(), [](const CdotQELTemplate* sibling) {
                return IsTransformElement(*sibling);
            })));
    }
    TransformStep* step = ConnectStep(*stack, element, context.model.Get());
    if (!step) return nullptr;
    RegisterNewStep(*step, DocumentLoad::Of(context).scene.SIDs(), kNames, element.Attribute("sid"));
    return step;
}

/// Notes the instance before it is read, so that the references of a document without any are not looked for.
CSLTemplate* ReadNotedNodeInstance(CCOLLADATemplate& instance, SLLoadContext& context) {
    DocumentLoad::Of(context).hasNodeInstances = true;
    return ReadNodeInstance(instance, context);
}

int FinishVisualScene(SLLoadContext& context) {
    // Parents come before their children, whose owed transforms stay so only under those of the parents.
    for (CSLModel* model : DocumentLoad::Of(context).scene.NodeModels()) {
        if (auto* node = CheckedCast<CSLCOLLADAModel>(model)) node->FinishReadingTransform();
    }
    return FinishClips(context);
}

constexpr ElementReaderRow kReaders[] = {
    {"node", ReadNode, AddNullUnlessShown},
    {"translate", ReadStep<CSLQELTranslate>, FixAfterChildren},
    {"rotate", ReadStep<CSLQELRotate>, FixAfterChildren},
    {"scale", ReadStep<CSLQELScale>, FixAfterChildren},
    {"skew", ReadStep<CSLQELShear>, FixAfterChildren},
    {"lookat", ReadStep<CSLQELLookat>, FixAfterChildren},
    {"matrix", ReadStep<CSLQELMatrix>, FixAfterChildren},
    {"instance_camera", ReadCameraInstance, FixAfterChildren},
    {"instance_light", ReadLightInstance, FixAfterChildren},
    {.name = "instance_node",
     .read = ReadNotedNodeInstance,
     .postChildren = FixAfterChildren,
     .postLoad = ResolveNodeInstances},
    {.name = "visual_scene", .postLoad = FinishVisualScene},
};

}  // namespace

std::unique_ptr<CSLCOLLADAModel> MakeNodeModel(CCOLLADATemplate& node, CSLModel& parent, SLLoadContext& context) {
    auto model = std::make_unique<CSLCOLLADAModel>(&context.scene, &parent, &node);
    // References hold ids, to which the names of enclosing nodes add nothing.
    context.state.models.Add(node.Attribute("id"), model->GetName(), model.get());

    // Most nodes have no extra technique, which each lookup of a product would look for anew.
    const CCOLLADATemplate* technique = node.FindExtraTechnique();
    const auto product = [&](TextView name) { return technique ? technique->Child(name) : nullptr; };
    // Most nodes that are read have no transform of their own, and are never asked for one. The first step of a node
    // that has some makes it.
    if (CCOLLADATemplate* listed = product(NodeTransform::kProductName)) {
        NodeTransform::AddForReading(*model, listed);
    } else {
        model->OweTransformForReading();
    }
    if (product("DY_Visibility")) FindOrAddVisibility(*model);
    if (CCOLLADATemplate* pose = product("QEL_BasePose")) {
        ReadProductElement(*pose, *context.scene.Parser());
        model->ConnectQELBasePose(std::make_unique<CSLQELBasePose>(&context.scene, model.get(), pose));
    }
    ReadExtras(node, *model);
    return model;
}

ElementReaders NodeReaders() {
    return kReaders;
}

}  // namespace lanthorn
