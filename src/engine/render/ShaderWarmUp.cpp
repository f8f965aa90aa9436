/*
 * Advances one static count through the values of `Program`, so the installed compiler gets each
 * of them once between shutdowns.
 */
#include "engine/render/ShaderWarmUp.h"

#include <algorithm>

#include "engine/scene/Engine.h"

namespace ostras {

bool ShaderWarmUp::Step(int count) {
    if (!_resetAtShutdown) {
        _resetAtShutdown = true;
        Engine::AtShutdown([] {
            _compiled = 0;
            _resetAtShutdown = false;
        });
    }
    // Stops early when none are left: with 6 of 8 compiled, a `count` of 5 takes two.
    for (int step = 0; step < std::max(1, count) && !Done(); ++step) {
        if (_compile) _compile(static_cast<Program>(_compiled));
        ++_compiled;
    }
    return Done();
}

} // namespace ostras
