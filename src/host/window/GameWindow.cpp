#include "host/window/GameWindow.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include "base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/services/Quality.h"
#include "engine/services/Services.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/paint/TextFonts.h"
#include "host/gl/GlContext.h"
#include "host/gl/GlPainter.h"
#include "host/gl/GlScene.h"

namespace ostras {
namespace {

/// Minimised, nothing is drawn, and the routines and requests need no more than this.
constexpr int AWAY_FRAME_RATE = 10;

void Sleep(double seconds) {
    if (seconds > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

/// The last error of the log without its tag, as the one line a player reads.
Failure Reason(const log::Recording& log, std::string_view otherwise) {
    for (auto line = log.Lines().rbegin(); line != log.Lines().rend(); ++line) {
        if (line->level != log::Level::Error) continue;
        std::string_view text = line->text;
        if (text.starts_with('[')) {
            const size_t tagEnd = text.find("] ");
            if (tagEnd != std::string_view::npos) text.remove_prefix(tagEnd + 2);
        }
        return {std::string(text)};
    }
    return {std::string(otherwise)};
}

/// Unless a driver is asked for, SDL falls back to drawing off screen, where nobody would see the game: a window
/// opens only on a driver that shows one. Wayland is left out where it has no runtime folder, since it cannot
/// connect there and says so on the standard error.
void AskForAScreen() {
    if (SDL_GetHint(SDL_HINT_VIDEODRIVER)) return;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string_view driver = SDL_GetVideoDriver(i);
        if (driver == "offscreen" || driver == "dummy" || driver == "evdev") continue;
        if (driver == "wayland" && !(runtime && *runtime)) continue;
        if (!drivers.empty()) drivers += ',';
        drivers += driver;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

} // namespace

Result<std::unique_ptr<GameWindow>> GameWindow::Open(const std::filesystem::path& share) {
    std::unique_ptr<GameWindow> window(new GameWindow());
    std::vector<std::string> warnings;
    {
        log::Recording log;
        AskForAScreen();
        window->_context = GlContext::Open({.visible = true});
        if (!window->_context) return Reason(log, "no window");
        if (!Ui::Fonts()) return Reason(log, "no fonts");
        window->_painter = GlPainter::Create(share);
        if (!window->_painter) return Reason(log, "no painter");
        window->_scene = GlScene::Create();
        if (!window->_scene) return Reason(log, "no world drawing");
        for (const log::Line& line : log.Lines())
            if (line.level == log::Level::Warning) warnings.push_back(line.text);
    }
    for (const std::string& warning : warnings) log::Warning("{}", warning);
    // SDL starts with the system's text input on; it comes on only while a field has the keyboard.
    SDL_StopTextInput();
    window->FollowSize();
    window->_stepped = Services::Clock().RealSeconds();
    return window;
}

GameWindow::~GameWindow() = default;

void GameWindow::Run(double quitGraceSeconds, int64_t frames) {
    for (int64_t frame = 0; frames == 0 || frame < frames; ++frame)
        if (!Frame()) break;
    Close(quitGraceSeconds);
}

bool GameWindow::Frame() {
    ApplyQuality();
    Sleep(_pacer.Wait(Services::Clock().RealSeconds()));
    TakeEvents();
    if (_events.CloseRequested() || Engine::QuitRequested()) return false;
    FollowSize();
    Engine::SetBackground(_events.Away());
    const double now = Services::Clock().RealSeconds();
    Engine::Step(now - _stepped);
    _stepped = now;
    if (!_events.Minimized()) Paint();
    FollowFocus();
    return true;
}

void GameWindow::ApplyQuality() {
    const int vsync = Quality::VSync() ? 1 : 0;
    if (vsync != _vsync) {
        _vsync = vsync;
        // Where the screen's refresh cannot be waited for, the cap alone paces the frames.
        if (SDL_GL_SetSwapInterval(vsync) != 0 && vsync)
            log::Info("[Window] No vertical sync here ({}): the frame cap alone paces the frames", SDL_GetError());
    }
    _pacer.SetRate(_events.Minimized() ? AWAY_FRAME_RATE : Quality::TargetFrameRate());
    const int screenSleep = Quality::ScreenSleep() ? 1 : 0;
    if (screenSleep != _screenSleep) {
        _screenSleep = screenSleep;
        if (screenSleep)
            SDL_EnableScreenSaver();
        else
            SDL_DisableScreenSaver();
    }
}

void GameWindow::TakeEvents() {
    _events.SetEditing(Pointers::Focus() != nullptr);
    _input.clear();
    SDL_Event event;
    while (SDL_PollEvent(&event)) _events.Translate(event, _input);
    for (InputEvent& input : _input) Input::Push(std::move(input));
}

void GameWindow::FollowSize() {
    int pointsWide = 0;
    int pointsHigh = 0;
    int pixelsWide = 0;
    int pixelsHigh = 0;
    SDL_GetWindowSize(_context->Window(), &pointsWide, &pointsHigh);
    _context->DrawableSize(pixelsWide, pixelsHigh);
    const Vec2 drawable{static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh)};
    _events.SetSizes({static_cast<float>(pointsWide), static_cast<float>(pointsHigh)}, drawable);
    if (pixelsWide <= 0 || pixelsHigh <= 0 || drawable == _drawable) return;
    _drawable = drawable;
    Input::SetScreenSize(drawable);
}

void GameWindow::FollowFocus() {
    Component* focus = Pointers::Focus();
    if (focus == _typingInto.Get()) return;
    _typingInto = focus ? Ref<Component>(focus) : Ref<Component>();
    if (!focus) {
        SDL_StopTextInput();
        return;
    }
    // An input method shows what it offers beside the field, in the window's points.
    if (const UiRect* rect = focus->Owner().Get<UiRect>()) {
        int pointsWide = 0;
        int pointsHigh = 0;
        SDL_GetWindowSize(_context->Window(), &pointsWide, &pointsHigh);
        const float across = _drawable.x > 0.0f ? static_cast<float>(pointsWide) / _drawable.x : 1.0f;
        const float down = _drawable.y > 0.0f ? static_cast<float>(pointsHigh) / _drawable.y : 1.0f;
        const Rect& area = rect->ScreenArea();
        SDL_Rect at{static_cast<int>(area.x * across), static_cast<int>(area.y * down),
                    static_cast<int>(area.width * across), static_cast<int>(area.height * down)};
        SDL_SetTextInputRect(&at);
    }
    SDL_StartTextInput();
}

void GameWindow::Paint() {
    const int width = static_cast<int>(_drawable.x);
    const int height = static_cast<int>(_drawable.y);
    _frame.Prepare(Quality::Current().msaaSamples, width, height);
    _frame.Bind();
    // The world first, which clears to the scene's background, then the interface over it.
    _world.Build(_drawable);
    _scene->Draw(_world, width, height);
    if (TextFonts* fonts = Ui::Fonts()) _painter->Draw(Ui::Drawn(), fonts->Atlas(), width, height);
    _frame.Resolve();
    _context->Present();
}

void GameWindow::Close(double graceSeconds) {
    // The player sees the game close at once, while its last requests go out behind.
    SDL_HideWindow(_context->Window());
    SDL_StopTextInput();
    Engine::Quit();
    const double start = Services::Clock().RealSeconds();
    for (;;) {
        const double now = Services::Clock().RealSeconds();
        Engine::StepRoutines(now - _stepped);
        _stepped = now;
        const int inFlight = Services::Http().InFlight();
        if (inFlight == 0) return;
        if (now - start >= graceSeconds) {
            log::Warning("[Window] Closed after {} s with requests still in flight: {}", graceSeconds, inFlight);
            return;
        }
        Sleep(1.0 / Quality::DEFAULT_FRAME_RATE);
    }
}

} // namespace ostras
