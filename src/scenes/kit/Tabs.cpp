/*
 * Builds a strip of tabs from toggles in one group and turns their changes into a single event
 * with the tab's index. The group switches the old tab off when another comes on, so the strip
 * keeps no selected index of its own and looks for the toggle that is on. Selecting by code goes
 * through the same toggles as a tap.
 */
#include "scenes/kit/Tabs.h"

namespace ostras::kit {

int TabStrip::Selected() const {
    // A destroyed tab is skipped but keeps its place in the list, so the indices of the others do
    // not shift.
    for (int i = 0; i < Count(); ++i)
        if (_tabs[i] && _tabs[i]->IsOn()) return i;
    return -1;
}

Ref<Toggle> TabStrip::Tab(int index) const {
    if (index < 0 || index >= Count()) return {};
    return _tabs[index];
}

void TabStrip::Select(int index) {
    // An index out of range gives an empty reference, which ends the call here.
    if (Ref<Toggle> tab = Tab(index)) tab->SetIsOn(true);
}

void TabStrip::SelectWithoutEvent(int index) {
    if (Ref<Toggle> tab = Tab(index)) tab->SetIsOnWithoutNotify(true);
}

Widget Tabs(Ref<TabStrip>& out, Stack::Direction direction, std::initializer_list<TabItem> tabs) {
    const bool down = direction == Stack::Direction::Column;
    Widget strip = Line(direction, {}).Named("Tabs");
    auto& tabStrip = strip.Get().Add<TabStrip>();
    auto& group = strip.Get().Add<ToggleGroup>();
    for (const TabItem& tab : tabs) {
        Widget made(detail::Make(std::string(tab.label)));
        ControlLook& look = detail::MakeControl(made.Get(), theme::SECONDARY_FACE);
        auto& toggle = made.Get().Add<Toggle>();
        toggle.face = look.face;
        toggle.disabledTint = theme::DISABLED;
        look.toggle = toggle;
        look.SetFaces(theme::SECONDARY_FACE, down ? theme::PRIMARY_FACE : theme::OUTLINED_FACE);
        if (!tab.icon.empty()) AddTo(made.Get(), Icon(look.icon, tab.icon));
        Widget label = Label(look.label, tab.label, theme::LABEL).Grow();
        if (down) {
            // Icon and label from the left, the label taking the rest and ending in "…" when it must.
            made.Justify(Align::Start);
        } else {
            // The same width each, whatever their words.
            label.AlignText(TextAlign::Center);
            // Starting from a width of 0, the tabs take their whole width from the shared room, so
            // a long word gains nothing.
            made.Width(0.0f).Grow();
        }
        AddTo(made.Get(), label);
        const int index = tabStrip.Count();
        // The first tab starts on, silently and before the handler is attached. OnSelect is
        // therefore not raised for it, and the caller fills the first page itself.
        toggle.SetIsOnWithoutNotify(index == 0);
        toggle.SetGroup(&group);
        toggle.OnValueChanged.Subscribe(&tabStrip, [strip = &tabStrip, index](bool on) {
            // A change of tab reaches two toggles, one going off and one coming on. Going from 0
            // to 2 raises OnSelect once, with 2.
            if (on) strip->OnSelect.Raise(index);
        });
        tabStrip._tabs.emplace_back(toggle);
        AddTo(strip.Get(), made);
    }
    out = tabStrip;
    return strip;
}

Widget VerticalTabs(Ref<TabStrip>& out, std::initializer_list<TabItem> tabs) {
    return Tabs(out, Stack::Direction::Column, tabs);
}

Widget HorizontalTabs(Ref<TabStrip>& out, std::initializer_list<TabItem> tabs) {
    return Tabs(out, Stack::Direction::Row, tabs);
}

} // namespace ostras::kit
