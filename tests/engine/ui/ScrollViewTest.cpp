/*
 * Drives a scroll view with a finger, the wheel and calls from code, and checks where its content
 * ends up. The fixture builds the list and records the last row clicked, which is how a test tells
 * a tap from a drag. The position grows as the content moves up, from 0 at the start to 900 at the
 * end. Gliding and springing back take time, so tests step many frames before they check a place
 * of rest.
 */
#include "engine/ui/ScrollView.h"

#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "tests/engine/ui/WidgetFixture.h"

namespace ostras {
namespace {

/// A list of twenty rows of 60 in a window 300 high: it scrolls 900.
class ScrollViewTest : public WidgetFixture {
protected:
    // The base goes first because it makes the canvas. The window covers 440 to 840 across and 210
    // to 510 down, so `top` becomes 210. The rows hang from its upper edge and take their height
    // from the stack, 20 * 60 = 1200.
    void SetUp() override {
        WidgetFixture::SetUp();
        Object& window = Panel("list", *canvas, {0.5f, 0.5f}, {400.0f, 300.0f});
        scroll = &window.Add<ScrollView>();
        Object& rows = Object::Create("rows", &window);
        rows.Add<UiRect>().Place({0.5f, 0.0f}, {400.0f, 0.0f}, {0.5f, 0.0f});
        rows.Get<UiRect>()->fitHeight = true;
        rows.Add<Stack>().spacing = 0.0f;
        scroll->content = rows.Get<UiRect>();
        for (int i = 0; i < 20; ++i) {
            Object& row = Panel("row", rows, {}, {400.0f, 60.0f});
            row.Add<Button>().OnClick.Subscribe(scroll, [this, i] { clicked = i; });
        }
        Frames(2);
        top = window.Get<UiRect>()->ScreenArea().y;
    }
    /// Drags a finger from the middle of the list by `by` in `steps` frames, and lifts it when asked.
    static void Drag(Vec2 by, int steps, bool lift = true) {
        const Vec2 from{640.0f, 360.0f};
        Input::PointerDown(0, from);
        for (int i = 1; i <= steps; ++i) {
            // Equal steps, one a frame, so `by` divided by `steps` sets the finger's speed: 150 in
            // 5 steps is 30 a frame.
            Input::PointerMove(0, from + by * (static_cast<float>(i) / static_cast<float>(steps)));
            Frame();
        }
        if (lift) Input::PointerUp(0, from + by);
        Frame();
    }
    // Reads `ScreenArea`, which includes the scroll; `Area` does not.
    float RowTop(int index) const { return scroll->content->Owner().Child(index).Get<UiRect>()->ScreenArea().y; }

    ScrollView* scroll = nullptr;
    int clicked = -1;
    float top = 0.0f;
};

TEST_F(ScrollViewTest, TheContentFollowsTheFingerAndASmallMoveStillTaps) {
    Input::PointerDown(0, {640.0f, 360.0f});
    Input::PointerMove(0, {640.0f, 355.0f});
    Input::PointerUp(0, {640.0f, 355.0f});
    Frame();
    // The finger is 150 below the window's top, and the row with index 2 covers 120 to 180.
    EXPECT_EQ(clicked, 2) << "the third row is under the middle of the window";

    clicked = -1;
    Input::PointerDown(0, {640.0f, 360.0f});
    // This move starts the drag but does not scroll by itself. The position counts from here: 340
    // - 140 = 200.
    Input::PointerMove(0, {640.0f, 340.0f});
    Input::PointerMove(0, {640.0f, 140.0f});
    Frame();
    EXPECT_EQ(scroll->Position().y, 200.0f) << "from where the drag began";
    EXPECT_EQ(RowTop(4), top + 4 * 60.0f - 200.0f) << "drawn where the scroll puts it";
    EXPECT_EQ(scroll->content->Area().y, top) << "but laid out where it always is";
    Input::PointerUp(0, {640.0f, 140.0f});
    // Lets any glide run out, so that `before` is a position at rest.
    Frames(120);
    EXPECT_EQ(clicked, -1) << "a drag is no tap";

    const float before = scroll->Position().y;
    Drag({200.0f, 5.0f}, 4);
    EXPECT_EQ(scroll->Position().y, before) << "a sideways drag does not scroll a list";
}

TEST_F(ScrollViewTest, ItStopsAtTheEndsAndSpringsBackFromPastThem) {
    Drag({0.0f, 200.0f}, 4, false);
    const float pulled = scroll->Position().y;
    EXPECT_LT(pulled, 0.0f);
    // The first of the four steps only starts the drag, so the finger pulls 150 from there.
    EXPECT_GT(pulled, -150.0f) << "past the start it gives less than the finger moves";
    Input::PointerUp(0, {640.0f, 560.0f});
    Frames(60);
    EXPECT_EQ(scroll->Position().y, 0.0f);

    Drag({0.0f, -2000.0f}, 10);
    Frames(120);
    EXPECT_EQ(scroll->Position().y, 900.0f);
    EXPECT_EQ(RowTop(19) + 60.0f, top + 300.0f) << "the last row sits on the window's bottom edge";

    // Turning on against the end must not add up, or the two notches back would not show in full.
    for (int i = 0; i < 30; ++i) Input::Wheel({640.0f, 360.0f}, {0.0f, -1.0f});
    Frame();
    EXPECT_EQ(scroll->Position().y, 900.0f);
    Input::Wheel({640.0f, 360.0f}, {0.0f, 2.0f});
    Frame();
    EXPECT_EQ(scroll->Position().y, 900.0f - 2 * scroll->wheelStep);
}

TEST_F(ScrollViewTest, AFlickGlidesOnSlowingDownAndStops) {
    Drag({0.0f, -150.0f}, 5);
    const float released = scroll->Position().y;
    ASSERT_GT(scroll->Velocity().y, 100.0f);
    Frame();
    const float speedThen = scroll->Velocity().y;
    EXPECT_GT(scroll->Position().y, released);
    Frames(10);
    EXPECT_LT(scroll->Velocity().y, speedThen);
    Frames(300);
    EXPECT_EQ(scroll->Velocity().y, 0.0f);
    const float stopped = scroll->Position().y;
    EXPECT_GT(stopped, released + 100.0f);
    // It came to rest short of the end, so it slowed down by itself and was not stopped by the
    // limit.
    EXPECT_LT(stopped, 900.0f);
    Frames(10);
    EXPECT_EQ(scroll->Position().y, stopped);

    // A hard flick ends at the end, not beyond it.
    Drag({0.0f, -300.0f}, 2);
    Frames(300);
    EXPECT_EQ(scroll->Position().y, 900.0f);
    EXPECT_EQ(scroll->Velocity().y, 0.0f);
}

TEST_F(ScrollViewTest, CodeScrollsToAPlaceAShareOrARow) {
    scroll->SetNormalizedPosition({0.0f, 0.5f});
    EXPECT_EQ(scroll->Position().y, 450.0f);
    // Half of 900. The window now shows 450 to 750 of the content.
    scroll->ScrollIntoView(*scroll->content->Owner().Child(15).Get<UiRect>());
    // Row 15 covers 900 to 960, and 960 - 300 = 660.
    EXPECT_EQ(scroll->Position().y, 16 * 60.0f - 300.0f) << "the least move that shows it: at the bottom";
    scroll->ScrollIntoView(*scroll->content->Owner().Child(3).Get<UiRect>());
    // Row 3 covers 180 to 240, above what shows, so it lands at the top; 180 / 900 is the share of
    // 0.2.
    EXPECT_EQ(scroll->Position().y, 3 * 60.0f);
    EXPECT_FLOAT_EQ(scroll->NormalizedPosition().y, 0.2f);
    scroll->ScrollToStart();
    Frame();
    EXPECT_EQ(RowTop(0), top);
    EXPECT_EQ(scroll->NormalizedPosition(), Vec2(0.0f, 0.0f));
}

} // namespace
} // namespace ostras
