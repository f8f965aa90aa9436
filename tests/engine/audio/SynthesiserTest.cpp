/*
 * Checks the sound synthesis by measuring its samples instead of comparing them with stored ones.
 * Zero crossings stand for pitch and brightness, and peaks within a window for loudness over time.
 * Sound descriptions and music scores go through Synthesise, note lines through ReadScoreNotes,
 * and JSON through Sounds::Parse, whose errors must name the place of the fault. The last test
 * loads the game's own content and holds each clip to the same limits.
 */
#include "engine/audio/Synthesiser.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/audio/ScoreNotes.h"
#include "engine/audio/Sounds.h"
#include "engine/scene/Engine.h"

namespace ostras {
namespace {

// The path starts at the running program, which Linux gives as /proc/self/exe, so the tests find
// the content from any working directory.
std::filesystem::path ContentFolder() {
    return std::filesystem::canonical("/proc/self/exe").parent_path() / "../share/content";
}

/// Times the wave crosses zero going up, between two moments: its frequency, for a clean tone.
int RisingCrossings(const std::vector<float>& samples, double from, double to) {
    int crossings = 0;
    // Each step looks at the sample before it, so the count starts at 1 at the earliest. The end
    // is cut to the samples there are, and a window past them counts nothing.
    for (size_t index = std::max<size_t>(SampleCount(from), 1); index < std::min(SampleCount(to), samples.size());
         ++index)
        if (samples[index - 1] < 0.0f && samples[index] >= 0.0f) ++crossings;
    return crossings;
}

// Gives 0 for a window that lies beyond the samples.
float PeakOf(const std::vector<float>& samples, double from, double to) {
    float peak = 0.0f;
    for (size_t index = SampleCount(from); index < std::min(SampleCount(to), samples.size()); ++index)
        peak = std::max(peak, std::abs(samples[index]));
    return peak;
}

// The short attack and release leave the tone at full level in between. The release comes after
// the given length, so a tone of 0.3 seconds takes 0.31 in all.
SoundLayer Tone(Wave wave, float frequency, float seconds) {
    return {.wave = wave,
            .frequency = frequency,
            .length = seconds,
            .envelope = {.attack = 0.01f, .decay = 0.0f, .sustain = 1.0f, .release = 0.01f}};
}

// Noise, filter, detuned voices, vibrato and drive are all in use, so a source of chance in one of
// them would show up as two unequal results.
TEST(Synthesiser, TheSameDescriptionGivesTheSameSamples) {
    SoundDescription sound;
    SoundLayer grit = Tone(Wave::Noise, 0.0f, 0.3f);
    grit.filter = {.kind = FilterKind::LowPass, .cutoff = 800.0f, .cutoffEnd = 3000.0f, .order = 2};
    SoundLayer buzz = Tone(Wave::Saw, 110.0f, 0.3f);
    buzz.voices = 3;
    buzz.detune = 25.0f;
    buzz.vibrato = 0.5f;
    sound.layers = {grit, buzz};
    sound.drive = 2.0f;

    const std::vector<float> first = Synthesise(sound);
    EXPECT_EQ(first.size(), SampleCount(LengthOf(sound)));
    EXPECT_EQ(first.size(), SampleCount(0.31));
    EXPECT_EQ(Synthesise(sound), first);
    sound.layers[0].seed = 2;
    EXPECT_NE(Synthesise(sound), first) << "another seed, other noise";
}

TEST(Synthesiser, TonesSoundAtTheirPitchAndFiltersTakeTheTopOff) {
    SoundDescription tone{.layers = {Tone(Wave::Sine, 440.0f, 1.0f)}};
    const auto steady = Synthesise(tone);
    // Over one second the count is the frequency itself. The tolerance allows for crossings lost
    // or gained at the ends.
    EXPECT_NEAR(RisingCrossings(steady, 0.0, 1.0), 440, 2);

    tone.layers[0].sweep = 12.0f;
    tone.layers[0].sweepTime = 0.5f;
    const auto swept = Synthesise(tone);
    // The sweep of 12 semitones doubles 440 to 880 and is over at 0.5 seconds. The window starts
    // after that, and 880 * 0.3 gives 264 crossings.
    EXPECT_NEAR(RisingCrossings(swept, 0.6, 0.9), 2 * 440 * 0.3, 3) << "an octave up once the sweep is done";

    for (Wave wave : {Wave::Square, Wave::Saw, Wave::Triangle}) {
        SoundDescription shaped{.layers = {Tone(wave, 220.0f, 0.5f)}};
        EXPECT_NEAR(RisingCrossings(Synthesise(shaped), 0.0, 0.5), 110, 3) << static_cast<int>(wave);
    }

    SoundDescription hiss{.layers = {Tone(Wave::Noise, 0.0f, 0.5f)}};
    // Noise has no pitch, so the crossings serve as a measure of brightness: taking the high end
    // off must lower the count, taking the low end off must raise it.
    const int open = RisingCrossings(Synthesise(hiss), 0.0, 0.5);
    hiss.layers[0].filter = {.kind = FilterKind::LowPass, .cutoff = 300.0f, .order = 3};
    const int muffled = RisingCrossings(Synthesise(hiss), 0.0, 0.5);
    // The cutoff and order stay as they were; the same filter now keeps the other side.
    hiss.layers[0].filter.kind = FilterKind::HighPass;
    const int thin = RisingCrossings(Synthesise(hiss), 0.0, 0.5);
    EXPECT_GT(open, 4 * muffled) << open << " against " << muffled;
    EXPECT_GT(thin, open) << "with the low end gone, it crosses more often";
}

// The swell holds until 0.3 and is released until 0.5. The late layer starts at 0.6 and ends at
// 0.6 + 0.1 + 0.01 = 0.71, which is the length of the whole sound. Between 0.5 and 0.6 nothing
// plays.
TEST(Synthesiser, EnvelopesShapeTheSoundAndLayersWaitTheirDelay) {
    SoundLayer swell = Tone(Wave::Sine, 300.0f, 0.3f);
    swell.envelope = {.attack = 0.2f, .decay = 0.0f, .sustain = 1.0f, .release = 0.2f};
    SoundLayer late = Tone(Wave::Sine, 900.0f, 0.1f);
    late.delay = 0.6f;
    const SoundDescription sound{.layers = {swell, late}, .volume = 0.5f};
    const auto samples = Synthesise(sound);

    EXPECT_NEAR(LengthOf(sound), 0.71, 1e-6);
    EXPECT_LT(PeakOf(samples, 0.0, 0.05), 0.5f * PeakOf(samples, 0.2, 0.3)) << "it rises through its attack";
    EXPECT_LT(PeakOf(samples, 0.45, 0.6), 0.5f * PeakOf(samples, 0.2, 0.3)) << "and dies away in its release";
    EXPECT_LT(PeakOf(samples, 0.52, 0.59), 0.005f) << "silent between the layers";
    EXPECT_GT(PeakOf(samples, 0.62, 0.7), 0.1f);
    // The window runs past the end, so this is the peak of the whole sound, and it equals the
    // description's volume however the layers add up.
    EXPECT_FLOAT_EQ(PeakOf(samples, 0.0, 1.0), 0.5f) << "the volume is the peak";
}

TEST(Synthesiser, APieceRingsOnAcrossItsLoop) {
    // One note at the very end, dying away over two seconds: its tail belongs at the start.
    MusicScore score{.tempo = 60.0f, .volume = 0.8f};
    score.instruments["bell"] = {
        .layers = {{.envelope = {.attack = 0.01f, .decay = 0.0f, .sustain = 1.0f, .release = 2.0f}}}};
    // At tempo 60 a beat is a second: three beats of rest, then one of A4, which is released at
    // 4.0 seconds, just where the piece ends.
    score.tracks = {{.instrument = "bell", .legato = 1.0f, .notes = "-:3 A4:1"}};
    ASSERT_FALSE(FindProblem(score));
    const auto samples = Synthesise(score);
    // The tail must not make the piece longer. It is folded back over the first two seconds, as
    // the checks below show.
    ASSERT_EQ(samples.size(), SampleCount(4.0));
    EXPECT_GT(PeakOf(samples, 0.0, 0.1), 0.5f * PeakOf(samples, 3.9, 4.0)) << "the tail sounds at the start";
    EXPECT_LT(std::abs(samples.front() - samples.back()), 0.1f * PeakOf(samples, 3.9, 4.0)) << "and runs on smoothly";
    // An instrument's layer gives no frequency, so the pitch comes from the note, and the folded
    // tail must still have it.
    EXPECT_NEAR(RisingCrossings(samples, 0.0, 1.0), 440, 2);
}

TEST(Synthesiser, ReadsNotesChordsRestsAndRepeats) {
    // A note without a length takes one beat. The A4 starts at 0, the chord at 1 and the group at
    // 3; with half a beat of rest in each round, Bb3 falls on 3.5, 4.5 and 5.5, and C4 follows at
    // 6 for 1.5 beats, which makes 7.5.
    auto line = ReadScoreNotes("A4 C#5+E5:2@0.5  [-:0.5 Bb3:0.5]*3 C4:1.5");
    ASSERT_TRUE(line) << line.error;
    EXPECT_DOUBLE_EQ(line->beats, 1 + 2 + 3 + 1.5);
    ASSERT_EQ(line->notes.size(), 6u) << "rests take time but make no note";
    // The keys are MIDI note numbers, where A4 is 69 and a semitone is 1.
    EXPECT_EQ(line->notes[0].keys, std::vector<int>{69});
    EXPECT_EQ(line->notes[1].keys, (std::vector<int>{73, 76}));
    EXPECT_FLOAT_EQ(line->notes[1].loudness, 0.5f);
    EXPECT_DOUBLE_EQ(line->notes[2].beat, 3.5);
    EXPECT_EQ(line->notes[2].keys, std::vector<int>{58});
    EXPECT_DOUBLE_EQ(line->notes[4].beat, 5.5);
    EXPECT_DOUBLE_EQ(line->notes[5].beat, 6.0);
    EXPECT_DOUBLE_EQ(KeyFrequency(69), 440.0);
    EXPECT_NEAR(KeyFrequency(60), 261.6256, 1e-4);

    struct Case {
        const char* text;
        const char* error;
    };
    // Places in the text count from 1: the H is the fourth character. Where a case gives a few
    // words without a place, the place is left open.
    for (auto [text, error] : {Case{"A4 H3", "at 4: \"H3\" is no note"},
                               {"A4:0", "at 3:"},
                               {"C4@2", "loudness"},
                               {"[C4 D4", "never closed"},
                               {"C4]", "with no \"[\""},
                               {"[C4]*0", "a repeat"},
                               {"C9", "no note"},
                               {"C4+", "no note"}}) {
        auto bad = ReadScoreNotes(text);
        ASSERT_FALSE(bad) << text;
        EXPECT_NE(bad.error.find(error), std::string::npos) << text << ": " << bad.error;
    }
}

TEST(Synthesiser, ABadDescriptionFailsWithItsPlace) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each error starts with the path through the JSON, with list entries counted from 0, so that
    // an author can find the spot. A misspelt key is an error too, and not a setting that is
    // silently ignored.
    for (auto [text, error] : {
             Case{R"({"sounds": {"tap": {"layers": []}}})", "sounds.tap.layers: a sound needs at least one layer"},
             Case{R"({"sounds": {"tap": {"layers": [{"wave": "Sine"}]}}})", "sounds.tap.layers[0].frequency"},
             Case{R"({"sounds": {"tap": {"layers": [{"wave": "Pulse"}]}}})", "sounds.tap.layers[0].wave"},
             Case{R"({"sounds": {"tap": {"layers": [{"frequency": 9, "envelope": {"sustain": 2}}]}}})",
                  "sounds.tap.layers[0].envelope.sustain: must lie in 0..1"},
             Case{R"({"sounds": {"tap": {"layers": [{"frequency": 9, "filtre": {}}]}}})",
                  "sounds.tap.layers[0].filtre: no such key here"},
             Case{R"({"music": {"m": {"tracks": [{"instrument": "lute", "notes": "A4"}]}}})",
                  R"(music.m.tracks[0].instrument: there is no instrument "lute")"},
             Case{R"({"music": {"m": {"instruments": {"i": {"layers": [{}]}},
                      "tracks": [{"instrument": "i", "notes": "A4:4"}, {"instrument": "i", "notes": "A4:3"}]}}})",
                  "music.m.tracks[1]: lasts 3 beats, where tracks[0] lasts 4"},
             Case{R"({"music": {"m": {"instruments": {"i": {"layers": [{}]}},
                      "tracks": [{"instrument": "i", "notes": "A4 Z2"}]}}})",
                  "music.m.tracks[0].notes: at 4: \"Z2\" is no note"},
             Case{R"({"music": {"m": {"tempo": 0, "tracks": []}}})", "music.m.tempo"},
         }) {
        // Track lengths are compared with the first track's, 3 beats against 4, since tracks of
        // unequal length could not loop together.
        auto parsed = Sounds::Parse(text);
        ASSERT_FALSE(parsed) << text;
        EXPECT_NE(parsed.error.find(error), std::string::npos) << parsed.error;
    }
}

TEST(Synthesiser, EveryClipOfTheGameIsMadeOffTheStartUpPathAndIsClean) {
    auto loaded = Sounds::Load(ContentFolder());
    ASSERT_TRUE(loaded) << loaded.error;
    for (const char* name : {"ui_tap", "ui_open", "ui_close", "ui_confirm", "ui_error", "ui_reward", "ui_level_up",
                             "swing", "hit", "crit", "enemy_die", "dash", "boss_roar", "ashen_halls", "blood_moon"})
        ASSERT_TRUE(Sounds::Find(name)) << name;
    const auto music = Sounds::Find("blood_moon");
    // The expected length is about 73.8 seconds. It is asked for before the wait below, so it has
    // to follow from the score and not from finished samples.
    EXPECT_NEAR(music->Length(), 128 * 60.0 / 104, 1e-9) << "known before a sample is made";

    Sounds::WaitUntilSynthesised();
    ASSERT_TRUE(Sounds::IsSynthesised());
    // This goes through each loaded clip, so one that is added to the content is held to these
    // limits without being listed above.
    for (const std::string& name : Sounds::Names()) {
        auto clip = Sounds::Find(name);
        ASSERT_TRUE(clip->IsReady()) << name;
        const std::vector<float> samples(clip->Samples().begin(), clip->Samples().end());
        ASSERT_EQ(samples.size(), SampleCount(clip->Length())) << name;
        // A double, because a minute of samples added up in a float would lose more than the tiny
        // mean allowed below.
        double sum = 0;
        float peak = 0.0f;
        float step = 0.0f;
        for (size_t index = 0; index < samples.size(); ++index) {
            sum += samples[index];
            peak = std::max(peak, std::abs(samples[index]));
            // The largest jump between neighbouring samples is the measure for the loop: going
            // from the last sample to the first may be no rougher than the piece is within itself.
            if (index > 0) step = std::max(step, std::abs(samples[index] - samples[index - 1]));
        }
        EXPECT_TRUE(peak > 0.3f && peak <= 1.0f) << name << " peaks at " << peak;
        EXPECT_LT(std::abs(sum / static_cast<double>(samples.size())), 1e-4) << name << " sits off zero";
        // Nothing marks a clip as music here, so its length decides: above 10 seconds it must last
        // 60 to 90 and loop, below that it must start at zero and end close to it.
        const bool isMusic = clip->Length() > 10;
        if (isMusic) {
            EXPECT_TRUE(clip->Length() >= 60 && clip->Length() <= 90) << name << " lasts " << clip->Length();
            EXPECT_LE(std::abs(samples.back() - samples.front()), step) << name << " clicks where it loops";
        } else {
            EXPECT_EQ(samples.front(), 0.0f) << name;
            EXPECT_LT(std::abs(samples.back()), 1e-3f) << name << " ends on a click";
        }
    }
    // These tests have no fixture to do this for them.
    Engine::Shutdown();
}

} // namespace
} // namespace ostras
