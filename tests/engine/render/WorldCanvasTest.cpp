/*
 * Checks that things anchored to world points land on the right pixels of the canvas and are
 * stacked by depth. A rig moves the camera in the late step and the canvas places its anchors
 * after that, so one Engine::Step must give positions that match the camera's final view. The
 * tests therefore move objects, step once, and compare with the camera's own projection or the
 * order of the canvas's children.
 */
#include "engine/render/WorldCanvas.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"

namespace ostras {
namespace {

/// Follows a target in the late step, as the game's camera rig does.
class Rig : public Component {
public:
    Ref<Object> target;

private:
    void LateUpdate() override {
        // Writes the camera's position late, so anchors placed any earlier in the step would be
        // one frame behind.
        if (target) Owner().localPosition = target->Position() + Vec3{0.0f, 12.0f, -9.4f};
    }
};

struct WorldCanvasTest : testing::Test {
    void SetUp() override {
        // Half as large again as the layout's own size, so that canvas units and pixels differ.
        Input::SetScreenSize({1920.0f, 1080.0f});
        Ui::Launch({});
        Object& eye = Object::Create("Camera");
        eye.localRotation = Euler(52.0f, 0.0f, 0.0f);
        camera = &eye.Add<Camera>();
        rig = &eye.Add<Rig>();
        canvas = &WorldCanvas::Create();
    }
    void TearDown() override { Engine::Shutdown(); }

    static Object& Fighter(Vec3 at) {
        Object& fighter = Object::Create("Fighter");
        fighter.localPosition = at;
        return fighter;
    }

    Camera* camera = nullptr;
    Rig* rig = nullptr;
    WorldCanvas* canvas = nullptr;
};

TEST_F(WorldCanvasTest, PlacesABarOverItsFighterAsTheCameraSeesItThisFrame) {
    // This far out neighbouring floats are about 4 mm apart, so the placement must keep its
    // precision far from the origin to agree with the camera within 0.01 pixels.
    Object& hero = Fighter({0.0f, 0.0f, -40000.0f});
    rig->target = &hero;
    Object& enemy = Fighter({2.0f, 0.0f, -39997.0f});
    WorldBar& bar = WorldBar::Create(*canvas, "Bar", &enemy, {0.0f, 2.5f, 0.0f}, {56.0f, 7.0f}, Color::Hex(0xe5484d));
    bar.SetFill(0.4f);
    Engine::Step(1.0 / 60);

    // The rig moved the camera in this frame's late step; the bar was placed after it.
    const ScreenPoint over = camera->View().ToScreen(Vec3{2.0f, 2.5f, -39997.0f});
    ASSERT_TRUE(over.InFront());
    const Rect& drawn = bar.Owner().Get<UiRect>()->ScreenArea();
    EXPECT_NEAR(drawn.x + drawn.width * 0.5f, over.position.x, 0.01f) << "its bottom middle is on the point";
    EXPECT_NEAR(drawn.y + drawn.height, over.position.y, 0.01f);
    EXPECT_NEAR(drawn.width, 56.0f * 1.5f, 1e-3f) << "sized in canvas units";
    EXPECT_TRUE(bar.Owner().Get<WorldAnchor>()->InView());
    EXPECT_EQ(bar.fill->fillAmount, 0.4f);
    // Amounts above 1 are clamped, so the fill cannot run past its track.
    bar.SetFill(1.7f);
    EXPECT_EQ(bar.Fill(), 1.0f);
    const size_t shown = Ui::Drawn().Boxes().size();
    EXPECT_EQ(shown, 2u) << "its track and its fill";

    // Behind the camera it is out of sight: nothing of it is drawn or touched.
    enemy.localPosition = {2.0f, 0.0f, -40030.0f};
    Engine::Step(1.0 / 60);
    EXPECT_FALSE(bar.Owner().Get<WorldAnchor>()->InView());
    EXPECT_TRUE(Ui::Drawn().Boxes().empty());
    EXPECT_EQ(Ui::HitTest(bar.Owner().Get<UiRect>()->ScreenArea().Center()), nullptr);

    // With no camera at all, likewise.
    enemy.localPosition = {2.0f, 0.0f, -39997.0f};
    camera->SetEnabled(false);
    Engine::Step(1.0 / 60);
    EXPECT_TRUE(Ui::Drawn().Boxes().empty());
}

TEST_F(WorldCanvasTest, DrawsNearerThingsOverFartherOnesAndTheMarkedOnesOverAll) {
    rig->target = &Fighter(ZERO);
    Object& plain = canvas->Add("Unanchored", {10.0f, 10.0f});
    plain.Get<UiRect>()->Place({0.5f, 0.5f}, {10.0f, 10.0f});
    // Without an anchor it has no depth to sort by, and is expected beneath all the anchored ones.
    Destroy(*plain.Get<WorldAnchor>());
    Object& number = canvas->Add("Number", {80.0f, 30.0f}, {0.5f, 0.5f});
    number.Get<WorldAnchor>()->position = {0.0f, 2.0f, 9.0f};
    // It is the farthest of the three, so depth alone would put it under the others; the flag must
    // win.
    number.Get<WorldAnchor>()->alwaysOnTop = true;
    Object& far = canvas->Add("Far", {40.0f, 8.0f});
    far.Get<WorldAnchor>()->position = {0.0f, 2.0f, 8.0f};
    Object& near = canvas->Add("Near", {40.0f, 8.0f});
    near.Get<WorldAnchor>()->position = {0.0f, 2.0f, -2.0f};
    Engine::Step(1.0 / 60);
    std::vector<std::string> order;
    for (int index = 0; index < canvas->Owner().ChildCount(); ++index)
        order.push_back(canvas->Owner().Child(index).name);
    // Later children are drawn over earlier ones, so the child order is the stacking: z = 8 before
    // z = -2, with the camera at z = -9.4.
    EXPECT_EQ(order, (std::vector<std::string>{"Unanchored", "Far", "Near", "Number"}));

    // As they move, the order follows.
    far.Get<WorldAnchor>()->position = {0.0f, 2.0f, -4.0f};
    Engine::Step(1.0 / 60);
    EXPECT_EQ(canvas->Owner().Child(1).name, "Near");
    EXPECT_EQ(canvas->Owner().Child(2).name, "Far");
    EXPECT_GT(near.Get<WorldAnchor>()->Depth(), far.Get<WorldAnchor>()->Depth());
}

} // namespace
} // namespace ostras
