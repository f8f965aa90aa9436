#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/audio/AudioClip.h"

/// What the engine asks of a sound device: to sound, each frame, exactly the voices it is given. The engine keeps
/// the time of every voice itself, so a device never decides when a sound has ended; without one, the game plays
/// silent and behaves the same.
namespace ostras {

class AudioDevice {
public:
    /// One clip sounding: from `position` seconds into it when it starts, at a gain (the master volume already
    /// in it) and a pitch (a speed: 2 is an octave up and twice as quick).
    struct Voice {
        uint64_t id;
        std::shared_ptr<const AudioClip> clip;
        double position;
        float gain;
        float pitch;
        bool loop;
    };

    virtual ~AudioDevice() = default;

    /// Starts the voices it does not have yet (once their clip is ready, at the position given then), changes
    /// the gain and pitch of those it has, and stops the rest.
    virtual void Sound(std::span<const Voice> voices) = 0;
};

} // namespace ostras
