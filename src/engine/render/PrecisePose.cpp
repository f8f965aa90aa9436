/*
 * Climbs the parents recursively, composing positions in double and turn and scale in float.
 */
#include "engine/render/PrecisePose.h"

#include "engine/scene/Object.h"

namespace ostras {

PrecisePose PrecisePose::Of(const Object& object) {
    glm::mat3 local = glm::mat3_cast(object.localRotation);
    for (int axis = 0; axis < 3; ++axis) local[axis] *= object.localScale[axis];
    const Object* parent = object.Parent();
    if (!parent) return {DVec3(object.localPosition), local};
    const PrecisePose above = Of(*parent);
    return {above.position + glm::dmat3(above.basis) * DVec3(object.localPosition), above.basis * local};
}

Mat4 PrecisePose::RelativeTo(const DVec3& origin) const {
    Mat4 matrix(basis);
    // The subtraction happens in double and the small result is narrowed; narrowing first would
    // lose the fine part of large positions.
    matrix[3] = Vec4(Vec3(position - origin), 1.0f);
    return matrix;
}

} // namespace ostras
