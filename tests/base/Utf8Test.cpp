/*
 * Checks that text is counted, cut, trimmed, repaired and walked by code point, and that damaged
 * text still gives a defined result. One rule ties the cases together: a byte that belongs to no
 * valid sequence counts as one character, so length, repair and both directions of walking must
 * agree on it.
 */
#include "base/Utf8.h"

#include <vector>

#include <gtest/gtest.h>

namespace ostras {

TEST(Utf8, CountsCutsAndTrimsByCharacter) {
    struct Case {
        std::string_view text;
        size_t length;
        std::string_view firstTwo;
        std::string_view trimmed;
    };
    // Length and cut see the untrimmed text, so "  hi\t\n" counts 6 and its first two are spaces.
    // Trimming takes Unicode white space such as U+00A0 and U+3000, but U+200B is not white space
    // and stays. The \xFF literals are split because a hex escape would swallow the following "ab"
    // as digits.
    for (auto [text, length, firstTwo, trimmed] : {
             Case{"", 0, "", ""},
             {"Zorvane", 7, "Zo", "Zorvane"},
             {"Ōstras", 6, "Ōs", "Ōstras"},
             {"火の剣", 3, "火の", "火の剣"},
             {"a😀b", 3, "a😀", "a😀b"},
             {"  hi\t\n", 6, "  ", "hi"},
             {"\u00A0\u3000名前\u2003", 5, "\u00A0\u3000", "名前"},
             {"\u200Bx", 2, "\u200Bx", "\u200Bx"},
             {" \u2028 ", 3, " \u2028", ""},
             {"a b", 3, "a ", "a b"},
             {"\xFF"
              "ab",
              3,
              "\xFF"
              "a",
              "\xFF"
              "ab"},
         }) {
        EXPECT_EQ(utf8::Length(text), length) << text;
        EXPECT_EQ(utf8::Truncated(text, 2), firstTwo) << text;
        EXPECT_EQ(utf8::Trimmed(text), trimmed) << text;
    }
    EXPECT_EQ(utf8::Truncated("abc", 10), "abc");
}

TEST(Utf8, RefusesEveryMalformedSequence) {
    // The last two are U+10FFFF, the highest code point, and U+FFFD itself: a genuine replacement
    // character in the text is valid, so finding one when decoding does not prove damage.
    for (std::string_view good : {"", "abc", "é", "€", "😀", "\xF4\x8F\xBF\xBF", "\xEF\xBF\xBD"})
        EXPECT_TRUE(utf8::IsValid(good)) << good;
    for (std::string_view bad : {
             "\x80",             // a continuation byte alone
             "\xC0\xAF",         // "/" in two bytes
             "\xE0\x80\xAF",     // "/" in three bytes
             "\xED\xA0\x80",     // a surrogate
             "\xF4\x90\x80\x80", // above U+10FFFF
             "\xE2\x82",         // cut short
             "\xF5\x80\x80\x80", // no such lead byte
             "a\xFF"
             "b",
         })
        EXPECT_FALSE(utf8::IsValid(bad)) << testing::PrintToString(bad);
    // Each bad byte gets its own U+FFFD: the cut-off pair E2 82 yields two, not one for the
    // sequence.
    EXPECT_EQ(utf8::Repaired("a\xFF"
                             "b\xE2\x82"),
              "a\uFFFDb\uFFFD\uFFFD");
    EXPECT_EQ(utf8::Repaired("ok €"), "ok €");
}

TEST(Utf8, EncodesAndDecodesCodePoints) {
    struct Case {
        char32_t character;
        std::string_view bytes;
    };
    for (auto [character, bytes] : {Case{U'A', "A"},
                                    {U'é', "\xC3\xA9"},
                                    {U'€', "\xE2\x82\xAC"},
                                    {U'😀', "\xF0\x9F\x98\x80"},
                                    {0xD800, "\xEF\xBF\xBD"},
                                    {0x110000, "\xEF\xBF\xBD"}}) {
        EXPECT_EQ(utf8::Encode(character), bytes) << static_cast<uint32_t>(character);
        size_t position = 0;
        // A surrogate or a value above U+10FFFF is encoded as U+FFFD, so it cannot be read back as
        // itself.
        if (character <= 0x10FFFF && (character < 0xD800 || character > 0xDFFF)) {
            EXPECT_EQ(utf8::Next(bytes, position), character);
            EXPECT_EQ(position, bytes.size());
        }
    }
}

TEST(Utf8, WalksDamagedTextBothWays) {
    std::string_view text = "a€b\xE2\x82";
    std::vector<std::pair<char32_t, size_t>> read;
    // The range object is gone once the iterator is initialised, so the iterator may depend only
    // on the text.
    for (auto it = utf8::Characters(text).begin(); it != std::default_sentinel; ++it)
        read.emplace_back(*it, it.Offset());
    std::vector<std::pair<char32_t, size_t>> expected{
        {U'a', 0}, {U'€', 1}, {U'b', 4}, {utf8::REPLACEMENT, 5}, {utf8::REPLACEMENT, 6}};
    EXPECT_EQ(read, expected);

    std::vector<size_t> starts;
    // Each call returns the start of the character before the position, which feeds the next call:
    // from 7 to 6, 5, 4, then over the three bytes of € to 1, and 0 ends the loop.
    for (size_t position = text.size(); position > 0;) starts.push_back(position = utf8::Previous(text, position));
    EXPECT_EQ(starts, (std::vector<size_t>{6, 5, 4, 1, 0}));

    size_t end = text.size();
    // At the end, Next returns 0 and stays put. A NUL in the text also decodes to 0, so a loop
    // should test the position, not the result.
    EXPECT_EQ(utf8::Next(text, end), 0u);
    EXPECT_EQ(end, text.size());
}

} // namespace ostras
