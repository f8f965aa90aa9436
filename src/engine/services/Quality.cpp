#include "engine/services/Quality.h"

#include <algorithm>

#include "engine/scene/Engine.h"

namespace ostras {

void Quality::Select(int index) {
    _index = std::clamp(index, 0, static_cast<int>(PRESETS.size()) - 1);
    Changed();
}

void Quality::SetTargetFrameRate(int framesPerSecond) {
    _frameRate =
        std::ranges::find(FRAME_RATES, framesPerSecond) != FRAME_RATES.end() ? framesPerSecond : DEFAULT_FRAME_RATE;
    Changed();
}

void Quality::SetVSync(bool on) {
    _vsync = on;
    Changed();
}

void Quality::SetScreenSleep(bool allowed) {
    _screenSleep = allowed;
    Changed();
}

void Quality::Changed() {
    // The engine forgets what registered once it has shut down, so the first change after that asks again.
    if (_resetAtShutdown) return;
    _resetAtShutdown = true;
    Engine::AtShutdown([] {
        _resetAtShutdown = false;
        _index = DEFAULT_PRESET;
        _frameRate = DEFAULT_FRAME_RATE;
        _vsync = true;
        _screenSleep = true;
    });
}

} // namespace ostras
