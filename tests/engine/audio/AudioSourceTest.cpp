/*
 * Checks what an AudioSource reports as sounding while the engine is stepped in frames of 1/60
 * second. Most checks need no device: they read the source's state or the list from VoicesNow. The
 * last test launches a device that copies the voices it is handed, to see what reaches it each
 * frame.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOutput.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"

namespace ostras {
namespace {

constexpr double FRAME = 1.0 / 60;

/// A device that only remembers what it was last told to sound.
struct ListeningDevice : AudioDevice {
    explicit ListeningDevice(std::vector<Voice>& heard) : heard(heard) {}
    // The list is replaced even by an empty one, which is how a test can tell silence from a
    // device that was not called.
    void Sound(std::span<const Voice> voices) override { heard.assign(voices.begin(), voices.end()); }
    std::vector<Voice>& heard;
};

struct Sources : testing::Test {
    void TearDown() override { Engine::Shutdown(); }

    /// A clip whose samples are never made: the source must not need them.
    static std::shared_ptr<const AudioClip> Clip(double seconds) {
        return std::make_shared<AudioClip>("clip", seconds, 44100);
    }
    static AudioSource& Source() { return Object::Create("speaker").Add<AudioSource>(); }
    static void Play(double seconds) {
        // Part frames round up, so 0.07 seconds is 4.2 and runs 5 frames. The small subtraction
        // keeps a rounding error in the product from adding a frame to a whole number.
        for (auto frames = static_cast<int>(std::ceil(seconds * 60 - 1e-6)); frames > 0; --frames) Engine::Step(FRAME);
    }
};

TEST_F(Sources, PlayEndsAfterTheClipOnTheEngineClockWithNoDevice) {
    ASSERT_FALSE(AudioOutput::HasDevice());
    AudioSource& source = Source();
    source.clip = Clip(0.5);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    Play(0.3);
    EXPECT_NEAR(source.Position(), 0.3, 1e-9);
    Time::SetScale(0.0f);
    // With the time scale at 0 these 9 frames still count: 0.3 + 0.15 = 0.45 of 0.5 seconds. The
    // next 6 pass the end.
    Play(0.15);
    EXPECT_TRUE(source.IsPlaying()) << "a pause does not stretch sound";
    Play(0.1);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Position(), 0.0);
    Time::SetScale(1.0f);

    source.SetPitch(2.0f);
    source.Play();
    Play(0.2);
    EXPECT_TRUE(source.IsPlaying());
    // By now 17 frames have run, about 0.283 seconds, which at pitch 2 is 0.567 seconds of clip
    // and past its 0.5.
    Play(0.07);
    EXPECT_FALSE(source.IsPlaying()) << "twice as fast, half as long";

    source.SetPitch(1.0f);
    source.loop = true;
    source.Play();
    Play(1.2);
    EXPECT_TRUE(source.IsPlaying());
    // 1.2 seconds is two rounds of 0.5 and 0.2 into the third.
    EXPECT_NEAR(source.Position(), 0.2, 1e-9) << "round again";
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(Sources, OneShotsSoundOverEachOtherAndOverTheClip) {
    AudioSource& source = Source();
    source.clip = Clip(2.0);
    source.Play();
    source.PlayOneShot(Clip(0.4));
    Play(0.2);
    source.PlayOneShot(Clip(0.4), 0.5f);
    // The clip's own voice comes first, then the one-shots in the order they were started.
    auto voices = AudioSource::VoicesNow();
    ASSERT_EQ(voices.size(), 3u);
    EXPECT_TRUE(voices[0].loop == false && voices[1].id != voices[2].id);
    EXPECT_NEAR(voices[1].position, 0.2, 1e-9);
    EXPECT_EQ(voices[2].position, 0.0);

    source.Play();
    EXPECT_EQ(AudioSource::VoicesNow().size(), 3u) << "playing the clip again leaves the one-shots be";
    // The first one-shot reaches 0.45 of its 0.4 seconds and ends; the second is at 0.25 and goes
    // on beside the restarted clip.
    Play(0.25);
    EXPECT_EQ(AudioSource::VoicesNow().size(), 2u) << "the first one-shot ended";
    source.Stop();
    EXPECT_TRUE(AudioSource::VoicesNow().empty());
    EXPECT_FALSE(source.IsPlaying());

    source.PlayOneShot(Clip(1.0));
    EXPECT_TRUE(source.IsPlaying()) << "a one-shot alone counts as playing";
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying()) << "a disabled source falls silent";
}

TEST_F(Sources, TheMasterVolumeScalesEveryVoice) {
    AudioSource& source = Source();
    source.volume = 0.8f;
    source.clip = Clip(1.0);
    source.Play();
    source.PlayOneShot(Clip(1.0), 0.5f);
    AudioListener::SetVolume(0.5f);
    auto voices = AudioSource::VoicesNow();
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_FLOAT_EQ(voices[0].gain, 0.4f);
    // The factors multiply: 0.8 of the source, 0.5 of the shot and 0.5 of the listener give 0.2.
    EXPECT_FLOAT_EQ(voices[1].gain, 0.2f);
    AudioListener::SetVolume(3.0f);
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
    // TearDown shuts the engine down again, so a second Shutdown has to be harmless.
    Engine::Shutdown();
    AudioListener::SetVolume(1.0f);
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
}

TEST_F(Sources, TheDeviceIsToldWhatSoundsEachFrameAndADestroyedSourceFallsSilent) {
    std::vector<AudioDevice::Voice> heard;
    AudioOutput::Launch(std::make_unique<ListeningDevice>(heard));
    ASSERT_TRUE(AudioOutput::HasDevice());
    AudioSource& source = Source();
    source.PlayOneShot(Clip(0.5));
    Engine::Step(FRAME);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NEAR(heard[0].position, FRAME, 1e-9);
    Destroy(source.Owner());
    Engine::Step(FRAME);
    EXPECT_TRUE(heard.empty());
    // The device refers to the local list, so it must be gone before the test body ends; TearDown
    // would come too late.
    Engine::Shutdown();
    EXPECT_FALSE(AudioOutput::HasDevice());
}

} // namespace
} // namespace ostras
