/*
 * Hands a clip's samples from the thread that makes them to those that read them, without a lock:
 * SetSamples fills the vector once, then raises the ready flag that Samples checks before giving
 * out its view.
 */
#include "engine/audio/AudioClip.h"

namespace ostras {

AudioClip::AudioClip(std::string name, double length, int sampleRate)
    : _name(std::move(name)), _length(length), _sampleRate(sampleRate) {}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int sampleRate) {
    const double length = sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    auto clip = std::make_shared<AudioClip>(std::move(name), length, sampleRate);
    clip->SetSamples(std::move(samples));
    return clip;
}

std::span<const float> AudioClip::Samples() const {
    if (!IsReady()) return {};
    return _samples;
}

void AudioClip::SetSamples(std::vector<float> samples) {
    if (IsReady()) return;
    _samples = std::move(samples);
    // Stored last: a thread that sees true through IsReady also sees the filled vector.
    _ready.store(true, std::memory_order_release);
}

} // namespace ostras
