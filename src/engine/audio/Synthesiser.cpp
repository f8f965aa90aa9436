/*
 * Turns sound descriptions and music scores into mono sample buffers, and checks both for what
 * cannot be rendered. Each Synthesise sizes a buffer from LengthOf and lets RenderLayer add the
 * layers into it, once for a sound and once per key of every note for a score. Passes over the
 * whole mix follow, each working on what the one before left, with the scaling to the peak last
 * because the others change that peak. FindProblem applies the ranges the rendering counts on.
 * Nothing is kept between calls: random numbers come from seeds made of the layer's seed and its
 * place.
 */
#include "engine/audio/Synthesiser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include <fmt/format.h>

#include "base/Math.h"
#include "base/Random.h"
#include "engine/audio/ScoreNotes.h"

namespace ostras {
namespace {

constexpr double TAU = 6.283185307179586;
constexpr double SAMPLE_SECONDS = 1.0 / SAMPLE_RATE;
/// Pitch, vibrato and filter sweeps are worked out once every this many samples.
constexpr int CONTROL_STEP = 32;
/// A sound fades in and out over this long, so that it never starts or ends on a click.
constexpr double EDGE_FADE = 0.003;
/// The offset filter's corner, in hertz: far below anything the game plays.
constexpr double OFFSET_CORNER = 10.0;
// These two size the fixed arrays in RenderLayer, which clamps to them, and are the upper bounds
// CheckLayer reports.
constexpr int MOST_VOICES = 8;
constexpr int MOST_ORDER = 4;
/// The longest piece of music, in seconds: a mistyped tempo should not fill the memory.
constexpr double LONGEST_PIECE = 600.0;

// Seconds a layer is held. Without a length it is held for attack plus decay, so that its release
// begins just as it reaches its sustain: an attack of 0.01 and a decay of 0.2 give 0.21.
double GateOf(const SoundLayer& layer, double held) {
    return held > 0 ? held : static_cast<double>(layer.envelope.attack) + layer.envelope.decay;
}

// Seconds from the sound's start to the end of the layer's release. With a gate of 0 it gives how
// long a layer can sound on after its note is let go.
double SpanOf(const SoundLayer& layer, double gate) {
    return layer.delay + gate + layer.envelope.release;
}

/// The level while the note is held.
float HeldLevel(const Envelope& envelope, double t) {
    // With t at 0 or more, an attack of 0 skips this branch and so its division; the decay below
    // is guarded the same way.
    if (t < envelope.attack) return static_cast<float>(t / envelope.attack);
    t -= envelope.attack;
    if (t < envelope.decay) {
        // A squared fall, quick at first: with a sustain of 0.2, halfway through the decay the
        // level is 0.2 + 0.8 * 0.25 = 0.4.
        const auto left = static_cast<float>(1.0 - t / envelope.decay);
        return envelope.sustain + (1.0f - envelope.sustain) * left * left;
    }
    return envelope.sustain;
}

// The release falls from `atGate`, the level reached when the note was let go, and not from the
// sustain, so a note released during its attack or decay does not jump. From 0.6, halfway through
// the release, it stands at 0.6 * 0.25 = 0.15.
float EnvelopeLevel(const Envelope& envelope, double t, double gate, float atGate) {
    if (t < gate) return HeldLevel(envelope, t);
    if (!(envelope.release > 0.0f)) return 0.0f;
    const double gone = (t - gate) / envelope.release;
    if (gone >= 1.0) return 0.0f;
    const auto left = static_cast<float>(1.0 - gone);
    return atGate * left * left;
}

/// The correction that takes the step out of a jump in a wave, over one sample on each side of it.
float StepCorrection(double phase, double step) {
    // Just after the jump the correction runs from -1 to 0 over one step: a quarter of a step in,
    // it is 0.25 + 0.25 - 0.0625 - 1 = -0.5625.
    if (phase < step) {
        const double t = phase / step;
        return static_cast<float>(t + t - t * t - 1.0);
    }
    // Just before the jump t runs from -1 to 0, and the correction from 0 to 1.
    if (phase > 1.0 - step) {
        const double t = (phase - 1.0) / step;
        return static_cast<float>(t * t + t + t + 1.0);
    }
    return 0.0f;
}

// `phase` lies in 0..1 and `step` is what it gains per sample. Only the saw and the square jump,
// so only they are corrected; the saw drops where the phase wraps, hence the minus, and at phase 0
// it gives -1 + 1 = 0, the middle of its jump.
float WaveAt(Wave wave, double phase, double step, float duty) {
    switch (wave) {
        case Wave::Sine: return static_cast<float>(std::sin(TAU * phase));
        case Wave::Saw: return static_cast<float>(2.0 * phase - 1.0) - StepCorrection(phase, step);
        case Wave::Square: {
            float value = phase < duty ? 1.0f : -1.0f;
            // The phase counted from the falling edge and wrapped into 0..1, so that one
            // correction serves both edges with opposite signs. A duty of 0.25 at phase 0.1 gives
            // 0.85.
            double fall = phase - duty;
            if (fall < 0) fall += 1.0;
            return value + StepCorrection(phase, step) - StepCorrection(fall, step);
        }
        case Wave::Triangle: return static_cast<float>(1.0 - 4.0 * std::abs(phase - 0.5));
        // RenderLayer draws noise itself and does not come here for it.
        case Wave::Noise: return 0.0f;
    }
    return 0.0f;
}

// The share of the distance to its input that a one-pole low-pass covers in one sample: about
// 0.133 at 1000 Hz. The clamp keeps the corner under half the sample rate, at 19,845 Hz at most.
float FilterCoefficient(double cutoff) {
    cutoff = std::clamp(cutoff, 10.0, SAMPLE_RATE * 0.45);
    return static_cast<float>(1.0 - std::exp(-TAU * cutoff / SAMPLE_RATE));
}

/// Adds one layer, started at the beginning of `out` and held for `gate` seconds, into `out`.
void RenderLayer(const SoundLayer& layer, double noteFrequency, double gate, float gain, std::span<float> out,
                 uint64_t seed) {
    // A layer that would start past the end adds nothing; leaving here also keeps the unsigned
    // subtraction below from wrapping.
    const size_t first = SampleCount(layer.delay);
    if (first >= out.size()) return;
    const double span = gate + layer.envelope.release;
    // A sound's own duration may end the buffer before the layer is over. The rest is dropped, and
    // FadeEdges softens the cut.
    const size_t count = std::min(SampleCount(span), out.size() - first);
    const bool noise = layer.wave == Wave::Noise;
    // The layer's own frequency wins over the note's. Noise without one gets 0, which makes it
    // draw a new value for each sample.
    const double base = layer.frequency > 0.0f ? layer.frequency : noise ? 0.0 : noteFrequency * layer.ratio;
    // A sweep without a time lasts the whole layer; the floor of one sample keeps the division by
    // it from being by 0.
    const double sweepTime = layer.sweepTime > 0.0f ? layer.sweepTime : std::max(span, SAMPLE_SECONDS);
    const float atGate = HeldLevel(layer.envelope, gate);
    const float level = gain * layer.volume;
    const int voices = std::clamp(layer.voices, 1, MOST_VOICES);
    const int order = std::clamp(layer.filter.order, 1, MOST_ORDER);

    Random random(seed);
    std::array<double, MOST_VOICES> phases{};
    std::array<double, MOST_VOICES> spread{};
    for (int voice = 0; voice < voices; ++voice) {
        // Spaces the voices evenly around the pitch: three voices with a detune of 20 lie at -10,
        // 0 and 10 cents. A single voice takes the 0, as the division would be by 0.
        const double cents = voices > 1 ? layer.detune * (static_cast<double>(voice) / (voices - 1) - 0.5) : 0.0;
        spread[voice] = std::exp2(cents / 1200.0);
        // The first voice starts at the top of its wave's rise, the others anywhere, so that they do not beat.
        phases[voice] = voice == 0 ? 0.0 : random.Double(0.0, 1.0);
    }
    std::array<float, MOST_ORDER> filtered{};
    float held = 0.0f;
    double heldFor = 0;

    double frequency = base;
    float coefficient = 1.0f;
    for (size_t index = 0; index < count; ++index) {
        const double t = static_cast<double>(index) * SAMPLE_SECONDS;
        // Index 0 always comes in here, so the frequency and the coefficient are set before their
        // first use. They then hold for 32 samples, about 0.7 ms.
        if (index % CONTROL_STEP == 0) {
            // The sweep is even in semitones and stays at its end once `sweepTime` is over: -12
            // over 0.2 s is -6 at 0.1 s, which takes 440 Hz to about 311.
            double semitones = layer.sweep * std::min(t / sweepTime, 1.0);
            if (layer.vibrato != 0.0f) semitones += layer.vibrato * std::sin(TAU * layer.vibratoRate * t);
            frequency = base * std::exp2(semitones / 12.0);
            if (layer.filter.kind != FilterKind::None) {
                double cutoff = layer.filter.cutoff;
                // The cutoff glides by equal ratios: from 4000 to 1000 Hz it passes 2000 halfway.
                // An end of 0 leaves it where it is.
                if (layer.filter.cutoffEnd > 0.0f) cutoff *= std::pow(layer.filter.cutoffEnd / cutoff, t / span);
                coefficient = FilterCoefficient(cutoff);
            }
        }

        float sample = 0.0f;
        if (noise) {
            // Noise holds each drawn value for SAMPLE_RATE / frequency samples. Adding to
            // `heldFor` instead of setting it carries the fraction over, so the rate is right on
            // average: at 12,000 Hz, 3.675 samples a value, the first is held for 3 and the next
            // for 4.
            heldFor -= 1.0;
            if (frequency <= 0 || heldFor <= 0) {
                held = random.Float(-1.0f, 1.0f);
                heldFor += frequency > 0 ? SAMPLE_RATE / frequency : 1.0;
                // Above the sample rate less than 1 is added per draw, and without this floor
                // `heldFor` would sink further with every sample and delay the return to longer
                // holds when the pitch sweeps down.
                heldFor = std::max(heldFor, 0.5);
            }
            sample = held;
        } else {
            for (int voice = 0; voice < voices; ++voice) {
                // Half a cycle per sample is the highest pitch the rate can carry. The cap also
                // keeps the phase below 1.5, so that the single subtraction below brings it back
                // under 1.
                const double step = std::min(frequency * spread[voice] * SAMPLE_SECONDS, 0.5);
                sample += WaveAt(layer.wave, phases[voice], step, layer.duty);
                phases[voice] += step;
                if (phases[voice] >= 1.0) phases[voice] -= 1.0;
            }
            // The mean of the voices and not their sum, so that adding voices does not raise the
            // highest possible level.
            sample /= static_cast<float>(voices);
        }

        // Each stage filters the output of the one before, so a higher order cuts more steeply.
        if (layer.filter.kind == FilterKind::LowPass) {
            for (int stage = 0; stage < order; ++stage) {
                filtered[stage] += coefficient * (sample - filtered[stage]);
                sample = filtered[stage];
            }
        } else if (layer.filter.kind == FilterKind::HighPass) {
            // Each stage follows the low part of its input and takes it away, passing on what
            // remains.
            for (int stage = 0; stage < order; ++stage) {
                filtered[stage] += coefficient * (sample - filtered[stage]);
                sample -= filtered[stage];
            }
        }
        // Added and not assigned, since layers, keys and overlapping notes share the buffer. The
        // envelope's time counts from the end of the layer's delay.
        out[first + index] += sample * level * EnvelopeLevel(layer.envelope, t, gate, atGate);
    }
}

/// Rounds the peaks off: a soft clip of the mix, first brought to full scale.
void RoundOff(std::vector<float>& mix, float drive) {
    if (!(drive > 0.0f)) return;
    float peak = 0.0f;
    for (float sample : mix) peak = std::max(peak, std::abs(sample));
    if (!(peak > 0.0f)) return;
    // Dividing by this puts the peak back at 1 while quieter samples come up: with a drive of 2, a
    // sample at half the peak becomes tanh(1) / tanh(2), about 0.79.
    const float norm = std::tanh(drive);
    for (float& sample : mix) sample = std::tanh(drive * sample / peak) / norm;
}

/// Blocks what lies far below hearing. A loop is filtered as a circle, twice round, so that its end runs into its
/// start.
void BlockOffset(std::vector<float>& mix, bool loop) {
    if (mix.empty()) return;
    const auto keep = static_cast<float>(1.0 - TAU * OFFSET_CORNER / SAMPLE_RATE);
    // A loop starts as if its last sample had just been played, a sound as if after silence.
    float before = loop ? mix.back() : 0.0f;
    float out = 0.0f;
    // The second round of a loop must read the samples as they came in, while `mix` already holds
    // the first round's output. That first round only settles the filter; the second overwrites
    // its results.
    const std::vector<float> input = mix;
    for (int round = 0; round < (loop ? 2 : 1); ++round) {
        for (size_t index = 0; index < mix.size(); ++index) {
            out = input[index] - before + keep * out;
            before = input[index];
            mix[index] = out;
        }
    }
}

/// How much of the mean to take from a sample: nothing at a sound's very ends, which its fades hold at 0, and all
/// of it in between; all of it everywhere in a loop.
float CentringWeight(size_t index, size_t length, size_t fade) {
    if (fade == 0) return 1.0f;
    // For 1000 samples and a fade of 132, the weight is 0 at index 0, 0.5 at 66 and 1 from 132 to
    // 867.
    const size_t fromEdge = std::min(index, length - 1 - index);
    return fromEdge >= fade ? 1.0f : static_cast<float>(fromEdge) / static_cast<float>(fade);
}

/// Takes out what is left of the mean, so that the samples add up to nothing.
void Centre(std::vector<float>& mix, size_t fade) {
    double sum = 0;
    double weights = 0;
    for (size_t index = 0; index < mix.size(); ++index) {
        sum += mix[index];
        weights += CentringWeight(index, mix.size(), fade);
    }
    // True of an empty mix, and of one of two samples, whose fade of 1 gives both a weight of 0.
    if (!(weights > 0)) return;
    // Divided by the weights and not by the number of samples, so that the weighted shares taken
    // away add up to the whole sum.
    const double mean = sum / weights;
    for (size_t index = 0; index < mix.size(); ++index)
        mix[index] -= static_cast<float>(mean * CentringWeight(index, mix.size(), fade));
}

// 132 samples, or half of a shorter mix so that the two fades do not overlap. FadeEdges and Centre
// must use the same length, or centring would lift the ends off 0.
size_t FadeLength(const std::vector<float>& mix) {
    return std::min(SampleCount(EDGE_FADE), mix.size() / 2);
}

void FadeEdges(std::vector<float>& mix) {
    const size_t fade = FadeLength(mix);
    for (size_t index = 0; index < fade; ++index) {
        const float share = static_cast<float>(index) / static_cast<float>(fade);
        mix[index] *= share;
        mix[mix.size() - 1 - index] *= share;
    }
}

void ScaleToPeak(std::vector<float>& mix, float volume) {
    float peak = 0.0f;
    for (float sample : mix) peak = std::max(peak, std::abs(sample));
    // Silence stays silence, without a division by 0.
    if (!(peak > 0.0f)) return;
    const float scale = Clamp01(volume) / peak;
    for (float& sample : mix) sample = std::clamp(sample * scale, -1.0f, 1.0f);
}

/// Repeats of the mix, added in; the loop is gone round twice, so that the echoes of its end sound at its start.
void AddEcho(std::vector<float>& mix, const Echo& echo) {
    const size_t length = mix.size();
    if (length == 0 || !(echo.mix > 0.0f)) return;
    // A delay longer than the loop wraps: 130 samples in a loop of 100 act as 30. One of exactly
    // the loop's length becomes 0, and the echo falls on the sample itself.
    const size_t delay = std::max<size_t>(1, SampleCount(echo.time)) % length;
    // Held below 1 so that the repeats die away.
    const float feedback = std::clamp(echo.feedback, 0.0f, 0.95f);
    // Each entry is the mix plus the entry one delay earlier, weakened by the feedback: at 0.5, a
    // single click leaves 1, 0.5, 0.25 and so on. The mix then reads this one delay back, so the
    // first echo comes a full delay after its sound.
    std::vector<float> repeats(length, 0.0f);
    for (int round = 0; round < 2; ++round)
        for (size_t index = 0; index < length; ++index)
            repeats[index] = mix[index] + feedback * repeats[(index + length - delay) % length];
    std::vector<float> dry = mix;
    for (size_t index = 0; index < length; ++index)
        mix[index] = dry[index] + echo.mix * repeats[(index + length - delay) % length];
}

// Gives the same layer different noise and voice phases on each note and key, yet the same ones on
// every run. The products wrap at 64 bits, as unsigned arithmetic allows; changing a constant or
// the order of the parts changes those samples.
uint64_t NoteSeed(uint64_t layerSeed, size_t track, size_t note, size_t key) {
    uint64_t seed = layerSeed * 0x9E3779B97F4A7C15u;
    for (uint64_t part : {track, note, key}) seed = (seed ^ part) * 0xBF58476D1CE4E5B9u + 0x94D049BB133111EBu;
    return seed;
}

// One line per track, in the tracks' order. Reading stops at the first track that fails, which
// leaves `lines` short, so `problem` must be looked at before indexing.
struct ScoreLines {
    std::vector<ScoreLine> lines;
    std::optional<std::string> problem;
};

ScoreLines ReadLines(const MusicScore& score) {
    ScoreLines read;
    for (size_t index = 0; index < score.tracks.size(); ++index) {
        auto line = ReadScoreNotes(score.tracks[index].notes);
        if (!line) {
            read.problem = fmt::format("tracks[{}].notes: {}", index, line.error);
            return read;
        }
        read.lines.push_back(std::move(*line));
    }
    return read;
}

/// Collects the first problem, with its place.
class SoundProblems {
public:
    // Only the first failure is kept, so the order of the calls decides what is reported.
    // Arguments are worked out even after a failure: a check must not index what an earlier one
    // found missing.
    void Require(bool fine, std::string_view place, std::string_view what) {
        if (!fine && !first) first = fmt::format("{}: {}", place, what);
    }
    std::optional<std::string> first;
};

void CheckLayer(SoundProblems& problems, const std::string& place, const SoundLayer& layer, bool inInstrument) {
    // A sound has no note to take its pitch from, so its tones must name one. An instrument's
    // layers get the note's, and noise can do without.
    if (!inInstrument && layer.wave != Wave::Noise)
        problems.Require(layer.frequency > 0.0f, place + ".frequency", "a tone needs a frequency above 0");
    problems.Require(layer.frequency >= 0.0f && layer.ratio > 0.0f, place + ".frequency",
                     "a frequency cannot be negative, nor a ratio 0 or less");
    problems.Require(layer.sweepTime >= 0.0f && layer.delay >= 0.0f && layer.length >= 0.0f, place,
                     "a delay, length or sweep time cannot be negative");
    problems.Require(layer.duty > 0.0f && layer.duty < 1.0f, place + ".duty", "must lie between 0 and 1");
    problems.Require(layer.voices >= 1 && layer.voices <= MOST_VOICES, place + ".voices",
                     fmt::format("must be from 1 to {}", MOST_VOICES));
    problems.Require(layer.volume >= 0.0f, place + ".volume", "cannot be negative");
    const Envelope& envelope = layer.envelope;
    problems.Require(envelope.attack >= 0.0f && envelope.decay >= 0.0f && envelope.release >= 0.0f, place + ".envelope",
                     "its times cannot be negative");
    problems.Require(envelope.sustain >= 0.0f && envelope.sustain <= 1.0f, place + ".envelope.sustain",
                     "must lie in 0..1");
    problems.Require(layer.filter.order >= 1 && layer.filter.order <= MOST_ORDER, place + ".filter.order",
                     fmt::format("must be from 1 to {}", MOST_ORDER));
    // Checked even for a layer without a filter. An end of 0 is allowed and means that the cutoff
    // does not move.
    problems.Require(layer.filter.cutoff > 0.0f && layer.filter.cutoffEnd >= 0.0f, place + ".filter",
                     "a cutoff must be above 0");
}

} // namespace

// Rounds to the nearest sample, so 0.003 s gives 132; nothing above 0 gives 0.
size_t SampleCount(double seconds) {
    return seconds > 0 ? static_cast<size_t>(std::llround(seconds * SAMPLE_RATE)) : 0;
}

// A set duration wins even when the layers last longer; otherwise the layer that ends last
// decides.
double LengthOf(const SoundDescription& sound) {
    if (sound.duration > 0.0f) return sound.duration;
    double length = 0;
    for (const SoundLayer& layer : sound.layers) length = std::max(length, SpanOf(layer, GateOf(layer, layer.length)));
    return length;
}

// Reads the first track alone, as FindProblem requires the others to last as many beats. 16 beats
// at a tempo of 120 are 16 * 60 / 120 = 8 seconds.
double LengthOf(const MusicScore& score) {
    if (score.tracks.empty() || !(score.tempo > 0.0f)) return 0;
    auto line = ReadScoreNotes(score.tracks.front().notes);
    return line ? line->beats * 60.0 / score.tempo : 0;
}

std::vector<float> Synthesise(const SoundDescription& sound) {
    std::vector<float> mix(SampleCount(LengthOf(sound)), 0.0f);
    for (size_t index = 0; index < sound.layers.size(); ++index) {
        const SoundLayer& layer = sound.layers[index];
        RenderLayer(layer, 0, GateOf(layer, layer.length), 1.0f, mix, NoteSeed(layer.seed, 0, 0, index));
    }
    RoundOff(mix, sound.drive);
    BlockOffset(mix, false);
    // Fading shifts the mean, so the centring comes after it, with weights that leave the faded
    // ends at 0.
    FadeEdges(mix);
    Centre(mix, FadeLength(mix));
    ScaleToPeak(mix, sound.volume);
    return mix;
}

// Gives no samples for notes that do not read, a tempo of 0 or less, a track without its
// instrument or a piece of no length.
std::vector<float> Synthesise(const MusicScore& score, const std::atomic<bool>* cancel) {
    ScoreLines read = ReadLines(score);
    if (read.problem || !(score.tempo > 0.0f)) return {};
    const double beat = 60.0 / score.tempo;
    const size_t length = SampleCount(LengthOf(score));
    if (length == 0) return {};

    // The longest that any instrument sounds on after a note is let go. The buffer gets this much
    // beyond the loop, plus 0.05 s to spare.
    double tail = 0;
    for (const auto& [name, instrument] : score.instruments)
        for (const SoundLayer& layer : instrument.layers) tail = std::max(tail, SpanOf(layer, 0));
    std::vector<float> mix(length + SampleCount(tail + 0.05), 0.0f);

    for (size_t track = 0; track < score.tracks.size(); ++track) {
        const MusicTrack& line = score.tracks[track];
        auto instrument = score.instruments.find(line.instrument);
        if (instrument == score.instruments.end()) return {};
        const auto& notes = read.lines[track].notes;
        for (size_t index = 0; index < notes.size(); ++index) {
            const ScoreNote& note = notes[index];
            const size_t start = SampleCount(note.beat * beat);
            if (start >= mix.size()) continue;
            // Legato shortens the time held and not the place of the next note: one beat at a
            // tempo of 120 with 0.8 is held for 0.4 s, and the release follows.
            const double gate = note.beats * beat * std::clamp(line.legato, 0.01f, 1.0f);
            for (size_t key = 0; key < note.keys.size(); ++key) {
                const double frequency = KeyFrequency(note.keys[key] + line.transpose);
                for (const SoundLayer& layer : instrument->second.layers)
                    RenderLayer(layer, frequency, gate, line.volume * note.loudness,
                                std::span<float>(mix).subspan(start), NoteSeed(layer.seed, track, index, key));
            }
            // Looked at after each note, so a cancel waits for at most one note's layers.
            if (cancel && cancel->load(std::memory_order_relaxed)) return {};
        }
    }
    // Folds what rings on past the end back onto the start, so that the loop has no gap at its
    // seam. The remainder handles a tail longer than the loop: with a length of 100, index 250
    // lands on 50.
    for (size_t index = length; index < mix.size(); ++index) mix[index % length] += mix[index];
    mix.resize(length);

    // The echo needs the loop at its final length, as it wraps round it. With no fades to protect,
    // Centre gets 0 and takes the mean evenly.
    if (score.echo) AddEcho(mix, *score.echo);
    BlockOffset(mix, true);
    Centre(mix, 0);
    ScaleToPeak(mix, score.volume);
    return mix;
}

std::optional<std::string> FindProblem(const SoundDescription& sound) {
    SoundProblems problems;
    problems.Require(!sound.layers.empty(), "layers", "a sound needs at least one layer");
    problems.Require(sound.volume >= 0.0f && sound.volume <= 1.0f, "volume", "must lie in 0..1");
    problems.Require(sound.drive >= 0.0f && sound.duration >= 0.0f, "sound", "a drive or duration cannot be negative");
    for (size_t index = 0; index < sound.layers.size(); ++index)
        CheckLayer(problems, fmt::format("layers[{}]", index), sound.layers[index], false);
    return problems.first;
}

std::optional<std::string> FindProblem(const MusicScore& score) {
    SoundProblems problems;
    problems.Require(score.tempo >= 20.0f && score.tempo <= 400.0f, "tempo", "must lie in 20..400 beats a minute");
    problems.Require(score.volume >= 0.0f && score.volume <= 1.0f, "volume", "must lie in 0..1");
    problems.Require(!score.tracks.empty(), "tracks", "a piece needs at least one track");
    if (score.echo) {
        problems.Require(score.echo->time > 0.0f, "echo.time", "must be above 0");
        problems.Require(score.echo->feedback >= 0.0f && score.echo->feedback <= 0.95f, "echo.feedback",
                         "must lie in 0..0.95");
        problems.Require(score.echo->mix >= 0.0f && score.echo->mix <= 1.0f, "echo.mix", "must lie in 0..1");
    }
    for (const auto& [name, instrument] : score.instruments) {
        problems.Require(!instrument.layers.empty(), "instruments." + name, "an instrument needs at least one layer");
        for (size_t index = 0; index < instrument.layers.size(); ++index)
            CheckLayer(problems, fmt::format("instruments.{}.layers[{}]", name, index), instrument.layers[index], true);
    }
    // The checks below use `lines[0]` and so need at least one track; going on after a failure
    // could index an empty list.
    if (problems.first) return problems.first;

    ScoreLines read = ReadLines(score);
    if (read.problem) return read.problem;
    for (size_t index = 0; index < score.tracks.size(); ++index) {
        const MusicTrack& track = score.tracks[index];
        const std::string place = fmt::format("tracks[{}]", index);
        problems.Require(score.instruments.contains(track.instrument), place + ".instrument",
                         fmt::format("there is no instrument \"{}\"", track.instrument));
        problems.Require(track.legato > 0.0f && track.legato <= 1.0f, place + ".legato", "must lie in 0..1, above 0");
        problems.Require(track.volume >= 0.0f, place + ".volume", "cannot be negative");
        // Compared exactly, because the buffer is sized from the first track: the notes of a
        // longer one would be folded over the start or dropped.
        problems.Require(
            read.lines[index].beats == read.lines[0].beats, place,
            fmt::format("lasts {} beats, where tracks[0] lasts {}", read.lines[index].beats, read.lines[0].beats));
    }
    problems.Require(read.lines[0].beats > 0, "tracks[0]", "has no beats");
    // The tempo is known to be in range by now. 400 beats at 20 a minute would last 1200 seconds
    // and are refused.
    problems.Require(LengthOf(score) <= LONGEST_PIECE, "tracks",
                     fmt::format("a piece lasts at most {} seconds", LONGEST_PIECE));
    return problems.first;
}

} // namespace ostras
