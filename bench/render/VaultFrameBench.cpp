#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include "base/Log.h"
#include "engine/content/Content.h"
#include "engine/render/RenderList.h"
#include "engine/scene/Engine.h"
#include "engine/services/Quality.h"
#include "engine/ui/Input.h"
#include "engine/ui/Ui.h"
#include "engine/ui/paint/TextFonts.h"
#include "game/hero/PlayerController.h"
#include "game/modes/dungeon/DungeonGameManager.h"
#include "host/gl/GlContext.h"
#include "host/gl/GlPainter.h"
#include "host/gl/GlScene.h"
#include "host/window/SampledFrame.h"
#include "scenes/DungeonScene.h"
#include "scenes/Game.h"

namespace ostras {
namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr double STEP = 1.0 / 60;
/// The game seconds the Vault is given to fill up before it counts as failed to.
constexpr double FILL_LIMIT = 25.0;

int BalancedPreset() {
    const auto presets = Quality::Presets();
    const auto found = std::ranges::find(presets, std::string_view("Balanced"), &QualityPreset::name);
    return static_cast<int>(found - presets.begin());
}

/// One drawn frame of the Vault of the Fallen at its most crowded: the dungeon scene as the game builds it, its run
/// played until the cap of live mobs stands around the hero (who is made unkillable so that the run goes on), drawn
/// at 1280×720 in the window of the GL at hand, multisampled as the "Balanced" preset asks. The counter "median ms"
/// is the frame's median, GL's work included.
void VaultFrame(benchmark::State& state) {
    std::unique_ptr<GlContext> context;
    {
        log::Recording quiet;
        context = GlContext::Open({.width = WIDTH, .height = HEIGHT});
    }
    if (!context) {
        state.SkipWithError("no GL context here");
        return;
    }
    Quality::Select(BalancedPreset());
    Input::SetScreenSize({WIDTH, HEIGHT});
    Ui::Launch({});
    if (std::optional<std::string> failure = LoadContent(Content::Root())) {
        state.SkipWithError(failure->c_str());
        Engine::Shutdown();
        return;
    }
    DungeonGameManager::SelectedDungeonId = "gold_vault";
    DungeonGameManager::SelectedType = DungeonType::GoldVault;
    DungeonGameManager::SelectedFloor = 1;
    BuildDungeonScene();

    Ref<DungeonGameManager> run = DungeonGameManager::Instance;
    for (double played = 0; played < FILL_LIMIT; played += STEP) {
        if (Ref<PlayerController> hero = PlayerController::Instance) hero->stats.currentHP = hero->stats.maxHP;
        Engine::Step(STEP);
        if (run && static_cast<int32_t>(run->LiveEnemies().size()) >= run->maxMobsAlive) break;
    }
    if (!run || run->LiveEnemies().size() < static_cast<size_t>(run->maxMobsAlive)) {
        state.SkipWithError("the Vault never filled up");
        Engine::Shutdown();
        return;
    }

    auto scene = GlScene::Create();
    auto painter = GlPainter::Create(Ui::ContentRoot());
    TextFonts* fonts = Ui::Fonts();
    if (!scene || !painter || !fonts) {
        state.SkipWithError("the GL or the fonts refused");
        Engine::Shutdown();
        return;
    }
    while (!scene->WarmedUp()) scene->WarmUp();

    RenderList list;
    SampledFrame sampled;
    auto drawFrame = [&] {
        if (Ref<PlayerController> hero = PlayerController::Instance) hero->stats.currentHP = hero->stats.maxHP;
        Engine::Step(STEP);
        list.Build({WIDTH, HEIGHT});
        sampled.Prepare(Quality::Current().msaaSamples, WIDTH, HEIGHT);
        sampled.Bind();
        scene->Draw(list, WIDTH, HEIGHT);
        painter->Draw(Ui::Drawn(), fonts->Atlas(), WIDTH, HEIGHT);
        sampled.Resolve();
        glFinish();
    };
    for (int warm = 0; warm < 5; ++warm) drawFrame();

    std::vector<double> milliseconds;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        drawFrame();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        milliseconds.push_back(took.count());
        state.SetIterationTime(took.count() / 1000.0);
    }
    std::ranges::sort(milliseconds);
    state.counters["median ms"] = milliseconds[milliseconds.size() / 2];
    state.counters["mobs"] = run ? static_cast<double>(run->LiveEnemies().size()) : 0.0;
    state.counters["parts"] = static_cast<double>(list.stats.instances);
    state.counters["particles"] = list.stats.particles;
    state.counters["draw calls"] = scene->LastFrame().drawCalls + painter->LastFrame().drawCalls;
    state.counters["msaa"] = scene->LastFrame().samples;
    state.SetLabel(std::string(Quality::Current().name));
    scene.reset();
    painter.reset();
    Engine::Shutdown();
}
BENCHMARK(VaultFrame)->UseManualTime()->Iterations(120)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ostras
