/*
 * Drives the frame and the shutdown. A step moves the clocks, then runs input hooks, fixed steps,
 * updates, network replies, routines, animation hooks, late steps, the end of the frame and draw
 * hooks, each seeing what the earlier ones changed. Hooks and shutdown resets share one store,
 * which a shutdown empties.
 */
#include "engine/scene/Engine.h"

#include <algorithm>
#include <vector>

#include "engine/scene/Routine.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"

namespace ostras {
namespace {

struct Hooks {
    std::vector<std::function<void()>> input, animate, draw, resets;
};

Hooks& TheHooks() {
    // Built on first use, so a hook can be added however early the call comes.
    static Hooks hooks;
    return hooks;
}

} // namespace

void Engine::AdvanceClocks(double realSeconds) {
    auto& clocks = Time::_clocks;
    // A long stall counts as `LONGEST_FRAME` and a negative time as 0. The real clock takes the
    // clamped time too, so it can fall behind a wall clock.
    const double real = std::clamp(realSeconds, 0.0, static_cast<double>(Time::LONGEST_FRAME));
    clocks.frame += 1;
    clocks.realDelta = static_cast<float>(real);
    clocks.realNow += real;
    clocks.delta = static_cast<float>(real * clocks.scale);
    clocks.now += real * clocks.scale;
}

void Engine::Step(double realSeconds) {
    AdvanceClocks(realSeconds);
    auto& clocks = Time::_clocks;
    for (const auto& hook : TheHooks().input) hook();

    _fixedTime += clocks.delta;
    const float frameDelta = clocks.delta;
    // Code in a fixed step reads the fixed length as its delta; the frame's own is put back before
    // the updates.
    clocks.delta = clocks.fixedDelta;
    // What is left over carries to the next frame: with a fixed delta of 0.02, a frame of 0.05
    // runs two steps and keeps 0.01.
    for (int step = 0; _fixedTime >= clocks.fixedDelta; ++step) {
        if (step == MOST_FIXED_STEPS) {
            // Time still owed after the most steps allowed is dropped, or slow frames would pile
            // up ever more steps.
            _fixedTime = 0;
            break;
        }
        _fixedTime -= clocks.fixedDelta;
        World::RunFixed();
    }
    clocks.delta = frameDelta;

    World::RunUpdate();
    // Replies that arrived are seen by the routines waiting on them in this same frame.
    Services::Http().Poll();
    Routines::Step();
    for (const auto& hook : TheHooks().animate) hook();
    World::RunLate();
    World::EndFrame();
    for (const auto& hook : TheHooks().draw) hook();
}

void Engine::StepRoutines(double realSeconds) {
    // Routines move on while the scene stands still. `_fixedTime` gains nothing here, so no fixed
    // steps are owed afterwards.
    AdvanceClocks(realSeconds);
    Services::Http().Poll();
    Routines::Step();
}

void Engine::AddHook(FramePhase phase, std::function<void()> hook) {
    auto& hooks = TheHooks();
    switch (phase) {
        case FramePhase::Input: hooks.input.push_back(std::move(hook)); break;
        case FramePhase::Animate: hooks.animate.push_back(std::move(hook)); break;
        case FramePhase::Draw: hooks.draw.push_back(std::move(hook)); break;
    }
}

void Engine::SetBackground(bool background) {
    if (_background == background) return;
    _background = background;
    World::Broadcast(background ? &Component::OnBackground : &Component::OnReturn);
}

void Engine::Quit() {
    if (_quitting) return;
    _quitting = true;
    World::Broadcast(&Component::OnQuit);
}

void Engine::AtShutdown(std::function<void()> reset) {
    TheHooks().resets.push_back(std::move(reset));
}

void Engine::Shutdown() {
    World::Clear();
    Routines::StopAll();
    auto& hooks = TheHooks();
    // A reset must not call `AtShutdown`, which would grow the list being walked.
    for (const auto& reset : hooks.resets) reset();
    hooks = Hooks{};
    Time::_clocks = Time::AT_START;
    _background = false;
    _quitRequested = false;
    _quitting = false;
    _fixedTime = 0;
}

} // namespace ostras
