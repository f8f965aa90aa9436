#include <cmath>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"

namespace ostras {
namespace {

/// A mail list's row: a card with an icon, a title, a count and a button.
void AddRow(Object& rows, int index) {
    Object& row = Object::Create("row", &rows);
    row.Add<UiRect>().Height(64.0f);
    auto& card = row.Add<Image>();
    card.radius = 10.0f;
    auto& line = row.Add<Stack>();
    line.direction = Stack::Direction::Row;
    line.padding = {12.0f, 8.0f, 12.0f, 8.0f};
    line.align = Align::Center;

    Object& icon = Object::Create("icon", &row);
    icon.Add<UiRect>().Size({40.0f, 40.0f});
    icon.Add<Image>().SetIcon("envelope");
    Object& title = Object::Create("title", &row);
    title.Add<UiRect>().Grow();
    title.Add<Text>().SetText("Reward for the week " + std::to_string(index));
    Object& count = Object::Create("count", &row);
    count.Add<UiRect>();
    count.Add<Text>().SetText(std::to_string(index * 25));
    Object& claim = Object::Create("claim", &row);
    claim.Add<UiRect>().Size({96.0f, 44.0f});
    claim.Add<Image>().radius = 10.0f;
    claim.Add<Button>();
}

/// A frame of a 300-row list that a finger drags up and down: input, the scroll, layout, and painting into the
/// draw list, without a window.
void ScrollLongList(benchmark::State& state) {
    Input::SetScreenSize({1280.0f, 720.0f});
    Ui::Launch({});
    Object& root = Object::Create("Canvas");
    root.Add<UiRect>();
    root.Add<Canvas>();
    Object& window = Object::Create("list", &root);
    window.Add<UiRect>().Place({0.5f, 0.5f}, {800.0f, 560.0f});
    window.Add<Image>();
    auto& scroll = window.Add<ScrollView>();
    Object& rows = Object::Create("rows", &window);
    rows.Add<UiRect>().Place({0.5f, 0.0f}, {800.0f, 0.0f}, {0.5f, 0.0f});
    rows.Get<UiRect>()->fitHeight = true;
    rows.Add<Stack>().spacing = 8.0f;
    scroll.content = rows.Get<UiRect>();
    for (int i = 0; i < 300; ++i) AddRow(rows, i);
    for (int i = 0; i < 3; ++i) Engine::Step(1.0 / 60);

    // The finger goes down on a row and sweeps 400 up and down for ever.
    const Vec2 from{640.0f, 500.0f};
    Input::PointerDown(0, from);
    Input::PointerMove(0, from - Vec2(0.0f, 20.0f));
    Engine::Step(1.0 / 60);
    int frame = 0;
    for ([[maybe_unused]] auto step : state) {
        const float sweep = 200.0f - 200.0f * std::cos(static_cast<float>(++frame) * 0.05f);
        Input::PointerMove(0, from - Vec2(0.0f, 20.0f + sweep));
        Engine::Step(1.0 / 60);
        benchmark::DoNotOptimize(Ui::Drawn().Boxes().data());
    }
    state.counters["boxes"] = static_cast<double>(Ui::Drawn().Boxes().size());
    state.counters["culled"] = static_cast<double>(Ui::Drawn().Culled());
    state.counters["scrolled"] = scroll.Position().y;
    Engine::Shutdown();
}
BENCHMARK(ScrollLongList)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace ostras
