#pragma once

#include <string_view>
#include <vector>

#include "base/Result.h"

/// Reads the notes of a music track, as `MusicTrack` describes them, into notes on a line of beats.
namespace ostras {

struct ScoreNote {
    /// Where it starts and how long it lasts, in beats.
    double beat = 0;
    double beats = 1;
    /// The keys sounding, by number: 69 is A4 at 440 Hz, 60 middle C. A rest has none.
    std::vector<int> keys;
    float loudness = 1.0f;
};

struct ScoreLine {
    std::vector<ScoreNote> notes;
    /// The length of the whole line, rests included.
    double beats = 0;
};

/// Fails with the place and the fault: "at 12: \"H3\" is no note".
Result<ScoreLine> ReadScoreNotes(std::string_view text);

/// Hertz of a key, in equal temperament from A4 at 440 Hz.
double KeyFrequency(int key);

} // namespace ostras
