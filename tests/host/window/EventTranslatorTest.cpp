/*
 * Feeds hand-made SDL events to an EventTranslator and checks the InputEvents it appends and the
 * state it keeps. Mouse, touch, wheel, key and text events come out in the list, while window and
 * app events only change flags such as Away and CloseRequested. The translator remembers sizes,
 * held buttons, touching fingers and editing between calls, so the order of sends within a test
 * matters.
 */
#include "host/window/EventTranslator.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "tests/host/window/SdlEvents.h"

namespace ostras {
namespace {

// The position is in window points, as SDL reports the mouse. A which of SDL_TOUCH_MOUSEID marks a
// mouse event that SDL made up from a touch.
SDL_Event MouseButton(bool down, int x, int y, uint8_t button = SDL_BUTTON_LEFT, uint32_t which = 0) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.which = which;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event MouseMotion(int x, int y, uint32_t which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = which;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// Unlike the mouse, SDL gives touches as fractions of the window from 0 to 1, so 0.5 across a
// drawable 1280 wide is 640.
SDL_Event Touch(uint32_t type, int64_t finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 3;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

SDL_Event WindowEvent(uint8_t what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

// The parts of a pointer event the tests compare. Equality lets a whole sequence be checked at
// once, so a missing, extra or misplaced event fails too.
struct Seen {
    int finger;
    Vec2 position;
    PointerPhase phase;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> SeenIn(const std::vector<InputEvent>& events) {
    std::vector<Seen> pointers;
    for (const InputEvent& event : events)
        if (event.kind == InputEvent::Kind::Pointer)
            pointers.push_back({event.pointer.finger, event.pointer.position, event.pointer.phase});
    return pointers;
}

// A window of 640×360 points drawn at twice the density.
struct EventTranslatorTest : testing::Test {
    // Window points first, drawable pixels second: mouse positions come out doubled, and touch
    // fractions are scaled by 1280 by 720.
    void SetUp() override { events.SetSizes({640.0f, 360.0f}, {1280.0f, 720.0f}); }
    void Send(const SDL_Event& event) { events.Translate(event, out); }

    EventTranslator events;
    std::vector<InputEvent> out;
};

// Seven events go in and three come out. The press at (100, 50) becomes (200, 100), the move to
// (110, 60) becomes (220, 120), and the release keeps that place. The moves before the press and
// after the release give nothing.
TEST_F(EventTranslatorTest, TheLeftButtonIsFingerZeroInDrawablePixels) {
    Send(MouseMotion(5, 5));
    Send(MouseButton(true, 100, 50));
    Send(MouseButton(true, 100, 50, SDL_BUTTON_RIGHT));
    Send(MouseMotion(110, 60));
    Send(MouseMotion(120, 70, SDL_TOUCH_MOUSEID));
    Send(MouseButton(false, 110, 60));
    Send(MouseMotion(130, 80));
    EXPECT_EQ(SeenIn(out), (std::vector<Seen>{{0, {200.0f, 100.0f}, PointerPhase::Down},
                                              {0, {220.0f, 120.0f}, PointerPhase::Move},
                                              {0, {220.0f, 120.0f}, PointerPhase::Up}}))
        << "no move without the button, no other button, and no copy of a touch as the mouse";
}

// Finger 77 takes number 1 and 99 takes 2. When 77 lifts, 1 is free again, so 55 gets it while 99
// keeps 2. Finger 12345 moves without ever having gone down, so it has no number and gives no
// event.
TEST_F(EventTranslatorTest, EachTouchingFingerTakesTheLowestFreeNumberFromOne) {
    Send(Touch(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    Send(Touch(SDL_FINGERDOWN, 99, 0.25f, 0.0f));
    Send(Touch(SDL_FINGERMOTION, 77, 0.5f, 1.0f));
    Send(Touch(SDL_FINGERUP, 77, 0.5f, 1.0f));
    Send(Touch(SDL_FINGERDOWN, 55, 1.0f, 1.0f));
    Send(Touch(SDL_FINGERMOTION, 12345, 0.1f, 0.1f));
    Send(Touch(SDL_FINGERUP, 99, 0.25f, 0.0f));
    EXPECT_EQ(SeenIn(out), (std::vector<Seen>{{1, {640.0f, 360.0f}, PointerPhase::Down},
                                              {2, {320.0f, 0.0f}, PointerPhase::Down},
                                              {1, {640.0f, 720.0f}, PointerPhase::Move},
                                              {1, {640.0f, 720.0f}, PointerPhase::Up},
                                              {1, {1280.0f, 720.0f}, PointerPhase::Down},
                                              {2, {320.0f, 0.0f}, PointerPhase::Up}}));
}

TEST_F(EventTranslatorTest, TheWheelScrollsWhereThePointerIsAndFollowsANaturalDirection) {
    SDL_Event wheel = EventOf(SDL_MOUSEWHEEL);
    // Only the precise amount is filled in and the whole-step y stays 0, so the 1.5 expected below
    // must come from this field.
    wheel.wheel.preciseY = 1.5f;
    wheel.wheel.mouseX = 10;
    wheel.wheel.mouseY = 20;
    Send(wheel);
    // SDL sets this when the system already reverses scrolling, and the sign is then turned round:
    // 1.5 becomes -1.5.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Send(wheel);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].kind, InputEvent::Kind::Wheel);
    EXPECT_EQ(out[0].pointer.position, Vec2(20.0f, 40.0f));
    EXPECT_EQ(out[0].wheel, Vec2(0.0f, 1.5f));
    EXPECT_EQ(out[1].wheel, Vec2(0.0f, -1.5f));
}

TEST(EventTranslator, KeysGoByPlaceAndTheLettersOfShortcutsByName) {
    struct Case {
        SDL_Scancode scancode;
        SDL_Keycode keycode;
        Key key;
    };
    // W, A and the digits follow the scancode, so the place of W gives Key::W even where it prints
    // Z, and a key that merely prints W elsewhere gives none. V follows the keycode, to keep
    // Ctrl+V on the key that prints V. Keys the game has no use for, such as 5 and F1, give
    // Key::None.
    for (auto [scancode, keycode, key] : {
             Case{SDL_SCANCODE_W, SDLK_w, Key::W},
             {SDL_SCANCODE_W, SDLK_z, Key::W}, // where a French keyboard prints Z
             {SDL_SCANCODE_Z, SDLK_w, Key::None},
             {SDL_SCANCODE_Q, SDLK_a, Key::None},
             {SDL_SCANCODE_A, SDLK_q, Key::A},
             {SDL_SCANCODE_PERIOD, SDLK_v, Key::V}, // where Dvorak prints V
             {SDL_SCANCODE_V, SDLK_k, Key::None},
             {SDL_SCANCODE_1, SDLK_AMPERSAND, Key::Digit1},
             {SDL_SCANCODE_4, SDLK_4, Key::Digit4},
             {SDL_SCANCODE_5, SDLK_5, Key::None},
             {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, Key::Enter},
             {SDL_SCANCODE_RCTRL, SDLK_RCTRL, Key::RightControl},
             {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, Key::LeftShift},
             {SDL_SCANCODE_F1, SDLK_F1, Key::None},
         })
        EXPECT_EQ(EventTranslator::KeyOf(scancode, keycode), key) << SDL_GetScancodeName(scancode);
}

TEST_F(EventTranslatorTest, AHeldKeyRepeatsOnlyTheEditingKeysOfAFieldBeingEdited) {
    // Sends one repeated press, as SDL does while a key is held, and returns how many events came
    // of it. Clearing the list first keeps the calls apart.
    auto downs = [this](SDL_Scancode scancode, bool editing) {
        out.clear();
        events.SetEditing(editing);
        Send(KeyEvent(true, scancode, true));
        return out.size();
    };
    EXPECT_EQ(downs(SDL_SCANCODE_BACKSPACE, true), 1u);
    EXPECT_EQ(downs(SDL_SCANCODE_LEFT, true), 1u);
    EXPECT_EQ(downs(SDL_SCANCODE_SPACE, true), 0u);
    EXPECT_EQ(downs(SDL_SCANCODE_BACKSPACE, false), 0u);
    EXPECT_EQ(downs(SDL_SCANCODE_W, false), 0u);

    out.clear();
    Send(KeyEvent(true, SDL_SCANCODE_SPACE));
    Send(KeyEvent(false, SDL_SCANCODE_SPACE));
    // F5 gives no event, so the four sends from here and around it leave three in the list: down,
    // up and text.
    Send(KeyEvent(true, SDL_SCANCODE_F5));
    SDL_Event typed = EventOf(SDL_TEXTINPUT);
    std::strcpy(typed.text.text, "é");
    Send(typed);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].kind, InputEvent::Kind::KeyDown);
    EXPECT_EQ(out[1].kind, InputEvent::Kind::KeyUp);
    EXPECT_EQ(out[1].key, Key::Space);
    EXPECT_EQ(out[2].kind, InputEvent::Kind::Text);
    EXPECT_EQ(out[2].text, "é");
}

// The steps run in order on one translator, and each builds on the last. Focus comes back while
// the window is still minimised, so the game stays away; restoring it then clears both flags,
// which shows the regained focus was remembered. Hiding counts as minimised, while being sent to
// the background is away without being minimised.
TEST_F(EventTranslatorTest, TheGameIsAwayWhileMinimisedHiddenOutOfFocusOrSentBack) {
    struct Step {
        SDL_Event event;
        bool away;
        bool minimized;
    };
    EXPECT_FALSE(events.Away());
    for (const auto& [event, away, minimized] : {
             Step{WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), true, false},
             {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), true, true},
             {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), true, true},
             {WindowEvent(SDL_WINDOWEVENT_RESTORED), false, false},
             {WindowEvent(SDL_WINDOWEVENT_HIDDEN), true, true},
             {WindowEvent(SDL_WINDOWEVENT_SHOWN), false, false},
             {EventOf(SDL_APP_WILLENTERBACKGROUND), true, false},
             {EventOf(SDL_APP_DIDENTERFOREGROUND), false, false},
         }) {
        Send(event);
        EXPECT_EQ(events.Away(), away) << "after event " << event.type << "/" << int(event.window.event);
        EXPECT_EQ(events.Minimized(), minimized) << "after event " << event.type << "/" << int(event.window.event);
    }
    // None of these changes reaches the game as input; they are read through the flags alone.
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(events.CloseRequested());
    Send(WindowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(events.CloseRequested());
}

} // namespace
} // namespace ostras
