/*
 * Checks how the settings are read from a JSON file, which files are refused and with what
 * message, and how long the settings in use last. Load returns either the settings or an error
 * that names the file and, where it can, the key. Use puts settings in force for the whole
 * process, and shutting the engine down empties them again.
 */
#include "game/frame/GameSettings.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "tests/host/services/TemporaryFolder.h"

namespace ostras {
namespace {

// Found from the running program through Linux's /proc, so the test does not depend on the folder
// it is started from.
std::filesystem::path ShippedSettings() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "../share/content/settings.json";
}

TEST(GameSettingsFile, TheShippedFileHoldsTheKeysThatOnceWereInTheCode) {
    Result<GameSettings> settings = GameSettings::Load(ShippedSettings());
    ASSERT_TRUE(settings) << settings.error;
    EXPECT_EQ(settings->androidSdkKey, "QZ7K3RVB9TWMXH2DLN5CJ8PYGF4SE6UA");
    EXPECT_EQ(settings->iosSdkKey, "TM4XW8QJB2KZR6NVHD9LCP3YFS7GE5UA");
    EXPECT_EQ(settings->probePassword, "__probe_dummy___");
    EXPECT_EQ(settings->probePassword.size(), 16u);
}

TEST(GameSettingsFile, RefusesAFileThatIsNoSettingsOrNamesAnUnsafeAddress) {
    TemporaryFolder folder;
    struct Case {
        const char* text;
        const char* error;
    };
    // Each error is compared by its beginning only. For the broken JSON that is just the file
    // name, which leaves the parser's own words free. The address cases cover a wrong scheme, a
    // closing slash and a space.
    for (auto [text, error] : {
             Case{"{", "settings.json: "},
             {R"({"androidSdkKey": 5})", "settings.json: androidSdkKey: expected a string"},
             {R"({"baseAddress": "ftp://game.test"})", "settings.json: baseAddress: not an http or https address"},
             {R"({"baseAddress": "https://game.test/"})", "settings.json: baseAddress: ends in \"/\""},
             {R"({"supportUrl": "javascript:open"})", "settings.json: supportUrl: not an http or https address"},
             {R"({"contactSupportUrl": "https://help.test/a b"})", "settings.json: contactSupportUrl: not an"},
             {R"({"membershipUrl": "file:///etc/passwd"})", "settings.json: membershipUrl: not an http or https"},
         }) {
        WriteFile(folder / "settings.json", text);
        Result<GameSettings> settings = GameSettings::Load(folder / "settings.json");
        ASSERT_FALSE(settings) << text;
        EXPECT_TRUE(settings.error.starts_with(error)) << text << " gave " << settings.error;
    }
    // A file that cannot be opened gives an error too, in the same form, and not empty settings.
    EXPECT_EQ(GameSettings::Load(folder / "missing.json").error, "missing.json: cannot be read");

    WriteFile(folder / "settings.json", R"({"baseAddress": "https://game.test", "communityUrl": "https://c.test/x"})");
    Result<GameSettings> settings = GameSettings::Load(folder / "settings.json");
    ASSERT_TRUE(settings) << settings.error;
    EXPECT_EQ(settings->communityUrl, "https://c.test/x");
    EXPECT_EQ(settings->androidSdkKey, "") << "what the file leaves out is empty";
}

TEST(GameSettingsFile, TheSettingsInUseLastUntilTheEngineShutsDown) {
    EXPECT_EQ(GameSettings::Current().baseAddress, "");
    // The second Use replaces the first outright; nothing needs to be undone in between.
    GameSettings::Use({.baseAddress = "https://game.test"});
    GameSettings::Use({.baseAddress = "https://other.test"});
    EXPECT_EQ(GameSettings::Current().baseAddress, "https://other.test");
    Engine::Shutdown();
    EXPECT_EQ(GameSettings::Current().baseAddress, "");
    // Resetting must be arranged again by each Use after a shutdown. If it were arranged once per
    // process, the first half of this test would pass and this half would fail.
    GameSettings::Use({.supportUrl = "https://help.test"});
    Engine::Shutdown();
    EXPECT_EQ(GameSettings::Current().supportUrl, "") << "a use after a shutdown is undone by the next";
}

} // namespace
} // namespace ostras
