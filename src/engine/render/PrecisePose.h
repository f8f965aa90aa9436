#pragma once

#include <glm/glm.hpp>

#include "base/Math.h"

/// Where an object stands in the world, for the drawing: its position in double precision and its turn and scale
/// as a float basis. The hero runs along -Z for hours, so positions grow large while everything drawn stays near the
/// camera. Composing the tree's positions in double and taking the camera's away before anything turns float again
/// keeps a figure's parts together and still to the pixel at 100 km from the origin.
namespace ostras {

class Object;

using DVec3 = glm::dvec3;

struct PrecisePose {
    DVec3 position{0.0};
    /// The object's rotation times its scale: the columns are its axes in the world.
    glm::mat3 basis{1.0f};

    static PrecisePose Of(const Object& object);
    /// The object's local-to-world matrix, moved so that `origin` is at zero.
    Mat4 RelativeTo(const DVec3& origin) const;
};

} // namespace ostras
