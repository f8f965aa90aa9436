/*
 * Parses the note text of a track by recursive descent, and turns key numbers into hertz.
 * ReadSequence passes plain tokens to ReadNote and brackets to ReadGroup, which calls ReadSequence
 * again for what is inside; all of them move the one read position `_at`. Notes go into a
 * ScoreLine whose `beats` is both its length so far and the start of the next note. A failure
 * returns false through every level, so Read gives a complete line or the error, not a part.
 */
#include "engine/audio/ScoreNotes.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

namespace ostras {
namespace {

/// More than any piece needs, and few enough that a mistyped repeat cannot eat the memory.
constexpr size_t MOST_NOTES = 200000;
constexpr int MOST_REPEATS = 256;

class NoteReader {
public:
    explicit NoteReader(std::string_view text) : _text(text) {}

    Result<ScoreLine> Read() {
        ScoreLine line;
        if (!ReadSequence(line, false)) return Failure{std::move(_error)};
        return line;
    }

private:
    bool Fail(size_t at, std::string message) {
        // Keeps the first message if one is set already. Positions count from 0 inside and from 1
        // in the message.
        if (_error.empty()) _error = fmt::format("at {}: {}", at + 1, message);
        return false;
    }

    void SkipSpace() {
        while (_at < _text.size() && std::isspace(static_cast<unsigned char>(_text[_at]))) ++_at;
    }

    /// Notes until the end, or until the "]" of the group being read.
    bool ReadSequence(ScoreLine& line, bool inGroup) {
        const size_t opened = _at;
        for (;;) {
            SkipSpace();
            if (_at == _text.size()) return inGroup ? Fail(opened, "a \"[\" that is never closed") : true;
            const char next = _text[_at];
            // The bracket is left unread; ReadGroup steps over it.
            if (next == ']') return inGroup ? true : Fail(_at, "a \"]\" with no \"[\"");
            if (next == '[') {
                if (!ReadGroup(line)) return false;
            } else if (!ReadNote(line)) {
                return false;
            }
            if (line.notes.size() > MOST_NOTES) return Fail(_at, "too many notes");
        }
    }

    bool ReadGroup(ScoreLine& line) {
        const size_t opened = _at++;
        ScoreLine group;
        if (!ReadSequence(group, true)) return false;
        ++_at; // the "]"
        int times = 1;
        if (_at < _text.size() && _text[_at] == '*') {
            ++_at;
            const size_t start = _at;
            auto [end, error] = std::from_chars(_text.data() + _at, _text.data() + _text.size(), times);
            _at = static_cast<size_t>(end - _text.data());
            if (error != std::errc() || times < 1 || times > MOST_REPEATS)
                return Fail(start, fmt::format("a repeat is written \"]*N\", N from 1 to {}", MOST_REPEATS));
        }
        // Checked before copying, so nested repeats cannot multiply first: 1000 notes in "]*100"
        // make 100000, and an outer "]*3" around them is refused at 300000.
        if (group.notes.size() * static_cast<size_t>(times) > MOST_NOTES) return Fail(opened, "too many notes");
        for (int round = 0; round < times; ++round) {
            // Beats inside a group count from its own start, so each round shifts a copy. In "C4
            // [D4:2 E4]*2" the group is 3 beats long and starts at beat 1: D4 lands on 1 and 4, E4
            // on 3 and 6, and the line ends at 7.
            for (ScoreNote note : group.notes) {
                note.beat += line.beats;
                line.notes.push_back(std::move(note));
            }
            line.beats += group.beats;
        }
        return true;
    }

    bool ReadNote(ScoreLine& line) {
        const size_t start = _at;
        // A bracket ends a token as a space does, so "C4[D4]" reads as a note and a group.
        while (_at < _text.size() && !std::isspace(static_cast<unsigned char>(_text[_at])) && _text[_at] != '[' &&
               _text[_at] != ']')
            ++_at;
        std::string_view token = _text.substr(start, _at - start);
        ScoreNote note;
        note.beat = line.beats;

        if (auto at = token.find('@'); at != std::string_view::npos) {
            if (!ReadNumber(token.substr(at + 1), note.loudness) || note.loudness < 0.0f || note.loudness > 1.0f)
                return Fail(start + at, fmt::format("\"{}\": a loudness is written \"@0.7\", from 0 to 1", token));
            token = token.substr(0, at);
        }
        if (auto at = token.find(':'); at != std::string_view::npos) {
            // Written as a negation so that NaN, which from_chars can read, is refused too.
            if (!ReadNumber(token.substr(at + 1), note.beats) || !(note.beats > 0))
                return Fail(start + at, fmt::format("\"{}\": a length is written \":1.5\", in beats above 0", token));
            token = token.substr(0, at);
        }
        if (token != "-") {
            // Takes one name of a chord per turn. After a trailing "+" the last name is empty,
            // which KeyOf refuses.
            for (;;) {
                const size_t plus = token.find('+');
                auto key = KeyOf(token.substr(0, plus));
                if (!key)
                    return Fail(start, fmt::format("\"{}\" is no note: write a name and octave, as \"C#4\"",
                                                   token.substr(0, plus)));
                note.keys.push_back(*key);
                if (plus == std::string_view::npos) break;
                token.remove_prefix(plus + 1);
            }
        }
        // A rest moves the line on as well, though it adds no note.
        line.beats += note.beats;
        if (!note.keys.empty()) line.notes.push_back(std::move(note));
        return true;
    }

    template <class Number>
    static bool ReadNumber(std::string_view text, Number& out) {
        double value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be used up, so "1.5x" is refused rather than read as 1.5.
        if (error != std::errc() || end != text.data() + text.size() || text.empty()) return false;
        out = static_cast<Number>(value);
        return true;
    }

    static std::optional<int> KeyOf(std::string_view name) {
        static constexpr int STEPS[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G, from C
        if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
        int key = STEPS[name[0] - 'A'];
        name.remove_prefix(1);
        if (name[0] == '#' || name[0] == 'b') {
            key += name[0] == '#' ? 1 : -1;
            name.remove_prefix(1);
        }
        int octave = 0;
        auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), octave);
        if (error != std::errc() || end != name.data() + name.size() || octave < 0 || octave > 8) return std::nullopt;
        // C4 is 0 + 5 * 12 = 60, A4 is 9 + 60 = 69 and Bb2 is 11 - 1 + 36 = 46. The octave belongs
        // to the letter, so Cb4 is 59, one below C4.
        return key + (octave + 1) * 12;
    }

    std::string_view _text;
    size_t _at = 0;
    std::string _error;
};

} // namespace

Result<ScoreLine> ReadScoreNotes(std::string_view text) {
    return NoteReader(text).Read();
}

double KeyFrequency(int key) {
    // Twelve keys double the frequency: 81 gives 880 Hz, 57 gives 220.
    return 440.0 * std::exp2((key - 69) / 12.0);
}

} // namespace ostras
