/*
 * Compiles shaders in batches, one batch a frame, and maps the progress onto part of the login
 * overlay's bar. OnCreate registers a single instance with the login, whose call to WarmAll starts
 * the Run routine. Run reports back through onDone.
 */
#include "game/frame/ShaderWarmupLoader.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/render/ShaderWarmUp.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/services/Services.h"

namespace ostras {
namespace {

void SetOverlay(float progress, const std::string& status) {
    if (auto overlay = LoginOverlay::Instance) overlay->SetProgress(progress, status);
}

} // namespace

void ShaderWarmupLoader::OnCreate() {
    if (Instance && Instance.Get() != this) {
        Destroy(Owner());
        return;
    }
    Instance = this;
    LoginWarmup::Instance = this;
}

void ShaderWarmupLoader::WarmAll(float from, float to, std::function<void()> onDone) {
    // The flag is set when the work starts, so a second call during the compiling also gets its
    // onDone at once.
    if (_warmed) {
        if (onDone) onDone();
        return;
    }
    _warmed = true;
    // A new run of the game warms again.
    Engine::AtShutdown([] { _warmed = false; });
    StartRoutine(Run(from, to, std::move(onDone)));
}

Routine ShaderWarmupLoader::Run(float from, float to, std::function<void()> onDone) {
    const int total = ShaderWarmUp::Count();
    if (total < 1) {
        if (onDone) onDone();
        co_return;
    }
    const double startedAt = Services::Clock().RealSeconds();
    SetOverlay(from, STATUS);
    // The first batch goes in the frame of the call; an empty status keeps the overlay's line.
    for (bool finished = false; !finished;) {
        finished = ShaderWarmUp::Step(std::max(1, variantsPerFrame));
        // The clamp keeps the bar within its stretch: from 0.6 to 0.8, a progress of 0.5 shows as
        // 0.7.
        SetOverlay(from + (to - from) * std::clamp(ShaderWarmUp::Progress(), 0.0f, 1.0f), "");
        co_await WaitFrame();
    }
    SetOverlay(to, "");
    log::Info("[ShaderWarmup] {} variants in {:.2f}s", total, Services::Clock().RealSeconds() - startedAt);
    if (onDone) onDone();
}

} // namespace ostras
