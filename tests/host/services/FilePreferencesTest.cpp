/*
 * Writes preferences to a JSON file and reads them back through new `FilePreferences` objects, as
 * a relaunch would. Loading happens in the constructor and writing only in `Save`, so a damaged
 * file stays as it was until then. A value keeps its kind through the file, and reading it as
 * another kind does not convert it.
 */
#include "host/services/FilePreferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/Log.h"
#include "tests/host/services/TemporaryFolder.h"

namespace ostras {
namespace {

// Gives the file's inode number, or 0 if it cannot be read. The number belongs to the file and not
// to its name, so it shows whether a path now leads to another file.
ino_t FileNode(const std::filesystem::path& path) {
    struct stat status{};
    return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

TEST(FilePreferences, ValuesAndTheirKindsSurviveARelaunch) {
    TemporaryFolder folder;
    std::filesystem::path file = folder / "data" / "preferences.json";
    {
        log::Recording log;
        FilePreferences preferences(file);
        EXPECT_TRUE(preferences.All().empty());
        EXPECT_EQ(log.Lines().size(), 0u) << "a first launch has no file, and that is no fault";
        preferences.SetInt("GraphicsQuality", 2);
        preferences.SetInt("Lowest", std::numeric_limits<int>::min());
        preferences.SetFloat("Volume", 0.1f);
        // A float without a fraction must still be written so that it does not come back as the
        // integer 3.
        preferences.SetFloat("Whole", 3.0f);
        preferences.SetString("DeviceId", "9b2f6c1e-3d4a-4f0b-8e21-5a7c9d0e1f23");
        preferences.SetString("Name", "Ærin \"the\" Bold\n");
        preferences.SetString("Number", "12");
        ASSERT_TRUE(preferences.Save());
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "data" / "preferences.json.tmp"));

    FilePreferences again(file);
    EXPECT_EQ(again.GetInt("GraphicsQuality"), 2);
    // The key exists with another kind, and the answer is an empty text, not the default `x`.
    // `GetInt` on a float or a text does give its default, as the checks below show.
    EXPECT_EQ(again.GetString("GraphicsQuality", "x"), "") << "still an integer after the file";
    EXPECT_EQ(again.GetInt("Lowest"), std::numeric_limits<int>::min());
    EXPECT_EQ(again.GetFloat("Volume"), 0.1f);
    EXPECT_EQ(again.GetFloat("Whole"), 3.0f);
    EXPECT_EQ(again.GetInt("Whole", -1), -1) << "still a float after the file";
    EXPECT_EQ(again.GetString("DeviceId"), "9b2f6c1e-3d4a-4f0b-8e21-5a7c9d0e1f23");
    EXPECT_EQ(again.GetString("Name"), "Ærin \"the\" Bold\n");
    EXPECT_EQ(again.GetInt("Number", -1), -1) << "a text of digits stays a text";
    EXPECT_EQ(again.All().size(), 7u);

    // The next save replaces the file whole, through a rename, rather than writing into it.
    ino_t before = FileNode(file);
    again.DeleteKey("Name");
    ASSERT_TRUE(again.Save());
    // The old file still exists while the new one is written, so the two cannot share an inode
    // number.
    EXPECT_NE(FileNode(file), before);
    EXPECT_FALSE(FilePreferences(file).HasKey("Name"));
}

TEST(FilePreferences, ADamagedFileGivesOneWarningAndDefaultsAndStaysUntilTheNextSave) {
    TemporaryFolder folder;
    std::filesystem::path file = folder / "preferences.json";
    // Covers an empty or broken file, a top level that is no object, unsupported kinds and text
    // that is not UTF-8. The two numbers do not fit an `int`: 4294967296 is 2^32, and -2147483649
    // is one below the smallest.
    for (const char* damaged : {"", "{\"TargetFPS\": 30", "[30]", "\"TargetFPS\"", "{\"TargetFPS\": true}",
                                "{\"TargetFPS\": null}", "{\"TargetFPS\": [30]}", "{\"TargetFPS\": 4294967296}",
                                "{\"TargetFPS\": -2147483649}", "{\"Name\": \"\xff\"}"}) {
        WriteFile(file, damaged);
        // The recording has to start before the constructor, which is where the warning is given.
        log::Recording log;
        FilePreferences preferences(file);
        EXPECT_TRUE(preferences.All().empty()) << damaged;
        ASSERT_EQ(log.Lines().size(), 1u) << damaged;
        EXPECT_EQ(log.Lines()[0].level, log::Level::Warning);
        EXPECT_TRUE(log.Contains("[Prefs]")) << damaged;
        EXPECT_EQ(ReadFile(file), damaged) << "reading never writes";

        preferences.SetInt("TargetFPS", 60);
        ASSERT_TRUE(preferences.Save());
        EXPECT_EQ(FilePreferences(file).GetInt("TargetFPS"), 60) << damaged;
    }
}

TEST(FilePreferences, TextThatIsNotUtf8IsSavedRatherThanLost) {
    TemporaryFolder folder;
    FilePreferences preferences(folder / "preferences.json");
    preferences.SetString("Pasted", "ok\xff\xfe");
    preferences.SetInt("TargetFPS", 30);
    ASSERT_TRUE(preferences.Save());
    FilePreferences again(folder / "preferences.json");
    // Each of the two bad bytes turns into U+FFFD, three bytes in UTF-8, so `ok` is followed by
    // six bytes.
    EXPECT_EQ(again.GetString("Pasted"), "ok\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(again.GetInt("TargetFPS"), 30);
}

TEST(FilePreferences, ASaveThatCannotBeWrittenSaysSo) {
    TemporaryFolder folder;
    // A plain file in the folder's place makes the save fail even for a user whom file permissions
    // would not stop.
    WriteFile(folder / "taken", "a file where the folder should be");
    FilePreferences preferences(folder / "taken" / "preferences.json");
    preferences.SetInt("TargetFPS", 30);
    // Starts after loading, so the one warning counted below comes from `Save`.
    log::Recording log;
    EXPECT_FALSE(preferences.Save());
    EXPECT_EQ(log.Count(log::Level::Warning), 1);
    EXPECT_TRUE(log.Contains("Could not save"));
}

} // namespace
} // namespace ostras
