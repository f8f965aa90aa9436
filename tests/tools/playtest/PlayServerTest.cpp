/*
 * Runs play scripts against the runner's server and checks how the game, the clock and the
 * player's record behave across saves, launches and operator commands. A test hands script text to
 * the fixture, which parses it, builds a runner from the fixture's current fields and returns the
 * result; what the script prints lands in a stream the test can read. The seed and the record path
 * must therefore be set before the run they are meant for. The small scenes built here put inner
 * state into a text label, where a script can check it.
 */
#include <sstream>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "base/Json.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/frame/SaveSystem.h"
#include "game/frame/account/CirrelSessionStore.h"
#include "rules/frame/PlayerSaveData.h"
#include "tests/host/services/TemporaryFolder.h"
#include "tools/playtest/Runner.h"
#include "tools/playtest/TestScenes.h"

namespace ostras::playtest {
namespace {

/// Shows whether the save system's record holds changes to upload.
class DirtyShown : public Component {
public:
    Ref<Text> shows;

private:
    // Rewrites the label on each update, so a script sees a change only after a frame has run.
    // Without a label or a save system it does nothing.
    void Update() override {
        if (shows && SaveSystem::Instance) shows->SetText(SaveSystem::Instance->IsDirty() ? "changed" : "unchanged");
    }
};

/// Runs scripts against the runner's own server, mostly through its check scene, with record files in a scratch
/// folder that is also the script's.
struct PlayOnServer : testing::Test {
    // Each call starts with a new runner and an emptied stream, so printed holds the output of the
    // last run only. A script with parse errors fails the test but is still run, which may add
    // failures of its own.
    RunResult Run(std::string_view source) {
        const Script script = ParseScript(source);
        EXPECT_TRUE(script.errors.empty()) << source << ": " << (script.errors.empty() ? "" : script.errors[0].message);
        printed.str("");
        // The share folder is found from the test's own executable, so the working directory does
        // not matter: a program at /build/bin/tests gives /build/share. /proc/self/exe is a Linux
        // path.
        Runner runner({.share = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "share",
                       .seed = seed,
                       .scriptFolder = folder.Path(),
                       .record = record,
                       .registerTestScenes =
                           [] {
                               RegisterTestScenes();
                               World::RegisterScene("Launches", BuildLaunches);
                               World::RegisterScene("Session", BuildSession);
                               World::RegisterScene("Saves", BuildSaves);
                           },
                       .out = &printed});
        return runner.Run(script);
    }

    /// Counts the launches it was loaded in, in a preference that it saves, and shows what it found of one that it
    /// changed after saving.
    static void BuildLaunches() {
        Text& text = Label(Canvas());
        Preferences& preferences = Services::Preferences();
        // The first launch finds neither number and reads 0 for both, hence "launch 1, found 0".
        const int count = preferences.GetInt("Launches") + 1;
        const int found = preferences.GetInt("Later");
        preferences.SetInt("Launches", count);
        preferences.SetInt("Later", count);
        preferences.Save();
        // Must stay after Save. The next launch has to find the saved 1; finding 101 would mean
        // that an unsaved change had outlived the quit.
        preferences.SetInt("Later", count + 100);
        text.SetText(fmt::format("launch {}, found {}", count, found));
    }

    /// Says who the game remembers as signed in.
    static void BuildSession() {
        Text& text = Label(Canvas());
        const std::optional<CirrelUser> user = CirrelSessionStore::Read();
        text.SetText(!user             ? "nobody is remembered"
                     : user->anonymous ? "a guest is remembered"
                                       : "an account is remembered");
    }

    /// The game's save system, the one the boot made, holding a record of 5 gold, and a system of this scene that has
    /// earned 42 since.
    static void BuildSaves() {
        Object& scene = Object::Create("Saves");
        SaveSystem& saves = *SaveSystem::Instance;
        saves.logSaves = false;
        saves.LoadFromServer(R"({"gold": 5})");
        // In this scene the 42 gets into a record only through this hook, when one is gathered for
        // saving. The record loaded above holds 5, which tells the two apart.
        saves.OnBeforeSave.Subscribe(&scene, [](PlayerSaveData& record) { record.gold = 42; });
        Object& canvas = Canvas();
        canvas.Add<DirtyShown>().shows = &Label(canvas);
    }

    static Object& Canvas() {
        Object& canvas = Object::Create("Canvas");
        canvas.Add<UiRect>();
        // Qualified, because inside this fixture the bare name Canvas means the function.
        canvas.Add<ostras::Canvas>();
        return canvas;
    }

    static Text& Label(Object& canvas) {
        Object& label = Object::Create("Label", &canvas);
        // A box of 400 × 40 at 100,100 on the canvas.
        label.Add<UiRect>().Place({0.0f, 0.0f}, {400.0f, 40.0f}, {0.0f, 0.0f}, {100.0f, 100.0f});
        return label.Add<Text>();
    }

    TemporaryFolder folder;
    uint64_t seed = ServiceSet::DEFAULT_SEED;
    // Stands for the command line's --record option. Left empty, the run has no such option.
    std::filesystem::path record;
    std::ostringstream printed;
};

void ExpectPassed(const RunResult& result) {
    EXPECT_TRUE(result.passed) << result.Describe("script");
}

// The line counts from 1 within the script. The text given need only be a part of the message, so
// a case can leave out what varies, such as a path or a player code.
void ExpectFailedAt(const RunResult& result, int line, std::string_view says, std::string_view script) {
    EXPECT_FALSE(result.passed) << script;
    EXPECT_EQ(result.line, line) << script << "\n" << result.Describe("script");
    EXPECT_NE(result.message.find(says), std::string::npos) << script << "\n" << result.Describe("script");
}

/// Signs a guest in from the check scene, and logs it in.
constexpr std::string_view SIGNED_IN =
    "scene ServerCheck\n"
    "tap Guest\n"
    "until \"Guest: 200\" 1\n"
    "tap Login\n"
    "until \"Login: 200\" 1\n";

// Losing a reply leaves the server's work done: the record already holds 100 while the game sees
// no answer, and the second save brings it to 200. The wait of 4.5 s stops just short of the 5 s
// limit, so the timeout shows within the second that follows. A network that is down gives a
// message of its own, well before that limit.
TEST_F(PlayOnServer, ALostReplyTimesOutThoughTheServerHandledItAndTheNextGetsThrough) {
    ExpectPassed(Run(std::string(SIGNED_IN) + "network lose /player/save\n"
                                              "tap Save\n"
                                              "wait 4.5\n"
                                              "expect \"Save: waiting\"\n"
                                              "until \"Save: no reply (Timed out after 5 s)\" 1\n"
                                              "expect record gold == 100\n"
                                              "tap Save\n"
                                              "until \"Save: 200\" 1\n"
                                              "expect record gold == 200\n"
                                              "network down\n"
                                              "tap Time\n"
                                              "until \"Time: no reply (No network)\" 1\n"
                                              "network up\n"
                                              "tap Time\n"
                                              "until \"Time: 200 at \" 1\n"));
    // Only the path named loses its reply.
    ExpectPassed(Run("scene ServerCheck\nnetwork lose /player/save\ntap Time\nuntil \"Time: 200\" 1\n"));
}

// `me` still stands for the banned player after the quit, so the operator can lift the ban while
// no game runs. A ban turns away saves as well as logins. Maintenance goes on only after the guest
// has signed in, so the 503 is the login's own answer.
TEST_F(PlayOnServer, TheOperatorActsOnTheServerAndMeIsThePlayerWhoLoggedIn) {
    ExpectPassed(Run(std::string(SIGNED_IN) + "operator ban me --reason \"Cheating\"\n"
                                              "tap Login\n"
                                              "until \"Login: 403\" 1\n"
                                              "tap Save\n"
                                              "until \"Save: 403\" 1\n"
                                              "quit\n"
                                              "operator unban me\n"
                                              "launch\n"
                                              "scene ServerCheck\n"
                                              "tap Guest\n"
                                              "until \"Guest: 200\" 1\n"
                                              "operator maintenance on --message \"Back soon\"\n"
                                              "tap Login\n"
                                              "until \"Login: 503\" 1\n"));
    struct Case {
        const char* script;
        int line;
        const char* says;
    };
    for (const auto& [script, line, says] : {
             Case{"operator ban me", 1, "`me` stands for no one yet: no player has logged in"},
             {"operator unban 0000000000", 1, "no player has the code 0000000000"},
             {"operator min-version 1.x", 1, "'1.x' is no version of dotted numbers"},
         }) {
        ExpectFailedAt(Run(script), line, says, script);
    }
}

TEST_F(PlayOnServer, LaunchAfterHoursMovesTheServersClockOnWithTheGames) {
    // The hours add up from launch to launch: 24 lands on the same time the next day, and 1.5 more
    // turns 10:00 into 11:30. Times are matched to the minute, so the moments the script itself
    // takes do not show.
    ExpectPassed(
        Run("scene ServerCheck\n"
            "tap Time\n"
            "until \"Time: 200 at 2026-03-02 10:00\" 1\n"
            "quit\n"
            "launch after 24\n"
            "scene ServerCheck\n"
            "tap Time\n"
            "until \"Time: 200 at 2026-03-03 10:00\" 1\n"
            "quit\n"
            "launch after 1.5\n"
            "scene ServerCheck\n"
            "tap Time\n"
            "until \"Time: 200 at 2026-03-03 11:30\" 1\n"));
}

TEST_F(PlayOnServer, ALaunchFindsThePreferencesTheLastOneSaved) {
    ExpectPassed(
        Run("scene Launches\n"
            "expect \"launch 1, found 0\"\n"
            "quit\n"
            "launch\n"
            "scene Launches\n"
            "expect \"launch 2, found 1\"\n"));
}

// `kept` stands for the value that `keep` stored for the same field, and a number may be added to
// it.
TEST_F(PlayOnServer, AKeptValueOutlivesAQuitAndTellsAChangeFromNone) {
    WriteFile(folder / "kept.json", R"({"gold": 500, "level": 7})");
    ExpectPassed(
        Run("record kept.json\n"
            "keep record gold\n"
            "quit\n"
            "launch\n"
            "expect record gold == kept\n"
            "expect record gold == kept + 0\n"));
    const std::string changed = std::string(SIGNED_IN) +
                                "tap Save\n"
                                "until \"Save: 200\" 1\n"
                                "keep record gold\n"
                                "tap Save\n"
                                "until \"Save: 200\" 1\n"
                                "expect record gold == kept\n";
    ExpectFailedAt(Run(changed), 11, "record gold is 200, not == 100", changed);
    // The last "kept" is the one in the final check. 100 + 100 equals the 200 in the record, and
    // the case after this one, at 199, shows that the sum is compared exactly.
    const std::string added = std::string(changed).replace(changed.rfind("kept"), 4, "kept + 100");
    ExpectPassed(Run(added));
    const std::string tooFew = std::string(changed).replace(changed.rfind("kept"), 4, "kept + 99");
    ExpectFailedAt(Run(tooFew), 11, "record gold is 200, not == 199", tooFew);
    // The record has a level of 7, but none was kept: the check has to fail and say so, not
    // compare with some default.
    const std::string never = "record kept.json\nexpect record level == kept\n";
    ExpectFailedAt(Run(never), 2, "record level was never kept", never);
}

TEST_F(PlayOnServer, ARecordStartsAsAGuestWhoseRecordHasDefaultsForWhatItLeavesOut) {
    WriteFile(folder / "partial.json", R"({"gold": 500, "level": 7, "heroName": "Brightblade"})");
    // attack, critChance, tutorialCompleted and questData are not in the file, so their values are
    // the record's defaults. Bounds of 6 and 8 around the level try both order signs. The script
    // never logs in, yet `me` works on its last line, because the record line has already made the
    // guest a player.
    const std::string script =
        "record partial.json\n"
        "expect record gold == 500\n"
        "expect record level > 6\n"
        "expect record level < 8\n"
        "expect record attack == 120\n"
        "expect record critChance == 0.05\n"
        "expect record heroName == \"Brightblade\"\n"
        "expect record tutorialCompleted == false\n"
        "expect record questData == null\n"
        "print record\n"
        "operator ban me\n";
    ExpectPassed(Run(script));
    // Copied, because the next run empties the stream.
    const std::string first = printed.str();
    Result<PlayerSaveData> shown = json::Read<PlayerSaveData>(first);
    ASSERT_TRUE(shown) << shown.error << " in " << first;
    // The first newline is also the last character, so the print is a single line.
    EXPECT_EQ(first.find('\n'), first.size() - 1) << "one line: " << first;
    // Starts from the defaults and sets the three fields of the file. The server picks the player
    // code, so only its length is checked before it is copied over. The records are then compared
    // whole, and a change to another field would show.
    PlayerSaveData expected;
    expected.gold = 500;
    expected.level = 7;
    expected.heroName = "Brightblade";
    EXPECT_EQ(shown->uid.size(), 10u) << "the server's player code: " << shown->uid;
    expected.uid = shown->uid;
    EXPECT_EQ(*shown, expected);

    ExpectPassed(Run(script));
    EXPECT_EQ(printed.str(), first) << "the same seed gives the same run";

    // From the command line, without a hero name: the server's own stands.
    WriteFile(folder / "rich.json", R"({"diamond": 9000})");
    // The path now goes in with the runner's options, so the script needs no record line and its
    // first check already finds the record.
    record = folder / "rich.json";
    ExpectPassed(Run("expect record diamond == 9000\nexpect record gold == 0\nprint record\n"));
    Result<PlayerSaveData> rich = json::Read<PlayerSaveData>(printed.str());
    ASSERT_TRUE(rich) << rich.error;
    EXPECT_TRUE(rich->heroName.starts_with("Zorvane#")) << rich->heroName;
    EXPECT_NE(rich->heroName, PlayerSaveData().heroName) << "the name the server gave, not the record's default";
}

TEST_F(PlayOnServer, ARecordedGuestIsRememberedAsSignedInFromLaunchToLaunch) {
    // Shows that a plain run remembers nobody, so the guest found below must come from the record
    // line.
    ExpectPassed(Run("scene Session\nexpect \"nobody is remembered\"\n"));
    WriteFile(folder / "partial.json", R"({"gold": 500})");
    ExpectPassed(
        Run("record partial.json\n"
            "scene Session\n"
            "expect \"a guest is remembered\"\n"
            "quit\n"
            "launch\n"
            "scene Session\n"
            "expect \"a guest is remembered\"\n"));
}

TEST_F(PlayOnServer, TheRecordIsTheGamesAsASaveMadeNowWouldHoldItAndTheServersWhileTheGameHoldsNone) {
    WriteFile(folder / "partial.json", R"({"gold": 500})");
    // The record has two sources here. Before the scene the game holds none, so the server's 500
    // counts. In the scene it is the game's own, loaded with 5 and raised to 42 by the save hook.
    // After the quit it is the server's again, still 500, as nothing was uploaded. Checking and
    // printing must not mark the record as changed, and the short wait gives the label time to
    // show it if they did.
    ExpectPassed(
        Run("record partial.json\n"
            "expect record gold == 500\n"
            "scene Saves\n"
            "expect \"unchanged\"\n"
            "expect record gold == 42\n"
            "print record\n"
            "wait 0.1\n"
            "expect \"unchanged\"\n"
            "quit\n"
            "expect record gold == 500\n"));
    // The comma ends the number, so a gold of 420 would not pass.
    EXPECT_NE(printed.str().find(R"("gold":42,)"), std::string::npos) << printed.str();
}

TEST_F(PlayOnServer, RecordsAndTheirChecksSayWhatIsWrong) {
    WriteFile(folder / "partial.json", R"({"gold": 500})");
    // Breaks off after the colon, so it cannot be parsed at all. The next file parses, but has a
    // text where gold needs an integer, and its message names the field.
    WriteFile(folder / "broken.json", R"({"gold": )");
    WriteFile(folder / "wrong.json", R"({"gold": "lots"})");
    WriteFile(folder / "nameless.json", R"({"heroName": ""})");
    struct Case {
        const char* script;
        int line;
        const char* says;
    };
    // A bad file fails on the record line, a bad check on the line after it. Values are not
    // converted: the number 500 does not equal the text "500", and a name cannot be ordered
    // against 3. The last script logs in without saving, so there is a player and still no record.
    for (const auto& [script, line, says] : {
             Case{"record missing.json", 1, "cannot read the record "},
             {"record broken.json", 1, "broken.json: "},
             {"record wrong.json", 1, "gold: expected an integer"},
             {"record nameless.json", 1, "the record's heroName \"\""},
             {"record partial.json\nexpect record gold < 100", 2, "record gold is 500, not < 100"},
             {"record partial.json\nexpect record gold == \"500\"", 2, "record gold is 500, not == \"500\""},
             {"record partial.json\nexpect record heroName > 3", 2, "record heroName is \"Zorvane#"},
             {"record partial.json\nexpect record riches == 1", 2, "the record has no riches"},
             {"record partial.json\nexpect record gold.bags == 1", 2, "the record has no gold.bags: gold is 500"},
             {"record partial.json\nexpect record questData.daily == 1", 2,
              "the record has no questData.daily: questData is null"},
             {"expect record gold == 0", 1, "no player has logged in yet, so there is no record"},
             {"scene ServerCheck\ntap Guest\nuntil \"Guest: 200\" 1\ntap Login\nuntil \"Login: 200\" 1\nprint record",
              6, "the server holds no record of player "},
         }) {
        ExpectFailedAt(Run(script), line, says, script);
    }
    // Set after the loop, so the cases above run without it. Naming the record twice is refused
    // even when both name the same file.
    record = folder / "partial.json";
    ExpectFailedAt(Run("record partial.json"), 1, "--record and the script's record line both name a record", "both");
}

} // namespace
} // namespace ostras::playtest
