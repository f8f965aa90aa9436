#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/scene/Event.h"
#include "scenes/kit/Buttons.h"

/// Tabs: a column of them down the side of a window (the selected one gold), or a row of them across a card (the
/// selected one outlined in gold). Each tab is a button with an icon and a label; exactly one is selected.
namespace ostras::kit {

struct TabItem {
    std::string_view label;
    std::string_view icon;
};

/// Keeps one tab of a strip selected, and says when the player picks another.
class TabStrip : public Component {
public:
    /// The index of the tab the player picked; not raised for a tab picked from code without an event.
    Event<int> OnSelect;

    int Count() const { return static_cast<int>(_tabs.size()); }
    int Selected() const { return _selected; }
    Ref<ostras::Button> Tab(int index) const;
    /// Selects a tab (out of range: none changes) and raises OnSelect when that changed the selection.
    void Select(int index);
    void SelectWithoutEvent(int index);

private:
    friend Widget Tabs(Ref<TabStrip>&, Stack::Direction, std::initializer_list<TabItem>);

    void Show();

    std::vector<Ref<ButtonLook>> _tabs;
    int _selected = 0;
};

[[nodiscard]] Widget Tabs(Ref<TabStrip>& out, Stack::Direction direction, std::initializer_list<TabItem> tabs);
/// Down the side: each tab as wide as the column, its icon and label to the left, gold when selected.
[[nodiscard]] Widget VerticalTabs(Ref<TabStrip>& out, std::initializer_list<TabItem> tabs);
/// Across: the tabs share the row's width, outlined in gold when selected.
[[nodiscard]] Widget HorizontalTabs(Ref<TabStrip>& out, std::initializer_list<TabItem> tabs);

} // namespace ostras::kit
