/*
 * Runs the UI end to end: a test builds a small tree of objects under one canvas, feeds in touches
 * or keys or changes a property, steps the engine by a frame, and then reads back areas, hit
 * tests, click counts or drawn boxes. The checks follow a step because layout and input have been
 * worked through by then, and a point that a finger is to hit is taken from `ScreenArea` after the
 * first step. The fixture launches the UI before a test and shuts the engine down after it, so
 * tests share no objects.
 */
#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"

namespace ostras {
namespace {

struct Interface : testing::Test {
    void SetUp() override {
        // The expected areas are worked out from this size: an anchor of 0.5, 0.5 on the canvas is
        // the point 640, 360.
        Input::SetScreenSize({1280.0f, 720.0f});
        Ui::Launch({});
        canvas = &Object::Create("Canvas");
        canvas->Add<UiRect>();
        canvas->Add<Canvas>();
    }
    void TearDown() override { Engine::Shutdown(); }

    // Gives a size but no place. Under a Stack or Grid the layout decides where the box goes; a
    // box directly on the canvas gets its place from the test afterwards. The image alone is
    // enough to catch touches, so a box can also serve as a cover.
    static Object& Box(const char* name, Object& parent, Vec2 size) {
        Object& box = Object::Create(name, &parent);
        box.Add<UiRect>().Size(size);
        box.Add<Image>();
        return box;
    }
    static Rect AreaOf(Object& object) { return object.Get<UiRect>()->Area(); }
    static void Frame() { Engine::Step(1.0 / 60); }

    Object* canvas = nullptr;
};

TEST_F(Interface, RowsAndColumnsSizeFromTheirContentAndShareWhatIsLeft) {
    Object& panel = Object::Create("panel", canvas);
    panel.Add<UiRect>().Place({0.5f, 0.5f}, {0.0f, 0.0f});
    panel.Get<UiRect>()->preferred = {-1.0f, -1.0f};
    // Both sides come from the content and replace the zero size given above. The width is 200 for
    // the title plus 16 + 16, the height 16 + 40 + 8 + 48 + 16 = 128.
    panel.Get<UiRect>()->fitWidth = panel.Get<UiRect>()->fitHeight = true;
    auto& column = panel.Add<Stack>();
    column.padding = {16.0f, 16.0f, 16.0f, 16.0f};
    column.spacing = 8.0f;
    Box("title", panel, {200.0f, 40.0f});
    Object& row = Object::Create("row", &panel);
    row.Add<UiRect>();
    row.Add<Stack>().direction = Stack::Direction::Row;
    Box("left", row, {50.0f, 48.0f});
    // Has no width of its own but takes what the row has to spare, which pushes `right` to the far
    // edge.
    Box("spacer", row, {0.0f, 0.0f}).Get<UiRect>()->grow = {1.0f, 0.0f};
    Box("right", row, {60.0f, 48.0f});
    Frame();

    // Centred on 640, 360, the panel starts at 524, 296.
    EXPECT_EQ(AreaOf(panel), (Rect{640.0f - 116.0f, 360.0f - 64.0f, 232.0f, 128.0f}));
    EXPECT_EQ(AreaOf(row).width, 200.0f) << "a column stretches its children across";
    EXPECT_EQ(AreaOf(*row.Find("right")).x, AreaOf(row).Right() - 60.0f) << "the spacer took what was left";
    // The row starts below the padding, the title and one gap: 296 + 16 + 40 + 8 = 360.
    EXPECT_EQ(AreaOf(*row.Find("left")).y, AreaOf(panel).y + 16.0f + 40.0f + 8.0f);
}

TEST_F(Interface, AGridFillsRowsWithAsManyColumnsAsFit) {
    Object& grid = Object::Create("grid", canvas);
    grid.Add<UiRect>().Place({0.0f, 0.0f}, {330.0f, 0.0f}, {0.0f, 0.0f});
    grid.Get<UiRect>()->fitHeight = true;
    grid.Add<Grid>().cell = {100.0f, 50.0f};
    // Seven cells in threes make rows of 3, 3 and 1. The boxes are empty, so their final 100 by 50
    // comes from `cell`.
    for (int i = 0; i < 7; ++i) Box("cell", grid, {});
    Frame();
    // A fourth column would need 4 * 100 + 3 * 8 = 424.
    EXPECT_EQ(AreaOf(grid).height, 3 * 50.0f + 2 * 8.0f) << "three columns of 100 and two gaps fit in 330";
    // Index 4 is the second cell of the second row, one cell and one gap in from both edges.
    EXPECT_EQ(AreaOf(grid.Child(4)), (Rect{108.0f, 58.0f, 100.0f, 50.0f}));
}

TEST_F(Interface, TouchesReachTheFrontControlAndACoveredOneGetsNothing) {
    Object& under = Box("under", *canvas, {});
    under.Get<UiRect>()->Place({0.5f, 0.5f}, {200.0f, 100.0f});
    auto& button = under.Add<Button>();
    int clicks = 0;
    button.OnClick.Subscribe(&button, [&] { ++clicks; });
    Frame();
    const Vec2 centre = under.Get<UiRect>()->ScreenArea().Center();
    EXPECT_EQ(Ui::HitTest(centre), &under);
    // A press and a lift within the same frame still make a click.
    Input::PointerDown(0, centre);
    Input::PointerUp(0, centre);
    Frame();
    EXPECT_EQ(clicks, 1);

    Object& cover = Box("cover", *canvas, {});
    cover.Get<UiRect>()->Fill();
    Frame();
    Input::PointerDown(0, centre);
    Input::PointerUp(0, centre);
    Frame();
    EXPECT_EQ(clicks, 1) << "the cover blocks the touch";
    EXPECT_EQ(Ui::HitTest(centre), &cover);

    // With the cover gone a finger could reach the button again, so only `interactable` is left to
    // stop the touch and the call to `Click`.
    cover.SetActive(false);
    button.interactable = false;
    Frame();
    Input::PointerDown(0, centre);
    Input::PointerUp(0, centre);
    button.Click();
    Frame();
    EXPECT_EQ(clicks, 1) << "a disabled button ignores fingers and code";
}

TEST_F(Interface, ARaisedChildDrawsAndTakesTouchesOverItsSiblingsWithoutLeavingItsPlace) {
    Object& list = Object::Create("list", canvas);
    list.Add<UiRect>().Place({0.0f, 0.0f}, {300.0f, 200.0f}, {0.0f, 0.0f});
    list.Add<Stack>().spacing = 0.0f;
    Object& first = Box("first", list, {300.0f, 50.0f});
    Object& second = Box("second", list, {300.0f, 50.0f});
    Object& third = Box("third", list, {300.0f, 50.0f});
    // A menu of the second row that spills over the third.
    Object& menu = Object::Create("menu", &second);
    // Hangs from the middle of the second row's bottom edge at 150, 100, so it covers 100 to 200
    // across and 100 to 140 down.
    auto& menuRect = menu.Add<UiRect>().Place({0.5f, 1.0f}, {100.0f, 40.0f}, {0.5f, 0.0f});
    menuRect.ignoreLayout = true;
    menu.Add<Image>();
    Frame();
    // Lies in the menu and also in the third row, which covers 100 to 150 down, so the hit test
    // tells which of the two is in front.
    const Vec2 spill{150.0f, 120.0f};
    ASSERT_TRUE(third.Get<UiRect>()->Area().Contains(spill));
    EXPECT_EQ(Ui::HitTest(spill), &third) << "the later sibling draws over the menu";

    // Changes the drawing order, and the hit order with it, but not the sibling index that the
    // column places rows by. The menu comes up along with its parent.
    second.Get<UiRect>()->RaiseOverSiblings();
    Frame();
    EXPECT_EQ(Ui::HitTest(spill), &menu);
    EXPECT_EQ(second.SiblingIndex(), 1) << "still the second in the list";
    EXPECT_EQ(AreaOf(second).y, 50.0f);
    EXPECT_EQ(AreaOf(third).y, 100.0f);

    // The first row covers only 0 to 50 down and never meets `spill`; raising it must not undo the
    // raise of the second.
    first.Get<UiRect>()->RaiseOverSiblings();
    Frame();
    EXPECT_GT(first.Get<UiRect>()->drawOrder, second.Get<UiRect>()->drawOrder) << "the last raised is on top";
    EXPECT_EQ(AreaOf(first).y, 0.0f);
    EXPECT_EQ(Ui::HitTest(spill), &menu) << "the second still draws over the third";
}

TEST_F(Interface, AFingerThatLiftsElsewhereCancelsTheTap) {
    Object& control = Box("control", *canvas, {});
    control.Get<UiRect>()->Place({0.25f, 0.5f}, {100.0f, 100.0f});
    auto& button = control.Add<Button>();
    int clicks = 0, ups = 0;
    button.OnClick.Subscribe(&button, [&] { ++clicks; });
    button.OnUp.Subscribe(&button, [&] { ++ups; });
    Frame();
    const Vec2 centre = control.Get<UiRect>()->ScreenArea().Center();
    Input::PointerDown(0, centre);
    Frame();
    EXPECT_TRUE(button.IsPressed());
    // The control's centre is at 320 and its right edge at 370, so a lift at 620 is well outside.
    Input::PointerMove(0, centre + Vec2(300.0f, 0.0f));
    Input::PointerUp(0, centre + Vec2(300.0f, 0.0f));
    Frame();
    EXPECT_EQ(clicks, 0);
    // The lift is announced even without a click, so whatever a press began can be ended.
    EXPECT_EQ(ups, 1);
}

/// Takes drags, as a scroll view does, and counts what it is given.
class DragCatcher : public Component, public PointerTarget {
public:
    int drags = 0;
    // True claims the drag, and the finger's moves then come to `OnDrag`.
    bool OnBeginDrag(const PointerData&) override { return true; }
    void OnDrag(const PointerData&) override { ++drags; }
};

TEST_F(Interface, ADragOnAButtonGoesToTheParentThatTakesDrags) {
    Object& list = Box("list", *canvas, {});
    list.Get<UiRect>()->Fill();
    auto& catcher = list.Add<DragCatcher>();
    Object& row = Box("row", list, {});
    row.Get<UiRect>()->Place({0.5f, 0.5f}, {300.0f, 60.0f});
    auto& button = row.Add<Button>();
    int clicks = 0;
    button.OnClick.Subscribe(&button, [&] { ++clicks; });
    Frame();
    const Vec2 centre = row.Get<UiRect>()->ScreenArea().Center();
    Input::PointerDown(3, centre);
    Input::PointerMove(3, centre + Vec2(0.0f, 5.0f));
    Frame();
    EXPECT_EQ(catcher.drags, 0) << "a small move is still a tap";
    Input::PointerMove(3, centre + Vec2(0.0f, 40.0f));
    // Coming back to within 10 of the press does not make it a tap again. Both moves fall in one
    // frame and are still passed on one by one, which gives the two drags.
    Input::PointerMove(3, centre + Vec2(0.0f, 10.0f));
    Input::PointerUp(3, centre);
    Frame();
    EXPECT_EQ(catcher.drags, 2);
    EXPECT_EQ(clicks, 0) << "the press became the list's drag";
}

TEST_F(Interface, AKeyWorksItsControlOnlyWhenAFingerCouldReachIt) {
    Object& control = Box("attack", *canvas, {});
    control.Get<UiRect>()->Place({0.9f, 0.8f}, {100.0f, 100.0f});
    auto& button = control.Add<Button>();
    control.Add<KeyBinding>().key = Key::Space;
    int clicks = 0;
    button.OnClick.Subscribe(&button, [&] { ++clicks; });
    Frame();
    Input::KeyDown(Key::Space);
    Input::KeyUp(Key::Space);
    Frame();
    EXPECT_EQ(clicks, 1);

    // Fills the canvas, and so covers the control's centre at 1152, 576 as well.
    Box("window", *canvas, {}).Get<UiRect>()->Fill();
    Frame();
    Input::KeyDown(Key::Space);
    Input::KeyUp(Key::Space);
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(Interface, HiddenAndDestroyedObjectsAreNeitherLaidOutNorDrawnAndASameTextCostsNothing) {
    Object& label = Object::Create("label", canvas);
    label.Add<UiRect>().Place({0.5f, 0.5f}, {300.0f, 40.0f});
    auto& text = label.Add<Text>();
    text.SetText("Reforge stones");
    Frame();
    const int layouts = text.LayoutCount();
    EXPECT_EQ(layouts, 1);
    // The label is the only thing here that draws, so these boxes are its own, and an empty list
    // later means nothing of it is left.
    EXPECT_GT(Ui::Drawn().Boxes().size(), 5u);
    text.SetText("Reforge stones");
    Frame();
    EXPECT_EQ(text.LayoutCount(), layouts);

    label.SetActive(false);
    Frame();
    EXPECT_FALSE(label.Get<UiRect>()->Shown());
    EXPECT_TRUE(Ui::Drawn().Boxes().empty());
    label.SetActive(true);
    // Destroyed right after being shown again, with no frame between, and it must still be missing
    // from the next draw list.
    Destroy(label);
    Frame();
    EXPECT_TRUE(Ui::Drawn().Boxes().empty());
}

} // namespace
} // namespace ostras
