/*
 * Measures the cost of stepping a scene of animated figures, with or without posing their parts as
 * drawing would need. Both benchmarks run the same body, so at 60 figures the difference between
 * them is the price of asking for the shapes. The content must load before the figures are added,
 * and the scene is shut down after the loop so that the next run starts without it.
 */
#include <benchmark/benchmark.h>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Figure.h"
#include "engine/content/Content.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

namespace ostras {
namespace {

/// Knights and goblins running, one in thirteen swinging twice a second; `drawn` also poses every part for a renderer.
void AnimatedFigures(benchmark::State& state, bool drawn) {
    if (!Animation::Load(Content::Root())) {
        state.SkipWithError("the content does not load");
        return;
    }
    std::vector<Figure*> figures;
    for (int index = 0; index < state.range(0); ++index) {
        // Even ones are knights, odd ones goblins; every thirteenth, from the first, swings.
        Object& object = Object::Create("figure");
        const int row = index / 8;
        object.localPosition = {static_cast<float>(index % 8) * 2.0f, 0.0f, static_cast<float>(row) * 2.0f};
        Figure* figure = Animation::AddFigure(object, index % 2 == 0 ? "knight" : "goblin");
        figure->Owner().Get<Animator>()->SetFloat("Speed", 1.0f);
        figures.push_back(figure);
    }
    int frame = 0;
    for ([[maybe_unused]] auto step : state) {
        // The counter is raised before the test, so the first swing comes on step 30. Of 60
        // figures, 0, 13, 26, 39 and 52 swing. The index's parity picks the trigger just as it
        // picked the figure: 13 is a goblin and gets "Attack".
        if (++frame % 30 == 0)
            for (size_t index = 0; index < figures.size(); index += 13)
                figures[index]->Owner().Get<Animator>()->SetTrigger(index % 2 == 0 ? "Attack1" : "Attack");
        Engine::Step(1.0 / 60.0);
        if (drawn)
            for (Figure* figure : figures) benchmark::DoNotOptimize(figure->Shapes().data());
    }
    // An item is one figure for one step: 100 iterations with 60 figures count as 6000.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Engine::Shutdown();
}

void AnimateUndrawn(benchmark::State& state) {
    AnimatedFigures(state, false);
}
BENCHMARK(AnimateUndrawn)->Arg(12)->Arg(60)->Unit(benchmark::kMicrosecond);

void AnimateAndPose(benchmark::State& state) {
    AnimatedFigures(state, true);
}
BENCHMARK(AnimateAndPose)->Arg(60)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace ostras
