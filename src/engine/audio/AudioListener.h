#pragma once

/// The ears of the game: one master volume over every sound and all the music. It goes back to full at shutdown.
namespace ostras {

class AudioListener {
public:
    /// 0..1; a value outside is clamped.
    static void SetVolume(float volume);
    static float Volume();
};

} // namespace ostras
