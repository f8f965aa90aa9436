/*
 * Checks the camera's mapping between world and screen, its precision far from the origin, the
 * choice of the main camera and the test for what is in view. Camera::View turns the camera's pose
 * and field of view plus a screen size into a CameraView, and the projections, rays and visibility
 * checks are asked of that value. The distance test also follows a mesh through RenderList, to see
 * that drawing gets the same camera-relative place.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderList.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

namespace ostras {
namespace {

constexpr Vec2 SCREEN{1280.0f, 720.0f};

struct CameraTest : testing::Test {
    void TearDown() override { Engine::Shutdown(); }

    /// The follow rig's pose: above and behind `target`, looking down at 52 degrees.
    static Camera& Follow(Vec3 target) {
        Object& rig = Object::Create("Camera");
        // 12 up and 9.4 back is a slope of about 51.9 degrees, so the pitch of 52 looks almost
        // straight at the target.
        rig.localPosition = target + Vec3{0.0f, 12.0f, -9.4f};
        rig.localRotation = Euler(52.0f, 0.0f, 0.0f);
        return rig.Add<Camera>();
    }
};

TEST_F(CameraTest, ProjectsWithXRightAndYUpAndTurnsScreenPointsBackIntoRays) {
    Object& eye = Object::Create("Camera");
    Camera& camera = eye.Add<Camera>();
    const CameraView view = camera.View(SCREEN);
    struct Case {
        const char* what;
        Vec3 world;
        Vec2 screen;
    };
    // Half the height seen at depth 10 with a vertical field of view of 40 degrees: 10 * tan(20) =
    // 3.64 m. Times 16 / 9 for this screen, that is 6.47 m to the side.
    const float edge = 10.0f * std::tan(20.0f * DEG_TO_RAD);
    for (auto [what, world, screen] : {
             Case{"straight ahead", {0, 0, 10}, {640, 360}},
             {"the top edge", {0, edge, 10}, {640, 0}},
             {"the right edge", {edge * 16 / 9, 0, 10}, {1280, 360}},
             {"the bottom-left corner", {-edge * 16 / 9, -edge, 10}, {0, 720}},
         }) {
        const ScreenPoint point = view.ToScreen(world);
        EXPECT_NEAR(point.position.x, screen.x, 1e-3f) << what;
        EXPECT_NEAR(point.position.y, screen.y, 1e-3f) << what;
        // Depth is measured along the camera's forward axis, not as distance from the eye, so the
        // corner point has depth 10 like the central one.
        EXPECT_NEAR(point.depth, 10.0f, 1e-5f) << what;
    }
    EXPECT_LT(view.ToScreen(Vec3{0, 0, -3}).depth, 0.0f) << "behind";

    // Turned and moved, a world point goes to the screen and its pixel's ray comes back through it.
    eye.localPosition = {3.0f, 7.0f, -2.0f};
    eye.localRotation = Euler(35.0f, -60.0f, 0.0f);
    camera.fieldOfView = 55.0f;
    const CameraView turned = camera.View(SCREEN);
    for (Vec3 world : {Vec3{-4, 0, 2}, Vec3{1, 1.5f, 4}, Vec3{-9, -2, 1}}) {
        const ScreenPoint point = turned.ToScreen(world);
        // Stops here for a point behind the camera, since its pixel's ray would lead the other
        // way.
        ASSERT_TRUE(point.InFront());
        const Ray ray = turned.ToRay(point.position);
        const float along = Dot(world - ray.origin, ray.direction);
        // The allowed error grows with the distance, as a tiny error in the ray's direction does.
        EXPECT_NEAR(Distance(ray.At(along), world), 0.0f, 1e-4f * along);
        EXPECT_NEAR(along * Dot(ray.direction, turned.forward), point.depth, 1e-3f);
    }
}

TEST_F(CameraTest, FarFromTheOriginAPointStillProjectsToThePixel) {
    // The hero hours down the road, and the same scene at the origin.
    for (float road : {-100000.0f, -1000000.0f}) {
        Camera& near = Follow(ZERO);
        const ScreenPoint home = near.View(SCREEN).ToScreen(Vec3{1.3f, 0.9f, 0.6f});
        Destroy(near.Owner());
        // Runs the engine once without time passing, between destroying one rig and making the
        // next.
        Engine::Step(0.0);

        Camera& far = Follow({0.0f, 0.0f, road});
        const ScreenPoint away = far.View(SCREEN).ToScreen(Vec3{1.3f, 0.9f, road + 0.6f});
        EXPECT_NEAR(away.position.x, home.position.x, 0.05f) << road;
        EXPECT_NEAR(away.position.y, home.position.y, 0.05f) << road;

        // And so does what the drawing is handed: the mesh's place relative to the camera.
        Object& box = Object::Create("Box");
        box.localPosition = {1.3f, 0.9f, road + 0.6f};
        Object& part = Object::Create("Part", &box);
        part.localPosition = {0.25f, 0.5f, 0.0f};
        part.Add<MeshRenderer>(Mesh::Box(ONE), nullptr);
        RenderList list;
        list.Build(SCREEN);
        ASSERT_EQ(list.instances.size(), 1u);
        const DrawInstance& drawn = list.instances[0];
        // The last column of the rows holds the translation. Parent and child add up to (1.55,
        // 1.4, 0.6), and taking off the rig's (0, 12, -9.4) gives an offset in which the road no
        // longer appears.
        const Vec3 offset{drawn.rows[0].w, drawn.rows[1].w, drawn.rows[2].w};
        EXPECT_EQ(offset, (Vec3{1.55f, 1.4f - 12.0f, 0.6f + 9.4f})) << road;
        Destroy(far.Owner());
        Destroy(box);
        Engine::Step(0.0);
    }
}

TEST_F(CameraTest, TheMainCameraIsTheOneEnabledLast) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = Object::Create("First").Add<Camera>();
    Camera& second = Object::Create("Second").Add<Camera>();
    // Being created counts as being enabled, so the newest camera leads until it is switched off;
    // then the one enabled before it takes over.
    EXPECT_EQ(Camera::Main(), &second);
    second.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &first);
    second.SetEnabled(true);
    EXPECT_EQ(Camera::Main(), &second);
}

TEST_F(CameraTest, SeesOnlyWhatIsWithinItsView) {
    const CameraView view = Object::Create("Camera").Add<Camera>().View(SCREEN);
    struct Case {
        Vec3 center;
        float radius;
        bool seen;
    };
    // What counts is whether part of the sphere is in view, not its centre: 2 m behind the camera,
    // a radius of 1 stays behind while 2.5 reaches 0.5 m in front. The last two are straight ahead
    // but lie beyond the far limit and before the near one.
    for (auto [center, radius, seen] : {Case{{0, 0, 10}, 0.1f, true},
                                        {{0, 0, -2}, 1.0f, false},
                                        {{0, 0, -2}, 2.5f, true},
                                        {{30, 0, 10}, 1.0f, false},
                                        {{0, 0, 250}, 1.0f, false},
                                        {{0, 0, 0.1f}, 0.05f, false}})
        EXPECT_EQ(view.SeesSphere(center, radius), seen) << center.x << "," << center.y << "," << center.z;
}

} // namespace
} // namespace ostras
