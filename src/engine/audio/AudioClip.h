#pragma once

#include <atomic>
#include <memory>
#include <span>
#include <string>
#include <vector>

/// A sound the game can play: mono samples in -1..1 and their rate. A clip is made before its samples, which a
/// thread of their own synthesises, so its length is known from the start and everything that times sound
/// (is it still playing?) works at once; only the sound device waits for the samples.
namespace ostras {

class AudioClip {
public:
    AudioClip(std::string name, double length, int sampleRate);
    /// A clip whose samples are there already.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples, int sampleRate);

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return _name; }
    /// Seconds.
    double Length() const { return _length; }
    int SampleRate() const { return _sampleRate; }

    /// Whether the samples are there; from any thread.
    bool IsReady() const { return _ready.load(std::memory_order_acquire); }
    /// Empty until ready.
    std::span<const float> Samples() const;
    /// Hands the clip its samples, once, from whatever thread made them.
    void SetSamples(std::vector<float> samples);

private:
    std::string _name;
    double _length;
    int _sampleRate;
    std::vector<float> _samples;
    std::atomic<bool> _ready = false;
};

} // namespace ostras
