// Animation clips, and the channels that become curves of the animated objects or of the clips' actions.
#include "lanthorn/collada/reader/channel_readers.h"

#include <algorithm>

#include "lanthorn/base/number_text.h"
#include "lanthorn/collada/animation/channel_targets.h"
#include "lanthorn/collada/animation/collada_fcurve.h"
#include "lanthorn/collada/animation/collada_mixer.h"
#include "lanthorn/collada/animation/sampler.h"
#include "lanthorn/collada/document/elements.h"
#include "lanthorn/collada/document/warnings.h"
#include "lanthorn/collada/model/collada_model.h"
#include "lanthorn/collada/reader/document_load.h"
#include "lanthorn/scene/transform/qel_transform.h"
#include "lanthorn/scene/transform/transform_step.h"

namespace lanthorn {
namespace {

// `AddClipHolder` gives this name to its model, and `FindClipTarget` passes over a model that has
// it.
constexpr TextView kClipHolderName = "__globalmixer__";
/// The user data through which the curve of an action knows the `SidRecord` that its channel named.
constexpr const char* kRecordData = "SIDELEM";

/// Every curve gets its own copy of the keys, so channels that share a sampler could make a small document ask for any
/// amount of memory. A load makes this many keys, and some more for each number that the animations really hold.
constexpr std::size_t kFreeKeys = 4'000'000;
// Counts the numbers of the "float_array" elements in the animation libraries: 1,000 of them raise
// the limit from 4,000,000 to 4,004,000 keys.
constexpr std::size_t kKeysPerNumber = 4;
/// The curve of an action also gets a copy of its animation's id.
constexpr std::size_t kLettersPerKey = 16;

// Turns channels into curves, with lookups that are built once and one key budget for the whole
// load. The clips must be collected before it is constructed, since an action that is missing from
// its lookup leaves its channels to drive the objects themselves.
class ChannelReader {
public:
    ChannelReader(DocumentLoad& load, const std::vector<CCOLLADATemplate*>& libraries)
        : m_scene(load.scene),
          m_table(load.scene.Channels()),
          m_records(load.scene.SIDs()),
          m_samplers([&load](const CCOLLADATemplate* referrer) { return load.index.ResolveSource(referrer); }) {
        for (CCOLLADATemplate* child : load.scene.DocumentRoot()->Children()) {
            // The prefix covers the libraries of animations and of clips, so a channel's scope is
            // never looked up among their elements.
            if (child->TypeName().starts_with("library_animation")) continue;
            for (CCOLLADATemplate* element : WithDescendants(*child)) m_scopes.Add(element->Attribute("id"), element);
        }
        for (const Link<CSLAction>& action : load.clips) {
            for (const CCOLLADATemplate* instance : ElementOf(action.Get())->Children("instance_animation")) {
                const TextView id = LocalID(instance->Attribute("url"));
                if (!id.empty()) m_actions.Add(id, action.Get());
            }
        }
        for (const CCOLLADATemplate* library : libraries) {
            for (const CCOLLADATemplate* array : library->Descendants("float_array")) {
                m_keysLeft += kKeysPerNumber * array->Value().Count();
            }
        }
    }

    /// False when the channels ask for too many keys.
    bool ReadAnimation(CCOLLADATemplate& animation) {
        // Looked up anew for each nested animation: a child does not inherit the action of the
        // animation around it, and its channels drive the objects unless a clip instances the
        // child's own id.
        CSLAction* action = m_actions.Find(animation.Attribute("id"));
        for (CCOLLADATemplate* child : animation.Children()) {
            if (child->IsNamed("animation") && !ReadAnimation(*child)) return false;
            if (child->IsNamed("channel") && !ReadChannel(*child, action)) return false;
        }
        return true;
    }

private:
    // False only when the key budget is exceeded. A target that is not found costs a warning, and
    // the channel is still entered in the table, so that it is known even without curves.
    bool ReadChannel(CCOLLADATemplate& element, CSLAction* action) {
        const TextView target = element.Attribute("target");
        const std::size_t slash = target.find('/');
        // Without a slash, the whole target is taken as the id of the scope, and no curve is made.
        ChannelRecord channel{
            Link(&element), {}, Link(m_scopes.Find(target.substr(0, slash))), Link(ElementOf(action))};

        const Sampler& sampler = m_samplers.SamplerOf(element);
        const std::size_t componentCount =
            sampler.values && slash != TextView::npos ? sampler.values->components.size() : 0;
        // Only an action's curve is charged for the id: 100 keys and an id of 40 letters cost 100
        // + 40 / 16 = 102.
        const std::size_t nameLength = action ? element.ParentElement()->Attribute("id").size() : 0;
        if (slash == TextView::npos && sampler.values) WarnOfUnbound(target);
        for (std::size_t index = 0; index < componentCount; ++index) {
            // With several components, each one picks its own member: the target "arm/translate"
            // with X, Y and Z is looked up as "translate.X", "translate.Y" and "translate.Z".
            const TextView component = componentCount > 1 ? TextView(sampler.values->components[index]) : "";
            const std::string path = Join(target.substr(slash + 1), component.empty() ? "" : ".", component);
            const SidRecord* record = FindRecord(target.substr(0, slash), path);
            if (!record) {
                WarnOfUnbound(Join(target.substr(0, slash), "/", path));
                continue;
            }
            // Charged after the lookup, so components that drive nothing use up no budget, but
            // before the curve is made, so the copy is never begun when the budget is too small.
            if (!TakeKeys(sampler.KeyCount().value_or(0) + nameLength / kLettersPerKey)) return false;

            const Reading reading{*element.ParentElement(), sampler, static_cast<int>(index), *record};
            CSLBaseFCurve* curve = action ? AddToAction(*action, reading) : AddToOwner(reading);
            if (curve) channel.curves.emplace_back(*curve);
            // When no element has the target's id, the node of the first record's model that has
            // one serves as the scope.
            if (!channel.scope) channel.scope = NodeOf(ModelOf(*record));
        }
        channel.hasScope = static_cast<bool>(channel.scope);
        channel.hasClip = action != nullptr;
        // Set when a component found no record or got no curve, for instance when two of three
        // were bound. A channel without any components does not count as partial.
        channel.isPartial = channel.curves.size() < componentCount;
        m_table.AddLoaded(std::move(channel));
        return true;
    }

    /// One value of a channel, and the member that it drives.
    struct Reading {
        // The references are valid only while `ReadChannel` handles the component, so a `Reading`
        // must not be kept.
        const CCOLLADATemplate& animation;
        const Sampler& sampler;
        int component;
        const SidRecord& record;
    };

    /// A model's name lacks the prefix that its node's id may have.
    const SidRecord* FindRecord(TextView id, TextView path) const {
        const SidRecord* record = FindSelected(id, path);
        return record ? record : FindSelected(id.WithoutPrefix(CSLModel::kNamePrefix), path);
    }

    /// The path is a sid, with a member such as ".X" or a selection: "(3)" of the values, or "(1)(2)" of a matrix's
    /// row and column.
    const SidRecord* FindSelected(TextView name, TextView path) const {
        // The literal path comes first, so parentheses are only interpreted when no record has
        // that exact name.
        if (const SidRecord* record = m_records.Find(name, path)) return record;
        const std::size_t end = path.find('(');
        if (end == TextView::npos) return nullptr;
        const TextView sid = path.substr(0, end);
        const std::vector<std::size_t> places = PlacesOf(path.substr(end));
        if (places.size() == 1) return m_records.FindMember(name, sid, places[0]);
        // Both places must be below 4, which keeps the cell within 0 to 15: "(1)(2)" is cell 4 * 1
        // + 2 = 6.
        const bool isCell = places.size() == 2 && places[0] < 4 && places[1] < 4;
        return isCell
                   ? m_records.Find(name, Join(sid, ".", MatrixCellName(static_cast<int>(4 * places[0] + places[1]))))
                   : nullptr;
    }

    /// The numbers of "(1)(2)"; none when the text is anything else.
    static std::vector<std::size_t> PlacesOf(TextView selection) {
        constexpr std::size_t kMostPlaces = 2;
        // At most seven digits pass, so the largest place is 9,999,999, which fits an int.
        constexpr std::size_t kLongestNumber = 8;
        std::vector<std::size_t> places;
        for (std::size_t at = 0; at < selection.size() && places.size() < kMostPlaces;) {
            const std::size_t close = selection.find(')', at);
            // A missing ")" leaves the digits empty, which rejects the whole selection.
            const TextView digits = selection.substr(at + 1, close == TextView::npos ? 0 : close - at - 1);
            const bool isPlace = selection[at] == '(' && !digits.empty() && digits.size() < kLongestNumber &&
                                 std::ranges::all_of(digits, [](char byte) { return byte >= '0' && byte <= '9'; });
            if (!isPlace) return {};
            places.push_back(static_cast<std::size_t>(ParseInt(digits)));
            at = close + 1;
            // Succeeds only when the text ends right after a place. "(1)(2)(3)" leaves the loop
            // with text remaining after two places, and so yields none.
            if (at == selection.size()) return places;
        }
        return {};
    }

    void WarnOfUnbound(TextView target) const {
        Warn(m_scene, Join("The animation channel ", Quoted(target), " drives nothing that the scene has."));
    }

    bool TakeKeys(std::size_t count) {
        // Compared before subtracting, because the unsigned budget would otherwise wrap around to
        // a huge number. A refused request leaves it unchanged.
        if (count > m_keysLeft) return false;
        m_keysLeft -= count;
        return true;
    }

    /// From the sampler's own names, or else the first of the animation.
    EFCurveInterpolationType InterpolationOf(const Reading& reading) {
        const AnimationSource* own = reading.sampler.interpolations;
        if (own && own->interpolation) return *own->interpolation;
        // Also reached when the sampler has a source of names but no interpolation could be taken
        // from it.
        return m_samplers.InterpolationBelow(reading.animation).value_or(EFCurveInterpolationType::kLinear);
    }

    // A curve whose keys cannot be read stays, without any.

    CSLBaseFCurve* AddToOwner(const Reading& reading) {
        auto* curve = dynamic_cast<CSLCOLLADAFCurve*>(
            reading.record.owner->CreateFCurve(reading.record.target, InterpolationOf(reading)));
        // Null when the owner made no curve, or one of another class; the channel then counts as
        // partial.
        if (curve) curve->ReadKeys(reading.sampler, reading.component);
        return curve;
    }

    CSLBaseFCurve* AddToAction(CSLAction& action, const Reading& reading) {
        auto& curve = dynamic_cast<CSLCOLLADAActionFCurve&>(*action.AddFCurve(InterpolationOf(reading)));
        curve.SetActive(true);
        curve.SetName(reading.animation.Attribute("id"));
        curve.SetTarget(reading.record.proxy.Get());
        // `SettleAction` casts this pointer back to a `SidRecord`, so the record must stay in
        // place until the clips are finished.
        curve.AttachUserData(kRecordData, const_cast<SidRecord*>(&reading.record));
        reading.sampler.AppendKeysTo(curve, reading.component);
        return &curve;
    }

    CSLScene& m_scene;
    ChannelTable& m_table;
    SidNameIndex m_records;
    SamplerReader m_samplers;
    NameMap<CCOLLADATemplate> m_scopes;
    /// By the ids of the animations that they instance.
    NameMap<CSLAction> m_actions;
    // The constructor adds to this what the document's own numbers allow.
    std::size_t m_keysLeft = kFreeKeys;
};

int ReadAnimations(SLLoadContext& context) {
    DocumentLoad& load = DocumentLoad::Of(context);
    const std::vector<CCOLLADATemplate*> libraries = load.scene.DocumentRoot()->Children("library_animations");
    if (libraries.empty()) return kOk;

    // One reader serves all libraries, so they draw on the same budget and the document is indexed
    // once.
    ChannelReader reader(load, libraries);
    for (const CCOLLADATemplate* library : libraries) {
        for (CCOLLADATemplate* animation : library->Children("animation")) {
            if (reader.ReadAnimation(*animation)) continue;
            context.Report(EMessageLevel::kError,
                           "The animation channels ask for far more keys than the document holds.");
            return kFailed;
        }
    }
    return kOk;
}

/// The action waits, unconnected, until its model is known.
CSLTemplate* ReadClip(CCOLLADATemplate& element, SLLoadContext& context) {
    const CdotQELTemplate* library = element.GetParent();
    if (!IsDocumentLibrary(library, context) || !library->IsNamed("library_animation_clips")) return nullptr;
    CSLAction* action = context.AddUnconnected(context.Make<CSLCOLLADAAction>(element));
    // The list is how `ChannelReader` matches actions to animations, and how `FinishClips` finds
    // the actions to connect.
    DocumentLoad::Of(context).clips.emplace_back(action);
    return action;
}

// Looks only at the root's direct children, and takes the first that has a template and either no
// primitive or a null one.
CSLModel* FindClipTarget(const CSLModel& root) {
    for (CSLModel* model : root.GetChildrenList()) {
        const bool isBare = !model->Primitive() || model->GetPrimitiveType() == ETemplateType::kNull;
        if (isBare && model->Template() && !model->IsNamed(kClipHolderName)) return model;
    }
    return nullptr;
}

/// It has no node, so that writing the scene adds none to the document.
CSLModel* AddClipHolder(CSLScene& scene) {
    CSLModel* holder = scene.Root()->AddChild(std::make_unique<CSLModel>(&scene, scene.Root(), nullptr));
    holder->SetName(kClipHolderName);

    // The holder has no node to supply a template, so the transform gets one of its own.
    auto storage = CdotQELTemplate::Create();
    storage->InitFromSchema("QEL_Transform", scene.Parser());
    CSLQELTransform* transform =
        holder->ConnectQELTransform(std::make_unique<CSLQELTransform>(&scene, holder, storage.get()));
    // The transform was built on the bare pointer. Handing over ownership keeps the template alive
    // after this function returns.
    transform->AdoptTemplate(std::move(storage));
    transform->SetIdentity();
    return holder;
}

/// Only the values of transform elements have a path.
std::string PathOf(const SidRecord& record) {
    const CSLModel* model = dynamic_cast<TransformStep*>(record.owner.Get()) ? record.owner->ParentModel() : nullptr;
    if (!model || !record.proxy) return "";
    // With a stack, "polymatricks." is put between the transform's path and the name of the proxy.
    const bool hasStack = model->QELTransform() && model->QELTransform()->GetPolymatricks();
    return Join(model->GetName(), kLocalTransformPath, hasStack ? "polymatricks." : "", record.proxy->GetName());
}

void SettleAction(CSLAction& action, CSLModel& model, bool withPaths) {
    action.SetParentModel(&model);
    for (CSLActionFCurve* listed : action.GetAnimationList()) {
        auto& curve = dynamic_cast<CSLCOLLADAActionFCurve&>(*listed);
        curve.SetParentModel(&model);
        // Without paths, for the holder, the curves keep the target that `AddToAction` gave them.
        if (!withPaths) continue;
        // Relies on every curve of the action having come from `AddToAction`, which attaches the
        // record.
        curve.SetParameterQELPath(PathOf(*static_cast<const SidRecord*>(curve.FindUserData(kRecordData)->GetData())));
        // Sets the same target again, now that the curve has its parent model and its path.
        curve.SetTarget(curve.GetTarget());
    }
}

// Clips are collected as their elements are read, but channels wait until after the load, when the
// records they name can be looked up.
constexpr ElementReaderRow kReaders[] = {
    {.name = "library_animations", .postLoad = ReadAnimations},
    {.name = "animation_clip", .read = ReadClip},
};

}  // namespace

int FinishClips(SLLoadContext& context) {
    CSLModel* target = FindClipTarget(*context.scene.Root());
    // Comes before the check for clips, so it also applies to a document that has none.
    if (target) target->ConnectPrimitive(nullptr);
    const std::vector<Link<CSLAction>>& clips = DocumentLoad::Of(context).clips;
    if (clips.empty()) return kOk;

    // The holder is added only when there are clips and no model to carry them.
    CSLModel& model = target ? *target : *AddClipHolder(context.scene);
    CSLMixer& mixer = *model.ConnectMixer(CSLCOLLADAMixer::CreateForLoadedClips(model));
    for (const Link<CSLAction>& action : clips) {
        // Ownership passes from the load context to the mixer before the action is settled. All
        // clips end up in the one mixer, and paths are set only on a model that the document
        // supplied.
        SettleAction(*mixer.ConnectAction(context.Reclaim(action.Get())), model, target != nullptr);
    }
    return kOk;
}

ElementReaders ChannelReaders() {
    return kReaders;
}

}  // namespace lanthorn
