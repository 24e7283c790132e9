// The steps that the readers of geometry share across file versions.
#pragma once

#include "lanthorn/scene/geometry/face_material.h"
#include "lanthorn/scene/geometry/shape_animation_base.h"
#include "lanthorn/scene/loader/readers.h"
#include "lanthorn/scene/model/model.h"

namespace lanthorn {

/// Makes a `T` and offers it to the current model's primitive; makes nothing when that is no `Mesh`.
template <typename T, typename Mesh, auto kConnect>
CSLTemplate* ReadIntoMesh(CdotQELTemplate& source, SLLoadContext& context) {
    auto* mesh = PrimitiveAs<Mesh>(context.model.Get());
    return mesh ? context.Attach(context.Make<T>(source), mesh, kConnect) : nullptr;
}

/// Gives a list of faces the material that it names: at once, or else when its row is resolved after the load.
void ResolveFaceMaterial(CSLTemplate& list, SLLoadContext& context);

/// `ReadIntoMesh` for a list with a material. Its row needs `EResolve::kAfterLoad`.
template <std::derived_from<FaceMaterial> List, typename Mesh, auto kConnect>
CSLTemplate* ReadFaceList(CdotQELTemplate& source, SLLoadContext& context) {
    CSLTemplate* list = ReadIntoMesh<List, Mesh, kConnect>(source, context);
    if (list) ResolveFaceMaterial(*list, context);
    return list;
}

/// Under an action the animation is read but stays unconnected; under anything but that or a `Geometry` it is not.
template <typename Animation, typename Geometry>
CSLTemplate* ReadShapeAnimation(CdotQELTemplate& source, SLLoadContext& context) {
    auto* geometry = context.ParentAs<Geometry>();
    if (!geometry && !(context.parent && context.parent->Type() == ETemplateType::kAction)) {
        context.Report(EMessageLevel::kWarning, Join(source.TypeName(), " is not nested properly.").c_str());
        return nullptr;
    }
    return context.Attach(context.Make<Animation>(source, EFCurveInterpolationType::kCubic), geometry,
                          &Geometry::ConnectShapeAnimation);
}

/// Offers a key shape at the index that its instance name ends in, and returns it. It stays unconnected when the
/// name gives no index or the slot is taken.
template <typename Key, typename Shape>
Key* AttachKeyShape(std::unique_ptr<Key> shape, KeyShapeAnimation<Shape>& animation, SLLoadContext& context) {
    const std::optional<int> index = ShapeAnimationBase::KeyIndexOf(shape->Template()->InstanceName());
    if (!index) return context.AddUnconnected(std::move(shape));
    return context.Attach(std::move(shape), &animation, &KeyShapeAnimation<Shape>::ConnectShape, *index);
}

}  // namespace lanthorn
