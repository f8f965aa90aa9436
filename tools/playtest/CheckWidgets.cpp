/*
 * Builds plain UI objects straight from engine components: each helper creates an object, gives it
 * a UiRect, adds what it draws or how it stacks, and returns the part a caller goes on to use. A
 * scene starts with AddCheckPanel, whose panel is the parent for texts, buttons and rows; a row
 * can in turn be the parent of further widgets.
 */
#include "tools/playtest/CheckWidgets.h"

#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace ostras::playtest {
namespace {

constexpr Color CHECK_BACKDROP = Color::Hex(0x16181d);
constexpr Color CHECK_PANEL = Color::Hex(0x262a33);
constexpr Color CHECK_FACE = Color::Hex(0x3d5a80);

} // namespace

Object& AddCheckPanel() {
    Object& canvas = Object::Create("Canvas");
    canvas.Add<UiRect>();
    canvas.Add<Canvas>();
    canvas.Add<Image>().color = CHECK_BACKDROP;

    Object& panel = Object::Create("Panel", &canvas);
    UiRect& panelRect = panel.Add<UiRect>().Place({0.5f, 0.5f}, {0.0f, 0.0f});
    panelRect.preferred = {-1.0f, -1.0f};
    // Fitting both axes lets the panel take its size from the rows stacked in it, so callers add
    // rows without setting a height.
    panelRect.fitWidth = panelRect.fitHeight = true;
    panel.Add<Image>().color = CHECK_PANEL;
    auto& column = panel.Add<Stack>();
    column.padding = {24.0f, 24.0f, 24.0f, 24.0f};
    column.spacing = 12.0f;
    column.align = Align::Start;
    return panel;
}

Text& AddCheckText(Object& parent, std::string name, std::string_view says, float size) {
    Object& object = Object::Create(std::move(name), &parent);
    object.Add<UiRect>();
    Text& text = object.Add<Text>();
    text.style.size = size;
    text.style.wrap = false;
    text.SetText(says);
    return text;
}

Button& AddCheckButton(Object& parent, std::string name, std::string_view label) {
    Object& object = Object::Create(std::move(name), &parent);
    object.Add<UiRect>().Size(CHECK_BUTTON);
    Image& face = object.Add<Image>();
    face.color = CHECK_FACE;
    face.radius = 8.0f;
    Button& button = object.Add<Button>();
    Text& text = AddCheckText(object, "Label", label);
    // The label's rect is stretched over the button, so that the centre and middle alignment below
    // work on the whole face.
    text.Owner().Get<UiRect>()->Fill();
    text.style.align = TextAlign::Center;
    text.style.verticalAlign = TextVerticalAlign::Middle;
    return button;
}

Object& AddCheckRow(Object& parent, std::string name) {
    Object& row = Object::Create(std::move(name), &parent);
    row.Add<UiRect>();
    auto& stack = row.Add<Stack>();
    stack.direction = Stack::Direction::Row;
    stack.spacing = 16.0f;
    stack.align = Align::Center;
    return row;
}

} // namespace ostras::playtest
