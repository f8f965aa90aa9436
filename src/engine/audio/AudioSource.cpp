/*
 * Works out from the real clock what each source is playing, without asking a device. A started
 * clip keeps a position and the moment it held; the present position follows from these and the
 * pitch. Play and PlayOneShot enter their source in a shared list, which VoicesNow walks to gather
 * voices and drop sources that are gone or silent. That list, the master volume and the voice
 * counter are reset together at shutdown.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"

namespace ostras {
namespace {

// Above zero, so that positions move forward and a clip that does not loop reaches its end.
constexpr float LOWEST_PITCH = 0.05f;
constexpr float HIGHEST_PITCH = 4.0f;

struct AudioGlobals {
    float masterVolume = 1.0f;
    uint64_t voices = 0;
    /// The sources that have sounded since they were last found silent.
    std::vector<Ref<AudioSource>> sounding;
    bool resetRegistered = false;
};

AudioGlobals& TheAudio() {
    static AudioGlobals globals;
    if (!globals.resetRegistered) {
        globals.resetRegistered = true;
        // The fresh value also clears `resetRegistered`, so the next use after a shutdown
        // registers the reset again.
        Engine::AtShutdown([] { TheAudio() = {}; });
    }
    return globals;
}

double RealNow() {
    return Time::PreciseRealNow();
}

} // namespace

void AudioListener::SetVolume(float volume) {
    TheAudio().masterVolume = std::clamp(volume, 0.0f, 1.0f);
}

float AudioListener::Volume() {
    return TheAudio().masterVolume;
}

std::vector<AudioDevice::Voice> AudioSource::VoicesNow() {
    std::vector<AudioDevice::Voice> voices;
    // The test does the collecting too: CollectVoices appends to `voices` and its result decides
    // whether the source stays listed.
    std::erase_if(TheAudio().sounding,
                  [&](const Ref<AudioSource>& source) { return !source || !source->CollectVoices(voices); });
    return voices;
}

void AudioSource::SetPitch(float pitch) {
    pitch = std::clamp(pitch, LOWEST_PITCH, HIGHEST_PITCH);
    if (pitch == _pitch) return;
    // What has played so far played at the old speed.
    const double now = RealNow();
    // Must run before `_pitch` changes, as PositionOf uses it. After 2 seconds at pitch 1, a
    // change to 2 stores position 2; a second later it is 2 + 1 * 2 = 4, where the unsettled sum
    // would give 3 * 2 = 6.
    auto settle = [&](Playing& playing) {
        playing.position = PositionOf(playing, now);
        playing.since = now;
    };
    if (_main) settle(*_main);
    for (Playing& shot : _shots) settle(shot);
    _pitch = pitch;
}

void AudioSource::Play() {
    if (!clip) {
        _main.reset();
        return;
    }
    // A fresh id makes a restart of the same clip a new voice to the device.
    _main = Playing{++TheAudio().voices, clip, 0.0, RealNow(), 1.0f, loop};
    Listen();
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> shot, float volumeScale) {
    if (!shot) return;
    const double now = RealNow();
    // Ended shots are cleared here too, so the list does not pile up when nobody asks for voices.
    std::erase_if(_shots, [&](const Playing& playing) { return HasEnded(playing, now); });
    _shots.push_back({++TheAudio().voices, std::move(shot), 0.0, now, std::max(0.0f, volumeScale), false});
    Listen();
}

void AudioSource::Stop() {
    _main.reset();
    _shots.clear();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Listen() {
    auto& sounding = TheAudio().sounding;
    // A source listed twice would give its voices twice.
    if (std::ranges::none_of(sounding, [this](const Ref<AudioSource>& source) { return source.Get() == this; }))
        sounding.emplace_back(this);
}

double AudioSource::PositionOf(const Playing& playing, double now) const {
    return playing.position + (now - playing.since) * _pitch;
}

bool AudioSource::HasEnded(const Playing& playing, double now) const {
    return !playing.loop && PositionOf(playing, now) >= playing.clip->Length();
}

bool AudioSource::IsPlaying() const {
    const double now = RealNow();
    if (_main && !HasEnded(*_main, now)) return true;
    return std::ranges::any_of(_shots, [&](const Playing& shot) { return !HasEnded(shot, now); });
}

double AudioSource::Position() const {
    const double now = RealNow();
    if (!_main || HasEnded(*_main, now)) return 0;
    const double position = PositionOf(*_main, now);
    const double length = _main->clip->Length();
    // The stored position keeps growing through the rounds of a loop: 9 seconds into a 4-second
    // clip is position 1. A length of 0 skips fmod, which would give NaN.
    return _main->loop && length > 0 ? std::fmod(position, length) : position;
}

bool AudioSource::CollectVoices(std::vector<AudioDevice::Voice>& into) {
    const double now = RealNow();
    if (_main && HasEnded(*_main, now)) _main.reset();
    std::erase_if(_shots, [&](const Playing& shot) { return HasEnded(shot, now); });
    // With master volume 0.5 and `volume` 0.8 the gain is 0.4; a one-shot of scale 0.5 then sounds
    // at 0.2.
    const float gain = AudioListener::Volume() * std::clamp(volume, 0.0f, 1.0f);
    if (_main) into.push_back({_main->id, _main->clip, Position(), gain, _pitch, _main->loop});
    for (const Playing& shot : _shots)
        into.push_back({shot.id, shot.clip, PositionOf(shot, now), gain * shot.scale, _pitch, false});
    return _main || !_shots.empty();
}

} // namespace ostras
