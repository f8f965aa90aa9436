/*
 * Turns the stored sound switch into a master volume of 1 or 0, once, without writing anything
 * back.
 */
#include "game/frame/SoundSettings.h"

#include "engine/audio/AudioListener.h"
#include "engine/services/Services.h"

namespace ostras {

void SoundSettings::ApplyOnBoot() {
    const Preferences& preferences = Services::Preferences();
    if (!preferences.HasKey(SOUND_KEY)) return;
    AudioListener::SetVolume(preferences.GetInt(SOUND_KEY) == 1 ? 1.0f : 0.0f);
}

} // namespace ostras
