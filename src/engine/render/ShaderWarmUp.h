#pragma once

#include <functional>

#include "engine/render/RenderList.h"

/// The drawing's programs, compiled ahead of play a few at a time while the loading screen shows, since compiling
/// one when it is first needed stalls that frame. The host installs its compiler; without a display there is
/// nothing to compile and the count runs all the same, so a loading screen behaves alike with and without one. A
/// program still cold when it is first drawn is compiled then.
namespace ostras {

class ShaderWarmUp {
public:
    static int Count() { return PROGRAM_COUNT; }
    static int Compiled() { return _compiled; }
    static bool Done() { return _compiled >= Count(); }
    /// 0..1.
    static float Progress() { return static_cast<float>(_compiled) / static_cast<float>(Count()); }
    /// Compiles the next `count` programs not yet compiled, at least one; true once every one is.
    static bool Step(int count = 1);

    /// The host's compiler, called with each program in turn; an empty one for none.
    static void SetCompiler(std::function<void(Program)> compile) { _compile = std::move(compile); }

private:
    static inline int _compiled = 0;
    static inline std::function<void(Program)> _compile;
    static inline bool _resetAtShutdown = false;
};

} // namespace ostras
