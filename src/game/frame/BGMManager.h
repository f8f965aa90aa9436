#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "base/Random.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// The game's music: its tracks in a shuffled order, each played once and faded into the next over a second, on two
/// sources that take turns. The player can switch it off; the switch is kept on the device, but not past a sign-out,
/// so the next player hears music again. Nothing else in the game talks to the music.
///
/// One plays for the whole game: the first keeps its object across scene loads, and one made in a later scene
/// removes itself. Its fades run on the real clock, so pauses and slow motion do not stretch them.
namespace ostras {

class BGMManager : public Component {
public:
    /// 1 while the music is on, 0 while it is off; on while absent.
    static constexpr std::string_view MUSIC_PREF_KEY = "BGM_Enabled";

    static inline Ref<BGMManager> Instance;

    /// The tracks, set before the object is first active; may be empty, and then nothing plays.
    std::vector<std::shared_ptr<const AudioClip>> musicClips;
    /// Seconds.
    float crossfadeDuration = 1.0f;
    /// 0..1; change it with SetVolume once the music plays.
    float volume = 0.5f;

    bool IsMusicOn() const { return _isMusicOn; }
    /// Flips the switch and keeps it. On starts a freshly shuffled playlist at its first track, at once; off stops
    /// everything, fades included.
    void ToggleMusic();
    /// Brought into 0..1; heard at once while the music is on.
    void SetVolume(float newVolume);

    /// Shuffles the tracks and starts the first, without a fade.
    void ShuffleAndPlay();
    /// Moves on to the next track of the playlist, shuffling anew at its end, and fades to it.
    void PlayNext();
    /// Puts a track on the source that plays now, at full volume, from its start.
    void PlayTrack(int clipIndex);
    /// Fades from the source that plays now to a track on the other one.
    void CrossfadeTo(int clipIndex);

    /// The order of the tracks, as indices into musicClips, and where in it the music is (-1 before it starts).
    const std::vector<int32_t>& Playlist() const { return _shuffledIndices; }
    int32_t CurrentIndex() const { return _currentIndex; }
    bool IsCrossfading() const { return _crossfade.Running(); }
    AudioSource* SourceA() const { return _audioSourceA.Get(); }
    AudioSource* SourceB() const { return _audioSourceB.Get(); }
    /// The source that holds the track being played.
    AudioSource* CurrentSource() const { return _currentSource.Get(); }

private:
    void OnCreate() override;
    void Update() override;

    /// Every track once, in a random order.
    void Shuffle();
    bool HasTrack(int clipIndex) const;
    Routine CrossfadeRoutine(int clipIndex);

    Ref<AudioSource> _audioSourceA;
    Ref<AudioSource> _audioSourceB;
    Ref<AudioSource> _currentSource;
    std::vector<int32_t> _shuffledIndices;
    int32_t _currentIndex = -1;
    bool _isMusicOn = true;
    RoutineHandle _crossfade;
    /// Its own, so that what the player hears never changes the game's draws.
    Random _random{1};
};

} // namespace ostras
