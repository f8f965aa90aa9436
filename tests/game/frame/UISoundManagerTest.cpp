/*
 * Checks which sound a press on an interface control makes, from the pointer event to the voice
 * that plays. The tests lay out panels on the fixture's canvas, send events through Input, step
 * the engine and then read the names of the clips now sounding. The manager chooses a clip by type
 * from its table, guided by a UIButtonSound on the control or above it. Sounds last and end on the
 * engine's clock, so Quiet has to run between presses that are judged separately.
 */
#include "game/frame/UISoundManager.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/WidgetFixture.h"

namespace ostras {
namespace {

/// An interface with the game's press sounds and no sound device: what is heard is what the sources play.
class InterfaceSounds : public WidgetFixture {
protected:
    // Tests rely on the length: a clip must still sound a few frames after the press, yet end
    // within the frames that Quiet runs.
    static std::shared_ptr<const AudioClip> Clip(const std::string& name, double seconds = 0.2) {
        return std::make_shared<AudioClip>(name, seconds, 44100);
    }

    // There is no entry for Shop, so a control tagged with that type falls back to Generic.
    static std::vector<SoundEntry> Table() {
        return {{UISoundType::Generic, Clip("tap")},
                {UISoundType::Purchase, Clip("purchase")},
                {UISoundType::Equip, Clip("equip")},
                {UISoundType::Locked, Clip("locked")}};
    }

    // The table and the flag are set while the holder is inactive, so the manager has them when it
    // first becomes active.
    static UISoundManager& MakeSounds(std::vector<SoundEntry> table, bool soundOnLocked = false) {
        Object& holder = Object::Create("Interface sounds");
        holder.SetActive(false);
        auto& sounds = holder.Add<UISoundManager>();
        sounds.sounds = std::move(table);
        sounds.soundOnLocked = soundOnLocked;
        holder.SetActive(true);
        return sounds;
    }

    Button& MakeButton(const char* name, Vec2 anchor, Object* parent = nullptr) {
        return Panel(name, parent ? *parent : *canvas, anchor, {120.0f, 60.0f}).Add<Button>();
    }

    /// The names of the clips sounding now.
    static std::vector<std::string> Heard() {
        std::vector<std::string> heard;
        for (const AudioDevice::Voice& voice : AudioSource::VoicesNow()) heard.push_back(voice.clip->Name());
        return heard;
    }

    /// Lets every sound end and the interval pass.
    static void Quiet() { Frames(60); }

    // Press and lift both come before a single step, so the whole tap falls within one frame. The
    // step can be shortened for tests that measure the time between presses.
    static void TapAt(Vec2 at, double step = 1.0 / 60) {
        Input::PointerDown(0, at);
        Input::PointerUp(0, at);
        Engine::Step(step);
    }
};

using Names = std::vector<std::string>;

TEST_F(InterfaceSounds, APressPlaysItsControlsSoundOnceOnTheEngineClockWithNoDevice) {
    ASSERT_FALSE(AudioOutput::HasDevice());
    MakeSounds(Table());
    Button& button = MakeButton("Play", {0.5f, 0.5f});
    Frame();
    const Vec2 centre = CentreOf(button.Owner());

    Input::PointerDown(0, centre);
    Frame();
    EXPECT_EQ(Heard(), Names{"tap"}) << "as the finger comes down";
    Frames(5);
    EXPECT_EQ(Heard(), Names{"tap"}) << "held, it plays no more";
    Frames(10);
    EXPECT_EQ(Heard(), Names{}) << "the tap has ended on the engine's clock";
    Input::PointerUp(0, centre);
    Frame();
    EXPECT_EQ(Heard(), Names{}) << "lifting is silent";

    TapAt(centre);
    EXPECT_EQ(Heard(), Names{"tap"}) << "a tap within one frame";
    Quiet();
    TapAt({20.0f, 20.0f});
    EXPECT_EQ(Heard(), Names{}) << "nothing there";
}

TEST_F(InterfaceSounds, PressesCloserThanTheIntervalMakeOneSound) {
    MakeSounds(Table());
    Button& button = MakeButton("Play", {0.5f, 0.5f});
    Frame();
    const Vec2 centre = CentreOf(button.Owner());
    // For a gap of 0.03 the first tap's own step takes 0.01 and two more steps bring the second
    // press to 0.03. The 0.2 second clips overlap, so the number of voices is the number of sounds
    // started. A gap of exactly 0.05 is already long enough for two.
    for (auto [gap, sounds] : {std::pair{0.03, 1u}, {0.05, 2u}}) {
        Quiet();
        TapAt(centre, 0.01);
        // The small margin keeps rounding in the sum of hundredths from adding one step too many.
        for (double waited = 0.01; waited < gap - 1e-9; waited += 0.01) Engine::Step(0.01);
        TapAt(centre, 0.01);
        EXPECT_EQ(Heard().size(), sounds) << gap << " s apart";
    }
}

TEST_F(InterfaceSounds, TheNearestTagChoosesTheSoundAndAMuteOneSilencesEvenALockedControl) {
    struct Case {
        const char* name;
        std::function<void(Object& control, Object& parent)> tag;
        bool interactable;
        bool soundOnLocked;
        Names heard;
    };
    // Type and mute are captured by copy, because the returned function is called after this one
    // has ended.
    auto tagged = [](UISoundType type, bool mute = false) {
        return [type, mute](Object& control, Object&) {
            auto& tag = control.Add<UIButtonSound>();
            tag.soundType = type;
            tag.mute = mute;
        };
    };
    // Puts the tag on the window instead of the control, so the sound has to be found by looking
    // upwards.
    auto underParent = [](UISoundType type, bool mute = false) {
        return [type, mute](Object&, Object& parent) {
            auto& tag = parent.Add<UIButtonSound>();
            tag.soundType = type;
            tag.mute = mute;
        };
    };
    // Mute wins over the locked sound, and the locked sound wins over the tag's type: a locked
    // Purchase button plays "locked". Without soundOnLocked, a locked control is silent.
    const Case cases[] = {
        {"untagged", [](Object&, Object&) {}, true, false, {"tap"}},
        {"a type with an entry", tagged(UISoundType::Purchase), true, false, {"purchase"}},
        {"a type without one sounds generic", tagged(UISoundType::Shop), true, false, {"tap"}},
        {"tagged above", underParent(UISoundType::Equip), true, false, {"equip"}},
        {"muted above", underParent(UISoundType::Purchase, true), true, false, {}},
        {"muted above and locked", underParent(UISoundType::Generic, true), false, true, {}},
        {"locked", [](Object&, Object&) {}, false, false, {}},
        {"locked, with the locked sound asked for", tagged(UISoundType::Purchase), false, true, {"locked"}},
    };
    for (const Case& test : cases) {
        Object& parent = Panel("Window", *canvas, {0.5f, 0.5f}, {400.0f, 300.0f});
        Button& button = MakeButton("Control", {0.5f, 0.5f}, &parent);
        button.interactable = test.interactable;
        test.tag(button.Owner(), parent);
        MakeSounds(Table(), test.soundOnLocked);
        Frame();
        TapAt(CentreOf(button.Owner()));
        EXPECT_EQ(Heard(), test.heard) << test.name;
        Quiet();
        // The window and the manager both go before the next case, which puts its control in the
        // same place and needs a manager with its own soundOnLocked.
        Destroy(parent);
        Destroy(UISoundManager::Instance->Owner());
        Frame();
    }
}

TEST_F(InterfaceSounds, OnlyButtonsAndTogglesInFrontSoundAndOnlyTheFirstFinger) {
    // Even with the locked sound asked for: a slider is no locked button.
    MakeSounds(Table(), true);
    // Later panels lie in front of earlier ones, so each covered button is made before what covers
    // it. The slider is 30 high against the button's 60, but it covers the centre, where the tap
    // lands.
    Button& behindSlider = MakeButton("Under the slider", {0.25f, 0.5f});
    Object& track = Panel("Slider", *canvas, {0.25f, 0.5f}, {200.0f, 30.0f});
    track.Add<Slider>();
    Button& behindBackdrop = MakeButton("Under the backdrop", {0.75f, 0.5f});
    // This panel has no control on it, yet it still keeps the press from the button behind.
    Panel("Backdrop", *canvas, {0.75f, 0.5f}, {300.0f, 200.0f});
    Object& check = Panel("Check", *canvas, {0.5f, 0.2f}, {60.0f, 60.0f});
    check.Add<Toggle>();
    Button& free = MakeButton("Free", {0.5f, 0.8f});
    Frame();

    TapAt(CentreOf(behindSlider.Owner()));
    EXPECT_EQ(Heard(), Names{}) << "the slider in front took the press";
    TapAt(CentreOf(behindBackdrop.Owner()));
    EXPECT_EQ(Heard(), Names{}) << "the backdrop in front took the press";
    TapAt(CentreOf(check));
    EXPECT_EQ(Heard(), Names{"tap"}) << "a toggle sounds as a button does";
    Quiet();

    // Pointer 1 goes down first and stays down, so pointer 0 is the second finger here despite its
    // lower number.
    Input::PointerDown(1, {20.0f, 20.0f});
    Frame();
    TapAt(CentreOf(free.Owner()));
    EXPECT_EQ(Heard(), Names{}) << "a second finger's press is silent";
    Input::PointerUp(1, {20.0f, 20.0f});
    Frame();
    TapAt(CentreOf(free.Owner()));
    EXPECT_EQ(Heard(), Names{"tap"}) << "alone again, it sounds";
}

TEST_F(InterfaceSounds, TheTableKeepsTheLastEntryWithAClipAndEachPlayIsPitchedWithinItsVariance) {
    // All three entries share one type: "second" replaces "first", and the last, having no clip,
    // replaces nothing. Its 0.5 is the volume and 0.1 the pitch variance.
    std::vector<SoundEntry> table{{UISoundType::Generic, Clip("first")},
                                  {UISoundType::Generic, Clip("second"), 0.5f, 0.1f},
                                  {UISoundType::Generic, nullptr}};
    UISoundManager& sounds = MakeSounds(table);
    // The holder was given only the manager, so this source came with it.
    AudioSource& source = *sounds.Owner().Get<AudioSource>();
    Button& button = MakeButton("Play", {0.5f, 0.5f});
    Frame();
    const Vec2 centre = CentreOf(button.Owner());
    bool varied = false;
    // One play could happen to land on a pitch of exactly 1, so variation is judged over eight.
    for (int tap = 0; tap < 8; ++tap) {
        TapAt(centre);
        ASSERT_EQ(Heard(), Names{"second"});
        // The expected gain is 0.7 × 0.5 = 0.35.
        EXPECT_FLOAT_EQ(AudioSource::VoicesNow().front().gain, 0.7f * 0.5f) << "the master volume times the entry's";
        EXPECT_TRUE(source.Pitch() >= 0.9f && source.Pitch() <= 1.1f) << source.Pitch();
        varied = varied || source.Pitch() != 1.0f;
        Quiet();
    }
    EXPECT_TRUE(varied);

    sounds.sounds = {{UISoundType::Generic, Clip("steady"), 1.0f, 0.0f}};
    // The look-up by type is built from the table, so it is built again after the entries are
    // replaced.
    sounds.BuildMap();
    TapAt(centre);
    EXPECT_EQ(Heard(), Names{"steady"});
    EXPECT_EQ(source.Pitch(), 1.0f) << "no variance, no change";
    Quiet();
    // The untagged button asks for Generic. With only a Purchase entry there is nothing to fall
    // back on, and the press stays silent.
    sounds.sounds = {{UISoundType::Purchase, Clip("purchase")}};
    sounds.BuildMap();
    TapAt(centre);
    EXPECT_EQ(Heard(), Names{}) << "no entry for the type and none for Generic";
}

} // namespace
} // namespace ostras
