/*
 * Opens the OpenAL device on its silent output and hands it whole lists of voices, reading back
 * how many sound. The list given to `Sound` is the full wish for that moment: new voices start and
 * those left out stop. The driver must be chosen before the first opening, so both tests begin
 * with that call; a driver already set in the environment is kept.
 */
#include "host/audio/OpenAlDevice.h"

#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "base/Log.h"

namespace ostras {
namespace {

/// OpenAL Soft's output that plays to nothing, so that the test needs no sound card. It must be chosen before the
/// library's first call in the process.
void UseTheSilentOutput() {
    ::setenv("ALSOFT_DRIVERS", "null", 0);
}

// The step of 0.0627 radians a sample gives about 440 Hz, as 0.0627 * 44100 / 6.283 is 440.
std::shared_ptr<AudioClip> Tone(double seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * 44100));
    for (size_t index = 0; index < samples.size(); ++index)
        samples[index] = 0.5f * std::sin(static_cast<float>(index) * 0.0627f);
    return AudioClip::FromSamples("tone", std::move(samples), 44100);
}

AudioDevice::Voice VoiceOf(uint64_t id, std::shared_ptr<const AudioClip> clip, double position = 0.0) {
    return {.id = id, .clip = std::move(clip), .position = position, .gain = 0.5f, .pitch = 1.0f, .loop = false};
}

TEST(OpenAlDevice, AnOutputThatIsNotThereLeavesTheGameSilentWithOneLine) {
    UseTheSilentOutput();
    log::Recording log;
    EXPECT_EQ(OpenAlDevice::Open("no such output"), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(R"([Audio] No sound device "no such output": the game plays silent)"));
    EXPECT_EQ(log.Count(log::Level::Info), 1);
}

TEST(OpenAlDevice, SoundsTheVoicesItIsGivenAndStopsTheRest) {
    UseTheSilentOutput();
    auto device = OpenAlDevice::Open();
    ASSERT_NE(device, nullptr) << "the silent output is always there";
    const auto clip = Tone(2.0);
    const auto pending = std::make_shared<AudioClip>("pending", 2.0, 44100);

    // Of the four, voices 1 and 2 sound. Voice 3 has a clip without samples yet, and voice 4
    // starts at 2.5 in a clip that lasts 2.0.
    std::vector<AudioDevice::Voice> voices = {VoiceOf(1, clip), VoiceOf(2, clip, 0.5), VoiceOf(3, pending),
                                              VoiceOf(4, clip, 2.5)};
    device->Sound(voices);
    EXPECT_EQ(device->VoicesSounding(), 2) << "one waits for its samples, one is already over";
    // 88200 samples are the 2.0 seconds at 44100 that the clip was declared with.
    pending->SetSamples(std::vector<float>(88200, 0.25f));
    device->Sound(voices);
    EXPECT_EQ(device->VoicesSounding(), 3);
    voices.erase(voices.begin());
    device->Sound(voices);
    EXPECT_EQ(device->VoicesSounding(), 2) << "what is no longer asked for stops";

    voices.clear();
    // Ids 10 to 49 make 40 voices, which must be no fewer than `MOST_VOICES` for the pool to fill.
    for (uint64_t id = 10; id < 50; ++id) voices.push_back(VoiceOf(id, clip));
    device->Sound(voices);
    EXPECT_EQ(device->VoicesSounding(), OpenAlDevice::MOST_VOICES) << "the pool is full; the rest stay silent";
    device->Sound({});
    EXPECT_EQ(device->VoicesSounding(), 0);
}

} // namespace
} // namespace ostras
