#include "scenes/kit/Tabs.h"

namespace ostras::kit {

Ref<ostras::Button> TabStrip::Tab(int index) const {
    if (index < 0 || index >= Count() || !_tabs[index]) return {};
    return _tabs[index]->button;
}

void TabStrip::Select(int index) {
    if (index < 0 || index >= Count() || index == _selected) return;
    SelectWithoutEvent(index);
    OnSelect.Raise(index);
}

void TabStrip::SelectWithoutEvent(int index) {
    if (index < 0 || index >= Count()) return;
    _selected = index;
    Show();
}

void TabStrip::Show() {
    for (int i = 0; i < Count(); ++i)
        if (_tabs[i]) _tabs[i]->SetSelected(i == _selected);
}

Widget Tabs(Ref<TabStrip>& out, Stack::Direction direction, std::initializer_list<TabItem> tabs) {
    const bool down = direction == Stack::Direction::Column;
    Widget strip = Line(direction, {}).Named("Tabs");
    auto& tabStrip = strip.Get().Add<TabStrip>();
    for (const TabItem& tab : tabs) {
        Ref<ostras::Button> button;
        Widget made = SecondaryButton(button, tab.label, tab.icon);
        ButtonLook& look = *LookOf(button);
        look.SetFaces(theme::SECONDARY_FACE, down ? theme::PRIMARY_FACE : theme::OUTLINED_FACE);
        if (down) {
            // Icon and label from the left, the label taking the rest and ending in "…" when it must.
            made.Justify(Align::Start);
            Widget(look.label->Owner()).Grow().AlignText(TextAlign::Left);
        } else {
            // The same width each, whatever their words.
            made.Width(0.0f).Grow();
        }
        const int index = tabStrip.Count();
        button->OnClick.Subscribe(&tabStrip, [strip = &tabStrip, index] { strip->Select(index); });
        tabStrip._tabs.emplace_back(look);
        AddTo(strip.Get(), made);
    }
    tabStrip.Show();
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
