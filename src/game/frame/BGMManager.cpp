/*
 * Plays a shuffled playlist on two audio sources. The update notices when the current source has
 * run out and asks for the next track, which starts a crossfade routine on the other source; when
 * the fade ends, the two swap roles. The on/off switch, the current source and the routine handle
 * are shared by these steps, so stopping the music has to reset all of them.
 */
#include "game/frame/BGMManager.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <span>

#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"

namespace ostras {
namespace {

/// Mixed into the date to seed the playlist's shuffles: each launch hears its own order, and a test its same one.
constexpr uint64_t PLAYLIST_SEED = 0xB63A'0F1E'5D27'C4A9;

} // namespace

void BGMManager::OnCreate() {
    if (Instance && Instance.Get() != this) {
        Destroy(Owner());
        return;
    }
    Instance = this;
    World::KeepAcrossLoads(Owner());

    _audioSourceA = Owner().Add<AudioSource>();
    _audioSourceB = Owner().Add<AudioSource>();
    _audioSourceA->volume = volume;
    _audioSourceB->volume = 0.0f;
    _currentSource = _audioSourceA;
    _random.Seed(PLAYLIST_SEED ^ std::bit_cast<uint64_t>(Services::Clock().UtcNow()));

    _isMusicOn = Services::Preferences().GetInt(MUSIC_PREF_KEY, 1) == 1;
    if (!musicClips.empty() && _isMusicOn) ShuffleAndPlay();
}

void BGMManager::Update() {
    // During a fade the current source is still the outgoing one, and it may end before the fade
    // does. Without this test that would start another change of track.
    if (!_isMusicOn || musicClips.empty() || _crossfade.Running()) return;
    // A track that has ended hands over to the next.
    AudioSource* current = _currentSource.Get();
    // A source with no clip has not ended a track, so it does not advance the playlist.
    if (current && current->clip && !current->IsPlaying()) PlayNext();
}

void BGMManager::ToggleMusic() {
    _isMusicOn = !_isMusicOn;
    Preferences& preferences = Services::Preferences();
    preferences.SetInt(MUSIC_PREF_KEY, _isMusicOn ? 1 : 0);
    preferences.Save();
    if (_isMusicOn) {
        ShuffleAndPlay();
        return;
    }
    // Stopped first, or the routine would go on setting volumes and making its sources current
    // after the reset below.
    StopRoutine(_crossfade);
    if (AudioSource* a = _audioSourceA.Get()) {
        a->Stop();
        a->volume = volume;
    }
    if (AudioSource* b = _audioSourceB.Get()) {
        b->Stop();
        b->volume = 0.0f;
    }
    _currentSource = _audioSourceA;
}

void BGMManager::SetVolume(float newVolume) {
    volume = std::clamp(newVolume, 0.0f, 1.0f);
    // A running fade reads `volume` every frame, so both of its sources follow the new value too.
    if (AudioSource* current = _currentSource.Get(); current && _isMusicOn) current->volume = volume;
}

void BGMManager::Shuffle() {
    _shuffledIndices.resize(musicClips.size());
    std::iota(_shuffledIndices.begin(), _shuffledIndices.end(), 0);
    _random.Shuffle(std::span(_shuffledIndices));
}

void BGMManager::ShuffleAndPlay() {
    Shuffle();
    _currentIndex = 0;
    if (!_shuffledIndices.empty()) PlayTrack(_shuffledIndices.front());
}

void BGMManager::PlayNext() {
    ++_currentIndex;
    if (_currentIndex >= static_cast<int32_t>(_shuffledIndices.size())) {
        // Read before Shuffle overwrites the list.
        const int32_t last = _shuffledIndices.empty() ? -1 : _shuffledIndices.back();
        Shuffle();
        // A track never plays twice in a row, not even across a reshuffle.
        const int count = static_cast<int>(_shuffledIndices.size());
        // The partner is drawn from index 1 up, so the front always changes: if track 2 ended and
        // the shuffle gives 2, 0, 1, a swap with index 1 gives 0, 2, 1. A single track has no
        // partner and repeats.
        if (count > 1 && _shuffledIndices.front() == last)
            std::swap(_shuffledIndices.front(), _shuffledIndices[_random.Int(1, count)]);
        _currentIndex = 0;
    }
    if (!_shuffledIndices.empty()) CrossfadeTo(_shuffledIndices[_currentIndex]);
}

bool BGMManager::HasTrack(int clipIndex) const {
    return clipIndex >= 0 && clipIndex < static_cast<int>(musicClips.size()) && musicClips[clipIndex];
}

void BGMManager::PlayTrack(int clipIndex) {
    AudioSource* current = _currentSource.Get();
    if (!current || !HasTrack(clipIndex)) return;
    current->clip = musicClips[clipIndex];
    current->volume = volume;
    current->Play();
}

void BGMManager::CrossfadeTo(int clipIndex) {
    if (!HasTrack(clipIndex)) return;
    StopRoutine(_crossfade);
    _crossfade = StartRoutine(CrossfadeRoutine(clipIndex));
}

Routine BGMManager::CrossfadeRoutine(int clipIndex) {
    const Ref<AudioSource> fadeOut = _currentSource;
    const Ref<AudioSource> fadeIn = fadeOut == _audioSourceA ? _audioSourceB : _audioSourceA;
    if (AudioSource* incoming = fadeIn.Get()) {
        incoming->clip = musicClips[clipIndex];
        incoming->volume = 0.0f;
        incoming->Play();
    }
    // Real time, so that a pause or a victory's slow motion does not hold the music back.
    float elapsed = 0.0f;
    // A duration of 0 skips the loop, and with it the division, and the change is immediate.
    while (elapsed < crossfadeDuration) {
        elapsed += Time::RealDelta();
        const float share = std::clamp(elapsed / crossfadeDuration, 0.0f, 1.0f);
        // The two volumes add up to `volume`: at 0.5, a quarter of the way through, the outgoing
        // source is at 0.375 and the incoming at 0.125.
        if (AudioSource* outgoing = fadeOut.Get()) outgoing->volume = volume * (1.0f - share);
        if (AudioSource* incoming = fadeIn.Get()) incoming->volume = volume * share;
        co_await WaitFrame();
    }
    if (AudioSource* outgoing = fadeOut.Get()) {
        outgoing->Stop();
        outgoing->volume = 0.0f;
    }
    if (AudioSource* incoming = fadeIn.Get()) incoming->volume = volume;
    // The roles change only here, so a fade stopped midway leaves the outgoing source current.
    _currentSource = fadeIn;
}

} // namespace ostras
