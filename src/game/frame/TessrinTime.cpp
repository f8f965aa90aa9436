/*
 * Copies the engine's clocks into static fields and returns them to zero at engine shutdown. Both
 * reading methods first make sure that the reset is registered.
 */
#include "game/frame/TessrinTime.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"

namespace ostras {
namespace {

bool timesResetRegistered = false;

void ResetTimesAtShutdown() {
    // Registers once per engine run; the callback clears the flag, so a later run registers again.
    if (timesResetRegistered) return;
    timesResetRegistered = true;
    Engine::AtShutdown([] {
        timesResetRegistered = false;
        TessrinTime::deltaTime = TessrinTime::time = TessrinTime::timeSinceLevelLoad = 0.0f;
        TessrinTime::realTime = TessrinTime::GUIdeltaTime = 0.0f;
        TessrinTime::timeSinceLevelLoadDouble = TessrinTime::realTimeDouble = 0.0;
    });
}

} // namespace

void TessrinTime::Refresh() {
    ResetTimesAtShutdown();
    deltaTime = Time::Delta();
    time = Time::Now();
    timeSinceLevelLoadDouble = Time::SinceSceneLoad();
    // Narrowed from the double just read, so both fields hold the same instant.
    timeSinceLevelLoad = static_cast<float>(timeSinceLevelLoadDouble);
    realTimeDouble = Time::PreciseRealNow();
    realTime = static_cast<float>(realTimeDouble);
    GUIdeltaTime = Time::RealDelta();
}

void TessrinTime::Update_GUI_DeltaTime() {
    ResetTimesAtShutdown();
    GUIdeltaTime = Time::RealDelta();
}

} // namespace ostras
