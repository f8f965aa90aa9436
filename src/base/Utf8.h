#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

/// UTF-8 text by characters (code points) rather than bytes: names are limited, counted and trimmed by
/// characters, the text renderer walks a string one character at a time, and the input field's caret steps over
/// whole characters. Text from a player or the server may be damaged: a byte that starts no valid sequence
/// (a stray continuation byte, an overlong form, a surrogate, a sequence cut short) reads as one U+FFFD character,
/// so every loop ends and nothing reads past the end.
namespace ostras::utf8 {

inline constexpr char32_t REPLACEMENT = U'\uFFFD';

/// Reads the character that starts at `position` and moves past it. At or past the end it returns 0 and stays.
char32_t Next(std::string_view text, size_t& position);
/// Where the character that ends at `position` starts: what a backspace removes. 0 stays 0.
size_t Previous(std::string_view text, size_t position);
/// Appends the character's bytes; a surrogate or a value above U+10FFFF appends U+FFFD.
void Append(std::string& text, char32_t character);
std::string Encode(char32_t character);

bool IsValid(std::string_view text);
/// The text with every invalid byte replaced by U+FFFD.
std::string Repaired(std::string_view text);

/// The number of characters.
size_t Length(std::string_view text);
/// The first `maxCharacters` characters, never cutting one in half.
std::string_view Truncated(std::string_view text, size_t maxCharacters);
/// Without white space at either end: spaces, tabs, line breaks, no-break and other Unicode spaces.
std::string_view Trimmed(std::string_view text);
bool IsWhiteSpace(char32_t character);

/// The characters of a text, for a range-for loop; the iterator also tells the byte offset of each.
class Characters {
public:
    class Iterator {
    public:
        using value_type = char32_t;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Iterator(std::string_view text, size_t offset) : _text(text), _offset(offset), _next(offset) { Read(); }

        char32_t operator*() const { return _character; }
        Iterator& operator++() {
            _offset = _next;
            Read();
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(std::default_sentinel_t) const { return _offset >= _text.size(); }
        /// The byte offset of the current character.
        size_t Offset() const { return _offset; }

    private:
        void Read() { _character = Next(_text, _next); }

        std::string_view _text;
        size_t _offset = 0;
        size_t _next = 0;
        char32_t _character = 0;
    };

    explicit Characters(std::string_view text) : _text(text) {}
    Iterator begin() const { return {_text, 0}; }
    std::default_sentinel_t end() const { return {}; }

private:
    std::string_view _text;
};

} // namespace ostras::utf8
