/*
 * Checks GraphicsSettings from the stored preference through to the quality preset and frame cap
 * in force. The fixture installs a preferences store through Services and keeps a pointer to it,
 * so a test can plant values behind the settings' back and then read what was written and how
 * often it was saved. The tests go from reading and cycling the choices, through applying them, to
 * matching presets by name and clearing the account's keys on sign-out. Each test builds its own
 * store and shuts the engine down afterwards.
 */
#include "game/frame/GraphicsSettings.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/services/Quality.h"
#include "engine/services/Services.h"

namespace ostras {
namespace {

/// Preferences that count their saves.
class CountedPreferences final : public Preferences {
public:
    // Reports success without writing anything, so saves equals the number of times the code under
    // test asked for one.
    bool Save() override {
        ++saves;
        return true;
    }
    int saves = 0;
};

class Graphics : public testing::Test {
protected:
    // The raw pointer has to be taken before the move, because the unique_ptr is empty once
    // Services has taken it.
    Graphics() {
        auto preferences = std::make_unique<CountedPreferences>();
        store = preferences.get();
        Services::Install({.preferences = std::move(preferences)});
    }
    ~Graphics() override { Engine::Shutdown(); }

    // Borrowed: ownership went to Services in the constructor, so the fixture must not delete it.
    CountedPreferences* store;
};

TEST_F(Graphics, StoredChoicesReadBackWithinRange) {
    // Nothing is stored yet, so these two lines pin the defaults.
    EXPECT_EQ(GraphicsSettings::CurrentLevel(), 2) << "a desktop starts on the highest level";
    EXPECT_EQ(GraphicsSettings::CurrentFrameRate(), 60);
    struct Case {
        int stored;
        int level;
        int fps;
    };
    // The same number goes under both keys, so each case tests two rules. A level is clamped to
    // 0..2, while a frame rate is kept at 30 and otherwise becomes 60: 30 reads as level 2 and 30
    // FPS, 45 as level 2 and 60 FPS.
    for (auto [stored, level, fps] : {Case{7, 2, 60}, {-3, 0, 60}, {1, 1, 60}, {30, 2, 30}, {45, 2, 60}, {0, 0, 60}}) {
        store->SetInt(GraphicsSettings::LEVEL_KEY, stored);
        store->SetInt(GraphicsSettings::FRAME_RATE_KEY, stored);
        EXPECT_EQ(GraphicsSettings::CurrentLevel(), level) << stored;
        EXPECT_EQ(GraphicsSettings::CurrentFrameRate(), fps) << stored;
    }
    // The text is not parsed: "1" reads as the default 2, not as level 1.
    store->SetString(GraphicsSettings::LEVEL_KEY, "1");
    EXPECT_EQ(GraphicsSettings::CurrentLevel(), 2) << "a text is no level";

    // The levels form a cycle, 0 to 1 to 2 and back to 0. An out-of-range 5 counts as 2 first,
    // hence HIGH with 0 next.
    for (auto [level, next, label] : {std::tuple{0, 1, "LOW"}, {1, 2, "BALANCE"}, {2, 0, "HIGH"}, {5, 0, "HIGH"}}) {
        EXPECT_EQ(GraphicsSettings::NextLevel(level), next) << level;
        EXPECT_EQ(GraphicsSettings::GetLabel(level), label) << level;
    }
}

TEST_F(Graphics, ApplyingSelectsThePresetAndTheCapAndStoresOnlyWhenAsked) {
    store->SetInt(GraphicsSettings::LEVEL_KEY, 0);
    store->SetInt(GraphicsSettings::FRAME_RATE_KEY, 30);
    // Recording starts before the boot call so that its line is caught; the same recording also
    // serves the last check of the test.
    log::Recording log;
    GraphicsSettings::ApplyOnBoot();
    EXPECT_EQ(Quality::Current().name, "Performant");
    EXPECT_EQ(Quality::TargetFrameRate(), 30);
    EXPECT_FALSE(Quality::VSync());
    EXPECT_EQ(store->saves, 0) << "booting applies what is stored and writes nothing";
    EXPECT_TRUE(log.Contains("[Graphics] Low (Performant), 30 FPS"));

    // A setter applies, stores and saves in one call, so the save count goes up by one with each
    // setter used here.
    GraphicsSettings::SetLevel(1);
    EXPECT_EQ(Quality::Current().name, "Balanced");
    EXPECT_EQ(Quality::TargetFrameRate(), 30) << "the cap stays";
    EXPECT_EQ(store->GetInt(GraphicsSettings::LEVEL_KEY), 1);
    EXPECT_EQ(store->saves, 1);

    // 45 is not an allowed cap, so 60 is both applied and stored; storing the raw 45 would leave
    // the preference at odds with the cap in force.
    GraphicsSettings::SetFrameRate(45);
    EXPECT_EQ(Quality::TargetFrameRate(), 60);
    EXPECT_EQ(store->GetInt(GraphicsSettings::FRAME_RATE_KEY), 60) << "the cap is stored as it was set";
    EXPECT_EQ(store->saves, 2);

    GraphicsSettings::SetLevel(9);
    EXPECT_EQ(Quality::Current().name, "High Fidelity");
    EXPECT_EQ(store->GetInt(GraphicsSettings::LEVEL_KEY), 2) << "a level out of range is brought into it";
    EXPECT_TRUE(log.Contains("[Graphics] High (High Fidelity), 60 FPS"));
}

TEST_F(Graphics, APresetIsFoundByNameIgnoringCaseElseByIndexWithAWarning) {
    struct Case {
        std::vector<std::string_view> presets;
        int level;
        int index;
        bool warned;
    };
    // The second case lists the presets in reverse: level 0 finds "Performant" at index 2, so a
    // name wins over the position. With no matching name the level itself becomes the index, and
    // -1 results when the list is too short for it, as with level 1 of one preset.
    for (const auto& [presets, level, index, warned] : {
             Case{{"performant", "BALANCED", "High Fidelity"}, 1, 1, false},
             {{"High Fidelity", "Balanced", "Performant"}, 0, 2, false},
             {{"Low", "Mid", "Top"}, 1, 1, true},
             {{"Only"}, 1, -1, true},
             {{"Only"}, 0, 0, true},
             {{}, 0, -1, true},
         }) {
        // A fresh recording for each case, so that a warning from an earlier one cannot count for
        // a later one.
        log::Recording log;
        EXPECT_EQ(GraphicsSettings::ResolveQualityIndex(level, presets), index) << level << " of " << presets.size();
        EXPECT_EQ(log.Contains("[Graphics] No quality preset named"), warned) << level << " of " << presets.size();
    }
    EXPECT_EQ(GraphicsSettings::ResolveQualityIndex(2), 2) << "the engine's own presets have every name";
}

TEST_F(Graphics, SigningOutKeepsOnlyTheDevicesKeysWithTheirKinds) {
    store->SetString("DeviceId", "d1");
    store->SetInt("GraphicsQuality", 0);
    store->SetInt("TargetFPS", 30);
    store->SetInt("SoundEnabled", 0);
    store->SetString("NamePlateVisible", "");
    store->SetInt("BGM_Enabled", 0);
    store->SetString("LastMailSeen", "m42");
    GraphicsSettings::ClearAccountPrefs();

    // Comparing the whole store catches both a device key that was lost and an account key left
    // behind, and a number that came back as text would differ as well.
    EXPECT_EQ(store->All(), (Preferences::Values{{"DeviceId", std::string("d1")},
                                                 {"GraphicsQuality", 0},
                                                 {"NamePlateVisible", std::string()},
                                                 {"SoundEnabled", 0},
                                                 {"TargetFPS", 30}}));
    EXPECT_EQ(store->saves, 1);
    // The stored 0 is gone with its key, so GetInt returns the fallback of 1 given here.
    EXPECT_EQ(store->GetInt("BGM_Enabled", 1), 1) << "music reads as on again";
}

} // namespace
} // namespace ostras
