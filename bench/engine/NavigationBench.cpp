#include <benchmark/benchmark.h>

#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Layers.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"

namespace ostras {
namespace {

/// Runs round a circle through the obstacles, as a hero on automatic battle does between waves.
class Runner : public Component {
public:
    CharacterMover* mover = nullptr;

private:
    void Update() override {
        const float angle = Time::Now() * 0.5f;
        const Vec3 wanted{std::cos(angle) * 8.0f, 0.0f, std::sin(angle) * 8.0f};
        mover->Move(Flat(wanted - Owner().Position()) + Vec3(0.0f, -2.0f * Time::Delta(), 0.0f));
    }
};

/// Chases the runner every frame, as an enemy does.
class Chaser : public Component {
public:
    NavAgent* agent = nullptr;
    Object* target = nullptr;

private:
    void Update() override { agent->SetDestination(target->Position()); }
};

/// A frame of the main map without drawing: 12 enemies chasing a hero round a few obstacles on a 40 m strip.
void TwelveAgentsChaseAMover(benchmark::State& state) {
    const int enemy = Layers::Define("Enemy");
    const int player = Layers::Define("Player");
    Layers::SetCollision(player, enemy, false);

    Object& map = Object::Create("map");
    auto& surface = map.Add<NavMeshSurface>();
    surface.AddWalkable({0, -0.5f, 0}, {30, 1, 40});
    for (Vec3 at : {Vec3(-4, 1, -4), Vec3(5, 1, 3), Vec3(0, 1, 9), Vec3(-9, 1, 6)}) {
        surface.AddObstacle(at, {2, 2, 2});
        Object& wall = Object::Create("obstacle", &map);
        wall.localPosition = at;
        wall.Add<BoxCollider>().size = {2, 2, 2};
    }
    surface.Build();

    Object& hero = Object::Create("hero");
    hero.layer = player;
    hero.localPosition = {8, 0, 0};
    auto& mover = hero.Add<CharacterMover>();
    mover.center = {0, 1, 0};
    hero.Add<Runner>().mover = &mover;

    std::vector<NavAgent*> agents;
    for (int i = 0; i < 12; ++i) {
        Object& body = Object::Create("enemy");
        body.layer = enemy;
        const int row = i / 4, column = i % 4;
        body.localPosition = {static_cast<float>(column) * 3.0f - 4.5f, 0, static_cast<float>(row) * 3.0f - 14.0f};
        body.Add<CapsuleCollider>().center = {0, 1, 0};
        auto& chaser = body.Add<Chaser>();
        chaser.agent = &body.Add<NavAgent>();
        chaser.agent->speed = 5.0f;
        chaser.agent->acceleration = 50.0f;
        chaser.target = &hero;
        agents.push_back(chaser.agent);
    }
    // Into the chase before measuring.
    for (int i = 0; i < 120; ++i) Engine::Step(1.0 / 60);

    for (auto _ : state) Engine::Step(1.0 / 60);
    // That they kept up: how far, on average, the enemies were from the hero at the end.
    float behind = 0.0f;
    for (const NavAgent* agent : agents) behind += Distance(agent->Owner().Position(), hero.Position());
    state.counters["metres behind"] = behind / static_cast<float>(agents.size());
    Engine::Shutdown();
}
BENCHMARK(TwelveAgentsChaseAMover)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace ostras
