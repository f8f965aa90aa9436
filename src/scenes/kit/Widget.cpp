/*
 * Builds the objects that widget handles stand for and joins them into trees. A builder takes a
 * fresh object from detail::Make, which parks it under the inactive workbench, adds its components
 * and wraps it in a Widget; chained calls then write straight into those components. Line and
 * AddTo move a child from the workbench to its container, and detail::Finish moves the outermost
 * object to the root, where the tree can wake. Adjustments that look for a stack, grid, graphic or
 * text do nothing on an object without one, while size and place rely on the UiRect that Make
 * adds.
 */
#include "scenes/kit/Widget.h"

#include "engine/ui/Pointer.h"
#include "engine/ui/ScrollView.h"

namespace ostras::kit {
namespace {

/// Marks a spacer of fixed length, which its row or column turns the right way.
class FixedSpace final : public Component {
public:
    float length = 0.0f;
};

/// Where widgets wait for their container. It is an object of the current scene, so that whatever a layout made and
/// never placed goes with the scene.
Object& Workbench() {
    // The Ref outlives a scene, so an empty one and one whose object is doomed both lead to a new
    // workbench. Turning the new one off before anything is parked under it keeps the parked
    // widgets asleep.
    static Ref<Object> workbench;
    if (!workbench || workbench->IsDoomed()) {
        Object& made = Object::Create("Kit workbench");
        made.SetActive(false);
        workbench = made;
    }
    return *workbench;
}

TextStyle StyleOf(const theme::TextLook& look) {
    return {.face = look.face,
            .size = look.size,
            .minSize = theme::MIN_TEXT,
            .verticalAlign = TextVerticalAlign::Middle,
            .overflow = TextOverflow::Ellipsis,
            .wrap = false};
}

} // namespace

namespace detail {

// Adds the UiRect before anything else can touch the object, since Widget::Rect dereferences it
// without a check. An object wrapped in a Widget by other means must bring its own.
Object& Make(std::string name) {
    Object& object = Object::Create(std::move(name), &Workbench());
    object.Add<UiRect>();
    return object;
}

// Leaving the inactive workbench is what lets the tree wake, so Refs and component fields belong
// before this call. An object turned off with Hidden stays off, because the move does not touch
// its own flag.
Object& Finish(Widget widget) {
    widget.Get().SetParent(nullptr, false);
    return widget.Get();
}

} // namespace detail

UiRect& Widget::Rect() const {
    return *_object->Get<UiRect>();
}

Widget& Widget::Named(std::string name) {
    _object->name = std::move(name);
    return *this;
}

// Written as soon as the call runs, before the tree is in the scene. C++ does not fix the order in
// which the arguments of one call are made, so a sibling argument must not count on the Ref being
// filled.
Widget& Widget::Into(Ref<Object>& object) {
    object = _object;
    return *this;
}

Widget& Widget::Hidden() {
    _object->SetActive(false);
    return *this;
}

Widget& Widget::Grow(float share) {
    Rect().Grow(share);
    return *this;
}

Widget& Widget::Width(float width) {
    Rect().Width(width);
    return *this;
}

Widget& Widget::Height(float height) {
    Rect().Height(height);
    return *this;
}

Widget& Widget::Size(Vec2 size) {
    Rect().Size(size);
    return *this;
}

Widget& Widget::Fill(float margin) {
    Rect().Fill(margin);
    return *this;
}

Widget& Widget::Place(Vec2 anchor, Vec2 size, Vec2 pivot, Vec2 offset) {
    Rect().Place(anchor, size, pivot, offset);
    return *this;
}

// Both anchors meet in one point, so the parent's size adds nothing and the content decides width
// and height. It replaces what Fill or Place set; PopupOf then turns fitWidth off and spreads the
// offsets, to -200 and 200 for a width of 400.
Widget& Widget::Fit(Vec2 anchor, Vec2 pivot, Vec2 offset) {
    UiRect& rect = Rect();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.offsetMin = rect.offsetMax = offset;
    rect.pivot = pivot;
    rect.fitWidth = rect.fitHeight = true;
    return *this;
}

// Replaces the theme::GAP that Line and CellGrid start with; a grid takes the same spacing both
// ways.
Widget& Widget::Gap(float spacing) {
    if (auto* stack = _object->Get<Stack>()) stack->spacing = spacing;
    if (auto* grid = _object->Get<Grid>()) grid->spacing = {spacing, spacing};
    return *this;
}

Widget& Widget::Pad(float padding) {
    return Pad({padding, padding, padding, padding});
}

Widget& Widget::Pad(Vec4 padding) {
    if (auto* stack = _object->Get<Stack>()) stack->padding = padding;
    if (auto* grid = _object->Get<Grid>()) grid->padding = padding;
    return *this;
}

Widget& Widget::AlignItems(Align align) {
    if (auto* stack = _object->Get<Stack>()) stack->align = align;
    return *this;
}

Widget& Widget::Justify(Align justify) {
    if (auto* stack = _object->Get<Stack>()) stack->justify = justify;
    return *this;
}

// Colours the object's own graphic and leaves its children alone. On a label it replaces the
// colour that came with the look, so it works only after the Label call.
Widget& Widget::Tint(Color color) {
    if (auto* graphic = _object->Get<Graphic>()) graphic->color = color;
    return *this;
}

Widget& Widget::AlignText(TextAlign align) {
    if (auto* text = _object->Get<Text>()) text->style.align = align;
    return *this;
}

Widget& Widget::Wrap() {
    if (auto* text = _object->Get<Text>()) text->style.wrap = true;
    return *this;
}

Widget& Widget::Markup() {
    if (auto* text = _object->Get<Text>()) text->style.markup = true;
    return *this;
}

Widget& Widget::BindKey(ostras::Key key) {
    _object->Add<KeyBinding>().key = key;
    return *this;
}

// Reuses the sound component a control already has, so a second call changes the sound instead of
// adding another component. BindKey makes no such look-up.
Widget& Widget::Sound(UISoundType type) {
    UIButtonSound* sound = _object->Get<UIButtonSound>();
    (sound ? *sound : _object->Add<UIButtonSound>()).soundType = type;
    return *this;
}

Widget& Widget::Dot(Ref<Object>& dot) {
    dot = RedDot(*_object);
    return *this;
}

Widget Blank(std::string name) {
    return Widget(detail::Make(std::move(name)));
}

Object& AddTo(Object& parent, Widget child) {
    child.Get().SetParent(&parent, false);
    return child.Get();
}

Widget Line(Stack::Direction direction, std::initializer_list<Widget> children) {
    const bool row = direction == Stack::Direction::Row;
    Object& line = detail::Make(row ? "Row" : "Column");
    auto& stack = line.Add<Stack>();
    stack.direction = direction;
    stack.spacing = theme::GAP;
    // Centring lets the children of a row keep their own heights; stretching gives those of a
    // column its full width.
    stack.align = row ? Align::Center : Align::Stretch;
    for (const Widget& child : children) {
        // A fixed spacer is square until its direction is known here. Spacer(12) becomes 12 by 0
        // in a row and 0 by 12 in a column, so it never adds to the breadth of the line. One added
        // later through AddTo skips this step and stays 12 by 12.
        if (const auto* space = child.Get().Get<FixedSpace>())
            child.Rect().preferred = row ? Vec2(space->length, 0.0f) : Vec2(0.0f, space->length);
        AddTo(line, child);
    }
    return Widget(line);
}

Widget Spacer() {
    Widget spacer(detail::Make("Spacer"));
    spacer.Size({0.0f, 0.0f}).Grow();
    return spacer;
}

Widget Spacer(float length) {
    Widget spacer(detail::Make("Spacer"));
    spacer.Get().Add<FixedSpace>().length = length;
    spacer.Size({length, length});
    return spacer;
}

Widget Scroll(Ref<Object>& content) {
    return Scroll(Column().Named("Content").Into(content));
}

Widget Scroll(Widget content) {
    Widget viewport = Blank("Scroll");
    viewport.Rect().preferred.y = 0.0f;
    // Clear, but there to be touched, so that a drag on the space between rows still scrolls.
    viewport.Get().Add<Image>().color = CLEAR;
    // The content hangs from the top edge of the viewport: y runs downwards, so anchors at y 0
    // with x from 0 to 1 give it the full width, and it grows down as rows come in. Any placing
    // the caller did on the content is overwritten.
    UiRect& rect = content.Rect();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 0.0f};
    rect.offsetMin = rect.offsetMax = {0.0f, 0.0f};
    rect.pivot = {0.5f, 0.0f};
    rect.fitHeight = true;
    auto& view = viewport.Get().Add<ScrollView>();
    view.content = rect;
    AddTo(viewport.Get(), content);
    return viewport;
}

Widget CellGrid(Ref<Object>& container, int columns, Vec2 cell) {
    Widget grid(detail::Make("Grid"));
    auto& layout = grid.Get().Add<Grid>();
    layout.cell = cell;
    layout.spacing = {theme::GAP, theme::GAP};
    layout.padding = Vec4(theme::RING_REACH);
    layout.columns = columns;
    return grid.Into(container);
}

Widget Label(std::string_view text, const theme::TextLook& look) {
    Ref<Text> unused;
    return Label(unused, text, look);
}

Widget Label(Ref<Text>& out, std::string_view text, const theme::TextLook& look) {
    Object& object = detail::Make("Label");
    auto& label = object.Add<Text>();
    label.style = StyleOf(look);
    label.color = look.color;
    label.SetText(text);
    out = label;
    return Widget(object);
}

Widget Paragraph(std::string_view text, const theme::TextLook& look) {
    Ref<Text> unused;
    return Paragraph(unused, text, look);
}

Widget Paragraph(Ref<Text>& out, std::string_view text, const theme::TextLook& look) {
    Widget paragraph = Label(out, text, look).Named("Paragraph").Wrap();
    // As wide as its column: measured whole on one line, it would widen whatever holds it.
    paragraph.Rect().preferred.x = 0.0f;
    return paragraph;
}

Widget Icon(std::string_view name, float size, Color color) {
    Ref<Image> unused;
    return Icon(unused, name, size, color);
}

Widget Icon(Ref<Image>& out, std::string_view name, float size, Color color) {
    Object& object = detail::Make("Icon");
    object.Get<UiRect>()->Size({size, size});
    auto& icon = object.Add<Image>();
    icon.SetIcon(name);
    icon.color = color;
    // Takes no touches, so that a press on an icon inside a button is left to the button.
    icon.touchable = false;
    out = icon;
    return Widget(object);
}

Widget Divider() {
    Object& object = detail::Make("Divider");
    // Thin both ways, and drawn out to a rule by the stretch of a column. In a row, which centres
    // its children, it would stay a dot.
    object.Get<UiRect>()->Size({theme::BORDER, theme::BORDER});
    auto& line = object.Add<Image>();
    line.color = theme::LINE;
    line.touchable = false;
    return Widget(object);
}

} // namespace ostras::kit

namespace ostras::kit {

Widget Surface(Color color, float radius) {
    Object& object = detail::Make("Surface");
    auto& image = object.Add<Image>();
    image.color = color;
    image.radius = radius;
    return Widget(object);
}

// Created under the control itself and not on the workbench, as the control may already be live.
// That is why it is turned off before it gets its components.
Ref<Object> RedDot(Object& control) {
    Object& made = Object::Create("Red dot", &control);
    made.SetActive(false);
    auto& rect = made.Add<UiRect>();
    // The control may be a row or column of its own; without this the dot would be laid out as one
    // more child and push the others aside.
    rect.ignoreLayout = true;
    // The pivot is the dot's centre, set half a gap in from the corner: with a gap of 8, it lies 4
    // to the left and 4 down.
    rect.Place({1.0f, 0.0f}, {theme::RED_DOT, theme::RED_DOT}, {0.5f, 0.5f}, {-theme::GAP / 2, theme::GAP / 2});
    auto& image = made.Add<Image>();
    image.color = theme::BAD;
    image.radius = theme::RED_DOT / 2;
    image.borderWidth = 2.0f;
    image.borderColor = theme::BACKDROP;
    image.touchable = false;
    return made;
}

} // namespace ostras::kit
