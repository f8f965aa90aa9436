#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "bench/render/FrameDrawer.h"
#include "engine/content/Content.h"
#include "engine/scene/Engine.h"
#include "engine/services/Quality.h"
#include "engine/ui/Input.h"
#include "engine/ui/Ui.h"
#include "game/hero/PlayerController.h"
#include "game/modes/dungeon/DungeonGameManager.h"
#include "host/gl/GlContext.h"
#include "scenes/DungeonScene.h"
#include "scenes/Game.h"

namespace ostras {
namespace {

/// The game seconds the Vault is given to fill up before it counts as failed to.
constexpr double FILL_LIMIT = 25.0;

/// The run goes on however hard the crowd hits.
void KeepHeroStanding() {
    if (Ref<PlayerController> hero = PlayerController::Instance) hero->stats.currentHP = hero->stats.maxHP;
}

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
    std::unique_ptr<GlContext> context = frames::OpenWindow(state);
    if (!context) return;
    Quality::Select(BalancedPreset());
    Input::SetScreenSize({frames::WIDTH, frames::HEIGHT});
    // The game's share: its content and the icons installed beside it.
    Ui::Launch(Content::Root().parent_path());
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
    for (double played = 0; played < FILL_LIMIT; played += frames::STEP) {
        KeepHeroStanding();
        Engine::Step(frames::STEP);
        if (run && static_cast<int32_t>(run->LiveEnemies().size()) >= run->maxMobsAlive) break;
    }
    if (!run || run->LiveEnemies().size() < static_cast<size_t>(run->maxMobsAlive)) {
        state.SkipWithError("the Vault never filled up");
        Engine::Shutdown();
        return;
    }

    state.counters["mobs"] = static_cast<double>(run->LiveEnemies().size());
    frames::MeasureFrames(state, {.beforeStep = KeepHeroStanding});
}
BENCHMARK(VaultFrame)->UseManualTime()->Iterations(120)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ostras
