/*
 * Launches the game through LaunchGame, steps it in sixtieths of a second and checks what can be
 * heard. A launch answers with nothing when it succeeds and with a message when it fails. Tests
 * tap real controls through the pointer input and then read the names of the sounding voices, so
 * the path from touch to sound is covered as a whole. The engine is shared by the tests of the
 * process, so each of them launches anew and shuts it down afterwards.
 */
#include "scenes/Game.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Engine.h"
#include "engine/scene/World.h"
#include "engine/ui/Input.h"
#include "game/frame/BGMManager.h"
#include "game/frame/UISoundManager.h"
#include "scenes/kit/Kit.h"
#include "tests/host/services/TemporaryFolder.h"

namespace ostras {
namespace {

/// The game as the mains launch it, with its own content and no sound device.
class Launch : public testing::Test {
protected:
    // This runs after a failed assertion too, so a test that stops halfway leaves no running
    // engine to the next one.
    void TearDown() override { Engine::Shutdown(); }

    // The folder is found from the running binary and not from the working directory: a binary at
    // build/bin/tests reads build/share. The /proc path ties this to Linux.
    static std::filesystem::path Share() {
        return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "share";
    }

    static void Frames(int count) {
        for (int frame = 0; frame < count; ++frame) Engine::Step(1.0 / 60);
    }

    /// The interface sounds sounding now, the music left out.
    static std::vector<std::string> Sounding() {
        // Interface sounds are told from music by the "ui_" prefix of the clip's name, so a clip
        // named otherwise would be missed here.
        std::vector<std::string> sounding;
        for (const AudioDevice::Voice& voice : AudioSource::VoicesNow())
            if (voice.clip->Name().starts_with("ui_")) sounding.push_back(voice.clip->Name());
        return sounding;
    }

    // Down and up are both sent before the frame, so the whole tap falls into one step. The point
    // comes from the button's area on the screen, and the tests run a frame between building a
    // control and tapping it.
    static void Tap(const Ref<Button>& button) {
        const Vec2 at = button->Owner().Get<UiRect>()->ScreenArea().Center();
        Input::PointerDown(0, at);
        Input::PointerUp(0, at);
        Frames(1);
    }
};

using Taps = std::vector<std::string>;

TEST_F(Launch, AFaultySoundFileStopsTheLaunchWithItsNameAndTheFault) {
    TemporaryFolder share;
    std::filesystem::create_directories(share / "content/sounds");
    std::filesystem::create_directories(share / "content/effects");
    WriteFile(share / "content/sounds/broken.json", R"({"music": {"dirge": {"tempo": 0, "tracks": []}}})");
    // The tempo of 0 is the fault planted in this folder. The message has to give the file and the
    // path of the field, so that a designer can find it.
    const std::optional<std::string> failure = LaunchGame({.share = share.Path()});
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("sounds/broken.json: music.dirge.tempo"), std::string::npos) << *failure;
}

TEST_F(Launch, TheGameStartsWithItsMusicAndTheKitsControlsSoundAsTheySay) {
    // The recording starts before the launch, otherwise errors logged while content loads would
    // not be counted.
    log::Recording log;
    ASSERT_EQ(LaunchGame({.share = Share()}), std::nullopt);
    Frames(2);
    EXPECT_EQ(log.Count(log::Level::Error), 0) << "every clip of the sound table and the playlist is there";
    BGMManager* music = BGMManager::Instance.Get();
    ASSERT_TRUE(music);
    EXPECT_EQ(music->musicClips.size(), 3u);
    ASSERT_TRUE(music->CurrentSource()->IsPlaying());
    ASSERT_TRUE(UISoundManager::Instance);

    using namespace kit;
    // The builder calls below fill these references, which is how the test gets hold of controls
    // nested inside a layer or window.
    Ref<Object> screen, window;
    Ref<Button> plain, close;
    Layer(screen, theme::LAYER_SCREEN,
          SecondaryButton(plain, "Plain").Place({0.0f, 1.0f}, {200.0f, 48.0f}, {0.0f, 1.0f}));
    Frames(1);
    Tap(plain);
    EXPECT_EQ(Sounding(), Taps{"ui_tap"});
    // A second passes so that the earlier sound has ended and the next list holds the new one
    // alone.
    Frames(60);
    Window(window, "Bag", "backpack", close, Spacer());
    Frames(1);
    Tap(close);
    EXPECT_FALSE(window->ActiveSelf()) << "a tap within one frame closed the window, and still sounded";
    EXPECT_EQ(Sounding(), Taps{"ui_close"});
    Frames(60);
    Ref<Confirmation> dialog = Confirm({.title = "Sell 3 rings?", .message = "You get 1,200 gold."});
    Frames(1);
    Tap(dialog->cancelButton);
    EXPECT_EQ(Sounding(), Taps{"ui_cancel"});
}

TEST_F(Launch, SoundAndMusicStoredOffStayOff) {
    // The switches are stored before the launch, and the store is then moved into the services, so
    // the game finds them off from its first frame.
    auto preferences = std::make_unique<Preferences>();
    preferences->SetInt("SoundEnabled", 0);
    preferences->SetInt("BGM_Enabled", 0);
    ASSERT_EQ(LaunchGame({.share = Share(), .services = {.preferences = std::move(preferences)}}), std::nullopt);
    Frames(2);
    // Sound switched off shows as a listener volume of 0. Music switched off leaves its manager
    // and source in place, and the source is not playing.
    EXPECT_EQ(AudioListener::Volume(), 0.0f);
    ASSERT_TRUE(BGMManager::Instance);
    EXPECT_FALSE(BGMManager::Instance->IsMusicOn());
    EXPECT_FALSE(BGMManager::Instance->CurrentSource()->IsPlaying());
}

} // namespace
} // namespace ostras
