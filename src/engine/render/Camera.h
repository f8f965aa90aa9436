#pragma once

#include <array>

#include "base/Math.h"
#include "engine/render/PrecisePose.h"
#include "engine/scene/Component.h"

/// The eye the world is drawn from: a perspective camera looking along its object's +Z, with +Y up on screen.
///
/// Drawing is relative to the camera: a frame's `CameraView` keeps the camera's position in double precision and
/// gives everything else as an offset from it, so that a figure 100 km down the road is drawn as sharply as one
/// at the origin. The same view projects world points to the screen (for names and bars over fighters) and turns
/// a screen point into a ray into the world (for a tap on the ground), in pixels from the top-left corner.
namespace ostras {

struct Ray {
    Vec3 origin;
    /// Of unit length.
    Vec3 direction;
    Vec3 At(float distance) const { return origin + direction * distance; }
};

/// A world point on the screen.
struct ScreenPoint {
    /// Pixels from the top-left corner.
    Vec2 position;
    /// Metres ahead of the camera, along its view; 0 or less behind it, where `position` means nothing.
    float depth = 0.0f;
    bool InFront() const { return depth > 0.0f; }
};

class Camera;

/// How a camera sees, for one frame.
struct CameraView {
    DVec3 origin{0.0};
    Quat rotation = NO_ROTATION;
    Vec3 forward = FORWARD;
    Vec3 right = RIGHT;
    Vec3 up = UP;
    /// From an offset from `origin` to GL's eye space: a turn only.
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Mat4 viewProjection{1.0f};
    Vec2 viewport{1280.0f, 720.0f};
    float fieldOfView = 40.0f;
    float nearClip = 0.3f;
    float farClip = 200.0f;
    /// The inward planes of what the camera sees (left, right, bottom, top, near, far), in offsets from `origin`.
    std::array<Vec4, 6> planes{};

    static CameraView Of(const Camera& camera, Vec2 viewport);

    /// A world point as an offset from the camera, exact for points near it however far both are from the origin.
    Vec3 Relative(const DVec3& world) const { return Vec3(world - origin); }
    Vec3 Relative(Vec3 world) const { return Relative(DVec3(world)); }
    ScreenPoint ToScreen(const DVec3& world) const;
    ScreenPoint ToScreen(Vec3 world) const { return ToScreen(DVec3(world)); }
    /// Through a point of the screen, from the camera.
    Ray ToRay(Vec2 screen) const;
    /// Whether any of a sphere, given as an offset from the camera, lies within the view.
    bool SeesSphere(Vec3 relativeCenter, float radius) const;
    /// Metres ahead of the camera of a point given as an offset from it.
    float DepthOf(Vec3 relative) const { return Dot(relative, forward); }
};

class Camera : public Component {
public:
    /// Vertical, in degrees.
    float fieldOfView = 40.0f;
    float nearClip = 0.3f;
    float farClip = 200.0f;

    /// The camera enabled last of those still enabled: the one the world is drawn from. Null when there is none.
    static Camera* Main();

    /// For a screen of `viewport` pixels; by default the one the interface lays itself out to.
    CameraView View(Vec2 viewport) const { return CameraView::Of(*this, viewport); }
    CameraView View() const;
    ScreenPoint WorldToScreen(Vec3 world) const { return View().ToScreen(world); }
    Ray ScreenToRay(Vec2 screen) const { return View().ToRay(screen); }

private:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace ostras
