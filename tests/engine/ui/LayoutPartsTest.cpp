/*
 * Checks that layout, input and drawing notice components added to or removed from a panel that
 * has already been laid out, by comparing areas, the button's state and the box count between
 * frames.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "tests/engine/ui/WidgetFixture.h"

namespace ostras {
namespace {

class LayoutPartsTest : public WidgetFixture {};

TEST_F(LayoutPartsTest, ComponentsAddedOrRemovedAfterALayoutAreSeen) {
    Object& panel = Object::Create("panel", canvas);
    panel.Add<UiRect>().Place({0.0f, 0.0f}, {200.0f, 400.0f}, {0.0f, 0.0f});
    Object& first = Panel("first", panel, {0.0f, 0.0f}, {200.0f, 50.0f});
    Object& second = Panel("second", panel, {0.0f, 0.0f}, {200.0f, 50.0f});
    auto& button = second.Add<Button>();
    Frame();
    EXPECT_EQ(second.Get<UiRect>()->Area().y, first.Get<UiRect>()->Area().y) << "anchored, one on the other";
    const size_t boxes = Ui::Drawn().Boxes().size();

    auto& column = panel.Add<Stack>();
    // Puts the second row at 50 + 10 = 60.
    column.spacing = 10.0f;
    auto& group = panel.Add<OpacityGroup>();
    // The button's own flag is left alone, so `IsInteractable` has to take the parent's group into
    // account.
    group.interactable = false;
    panel.Add<Image>();
    Frame();
    EXPECT_EQ(second.Get<UiRect>()->Area().y, 60.0f) << "a column now";
    EXPECT_FALSE(button.IsInteractable());
    EXPECT_EQ(Ui::Drawn().Boxes().size(), boxes + 1);

    Destroy(column);
    Destroy(group);
    Frame();
    Frame();
    EXPECT_EQ(second.Get<UiRect>()->Area().y, first.Get<UiRect>()->Area().y) << "anchored again";
    EXPECT_TRUE(button.IsInteractable());
}

} // namespace
} // namespace ostras
