#include <benchmark/benchmark.h>

#include "base/Log.h"
#include "engine/content/Content.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "game/frame/SaveSystem.h"
#include "game/hero/PlayerController.h"
#include "game/stage/EnemySpawner.h"
#include "scenes/Game.h"
#include "scenes/PlayScene.h"

namespace ostras {
namespace {

/// The main map farming on its own, as a player who leaves the game on AUTO sees it but with nothing drawn: the
/// restore, the spawner filling the road, the hero cutting through and the map looping. An iteration is one second
/// of the game at 60 frames; "x real time" is how many game seconds pass in one of the machine's. Nothing is drawn
/// or laid out: the interface is never launched.
void FarmingOnAuto(benchmark::State& state) {
    // The game's words are not the benchmark's.
    const log::Listener quiet([](const log::Line&) {});
    Services::Install({});
    if (auto failure = LoadContent(Content::Root())) {
        state.SkipWithError(failure->c_str());
        return;
    }
    Object& holder = Object::Create("PersistentManagers");
    World::KeepAcrossLoads(holder);
    auto& saves = Object::Create("SaveSystem", &holder).Add<SaveSystem>();
    saves.logSaves = false;
    (void)saves.LoadFromServer(R"({"playerId":"5d3c1e0a-7b2f-4c8e-9a61-0f4e2b7d9c13","tutorialCompleted":true,)"
                               R"("tutorialQuestCompleted":true,"autoTutorialDone":true,"autoAttack":true})");
    World::RegisterScene(std::string(PLAY_SCENE), BuildPlayScene);
    World::LoadScene(std::string(PLAY_SCENE));
    for (int frame = 0; frame < 120; ++frame) Engine::Step(1.0 / 60);
    if (!PlayerController::Instance || !EnemySpawner::Instance) {
        state.SkipWithError("the map has no hero or no spawner");
        return;
    }

    const int64_t goldBefore = PlayerController::Instance->stats.gold;
    for (auto _ : state)
        for (int frame = 0; frame < 60; ++frame) Engine::Step(1.0 / 60);
    state.counters["x real time"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (PlayerController::Instance)
        state.counters["gold a minute"] = static_cast<double>(PlayerController::Instance->stats.gold - goldBefore) *
                                          60.0 / static_cast<double>(state.iterations());
    Engine::Shutdown();
}
BENCHMARK(FarmingOnAuto)->Unit(benchmark::kMillisecond)->MinTime(5.0);

} // namespace
} // namespace ostras
