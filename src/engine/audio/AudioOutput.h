#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"

/// Joins the sound device to the frame: after each frame's drawing it hands the device the voices of every
/// audio source. The engine lets the device go at shutdown.
namespace ostras {

class AudioOutput {
public:
    /// With null, the game plays silent.
    static void Launch(std::unique_ptr<AudioDevice> device);
    static bool HasDevice();
    /// What should be sounding now, as the device is told it.
    static std::vector<AudioDevice::Voice> Voices();
};

} // namespace ostras
