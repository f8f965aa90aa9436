#pragma once

#include <functional>

/// The frame. The host calls `Step` once per displayed frame with the real time that passed; tests call it with a
/// stepped clock. One frame runs, in order: the input hooks, the components waiting to start, fixed steps, per-frame
/// steps, HTTP replies, routines and delayed calls, the animation hooks, late steps, destruction and scene loads, then
/// the drawing hooks.
///
/// Process-wide values of the game register a reset with `AtShutdown`, so that one process can shut the game down
/// and launch it again.
namespace ostras {

/// Where the engine's own systems join the frame: input before everything, animation after the routines, layout
/// and drawing last.
enum class FramePhase { Input, Animate, Draw };

class Engine {
public:
    /// At most this many fixed steps run in one frame; the rest of a long frame's fixed time is dropped.
    static constexpr int MOST_FIXED_STEPS = 8;

    static void Step(double realSeconds);
    /// While quitting: clocks and routines only, so that a last request can finish.
    static void StepRoutines(double realSeconds);

    static void AddHook(FramePhase phase, std::function<void()> hook);

    /// The application went to the background (true) or came back (false).
    static void SetBackground(bool background);
    static bool InBackground() { return _background; }
    /// Asks the host to close the game after this frame.
    static void RequestQuit() { _quitRequested = true; }
    static bool QuitRequested() { return _quitRequested; }
    /// Tells every component that the game is closing; once.
    static void Quit();

    static void AtShutdown(std::function<void()> reset);
    /// Destroys every object with its callbacks, stops every routine and resets what registered.
    static void Shutdown();

private:
    static void AdvanceClocks(double realSeconds);

    static inline bool _background = false;
    static inline bool _quitRequested = false;
    static inline bool _quitting = false;
    static inline double _fixedTime = 0;
};

} // namespace ostras
