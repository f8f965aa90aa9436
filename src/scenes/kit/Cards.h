#pragma once

#include <string_view>

#include "engine/ui/Button.h"
#include "scenes/kit/Widget.h"

/// What a window's body is made of: cards, rows of a stat and its value, bars, wallet chips, the rows of a list, and
/// the note that an empty list shows.
namespace ostras::kit {

[[nodiscard]] Widget CardOf(Stack::Direction direction, std::initializer_list<Widget> children);

/// A raised panel in a window, its children in a column.
template <WidgetPart... Parts>
[[nodiscard]] Widget Card(Parts... parts) {
    return CardOf(Stack::Direction::Column, {Widget(parts)...});
}

/// A name on the left and its value on the right: "Success rate      65%".
[[nodiscard]] Widget StatRow(std::string_view name, Ref<Text>& value, std::string_view shown = {});
/// The same with a value made of other widgets, such as an icon and a number.
[[nodiscard]] Widget StatRow(std::string_view name, Widget value);

/// A track with a fill of `amount` (0..1), which the panel moves through the image's `fillAmount`.
[[nodiscard]] Widget Bar(Ref<Image>& fill, float amount, Color color = theme::PRIMARY_BOTTOM);
/// A taller bar with its words on it: "4,212/5,400".
[[nodiscard]] Widget Bar(Ref<Image>& fill, Ref<Text>& label, float amount, std::string_view text,
                         Color color = theme::GOOD);

/// A currency: its icon and the amount, as the formatter wrote it.
[[nodiscard]] Widget WalletChip(Ref<Text>& amount, std::string_view icon, std::string_view shown,
                                Color iconColor = theme::GOLD);

/// The parts of a list row that a panel draws again: its icon and its two lines.
struct ListRowParts {
    Ref<Image> icon;
    Ref<Text> title;
    Ref<Text> subtitle;
};

[[nodiscard]] Widget ListRowOf(Ref<ostras::Button>& out, ListRowParts& parts, std::string_view icon,
                               std::string_view title, std::string_view subtitle,
                               std::initializer_list<Widget> trailing);
[[nodiscard]] Widget ListRowOf(Ref<ostras::Button>& out, std::string_view icon, std::string_view title,
                               std::string_view subtitle, std::initializer_list<Widget> trailing);

/// One entry of a list, tapped as a whole: an icon, a title over a muted line, and whatever follows at the right
/// (a button, a count, a red dot).
template <WidgetPart... Parts>
[[nodiscard]] Widget ListRow(Ref<ostras::Button>& out, std::string_view icon, std::string_view title,
                             std::string_view subtitle, Parts... trailing) {
    return ListRowOf(out, icon, title, subtitle, {Widget(trailing)...});
}

/// The same, handing the panel its icon and lines to draw again.
template <WidgetPart... Parts>
[[nodiscard]] Widget ListRow(Ref<ostras::Button>& out, ListRowParts& parts, std::string_view icon,
                             std::string_view title, std::string_view subtitle, Parts... trailing) {
    return ListRowOf(out, parts, icon, title, subtitle, {Widget(trailing)...});
}

/// A gold edge over the control it is put in, last, hidden until the panel marks that control the chosen one.
[[nodiscard]] Widget SelectedEdge(Ref<Object>& edge);

/// A note that floats over the play, such as loot just claimed: `content` on a dark face with a thin gold edge,
/// which takes no finger.
[[nodiscard]] Widget ToastCard(Widget content);

/// What a list shows when it has nothing: an icon and a muted line, in the middle of the space it is given.
[[nodiscard]] Widget EmptyNote(Ref<Object>& note, std::string_view text = "Nothing here yet",
                               std::string_view icon = "scroll-unfurled");

} // namespace ostras::kit
