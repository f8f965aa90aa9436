#include "scenes/kit/Window.h"

#include "engine/ui/Canvas.h"
#include "scenes/kit/Buttons.h"

namespace ostras::kit {
namespace {

/// A canvas at a layer, covered by a scrim that keeps fingers from whatever lies under it.
Object& ModalRoot(std::string name, int layer) {
    Object& root = detail::Make(std::move(name));
    root.Add<Canvas>().sortOrder = layer;
    Widget scrim = Blank("Scrim").Fill();
    scrim.Get().Add<Image>().color = theme::SCRIM;
    AddTo(root, scrim);
    return root;
}

/// The framed panel on a modal root: its shadow, and the frame with `column` inside, in something placed as the
/// caller says. Fills the screen less the theme's margin unless told otherwise.
Widget Framed(Object& root, Widget column) {
    Widget holder = Blank("Window");
    UiRect& rect = holder.Rect();
    rect.Fill();
    rect.offsetMin = theme::WINDOW_MARGIN;
    rect.offsetMax = -theme::WINDOW_MARGIN;

    const float spread = theme::SHADOW_SOFTNESS / 2;
    Widget shadow = Blank("Shadow");
    UiRect& shadowRect = shadow.Rect();
    shadowRect.offsetMin = {-spread, -spread / 2};
    shadowRect.offsetMax = {spread, spread * 1.5f};
    auto& shade = shadow.Get().Add<Image>();
    shade.color = theme::SHADOW;
    shade.radius = theme::WINDOW_RADIUS + spread;
    shade.softness = theme::SHADOW_SOFTNESS;
    shade.touchable = false;
    AddTo(holder.Get(), shadow);

    column.Named("Frame").Fill();
    auto& frame = column.Get().Add<Image>();
    frame.color = theme::WINDOW_TOP;
    frame.color2 = theme::WINDOW_BOTTOM;
    frame.gradient = Gradient::Vertical;
    frame.radius = theme::WINDOW_RADIUS;
    frame.borderWidth = theme::WINDOW_EDGE;
    frame.borderColor = theme::WINDOW_EDGE_COLOR;
    AddTo(holder.Get(), column);
    AddTo(root, holder);
    return holder;
}

} // namespace

namespace detail {

Widget MakeWindow(Ref<Object>& root, std::string_view title, std::string_view icon, Ref<ostras::Button>& close,
                  const WindowParts& parts) {
    Object& modal = ModalRoot(std::string(title), theme::LAYER_WINDOW);

    Widget header = Row(Icon(icon, theme::TITLE_ICON, theme::GOLD), Label(title, theme::TITLE).Grow())
                        .Named("Header")
                        .Height(theme::CONTROL_HEIGHT)
                        .Gap(theme::CARD_PADDING);
    for (const Widget& widget : parts.header) AddTo(header.Get(), widget);
    AddTo(header.Get(), CloseButton(close));

    Widget column = Column(header, Divider())
                        .Gap(theme::GAP_WIDE)
                        .Pad({theme::WINDOW_PADDING, theme::GAP_WIDE, theme::WINDOW_PADDING, theme::WINDOW_PADDING});
    for (const Widget& widget : parts.body) AddTo(column.Get(), widget);
    Widget framed = Framed(modal, column);

    // Closing hides the window; the subscription is the button's, so it goes with the window.
    close->OnClick.Subscribe(close.Get(), [window = Ref<Object>(modal)] {
        if (window) window->SetActive(false);
    });
    root = modal;
    Finish(Widget(modal));
    return framed;
}

} // namespace detail

Widget LayerOf(Ref<Object>& root, int layer, std::initializer_list<Widget> pieces) {
    Object& screen = detail::Make("Screen");
    screen.Add<Canvas>().sortOrder = layer;
    for (const Widget& piece : pieces) AddTo(screen, piece);
    root = screen;
    return Widget(detail::Finish(Widget(screen)));
}

Widget PopupOf(Ref<Object>& root, int layer, float width, std::initializer_list<Widget> body) {
    Object& modal = ModalRoot("Popup", layer);
    Widget column = Line(Stack::Direction::Column, body).Gap(theme::GAP_WIDE).Pad(theme::WINDOW_PADDING);
    Widget framed = Framed(modal, column);
    // As tall as its content, at a fixed width, in the middle of the screen.
    UiRect& rect = framed.Fit().Rect();
    rect.fitWidth = false;
    rect.offsetMin.x = -width / 2;
    rect.offsetMax.x = width / 2;
    root = modal;
    detail::Finish(Widget(modal));
    return framed;
}

} // namespace ostras::kit
