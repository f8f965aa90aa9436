#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/Json.h"

/// The game's sounds and music are not recordings but short descriptions, made into samples when the game starts.
/// A sound is a few layers, each an oscillator with an envelope, a pitch sweep and a filter: a tap is a short
/// high sine, a sword swing filtered noise that sweeps up. A piece of music is a score: a tempo, instruments made
/// of the same layers, and tracks of notes.
namespace ostras {

/// Noise ignores the note: it is white, or held for 1/frequency seconds at a time when a frequency is given.
enum class Wave { Sine, Square, Saw, Triangle, Noise };
JSON_ENUM(Wave, Sine, Square, Saw, Triangle, Noise)

enum class FilterKind { None, LowPass, HighPass };
JSON_ENUM(FilterKind, None, LowPass, HighPass)

/// Rises to full in `attack` seconds, falls to `sustain` (a share of full) in `decay`, holds while the note is
/// held, and dies away in `release` once it is let go.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.6f;
    float release = 0.1f;
    JSON_FIELDS(attack, decay, sustain, release)
};

/// A one-pole filter, repeated `order` times (1 to 4) for a steeper slope, its cutoff gliding to `cutoffEnd`
/// over the layer when that is above 0.
struct SoundFilter {
    FilterKind kind = FilterKind::None;
    float cutoff = 2000.0f;
    float cutoffEnd = 0.0f;
    int order = 1;
    JSON_FIELDS(kind, cutoff, cutoffEnd, order)
};

struct SoundLayer {
    Wave wave = Wave::Sine;
    /// Hertz. In an instrument, 0 follows the note, times `ratio`.
    float frequency = 0.0f;
    float ratio = 1.0f;
    /// Semitones the pitch glides by over `sweepTime` seconds (0: over the whole layer); negative falls.
    float sweep = 0.0f;
    float sweepTime = 0.0f;
    /// Semitones of wobble, and how many a second.
    float vibrato = 0.0f;
    float vibratoRate = 5.0f;
    /// The share of a square wave's cycle spent high.
    float duty = 0.5f;
    /// Copies of the oscillator spread over `detune` cents, for a thicker sound.
    int voices = 1;
    float detune = 0.0f;
    float volume = 1.0f;
    /// Seconds after the sound (or note) starts.
    float delay = 0.0f;
    /// Seconds held before the release; 0 holds it just through attack and decay. A note sets its own.
    float length = 0.0f;
    Envelope envelope;
    SoundFilter filter;
    /// Where the noise starts; layers that should sound alike apart from their noise differ here.
    uint32_t seed = 1;
    JSON_FIELDS(wave, frequency, ratio, sweep, sweepTime, vibrato, vibratoRate, duty, voices, detune, volume, delay,
                length, envelope, filter, seed)
};

struct SoundDescription {
    std::vector<SoundLayer> layers;
    /// The loudest sample, 0..1: every sound is scaled so that its peak is this.
    float volume = 0.8f;
    /// Above 0, rounds off the peaks for grit (a roar, a crunch); 4 is strong.
    float drive = 0.0f;
    /// Seconds; 0 lasts until the last layer has died away.
    float duration = 0.0f;
    JSON_FIELDS(layers, volume, drive, duration)
};

/// Repeats of the whole mix, each `time` seconds after the last and `feedback` as loud, blended in at `mix`.
struct Echo {
    float time = 0.35f;
    float feedback = 0.35f;
    float mix = 0.3f;
    JSON_FIELDS(time, feedback, mix)
};

struct Instrument {
    std::vector<SoundLayer> layers;
    JSON_FIELDS(layers)
};

/// A line of music. Notes are written one after another: a name and octave ("A3", "C#4", "Bb2", "-" for a rest),
/// "+" between names for a chord, then ":" and its length in beats (1 when left out) and "@" and its loudness
/// (1 when left out): "A2+E3:4 C3:0.5@0.7 -:1.5". "[ ... ]*4" plays what is inside four times.
struct MusicTrack {
    std::string instrument;
    float volume = 1.0f;
    /// Semitones up (or down) for the whole track.
    int transpose = 0;
    /// The share of each note's length it is held before its release.
    float legato = 0.9f;
    std::string notes;
    JSON_FIELDS(instrument, volume, transpose, legato, notes)
};

/// Every track lasts the same number of beats, and the piece loops: what rings on past its end sounds again at
/// its start, so that the loop has no seam.
struct MusicScore {
    float tempo = 90.0f;
    float volume = 0.8f;
    std::optional<Echo> echo;
    std::map<std::string, Instrument> instruments;
    std::vector<MusicTrack> tracks;
    JSON_FIELDS(tempo, volume, echo, instruments, tracks)
};

/// A file of content/sounds/.
struct SoundFile {
    std::map<std::string, SoundDescription> sounds;
    std::map<std::string, MusicScore> music;
    JSON_FIELDS(sounds, music)
};

} // namespace ostras
