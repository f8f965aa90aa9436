/*
 * Runs a real GameWindow with GL on SDL's off-screen driver and checks drawing, keyboard input and
 * closing from end to end. The tests push events into SDL's own queue, and the next Frame picks
 * them up and passes them on to the game's objects. SlowHttp stands in for the network, so that a
 * test decides how many polls a request outlasts when the window closes.
 */
#include "host/window/GameWindow.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/services/Quality.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"
#include "host/services/SystemClock.h"
#include "tests/host/window/SdlEvents.h"

namespace ostras {
namespace {

/// Requests that stay in flight for a number of polls, or for ever at -1.
class SlowHttp final : public Http {
public:
    /// Holds a request in flight for this many more polls, and counts them from now.
    void Hold(int count) {
        // At -1 the count is neither lowered by Poll nor equal to 0, so the request stays in
        // flight for good.
        _left = count;
        polls = 0;
    }
    HttpReply Send(HttpRequest) override { return HttpReply::Pending(); }
    void Poll() override {
        ++polls;
        if (_left > 0) --_left;
    }
    // Answers at once and ignores the time allowed, so any waiting seen in a test is done by the
    // caller.
    bool Drain(double) override { return _left == 0; }
    int InFlight() const override { return _left != 0 ? 1 : 0; }

    int polls = 0;

private:
    int _left = 0;
};

class QuitCounter : public Component {
public:
    int quits = 0;

private:
    void OnQuit() override { ++quits; }
};

// SDL returns 1 when the event was queued, 0 when a filter dropped it and a negative number on
// failure. The assertion leaves only this helper, so the test itself runs on after a failure.
void Push(SDL_Event event) {
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// The window on SDL's off-screen driver, which gives GL without a display.
class GameWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // Has to be set before the window opens, because SDL picks its video driver when video
        // starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The services take ownership of http here. The plain pointer the fixture keeps is for
        // steering and reading it, never for deleting it.
        Services::Install({.clock = std::make_unique<SystemClock>(), .http = std::unique_ptr<Http>(http)});
        Ui::Launch(testing::TempDir());
        canvas = &Object::Create("Canvas");
        canvas->Add<UiRect>();
        canvas->Add<Canvas>();
        quit = &canvas->Add<QuitCounter>();
        auto opened = GameWindow::Open(testing::TempDir());
        // A skip here leaves window null, but TearDown still runs, and resetting a null pointer
        // does nothing.
        if (!opened) GTEST_SKIP() << "no window here: " << opened.error;
        window = std::move(*opened);
    }
    void TearDown() override {
        // The game goes first, while the window and its GL are still there.
        Engine::Shutdown();
        window.reset();
    }

    SlowHttp* http = new SlowHttp();
    Object* canvas = nullptr;
    QuitCounter* quit = nullptr;
    std::unique_ptr<GameWindow> window;
};

TEST_F(GameWindowTest, EachPresetDrawsWithItsOwnSamples) {
    std::vector<int> samples;
    for (int preset = 0; preset < 3; ++preset) {
        // Takes effect in the next Frame, so the sample count is read after drawing.
        Quality::Select(preset);
        ASSERT_TRUE(window->Frame());
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the frame resolves into the window's format";
        samples.push_back(window->Samples());
    }
    EXPECT_EQ(samples[0], 0) << "Performant draws each pixel once";
    // GL ES 3 promises at least 4 samples for its common colour formats but not exactly 2, so the
    // middle preset is only held to an upper limit below.
    EXPECT_EQ(samples[2], 4) << "every GL ES 3 makes four";
    for (int preset = 0; preset < 3; ++preset)
        EXPECT_LE(samples[static_cast<size_t>(preset)], Quality::Presets()[static_cast<size_t>(preset)].msaaSamples)
            << "a GL without 2 draws Balanced with one, not at High Fidelity's cost";
    Quality::Select(0);
    ASSERT_TRUE(window->Frame());
    EXPECT_EQ(window->Samples(), 0) << "and back again, in the same window";
}

TEST_F(GameWindowTest, KeysAndTypingReachTheFieldThatHasTheKeyboard) {
    Object& box = Object::Create("Field", canvas);
    box.Add<UiRect>().Place({0.5f, 0.5f}, {400.0f, 48.0f});
    box.Add<Image>();
    InputField& field = box.Add<InputField>();
    Object& shown = Object::Create("Text", &box);
    shown.Add<UiRect>().Fill(8.0f);
    field.text = &shown.Add<Text>();
    ASSERT_TRUE(window->Frame());
    EXPECT_FALSE(SDL_IsTextInputActive()) << "no text input while nothing is being edited";

    field.BeginEdit();
    ASSERT_TRUE(window->Frame());
    EXPECT_TRUE(SDL_IsTextInputActive());
    SDL_Event typed = EventOf(SDL_TEXTINPUT);
    std::strcpy(typed.text.text, "Ærin");
    // The text, then Ctrl and V, wait in one queue and are handled in that order within a single
    // frame, so the paste lands after the typed name.
    Push(typed);
    Services::Device().SetClipboard(" of Vhar");
    Push(KeyEvent(true, SDL_SCANCODE_LCTRL));
    Push(KeyEvent(true, SDL_SCANCODE_V));
    ASSERT_TRUE(window->Frame());
    Push(KeyEvent(false, SDL_SCANCODE_V));
    Push(KeyEvent(false, SDL_SCANCODE_LCTRL));
    Push(KeyEvent(true, SDL_SCANCODE_BACKSPACE));
    // A press and one repeat rub out two characters: "Ærin of Vhar" becomes "Ærin of Vh".
    Push(KeyEvent(true, SDL_SCANCODE_BACKSPACE, true));
    Push(KeyEvent(false, SDL_SCANCODE_BACKSPACE));
    ASSERT_TRUE(window->Frame());
    EXPECT_EQ(field.Get(), "Ærin of Vh") << "typed, pasted, and rubbed out by a held key";

    Push(KeyEvent(true, SDL_SCANCODE_ESCAPE));
    ASSERT_TRUE(window->Frame());
    EXPECT_FALSE(field.IsEditing());
    // Editing ends in the frame that reads Escape; SDL's text input is checked one frame later, to
    // let the window follow.
    ASSERT_TRUE(window->Frame());
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(GameWindowTest, ClosingQuitsTheGameAndWaitsOnlyForWhatIsInFlight) {
    ASSERT_TRUE(window->Frame());
    Push(EventOf(SDL_QUIT));
    EXPECT_FALSE(window->Frame());

    // Set after the frame above so that its polls don't count. Four polls bring the count to 0,
    // and Close then returns well inside its 5 seconds.
    http->Hold(4);
    window->Close(5.0);
    EXPECT_EQ(quit->quits, 1);
    EXPECT_EQ(http->polls, 4) << "the routines and HTTP ran until the last request was answered, and no longer";
}

TEST_F(GameWindowTest, ARequestThatNeverEndsHoldsTheCloseNoLongerThanItsGrace) {
    http->Hold(-1);
    // Has to exist before Close, to catch the line it logs.
    log::Recording log;
    const double start = Services::Clock().RealSeconds();
    window->Close(0.25);
    const double took = Services::Clock().RealSeconds() - start;
    EXPECT_GE(took, 0.25);
    // The upper limit is loose, as a busy machine may wake late from a sleep.
    EXPECT_LT(took, 1.0);
    EXPECT_GT(http->polls, 3);
    EXPECT_TRUE(log.Contains("still in flight: 1")) << "the log says what was left behind";
}

} // namespace
} // namespace ostras
