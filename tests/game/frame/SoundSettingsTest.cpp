/*
 * Checks that applying the stored sound preference at boot gives full volume for 1, silence for 0
 * or 7, and no change when nothing is stored.
 */
#include "game/frame/SoundSettings.h"

#include <optional>

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/scene/Engine.h"
#include "engine/services/Services.h"

namespace ostras {
namespace {

TEST(SoundSwitch, TheStoredSwitchSetsTheMasterVolumeAndNoneLeavesItBe) {
    struct Case {
        std::optional<int> stored;
        float volume;
    };
    for (auto [stored, volume] : {Case{std::nullopt, 0.4f}, {1, 1.0f}, {0, 0.0f}, {7, 0.0f}}) {
        // The starting volume differs from both 0 and 1, so an untouched volume cannot pass for
        // one that was set.
        AudioListener::SetVolume(0.4f);
        if (stored) Services::Preferences().SetInt(SoundSettings::SOUND_KEY, *stored);
        SoundSettings::ApplyOnBoot();
        EXPECT_EQ(AudioListener::Volume(), volume) << (stored ? *stored : -1);
        Engine::Shutdown();
    }
}

} // namespace
} // namespace ostras
