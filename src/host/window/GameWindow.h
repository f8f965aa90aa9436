#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "base/Result.h"
#include "engine/render/RenderList.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Input.h"
#include "host/window/EventTranslator.h"
#include "host/window/FramePacer.h"
#include "host/window/SampledFrame.h"

namespace ostras {

class Component;
class GlContext;
class GlPainter;
class GlScene;

/// The game in a resizable window, drawn with OpenGL ES 3. Each frame takes the window's events into the game's
/// input, steps the engine by the real time that passed, paints what the interface drew and shows it, under the
/// frame cap and with the multisampling of the quality preset in use (engine/services/Quality.h). While a field
/// has the keyboard the system's text input is on, so that typing, accents and input methods reach it. Minimised
/// or out of focus the game is in the background, and goes on with its routines and requests, undrawn. Closing it
/// tells the game it quits, hides the window at once, and lets the last requests get out before it returns.
class GameWindow {
public:
    /// Opens the window, its GL and the interface's painter, whose icons are in `share`/icons. The fonts must open.
    /// With no display, no GL or no fonts, the reason, in one line.
    static Result<std::unique_ptr<GameWindow>> Open(const std::filesystem::path& share);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    /// Plays until the player closes the window or the game asks to quit, then closes it; `frames` more than 0 close
    /// it after that many, for a test. Closing runs the game's routines and HTTP for at most `quitGraceSeconds`
    /// while requests are in flight.
    void Run(double quitGraceSeconds, int64_t frames = 0);

    /// Waits under the frame cap, takes the events, steps the engine and draws. False, having stepped nothing, once
    /// the player has closed the window or the game asked to quit.
    bool Frame();
    /// Tells the game it quits, hides the window, and runs the routines and HTTP until no request is in flight, for
    /// at most `graceSeconds`.
    void Close(double graceSeconds);

    /// Samples a pixel in the last frame drawn; 0 without multisampling.
    int Samples() const { return _frame.Samples(); }

private:
    GameWindow() = default;

    void ApplyQuality();
    void TakeEvents();
    void FollowSize();
    void FollowFocus();
    void Paint();

    std::unique_ptr<GlContext> _context;
    std::unique_ptr<GlPainter> _painter;
    std::unique_ptr<GlScene> _scene;
    RenderList _world;
    SampledFrame _frame;
    EventTranslator _events;
    FramePacer _pacer;
    std::vector<InputEvent> _input;
    Vec2 _drawable{0.0f, 0.0f};
    /// The real clock's reading when the last step began.
    double _stepped = 0.0;
    int _vsync = -1;
    int _screenSleep = -1;
    Ref<Component> _typingInto;
};

} // namespace ostras
