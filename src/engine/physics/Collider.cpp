/*
 * Works out each world shape afresh from the collider's fields and its object's pose, so a moved
 * or rescaled object needs no update step. Enabling and disabling only put the collider on, or
 * take it off, the list that Physics searches.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Object.h"

namespace ostras {

int Collider::Layer() const {
    const int layer = Owner().layer;
    return layer >= 0 && layer < Layers::COUNT ? layer : Layers::DEFAULT;
}

Vec3 Collider::ClosestPoint(Vec3 point) const {
    return ostras::ClosestPoint(WorldShape(), point);
}

void Collider::OnEnable() {
    Physics::Add(*this);
}

void Collider::OnDisable() {
    Physics::Remove(*this);
}

Collider::Placement Collider::Place() const {
    const Object& object = Owner();
    Vec3 scale = ONE;
    // Sizes multiply axis by axis up the parent chain, whatever the turns in between: 2 under a
    // parent of 3 gives 6.
    for (const Object* step = &object; step; step = step->Parent()) scale *= glm::abs(step->localScale);
    const Vec3 origin = center == ZERO ? object.Position() : object.TransformPoint(center);
    return {origin, object.Rotation(), scale};
}

Shape SphereCollider::WorldShape() const {
    const Placement placed = Place();
    const float scale = std::max({placed.scale.x, placed.scale.y, placed.scale.z});
    return Shape::Sphere(placed.origin, radius * scale);
}

Shape CapsuleCollider::WorldShape() const {
    const Placement placed = Place();
    const float across = radius * std::max(placed.scale.x, placed.scale.z);
    // With radius 0.5, height 2 and scale (3, 1, 1), `across` is 1.5, so the height is raised from
    // 2 to 3.
    return Shape::Capsule(placed.origin, across, std::max(height * placed.scale.y, 2.0f * across));
}

Shape BoxCollider::WorldShape() const {
    const Placement placed = Place();
    return Shape::Box(placed.origin, placed.rotation, glm::abs(size) * placed.scale * 0.5f);
}

} // namespace ostras
