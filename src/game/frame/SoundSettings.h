#pragma once

#include <string_view>

/// The game's one switch for all its sound, kept on the device: off, every sound and all the music fall silent, as
/// the master volume goes to 0. It belongs to the device rather than the account, so it outlives a sign-out.
namespace ostras {

class SoundSettings {
public:
    /// 1 while sound is on, 0 while it is off; absent until the player first sets it.
    static constexpr std::string_view SOUND_KEY = "SoundEnabled";

    /// Sets the master volume from the stored switch: full for 1, silent for anything else. While none is stored,
    /// the volume is left as it is. The launch calls it once, before the first scene.
    static void ApplyOnBoot();
};

} // namespace ostras
