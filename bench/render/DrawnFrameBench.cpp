#include <cmath>
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/render/BattleScene.h"
#include "bench/render/FrameDrawer.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/content/Content.h"
#include "engine/render/RenderList.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"
#include "host/gl/GlContext.h"

namespace ostras {
namespace {

using frames::HEIGHT;
using frames::WIDTH;

/// The play screen's overlay, in the manner of the look's mock-up: the hero's card, a quest, a row of menu
/// buttons and the combat buttons.
void Overlay() {
    Object& root = Object::Create("Overlay");
    root.Add<UiRect>();
    root.Add<Canvas>();
    auto panel = [&root](Rect area, float radius, const char* label, float size) {
        Object& box = Object::Create("Panel", &root);
        box.Add<UiRect>().Place({0.0f, 0.0f}, area.Size(), {0.0f, 0.0f}, area.Position());
        auto& image = box.Add<Image>();
        image.color = Color::Hex(0x181d2f, 0.92f);
        image.radius = radius;
        image.borderWidth = 1.0f;
        image.borderColor = Color::Hex(0x39405a);
        if (!label) return;
        Object& text = Object::Create("Label", &box);
        text.Add<UiRect>().Fill(8.0f);
        auto& words = text.Add<Text>();
        words.SetText(label);
        words.style = {.face = FontFace::SemiBold,
                       .size = size,
                       .align = TextAlign::Center,
                       .verticalAlign = TextVerticalAlign::Middle,
                       .wrap = false};
        words.color = Color::Hex(0xece7da);
    };
    panel({16, 16, 352, 84}, 16, "Zorvane#1  Lv.24", 18);
    panel({16, 188, 280, 82}, 10, "Reach Stage 2-5", 16);
    const char* buttons[] = {"Hero", "Bag", "Skills", "Shop", "Quests", "Setup"};
    for (int index = 0; index < 6; ++index)
        panel({428.0f + static_cast<float>(index) * 72.0f, 640, 64, 64}, 10, buttons[index], 14);
    for (int index = 0; index < 4; ++index)
        panel(
            {1016.0f + static_cast<float>(index % 2) * 96.0f, 460.0f + static_cast<float>(index >= 2) * 96.0f, 72, 72},
            36, nullptr, 14);
    panel({1120, 560, 144, 144}, 72, nullptr, 14);
}

/// The game's figures, clips and controllers.
const AnimationLibrary& Cast() {
    static const Result<AnimationLibrary> library = AnimationLibrary::Load(Content::Root());
    static const AnimationLibrary none;
    return library ? *library : none;
}

/// Ten clouds of fifty sparks, over the fighters in the middle of the view.
void Sparks(battle::Scene& battle) {
    for (int cloud = 0; cloud < 10; ++cloud)
        battle::AddSparks(
            battle,
            {-4.5f + 2.25f * static_cast<float>(cloud % 5), 1.2f, -1.0f + 3.0f * static_cast<float>(cloud >= 5)}, 50);
}

/// One drawn frame of the battle at 1280×720 in the window of the GL at hand (software, here), through the frame the
/// window multisamples as the preset asks: 60 of the game's figures of a dozen to two dozen parts, animated by their
/// controllers as they run, swing and stand, 500 particles, a trail, a bar over every enemy and the overlay. The
/// counter "median ms" is the frame's median, GL's work included.
void DrawnFrame(benchmark::State& state) {
    std::unique_ptr<GlContext> context = frames::OpenWindow(state);
    if (!context) return;
    Quality::Select(static_cast<int>(state.range(0)));
    Input::SetScreenSize({WIDTH, HEIGHT});
    Ui::Launch({});
    const AnimationLibrary& cast = Cast();
    battle::Scene battle = battle::Battle(cast, 60, battle::Formation::Crowd);
    Sparks(battle);
    Overlay();
    state.counters["figures"] = static_cast<double>(battle.fighters.size());

    float time = 0.0f;
    frames::MeasureFrames(
        state,
        {.beforeStep =
             [&] {
                 time += 1.0f / 60.0f;
                 for (battle::Sparks* sparks : battle.sparks) sparks->time = time;
             },
         .afterStep = [&] { battle::DrawTrail(battle.hero->Position(), -20.0f + 40.0f * std::sin(time), 75.0f); }});
}
BENCHMARK(DrawnFrame)->Arg(1)->Arg(0)->Arg(2)->UseManualTime()->Iterations(150)->Unit(benchmark::kMillisecond);

/// The same frame's list, built without a display: what the drawing costs the game's own thread.
void BuiltFrameList(benchmark::State& state) {
    Input::SetScreenSize({WIDTH, HEIGHT});
    battle::Scene battle = battle::Battle(Cast(), 60, battle::Formation::Crowd);
    Sparks(battle);
    RenderList list;
    list.Build({WIDTH, HEIGHT});
    for (auto _ : state) {
        list.Build({WIDTH, HEIGHT});
        benchmark::DoNotOptimize(list.instances.data());
    }
    state.counters["parts"] = static_cast<double>(list.stats.instances);
    Engine::Shutdown();
}
BENCHMARK(BuiltFrameList)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace ostras
