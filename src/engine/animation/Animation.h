#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "engine/scene/Ref.h"

/// The animation system as a whole: it joins the engine's frame, where it moves every active animator in the
/// Animate phase (after the game's steps and routines, before the late steps), and it holds the figures, clips
/// and controllers read from content/ for the rest of the run. The game's launch calls `Launch` and `Load`; an
/// animator that comes to life before that launches it itself. Both end with Engine::Shutdown.
namespace ostras {

class AnimationLibrary;
class Animator;
class Figure;
class Object;

class Animation {
public:
    /// Joins the engine's frame, once a launch; harmless again.
    static void Launch();
    static bool Launched() { return _launched; }

    /// Reads content/figures and content/clips. On failure, naming the file and the fault, the library held so far
    /// stays. A new library replaces the old one, so the figures and animators made from that must be gone.
    static Result<const AnimationLibrary*> Load(const std::filesystem::path& content);
    /// Null before a load.
    static const AnimationLibrary* Library();

    /// Puts a figure of the library on `object`, with an animator playing the figure's controller when it names
    /// one; null, with an error line, for a figure the library lacks.
    static Figure* AddFigure(Object& object, std::string_view figure);

private:
    friend class Animator;

    static void Enlist(Animator& animator);
    static void Discharge(Animator& animator);
    static void Step();
    static void Shutdown();

    static inline bool _launched = false;
    static inline std::vector<Ref<Animator>> _running;
    static inline std::vector<Ref<Animator>> _turn;
};

} // namespace ostras
