/*
 * Makes indexed key shapes and looks up the clip that plays a given one. The lookup climbs from
 * the shape's model to the nearest model with a mixer, then walks that mixer's tracks depth first.
 */
#include "lanthorn/scene/geometry/qel_shape_animation.h"

#include "lanthorn/scene/animation/action.h"
#include "lanthorn/scene/animation/mixer.h"
#include "lanthorn/scene/animation/track.h"
#include "lanthorn/scene/model/model.h"

namespace lanthorn {
namespace {

bool Plays(const CSLActionClip* clip, const CSLTemplate& shape) {
    const CSLAction* action = clip ? clip->GetAction() : nullptr;
    const CSLQELShapeReference* reference = action ? action->GetShapeReference() : nullptr;
    return reference && reference->GetShape() == &shape;
}

CSLActionClip* FindClipIn(PointerRange<CSLTrack> tracks, const CSLTemplate& shape) {
    for (const CSLTrack* track : tracks) {
        for (CSLActionClip* clip : track->GetActionClipList()) {
            // A container is searched through its own tracks and is not itself tested for a
            // reference, so a clip nested in it is found before later clips of the outer track.
            if (const auto* container = dynamic_cast<const CSLActionClipContainer*>(clip)) {
                if (CSLActionClip* inner = FindClipIn(container->GetTrackList(), shape)) return inner;
            } else if (Plays(clip, shape)) {
                return clip;
            }
        }
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<CSLQELShape> CSLQELShapeAnimation::AddShape() {
    return CreateChild<CSLQELShape>("QEL_Shape", EQELShapeType::kIndexed);
}

CSLActionClip* CSLQELShapeAnimation::FindActionClip(const CSLTemplate* shape) {
    const CSLModel* model = shape ? shape->ParentModel() : nullptr;
    while (model && !model->Mixer()) model = model->Parent();
    // A model was found only if `shape` is not null, which makes the dereference valid. When this
    // mixer has no match, models further up are not tried.
    return model ? FindClipIn(model->Mixer()->GetTrackList(), *shape) : nullptr;
}

}  // namespace lanthorn
