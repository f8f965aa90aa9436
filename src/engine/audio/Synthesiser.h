#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

#include "base/Result.h"
#include "engine/audio/SoundDescription.h"

/// Makes samples from descriptions: mono, 44,100 a second, every one in -1..1, with no lasting offset from 0.
/// The same description gives the same samples, bit for bit: noise comes from the layer's own seeded generator,
/// and nothing depends on the clock or the thread.
///
/// Each layer is rendered alone and added in. Then the mix is rounded off (drive), echoed (music), freed of any
/// offset, faded in and out over a few milliseconds (a sound; a loop needs no fade) and scaled so that its peak is
/// the description's volume.
namespace ostras {

inline constexpr int SAMPLE_RATE = 44100;

/// Seconds, known without synthesising. A score whose notes do not read lasts 0.
double LengthOf(const SoundDescription& sound);
double LengthOf(const MusicScore& score);
size_t SampleCount(double seconds);

std::vector<float> Synthesise(const SoundDescription& sound);
/// `cancel`, when set from another thread, ends the work early with no samples.
std::vector<float> Synthesise(const MusicScore& score, const std::atomic<bool>* cancel = nullptr);

/// What cannot be synthesised, with its place; none when fine. A score's notes and instruments are read here.
std::optional<std::string> FindProblem(const SoundDescription& sound);
std::optional<std::string> FindProblem(const MusicScore& score);

} // namespace ostras
