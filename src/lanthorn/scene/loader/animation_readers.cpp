/*
 * Builds the animation part of a scene: mixers, actions, tracks, clips, time controls and shape
 * references. Each reader makes an object from its template and connects it to the parent in
 * scope, which the load context supplies. Links by name, from a clip to its action and from a
 * reference to its key shape, wait in pending steps, because the target may stand later in the
 * file. Those steps share name maps kept in the context's state, one for each mixer or shape
 * animation.
 */
#include "lanthorn/scene/animation/mixer.h"
#include "lanthorn/scene/appearance/image.h"
#include "lanthorn/scene/core/scene.h"
#include "lanthorn/scene/geometry/qel_mesh.h"
#include "lanthorn/scene/geometry/qel_shape.h"
#include "lanthorn/scene/geometry/qel_shape_animation.h"
#include "lanthorn/scene/loader/fcurve_reader.h"
#include "lanthorn/scene/loader/readers.h"
#include "lanthorn/scene/model/model.h"

namespace lanthorn {
namespace {

// A track belongs to a mixer or to a clip container; the container is tried when the first attempt
// gives null.
CSLTemplate* ReadTrack(CdotQELTemplate& source, SLLoadContext& context) {
    if (CSLTemplate* track = ReadOnlyUnder<CSLTrack, CSLMixer, &CSLMixer::ConnectTrack>(source, context)) return track;
    return ReadOnlyUnder<CSLTrack, CSLActionClipContainer, &CSLActionClipContainer::ConnectTrack>(source, context);
}

/// `CSLMixer::FindAction` in constant time.
CSLAction* FindAction(const CSLMixer& mixer, TextView name, SLLoadContext& context) {
    // The map is filled on the first lookup in this mixer and not refreshed, so an action
    // connected after that is not found. Lookups therefore belong in the steps that run after the
    // load.
    const auto [entry, isNew] = context.state.childrenByOwner.try_emplace(&mixer);
    if (isNew) {
        for (CSLAction* action : mixer.GetActionList()) entry->second.Add(action->GetName(), action);
    }
    return name.empty() ? nullptr : dynamic_cast<CSLAction*>(entry->second.Find(name));
}

template <typename Clip>
CSLTemplate* ReadClip(CdotQELTemplate& source, SLLoadContext& context) {
    auto* track = context.ParentAs<CSLTrack>();
    if (!track) return nullptr;
    CSLActionClip* clip = track->ConnectActionClip(context.Make<Clip>(source));
    // Files the step under the template's own type name, because this reader serves two rows of
    // the table.
    context.AddPending(source.TypeName(), clip, [clip](SLLoadContext& loaded) {
        // The mixer is looked up when the step runs, through the model that the clip belongs to by
        // then.
        const CSLMixer* mixer = clip->ParentModel() ? clip->ParentModel()->Mixer() : nullptr;
        if (mixer) clip->ConnectAction(FindAction(*mixer, clip->GetActionSource(), loaded));
    });
    return clip;
}

CSLTemplate* ReadTimeControl(CdotQELTemplate& source, SLLoadContext& context) {
    if (context.ParentAs<CSLImage>()) {
        return ReadIntoParent<CSLTimeControl, CSLImage, &CSLImage::ConnectTimeControl>(source, context);
    }
    return ReadOnlyUnder<CSLTimeControl, CSLActionClip, &CSLActionClip::ConnectTimeControl>(source, context);
}

// The instance name decides the side: one that contains kAfterName makes the extrapolation after
// the clip, any other name the one before it.
CSLTemplate* ReadExtrapolation(CdotQELTemplate& source, SLLoadContext& context) {
    auto* control = context.ParentAs<CSLTimeControl>();
    if (!control) return nullptr;
    return control->ConnectExtrapolation(
        source.InstanceName().View().Contains(CSLTimeControl::kAfterName),
        context.Make<CSLExtrapolation>(source, CSLExtrapolation::EExtrapolationType::kNoContribution));
}

/// The text after its last dot; all of it when it has none.
TextView LastStep(TextView path) {
    // With no dot, rfind gives npos, and adding 1 wraps it to 0, so the whole text is kept.
    return path.substr(path.rfind('.') + 1);
}

/// A key shape goes by the name of its list of positions.
CSLQELShape* FindKeyShape(const CSLQELShapeAnimation& animation, TextView name, SLLoadContext& context) {
    const auto [entry, isNew] = context.state.childrenByOwner.try_emplace(&animation);
    if (isNew) {
        for (CSLQELShape* shape : animation.GetShapeList()) {
            // Empty slots and shapes without positions have no name to go by, and are left out of
            // the map.
            const auto* positions = shape ? shape->GetVertexPositionList() : nullptr;
            if (positions) entry->second.Add(positions->GetName(), shape);
        }
    }
    return dynamic_cast<CSLQELShape*>(entry->second.Find(name));
}

// For "Scene.cube.polymsh.cls.smile", the text before ".polymsh" is "Scene.cube", so the model is
// "cube", and the last step names the key shape "smile". A missing marker, model, mesh or
// animation gives null.
CSLQELShape* FindReferencedShape(TextView reference, SLLoadContext& context) {
    const std::size_t mesh = reference.find(".polymsh");
    const CSLModel* model =
        mesh == TextView::npos ? nullptr : context.scene.FindModel(LastStep(reference.substr(0, mesh)));
    const auto* geometry = model ? dynamic_cast<const CSLQELMesh*>(model->Primitive()) : nullptr;
    const CSLQELShapeAnimation* animation = geometry ? geometry->ShapeAnimation() : nullptr;
    return animation ? FindKeyShape(*animation, LastStep(reference), context) : nullptr;
}

CSLTemplate* ReadShapeReference(CdotQELTemplate& source, SLLoadContext& context) {
    auto* action = context.ParentAs<CSLAction>();
    if (!action) return nullptr;
    CSLQELShapeReference* reference = action->ConnectShapeReference(context.Make<CSLQELShapeReference>(source));
    context.AddPending("QEL_ShapeReference", reference, [reference](SLLoadContext& loaded) {
        reference->ConnectShape(FindReferencedShape(reference->GetReference(), loaded));
    });
    return reference;
}

// A reader that adds pending steps needs an EResolve value in its row, and files them under the
// type name of that row.
constexpr TemplateReaderRow kReaders[] = {
    {"DY_FCurve", ESince::k30, ReadFCurve, EResolve::kAfterLoad},
    {"QEL_Mixer", ESince::k30, ReadOnlyUnder<CSLMixer, CSLModel, &CSLModel::ConnectMixer>},
    {"QEL_Action", ESince::k30, ReadOnlyUnder<CSLAction, CSLMixer, &CSLMixer::ConnectAction>},
    {"QEL_StaticValues", ESince::k30, ReadOnlyUnder<CSLStaticValue, CSLAction, &CSLAction::ConnectStaticValue>},
    {"QEL_Track", ESince::k30, ReadTrack},
    {"QEL_ActionClip", ESince::k30, ReadClip<CSLActionClip>, EResolve::kAfterLoad},
    {"QEL_TimeControl", ESince::k30, ReadTimeControl},
    {"QEL_Extrapolation", ESince::k30, ReadExtrapolation},
    {"QEL_ActionClipContainer", ESince::k60, ReadClip<CSLActionClipContainer>, EResolve::kAfterLoad},
    {"QEL_ShapeReference", ESince::k60, ReadShapeReference, EResolve::kAfterLoad},
};

}  // namespace

TemplateReaders AnimationReaders() {
    return kReaders;
}

}  // namespace lanthorn
