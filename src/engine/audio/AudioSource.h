#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// Plays clips: one at a time with Play (music, a loop), and any number over each other with PlayOneShot (taps,
/// hits). Everything heard is two-dimensional: the game's sounds do not come from a place.
///
/// A source keeps its own time on the engine's real clock, which slow motion and pauses do not stretch, so
/// IsPlaying and the position hold with no sound device at all and end exactly when the clip would. The device
/// only follows. A source that is disabled or destroyed falls silent.
namespace ostras {

class AudioSource : public Component {
public:
    /// What Play plays; changing it affects the next Play.
    std::shared_ptr<const AudioClip> clip;
    /// 0..1, times the master volume.
    float volume = 1.0f;
    /// Whether Play goes round and round until Stop; taken at Play.
    bool loop = false;

    /// A speed, 0.05..4: 2 plays an octave up in half the time. It applies to what is playing, one-shots too.
    void SetPitch(float pitch);
    float Pitch() const { return _pitch; }

    /// Plays `clip` from its start, instead of whatever Play started before; one-shots go on.
    void Play();
    /// Plays a clip once over whatever sounds, at `volume` times `volumeScale`.
    void PlayOneShot(std::shared_ptr<const AudioClip> shot, float volumeScale = 1.0f);
    /// Silences the clip and the one-shots.
    void Stop();

    /// Whether the clip of Play, or any one-shot, still sounds.
    bool IsPlaying() const;
    /// Seconds into the clip of Play; 0 when it does not play.
    double Position() const;

    /// The voices of every source, as they should sound now; what has ended is forgotten on the way.
    static std::vector<AudioDevice::Voice> VoicesNow();

private:
    struct Playing {
        uint64_t id;
        std::shared_ptr<const AudioClip> clip;
        /// Seconds into the clip at `since`, on the real clock.
        double position;
        double since;
        float scale;
        bool loop;
    };

    void OnDisable() override;

    /// Appends the voices sounding now and forgets those that have ended; false when none is left.
    bool CollectVoices(std::vector<AudioDevice::Voice>& into);

    double PositionOf(const Playing& playing, double now) const;
    bool HasEnded(const Playing& playing, double now) const;
    void Listen();

    std::optional<Playing> _main;
    std::vector<Playing> _shots;
    float _pitch = 1.0f;
};

} // namespace ostras
