#pragma once

#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/Color.h"
#include "base/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/paint/TextLayout.h"
#include "game/frame/UIButtonSound.h"
#include "scenes/kit/Theme.h"

/// The kit's building blocks. A layout is written as nested calls, `Column(Label("Gold"), Row(Spacer(), ...))`: each
/// call makes the objects of one widget, themed, and gives back a `Widget`, a handle for the call that contains it.
/// Since the arguments of a call are made before the call, a widget is made inactive, on a workbench object of its
/// own, and its container moves it into place; the outermost call (a window, a pop-up, a layer) puts the whole tree in
/// the scene at once, so that every component under it wakes in one go with its references already set.
///
/// A layout is written after `using namespace kit;`. No builder shares a name with a class of the engine, so that
/// the two never meet: `SecondaryButton` makes a `Button`.
namespace ostras::kit {

/// A widget in the making: its object, and chained adjustments of how it is laid out and what it shows. A handle
/// lives within the statement that builds the layout; what a panel keeps is a `Ref`.
class Widget {
public:
    explicit Widget(Object& object) : _object(&object) {}

    Object& Get() const { return *_object; }
    UiRect& Rect() const;

    /// The object's name, which play scripts and look-ups find it by.
    Widget& Named(std::string name);
    /// Hands the widget's object to the panel.
    Widget& Into(Ref<Object>& object);
    /// Starts hidden: the panel shows it when it has something to say.
    Widget& Hidden();

    // Its size under a row, column or grid.
    /// Takes this share of the space the line leaves over, and the line's full breadth.
    Widget& Grow(float share = 1.0f);
    Widget& Width(float width);
    Widget& Height(float height);
    Widget& Size(Vec2 size);

    // Its place under a plain parent: a window on the screen, a piece of a screen.
    Widget& Fill(float margin = 0.0f);
    Widget& Place(Vec2 anchor, Vec2 size, Vec2 pivot = {0.5f, 0.5f}, Vec2 offset = {0.0f, 0.0f});
    /// As big as its content, with its pivot at `anchor` of the parent, moved by `offset`.
    Widget& Fit(Vec2 anchor = {0.5f, 0.5f}, Vec2 pivot = {0.5f, 0.5f}, Vec2 offset = {0.0f, 0.0f});

    // Its row, column or grid.
    Widget& Gap(float spacing);
    Widget& Pad(float padding);
    /// Left, top, right, bottom.
    Widget& Pad(Vec4 padding);
    /// Across the line.
    Widget& AlignItems(Align align);
    /// Along the line, when nothing grows.
    Widget& Justify(Align justify);

    // What it shows.
    /// The colour of its image or text.
    Widget& Tint(Color color);
    Widget& AlignText(TextAlign align);
    /// Breaks its text into lines, for a message rather than a name.
    Widget& Wrap();
    /// Reads <color> and <b> in its text. Text from a player or the server goes through EscapeMarkup first.
    Widget& Markup();

    // What it does.
    /// A key works the control as a finger on its centre would, so a covered control ignores it too.
    Widget& BindKey(ostras::Key key);
    /// A red dot on its top-right corner, hidden until the panel has news.
    Widget& Dot(Ref<Object>& dot);
    /// The sound a press on it makes, for it and every control under it: a shop's buy button, a window of skills.
    /// Controls make the generic tap unless told otherwise.
    Widget& Sound(UISoundType type);

private:
    Object* _object;
};

template <class T>
concept WidgetPart = std::convertible_to<T, Widget>;

/// An empty widget: a container to fill later, or a fixed space.
[[nodiscard]] Widget Blank(std::string name = "Blank");
/// Moves a widget under a parent, where it wakes if the parent is live: for rows added to a list at run time.
Object& AddTo(Object& parent, Widget child);

[[nodiscard]] Widget Line(Stack::Direction direction, std::initializer_list<Widget> children);

/// Children side by side, centred across the row, a gap of the grid apart.
template <WidgetPart... Parts>
[[nodiscard]] Widget Row(Parts... parts) {
    return Line(Stack::Direction::Row, {Widget(parts)...});
}

/// Children one under the other, each as wide as the column.
template <WidgetPart... Parts>
[[nodiscard]] Widget Column(Parts... parts) {
    return Line(Stack::Direction::Column, {Widget(parts)...});
}

/// Takes what its row or column leaves over, pushing what follows to the far end.
[[nodiscard]] Widget Spacer();
/// A fixed space along its row or column.
[[nodiscard]] Widget Spacer(float length);

/// A window onto content longer than itself, which a finger drags and the wheel scrolls: give it `Grow()`, since it
/// wants no height of its own. `content` is the column that the rows go in.
[[nodiscard]] Widget Scroll(Ref<Object>& content);
/// The same onto content of another kind, such as a grid of cells.
[[nodiscard]] Widget Scroll(Widget content);

/// A grid of cells of one size, as many a line as it is given columns (all that fit, for 0), with room at its edges
/// for the ring of the selected cell.
[[nodiscard]] Widget CellGrid(Ref<Object>& container, int columns = 0,
                              Vec2 cell = {theme::ITEM_CELL, theme::ITEM_CELL});

/// One line of text in a look of the theme; too long, it ends in "…".
[[nodiscard]] Widget Label(std::string_view text, const theme::TextLook& look = theme::BODY);
[[nodiscard]] Widget Label(Ref<Text>& out, std::string_view text, const theme::TextLook& look = theme::BODY);
/// Text that breaks into lines, in muted body text unless told otherwise.
[[nodiscard]] Widget Paragraph(std::string_view text, const theme::TextLook& look = theme::MUTED_TEXT);
[[nodiscard]] Widget Paragraph(Ref<Text>& out, std::string_view text, const theme::TextLook& look = theme::MUTED_TEXT);

/// An icon of content/icons.txt, square.
[[nodiscard]] Widget Icon(std::string_view name, float size = theme::ICON, Color color = theme::TEXT);
[[nodiscard]] Widget Icon(Ref<Image>& out, std::string_view name, float size = theme::ICON, Color color = theme::TEXT);

/// A thin rule across its column.
[[nodiscard]] Widget Divider();

/// A plain coloured box, filling its parent unless placed otherwise: a backdrop, a swatch.
[[nodiscard]] Widget Surface(Color color, float radius = 0.0f);

/// Puts a red dot on a control's top-right corner, hidden until the panel has news: for a control made earlier.
Ref<Object> RedDot(Object& control);

namespace detail {

/// A new object for a widget, on the workbench: inactive until its container is placed.
Object& Make(std::string name);
/// Puts a finished tree in the scene, at the root, and wakes it.
Object& Finish(Widget widget);

} // namespace detail

} // namespace ostras::kit
