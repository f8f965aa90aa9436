#pragma once

#include <concepts>
#include <string_view>
#include <vector>

#include "engine/ui/Button.h"
#include "scenes/kit/Widget.h"

/// Windows and screens: what a layout's outermost call makes, and what puts the layout in the scene.
///
/// A window covers the screen with a dark scrim that keeps fingers from what lies under it, and shows a framed panel
/// on top: a gold edge, a gradient and a soft shadow, a header with its icon, title and close button (Escape works it
/// too), a rule, and the body's widgets in a column. It fills the screen less a margin, unless the handle it returns
/// places it otherwise. The close button hides the window; the panel may listen to it as well.
namespace ostras::kit {

/// Widgets for a window's header, between its title and its close button: a wallet chip, a help button.
struct HeaderParts {
    std::vector<Widget> widgets;
};

template <WidgetPart... Parts>
[[nodiscard]] HeaderParts Header(Parts... parts) {
    return {{Widget(parts)...}};
}

namespace detail {

struct WindowParts {
    std::vector<Widget> header;
    std::vector<Widget> body;
};

inline void Collect(WindowParts& parts, const HeaderParts& header) {
    parts.header.insert(parts.header.end(), header.widgets.begin(), header.widgets.end());
}

inline void Collect(WindowParts& parts, Widget body) {
    parts.body.push_back(body);
}

Widget MakeWindow(Ref<Object>& root, std::string_view title, std::string_view icon, Ref<ostras::Button>& close,
                  const WindowParts& parts);

} // namespace detail

template <class T>
concept WindowPart = WidgetPart<T> || std::same_as<T, HeaderParts>;

/// A modal window in the scene, at the window layer. `root` is what the panel shows and hides; the handle returned
/// is the framed panel, to size it (`Place`, `Fit`) when it should not fill the screen.
template <WindowPart... Parts>
Widget Window(Ref<Object>& root, std::string_view title, std::string_view icon, Ref<ostras::Button>& close,
              Parts... parts) {
    detail::WindowParts collected;
    (detail::Collect(collected, parts), ...);
    return detail::MakeWindow(root, title, icon, close, collected);
}

Widget LayerOf(Ref<Object>& root, int layer, std::initializer_list<Widget> pieces);

/// A canvas over the whole screen at a layer of the theme, its pieces placed by their anchors: a play screen's
/// overlay, a background.
template <WidgetPart... Parts>
Widget Layer(Ref<Object>& root, int layer, Parts... pieces) {
    return LayerOf(root, layer, {Widget(pieces)...});
}

Widget PopupOf(Ref<Object>& root, int layer, float width, std::initializer_list<Widget> body);

/// A pop-up over the windows: the window's frame without its header, `width` wide and as tall as its body, in the
/// middle of the screen. A rename box, a reward, a question of the panel's own.
template <WidgetPart... Parts>
Widget Popup(Ref<Object>& root, float width, Parts... body) {
    return PopupOf(root, theme::LAYER_DIALOG, width, {Widget(body)...});
}

} // namespace ostras::kit
