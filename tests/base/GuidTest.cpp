/*
 * Checks that ids are drawn from a seeded generator, and that the accepted spellings of an id all
 * read as the same sixteen bytes.
 */
#include "base/Guid.h"

#include <gtest/gtest.h>

#include "base/Random.h"

namespace ostras {

TEST(Guid, DrawsVersionFourIdsFromTheGivenGenerator) {
    Random random(42);
    Guid first = Guid::NewV4(random);
    // The generator's first two numbers, big-endian, with the version and variant bits set.
    EXPECT_EQ(first.ToString(), "15780b2e-0c2e-4716-a104-d9866d113a7e");
    EXPECT_NE(Guid::NewV4(random), first);
    // The same seed must give the same id: nothing but the generator passed in may feed it.
    Random again(42);
    EXPECT_EQ(Guid::NewV4(again), first);
    EXPECT_FALSE(first.IsEmpty());
    EXPECT_TRUE(Guid{}.IsEmpty());
}

TEST(Guid, ParsesItsTextForms) {
    constexpr const char* CANONICAL = "9b2f6c1e-3d4a-4f0b-8e21-5a7c9d0e1f23";
    for (const char* text : {"9b2f6c1e-3d4a-4f0b-8e21-5a7c9d0e1f23", "9B2F6C1E-3D4A-4F0B-8E21-5A7C9D0E1F23",
                             "{9b2f6c1e-3d4a-4f0b-8e21-5a7c9d0e1f23}", "9b2f6c1e3d4a4f0b8e215a7c9d0e1f23"}) {
        auto guid = Guid::Parse(text);
        ASSERT_TRUE(guid) << text;
        EXPECT_EQ(guid->ToString(), CANONICAL);
    }
    // Bytes stand in the order of the text, the first pair of digits at index 0.
    EXPECT_EQ(Guid::Parse(CANONICAL)->bytes[0], 0x9b);
    EXPECT_EQ(Guid::Parse(CANONICAL)->bytes[15], 0x23);
    // The cases are an id too short, a letter beyond f, a hyphen out of place, an unclosed brace,
    // a trailing space and a plus sign, which a lenient number parser could let through.
    for (const char* bad : {"", "9b2f6c1e-3d4a-4f0b-8e21-5a7c9d0e1f2", "9b2f6c1e-3d4a-4f0b-8e21-5a7c9d0e1f2g",
                            "9b2f6c1e3-d4a-4f0b-8e21-5a7c9d0e1f23", "{9b2f6c1e-3d4a-4f0b-8e21-5a7c9d0e1f23",
                            "9b2f6c1e-3d4a-4f0b-8e21-5a7c9d0e1f23 ", "+b2f6c1e-3d4a-4f0b-8e21-5a7c9d0e1f23"})
        EXPECT_FALSE(Guid::Parse(bad)) << bad;
}

} // namespace ostras
