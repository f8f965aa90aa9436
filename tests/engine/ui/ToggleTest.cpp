/*
 * Checks toggles alone and in a group: their state, the tick that shows it and the changes they
 * announce. A tap or `SetIsOn` announces a change, `SetIsOnWithoutNotify` does not, and a group
 * passes that difference on to the toggle it switches off.
 */
#include "engine/ui/Toggle.h"

#include <vector>

#include "tests/engine/ui/WidgetFixture.h"

namespace ostras {
namespace {

class ToggleTest : public WidgetFixture {
protected:
    /// A toggle with a tick, that writes down each change it announces.
    Toggle& Make(const char* name, float x, std::vector<bool>& heard) {
        Object& object = Panel(name, *canvas, {x, 0.5f}, {120.0f, 48.0f});
        auto& toggle = object.Add<Toggle>();
        toggle.checkmark = Panel("tick", object, {0.5f, 0.5f}, {24.0f, 24.0f}).Get<Image>();
        toggle.OnValueChanged.Subscribe(&toggle, [&heard](bool on) { heard.push_back(on); });
        return toggle;
    }
    static void TapOn(const Toggle& toggle) { Tap(CentreOf(toggle.Owner())); }
};

TEST_F(ToggleTest, ATapFlipsItAndTheTickFollowsButASilentSetTellsNobody) {
    std::vector<bool> heard;
    Toggle& toggle = Make("sound", 0.5f, heard);
    Frame();
    EXPECT_FALSE(toggle.checkmark->IsEnabled()) << "off at first, so the tick is hidden";
    TapOn(toggle);
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(toggle.checkmark->IsEnabled());
    TapOn(toggle);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));

    toggle.SetIsOnWithoutNotify(true);
    toggle.SetIsOn(true);
    Frame();
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(toggle.checkmark->IsEnabled());
    EXPECT_EQ(heard.size(), 2u) << "neither the silent set nor setting what it already is says anything";

    toggle.interactable = false;
    TapOn(toggle);
    EXPECT_TRUE(toggle.IsOn()) << "a disabled toggle ignores taps";
}

TEST_F(ToggleTest, AGroupKeepsOneOnAndEachToggleSwitchedOffSaysSo) {
    std::vector<bool> heardA, heardB, heardC;
    auto& group = canvas->Add<ToggleGroup>();
    Toggle& a = Make("a", 0.25f, heardA);
    Toggle& b = Make("b", 0.5f, heardB);
    Toggle& c = Make("c", 0.75f, heardC);
    for (Toggle* toggle : {&a, &b, &c}) toggle->SetGroup(&group);
    Frame();
    // Joining does not switch anything on, so a group may start with none.
    EXPECT_EQ(group.ActiveToggle(), nullptr);

    TapOn(a);
    TapOn(b);
    EXPECT_EQ(group.ActiveToggle(), &b);
    EXPECT_FALSE(a.IsOn());
    // The second entry comes from the tap on `b`: the group switched `a` off, and `a` said so.
    EXPECT_EQ(heardA, (std::vector<bool>{true, false}));
    TapOn(b);
    EXPECT_TRUE(b.IsOn()) << "the group allows no switching off";
    EXPECT_EQ(heardB, (std::vector<bool>{true}));

    c.SetIsOnWithoutNotify(true);
    EXPECT_EQ(group.ActiveToggle(), &c);
    EXPECT_FALSE(b.IsOn());
    EXPECT_EQ(heardB.size(), 1u) << "a silent set is silent for the toggles it switches off too";
    EXPECT_TRUE(heardC.empty());

    group.allowSwitchOff = true;
    // The same tap that did nothing to `b` now switches the toggle off and leaves the group with
    // none on.
    TapOn(c);
    EXPECT_EQ(group.ActiveToggle(), nullptr);

    // One that is on when it joins turns the others off.
    a.SetIsOnWithoutNotify(true);
    std::vector<bool> heardD;
    Toggle& d = Make("d", 0.9f, heardD);
    d.SetIsOnWithoutNotify(true);
    d.SetGroup(&group);
    EXPECT_FALSE(a.IsOn());
    // Listed in the order they joined.
    EXPECT_EQ(group.Toggles(), (std::vector<Toggle*>{&a, &b, &c, &d}));
    // Destroying the object takes its toggle out of the group, and no other is switched on in its
    // place.
    Destroy(d.Owner());
    Frame();
    EXPECT_EQ(group.ActiveToggle(), nullptr);
    EXPECT_EQ(group.Toggles().size(), 3u);
}

} // namespace
} // namespace ostras
