#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/scene/Event.h"
#include "engine/ui/Toggle.h"
#include "scenes/kit/Buttons.h"

/// Tabs: a column of them down the side of a window (the selected one gold), or a row of them across a card (the
/// selected one outlined in gold). Each tab is a toggle with an icon and a label, in a group that keeps exactly one
/// of them on.
namespace ostras::kit {

struct TabItem {
    std::string_view label;
    std::string_view icon;
};

/// The tabs of a strip, and which of them is selected.
class TabStrip : public Component {
public:
    /// The index of the tab that was selected, by the player or by Select; not for SelectWithoutEvent.
    Event<int> OnSelect;

    int Count() const { return static_cast<int>(_tabs.size()); }
    /// The tab that is on, or -1 when none is (its tabs destroyed).
    int Selected() const;
    Ref<Toggle> Tab(int index) const;
    /// Nothing for an index out of range, or for the tab already selected.
    void Select(int index);
    void SelectWithoutEvent(int index);

private:
    friend Widget Tabs(Ref<TabStrip>&, Stack::Direction, std::initializer_list<TabItem>);

    std::vector<Ref<Toggle>> _tabs;
};

[[nodiscard]] Widget Tabs(Ref<TabStrip>& out, Stack::Direction direction, std::initializer_list<TabItem> tabs);
/// Down the side: each tab as wide as the column, its icon and label to the left, gold when selected.
[[nodiscard]] Widget VerticalTabs(Ref<TabStrip>& out, std::initializer_list<TabItem> tabs);
/// Across: the tabs share the row's width alike, outlined in gold when selected.
[[nodiscard]] Widget HorizontalTabs(Ref<TabStrip>& out, std::initializer_list<TabItem> tabs);

} // namespace ostras::kit
