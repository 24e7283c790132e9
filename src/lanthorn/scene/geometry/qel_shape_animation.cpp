#include "lanthorn/scene/geometry/qel_shape_animation.h"

namespace lanthorn {

std::unique_ptr<CSLQELShape> CSLQELShapeAnimation::AddShape() {
    return CreateChild<CSLQELShape>("QEL_Shape", EQELShapeType::kIndexed);
}

}  // namespace lanthorn
