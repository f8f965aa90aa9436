#pragma once

#include "base/Math.h"
#include "engine/physics/Shapes.h"
#include "engine/scene/Component.h"

/// The shapes that the world's queries and character movers meet: spheres, upright capsules and boxes, each a
/// component on the object it belongs to, placed by that object's pose (`center` is in the object's own space) and
/// sized by its scale. A collider counts while it is active and enabled, from the moment it is switched on or moved:
/// there is no separate world to keep in step. Its layer is its object's `layer`.
///
/// A trigger (`isTrigger`) blocks nothing and is missed by rays; a character mover that enters or leaves it tells the
/// TriggerListener components on both objects.
namespace ostras {

class Collider : public Component {
public:
    Vec3 center = ZERO;
    bool isTrigger = false;

    ShapeKind Kind() const { return _kind; }
    int Layer() const;
    /// The shape where it stands now, in the world.
    virtual Shape WorldShape() const = 0;
    /// The point of the shape nearest to `point`; the point itself when it is inside.
    Vec3 ClosestPoint(Vec3 point) const;

protected:
    explicit Collider(ShapeKind kind) : _kind(kind) {}

    void OnEnable() override;
    void OnDisable() override;

    /// Where `center` is in the world, the object's turn in the world and the size of its scale along each axis.
    struct Placement {
        Vec3 origin;
        Quat rotation;
        Vec3 scale;
    };
    Placement Place() const;

private:
    ShapeKind _kind;
};

class SphereCollider final : public Collider {
public:
    float radius = 0.5f;

    SphereCollider() : Collider(ShapeKind::Sphere) {}
    Shape WorldShape() const override;
};

/// Stands upright whatever its object's turn: on level ground a body's capsule only ever turns about its axis.
/// `height` runs from end to end, and is never less than the two end spheres.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;

    CapsuleCollider() : Collider(ShapeKind::Capsule) {}
    Shape WorldShape() const override;
};

/// Turns with its object.
class BoxCollider final : public Collider {
public:
    Vec3 size = ONE;

    BoxCollider() : Collider(ShapeKind::Box) {}
    Shape WorldShape() const override;
};

/// What components implement to hear a character mover come into, or leave, a trigger. Both sides hear it: the
/// trigger's object is told the mover's collider, the mover's object the trigger. Disabled components hear nothing.
class TriggerListener {
public:
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

protected:
    ~TriggerListener() = default;
};

} // namespace ostras
