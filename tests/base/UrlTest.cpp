/*
 * Checks the percent-encoding of text for a URL query by comparing whole results.
 */
#include "base/Url.h"

#include <gtest/gtest.h>

namespace ostras {
namespace {

TEST(UrlQueryEscaped, KeepsOnlyUnreservedCharactersAndEncodesEveryOtherByte) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    // Escaping works on bytes, so é, two bytes in UTF-8, becomes two escapes. A space becomes %20,
    // not the + of form encoding.
    for (auto [text, escaped] : {Case{"", ""},
                                 {"Iron-Wolves_2.0~", "Iron-Wolves_2.0~"},
                                 {"a b", "a%20b"},
                                 {"x&page=9", "x%26page%3D9"},
                                 {"100%+#?/", "100%25%2B%23%3F%2F"},
                                 {"é", "%C3%A9"},
                                 {"\"'<>", "%22%27%3C%3E"}})
        EXPECT_EQ(url::QueryEscaped(text), escaped) << text;
}

} // namespace
} // namespace ostras
