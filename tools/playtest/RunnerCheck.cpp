#include "tools/playtest/RunnerCheck.h"

#include <string>
#include <string_view>

#include <fmt/format.h>

#include "base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace ostras::playtest {
namespace {

constexpr Color BACKDROP = Color::Hex(0x16181d);
constexpr Color PANEL = Color::Hex(0x262a33);
constexpr Color FACE = Color::Hex(0x3d5a80);
constexpr Vec2 BUTTON{200.0f, 56.0f};

/// Counts the taps of its button and shows a late text a second after it starts.
class TapCounter : public Component {
public:
    Ref<Text> count;
    Ref<Object> late;

    void Tapped() {
        ++_taps;
        if (count) count->SetText(fmt::format("Taps: {}", _taps));
    }

private:
    void OnStart() override {
        CallLater(1.0, [this] {
            if (late) late->SetActive(true);
        });
    }

    int _taps = 0;
};

Text& AddText(Object& parent, std::string name, std::string_view says, float size = 20.0f) {
    Object& object = Object::Create(std::move(name), &parent);
    object.Add<UiRect>();
    Text& text = object.Add<Text>();
    text.style.size = size;
    text.style.wrap = false;
    text.SetText(says);
    return text;
}

Button& AddButton(Object& parent, std::string name, std::string_view label) {
    Object& object = Object::Create(std::move(name), &parent);
    object.Add<UiRect>().Size(BUTTON);
    Image& face = object.Add<Image>();
    face.color = FACE;
    face.radius = 8.0f;
    Button& button = object.Add<Button>();
    Text& text = AddText(object, "Label", label);
    text.Owner().Get<UiRect>()->Fill();
    text.style.align = TextAlign::Center;
    text.style.verticalAlign = TextVerticalAlign::Middle;
    return button;
}

} // namespace

void BuildRunnerCheck() {
    Object& canvas = Object::Create("Canvas");
    canvas.Add<UiRect>();
    canvas.Add<Canvas>();
    canvas.Add<Image>().color = BACKDROP;

    Object& panel = Object::Create("Panel", &canvas);
    UiRect& panelRect = panel.Add<UiRect>().Place({0.5f, 0.5f}, {0.0f, 0.0f});
    panelRect.preferred = {-1.0f, -1.0f};
    panelRect.fitWidth = panelRect.fitHeight = true;
    panel.Add<Image>().color = PANEL;
    auto& column = panel.Add<Stack>();
    column.padding = {24.0f, 24.0f, 24.0f, 24.0f};
    column.spacing = 12.0f;
    column.align = Align::Start;
    auto& counter = panel.Add<TapCounter>();

    AddText(panel, "Title", "Runner check", 28.0f);

    Object& row = Object::Create("Counter", &panel);
    row.Add<UiRect>();
    auto& rowStack = row.Add<Stack>();
    rowStack.direction = Stack::Direction::Row;
    rowStack.spacing = 16.0f;
    rowStack.align = Align::Center;
    Button& count = AddButton(row, "Count", "Count");
    count.OnClick.Subscribe(&counter, [&counter] { counter.Tapped(); });
    counter.count = &AddText(row, "Taps", "Taps: 0");

    AddButton(panel, "Locked", "Locked").interactable = false;

    // Half of it shows, but a finger on its middle lands on what is drawn over it.
    Object& hiddenRow = Object::Create("HiddenRow", &panel);
    hiddenRow.Add<UiRect>().Size(BUTTON);
    AddButton(hiddenRow, "Hidden", "Hidden").Owner().Get<UiRect>()->Fill();
    Object& cover = Object::Create("Cover", &hiddenRow);
    cover.Add<UiRect>().Place({0.5f, 0.5f}, {BUTTON.x * 0.5f, BUTTON.y});
    cover.Add<Image>().color = PANEL;

    Button& fails = AddButton(panel, "Break", "Break");
    fails.OnClick.Subscribe(&fails, [] { log::Error("[RunnerCheck] Broken on purpose"); });

    Button& close = AddButton(panel, "Close", "Close the game");
    close.OnClick.Subscribe(&close, [] { Engine::RequestQuit(); });

    Text& late = AddText(panel, "Late", "Here at last");
    late.Owner().SetActive(false);
    counter.late = &late.Owner();
}

} // namespace ostras::playtest
