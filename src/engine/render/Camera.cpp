/*
 * Turns the settings and pose of a camera into a `CameraView`, a snapshot that later moves of the
 * camera do not change. Enabled cameras stand in a registry from which `Main` takes the latest.
 * Points are made relative to the camera in double precision before any float matrix touches them,
 * and culling expects such offsets too.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Registry.h"
#include "engine/scene/Object.h"
#include "engine/ui/Input.h"

namespace ostras {
namespace {

// Scaling by the normal's length makes the plane give distances in metres, which `SeesSphere`
// compares with a radius.
Vec4 NormalizedPlane(Vec4 coefficients) {
    const float length = Length(Vec3(coefficients));
    return length > 0.0f ? coefficients / length : coefficients;
}

} // namespace

void Camera::OnEnable() {
    Registry<Camera>::Add(*this);
}

void Camera::OnDisable() {
    Registry<Camera>::Remove(*this);
}

Camera* Camera::Main() {
    return Registry<Camera>::Latest();
}

CameraView Camera::View() const {
    return View(Input::ScreenSize());
}

CameraView CameraView::Of(const Camera& camera, Vec2 viewport) {
    CameraView view;
    const PrecisePose pose = PrecisePose::Of(camera.Owner());
    view.origin = pose.position;
    view.rotation = camera.Owner().Rotation();
    view.forward = view.rotation * FORWARD;
    view.right = view.rotation * RIGHT;
    view.up = view.rotation * UP;
    // These limits keep the projection finite: no zero height to divide by, no flat or half-turn
    // angle, and a far plane at least twice as far as the near one.
    view.viewport = glm::max(viewport, Vec2(1.0f));
    view.fieldOfView = Clamp(camera.fieldOfView, 1.0f, 179.0f);
    view.nearClip = std::max(1.0e-3f, camera.nearClip);
    view.farClip = std::max(view.nearClip * 2.0f, camera.farClip);

    // The camera's own axes, right, up and forward, become GL's x, y and -z.
    Mat4 eye(1.0f);
    // GLM indexes by column first, so each axis fills a row. There is no translation, as the
    // points are already offsets.
    for (int column = 0; column < 3; ++column) {
        eye[column][0] = view.right[column];
        eye[column][1] = view.up[column];
        eye[column][2] = -view.forward[column];
    }
    view.view = eye;
    view.projection =
        glm::perspective(view.fieldOfView * DEG_TO_RAD, view.viewport.x / view.viewport.y, view.nearClip, view.farClip);
    view.viewProjection = view.projection * view.view;

    // The clip planes straight from the combined matrix's rows.
    const Mat4 m = glm::transpose(view.viewProjection);
    // After the transpose m[i] is row i. A point is in view while -w <= x <= w, so row 3 plus or
    // minus row 0 gives left and right; y and z follow likewise.
    view.planes = {NormalizedPlane(m[3] + m[0]), NormalizedPlane(m[3] - m[0]), NormalizedPlane(m[3] + m[1]),
                   NormalizedPlane(m[3] - m[1]), NormalizedPlane(m[3] + m[2]), NormalizedPlane(m[3] - m[2])};
    return view;
}

ScreenPoint CameraView::ToScreen(const DVec3& world) const {
    const Vec3 relative = Relative(world);
    const Vec4 clip = viewProjection * Vec4(relative, 1.0f);
    ScreenPoint point;
    point.depth = DepthOf(relative);
    // Dividing by such a w would mirror the point onto the screen; only the depth is filled in.
    if (clip.w <= 0.0f) return point;
    const Vec2 ndc = Vec2(clip) / clip.w;
    // Y flips because GL counts upward: on 1280 by 720, (0, 0) lands at (640, 360) and y = 1 at
    // the top row.
    point.position = {(ndc.x * 0.5f + 0.5f) * viewport.x, (0.5f - ndc.y * 0.5f) * viewport.y};
    return point;
}

Ray CameraView::ToRay(Vec2 screen) const {
    const Vec2 ndc{screen.x / viewport.x * 2.0f - 1.0f, 1.0f - screen.y / viewport.y * 2.0f};
    // Half the height of the view one metre ahead; the aspect widens it for x.
    const float tangent = std::tan(fieldOfView * 0.5f * DEG_TO_RAD);
    const float aspect = viewport.x / viewport.y;
    const Vec3 direction = forward + right * (ndc.x * tangent * aspect) + up * (ndc.y * tangent);
    return {Vec3(origin), Normalized(direction)};
}

// Fails only when the sphere is wholly behind one of the planes; touching counts as seen.
bool CameraView::SeesSphere(Vec3 relativeCenter, float radius) const {
    return std::ranges::all_of(
        planes, [&](const Vec4& plane) { return Dot(Vec3(plane), relativeCenter) + plane.w >= -radius; });
}

} // namespace ostras
