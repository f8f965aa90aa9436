/*
 * Checks a key-value store that remembers the kind of each value. Reads don't convert between
 * kinds, a later write may change a key's kind, and floats that are not finite are refused. Each
 * test builds its own store, so nothing carries over.
 */
#include "engine/services/Preferences.h"

#include <cmath>

#include <gtest/gtest.h>

#include "base/Log.h"

namespace ostras {
namespace {

TEST(Preferences, AReadOfTheWrongKindGivesTheDefaultAndAnyNonTextReadsEmpty) {
    Preferences preferences;
    preferences.SetInt("GraphicsQuality", 2);
    preferences.SetFloat("Volume", 0.25f);
    preferences.SetString("DeviceId", "abc");
    preferences.SetString("Empty", "");

    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asText;
    };
    // The int 2 is not read as 2.0f: the float read gives its default of -1. Text reads differ,
    // since a number read as text gives an empty string, and "fallback" appears only for the
    // missing key.
    for (auto [key, asInt, asFloat, asText] : {Case{"GraphicsQuality", 2, -1.0f, ""},
                                               {"Volume", -1, 0.25f, ""},
                                               {"DeviceId", -1, -1.0f, "abc"},
                                               {"Empty", -1, -1.0f, ""},
                                               {"Missing", -1, -1.0f, "fallback"}}) {
        EXPECT_EQ(preferences.GetInt(key, -1), asInt) << key;
        EXPECT_EQ(preferences.GetFloat(key, -1.0f), asFloat) << key;
        EXPECT_EQ(preferences.GetString(key, "fallback"), asText) << key;
    }
    EXPECT_EQ(preferences.GetInt("Missing"), 0);
    EXPECT_EQ(preferences.GetString("Missing"), "");

    // A key takes the kind of what it was last given.
    preferences.SetString("GraphicsQuality", "high");
    // The old 2 is gone once the text is stored, so an int read gives the default passed in.
    EXPECT_EQ(preferences.GetInt("GraphicsQuality", 7), 7);
    EXPECT_EQ(preferences.GetString("GraphicsQuality"), "high");
}

TEST(Preferences, KeysComeAndGo) {
    Preferences preferences;
    preferences.SetInt("SoundEnabled", 1);
    preferences.SetInt("BGM_Enabled", 0);
    EXPECT_TRUE(preferences.HasKey("BGM_Enabled"));
    preferences.DeleteKey("BGM_Enabled");
    // Deleting a key that does not exist must do no harm.
    preferences.DeleteKey("NeverThere");
    EXPECT_FALSE(preferences.HasKey("BGM_Enabled"));
    // The default is 1 because the deleted value was 0, so a leftover would show.
    EXPECT_EQ(preferences.GetInt("BGM_Enabled", 1), 1);
    EXPECT_TRUE(preferences.HasKey("SoundEnabled"));
    preferences.DeleteAll();
    EXPECT_TRUE(preferences.All().empty());
    EXPECT_TRUE(preferences.Save());
}

TEST(Preferences, RefusesAFloatThatIsNotANumber) {
    Preferences preferences;
    preferences.SetFloat("Volume", 0.5f);
    log::Recording log;
    preferences.SetFloat("Volume", std::nanf(""));
    preferences.SetFloat("Volume", INFINITY);
    // A refused write leaves the earlier value in place instead of clearing it.
    EXPECT_EQ(preferences.GetFloat("Volume"), 0.5f);
    EXPECT_EQ(log.Count(log::Level::Warning), 2);
}

} // namespace
} // namespace ostras
