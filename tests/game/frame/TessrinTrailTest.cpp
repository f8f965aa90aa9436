/*
 * Checks a ribbon that trails a moving blade: the sizes of its buffers, its nodes while it
 * follows, and its retraction after End. The fixture creates a TessrinUpdater first, because the
 * trail is registered in that dispatcher's late list, and tests move the trail on by stepping the
 * engine.
 */
#include "game/frame/TessrinTrail.h"

#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "game/frame/TessrinUpdater.h"

namespace ostras {
namespace {

struct Trail : testing::Test {
    static constexpr double FRAME = 1.0 / 60.0;

    void SetUp() override { Object::Create("Updater").Add<TessrinUpdater>(); }
    void TearDown() override { Engine::Shutdown(); }

    // The settings are written while the object is inactive, so they are in place before
    // activation enables the trail for the first time.
    static TessrinTrail& Make(TrailInterpolation interpolation, TrailEdges edges, float edge1 = 0.5f) {
        Object& blade = Object::Create("Blade");
        blade.SetActive(false);
        TessrinTrail& trail = blade.Add<TessrinTrail>();
        trail.Interpolation = interpolation;
        trail.Edges = edges;
        trail.Edge1 = edge1;
        blade.SetActive(true);
        return trail;
    }
    // Asks the dispatcher's list itself, not the trail's added flag, since the two can differ for
    // a frame. Instance and its late list must exist.
    static bool Listed(TessrinTrail& trail) {
        return TessrinUpdater::Instance->LateList()->Contains(Ref<ILateUpdatable>(&trail));
    }
};

TEST_F(Trail, TheRibbonsSizesFollowItsSettings) {
    struct Case {
        TrailInterpolation interpolation;
        TrailEdges edges;
        int steps, vertices, indices;
    };
    // The sizes fit four nodes with three gaps. THIRDS gives 3 × 3 + 1 = 10 steps; TWO adds two
    // vertices to each step's base and tip, so 10 × 4 = 40; the 9 × 3 quads take six indices each,
    // 162.
    for (auto [interpolation, edges, steps, vertices, indices] :
         {Case{TrailInterpolation::NONE, TrailEdges::NONE, 4, 8, 18},
          {TrailInterpolation::THIRDS, TrailEdges::TWO, 10, 40, 162},
          {TrailInterpolation::HALFS, TrailEdges::ONE, 7, 21, 72}}) {
        const TessrinTrail& trail = Make(interpolation, edges);
        EXPECT_EQ(trail.Trail.steps, steps);
        EXPECT_EQ(static_cast<int>(trail.Trail.vertices.size()), vertices);
        EXPECT_EQ(static_cast<int>(trail.Trail.indices.size()), indices);
    }
    // The bias is static and shared by all trails, so it goes back to 0 at the end of the test.
    TessrinTrail::InterpolationBias = 3;
    EXPECT_EQ(Make(TrailInterpolation::TENTHS, TrailEdges::NONE).Interpolation, TrailInterpolation::TENTHS);
    TessrinTrail::InterpolationBias = -1;
    EXPECT_EQ(Make(TrailInterpolation::NONE, TrailEdges::NONE).Interpolation, TrailInterpolation::NONE);
    TessrinTrail::InterpolationBias = 0;
}

TEST_F(Trail, ItFollowsTheBladeThenRetractsAndLeavesTheLateList) {
    TessrinTrail& trail = Make(TrailInterpolation::NONE, TrailEdges::ONE, 0.3f);
    Object& blade = trail.Owner();
    trail.Begin();
    EXPECT_TRUE(trail.added);
    // Five frames are one more than the four nodes can hold; the blade ends at 0.1 × 5 = 0.5.
    for (int frame = 0; frame < 5; ++frame) {
        blade.SetPosition({0.1f * static_cast<float>(frame + 1), 0.0f, 0.0f});
        Engine::Step(FRAME);
    }
    EXPECT_EQ(trail.Trail.currentStep, 4) << "capped at the node count";
    EXPECT_NEAR(trail.Trail.Base(0).x, 0.5f, 1e-5f) << "node 0 is the blade now";
    EXPECT_GT(trail.Trail.Base(0).x, trail.Trail.Base(3).x) << "older nodes lag behind";
    const Vec3 middle = trail.Trail.vertices[static_cast<size_t>(trail.Trail.edgesOffset)];
    EXPECT_NEAR(Distance(middle, Lerp(trail.Trail.Base(0), trail.Trail.Tip(0), 0.3f)), 0.0f, 1e-5f);
    // The texture coordinate is 0.5 although the edge lies at 0.3, so it does not follow Edge1.
    EXPECT_FLOAT_EQ(trail.Trail.uvs[static_cast<size_t>(trail.Trail.edgesOffset)].y, 0.5f);
    ASSERT_NE(trail.Drawing(), nullptr);
    EXPECT_TRUE(trail.Drawing()->IsEnabled());
    // The mesh has one vertex per index, so its count differs from the size of the trail's own
    // vertices.
    EXPECT_EQ(trail.Drawing()->mesh->VertexCount(), static_cast<int>(trail.Trail.indices.size()));

    trail.End();
    for (int frame = 0; frame < 3 && trail.active; ++frame) Engine::Step(FRAME);
    EXPECT_FALSE(trail.active);
    EXPECT_FALSE(trail.added);
    EXPECT_FALSE(trail.Drawing()->IsEnabled());
    // A removal from the late list waits for the list's next run, so one more frame passes before
    // the look-up.
    Engine::Step(FRAME);
    EXPECT_FALSE(Listed(trail));
}

} // namespace
} // namespace ostras
