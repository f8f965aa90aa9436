/*
 * Feeds short scripts to ParseScript and compares the commands or errors that come back; no
 * command is run. Good lines mostly go through Only, which expects exactly one command and no
 * error, so the tests can look straight at its fields. Bad lines go to ParseScript directly, where
 * the error's line number and a piece of its message are checked. Most cases sit in tables inside
 * the tests, and the script line is streamed into their checks so a failure shows which row broke.
 * A change to the script's grammar or to the wording of an error has to be matched here.
 */
#include "tools/playtest/Script.h"

#include <gtest/gtest.h>

#include "base/Json.h"

namespace ostras::playtest {
namespace {

// Parses a line that must hold a single valid command and returns that command. The checks are
// EXPECT rather than ASSERT because ASSERT can only be used in functions returning void. When
// nothing was parsed the caller gets a default Command, so its own checks fail with a message
// instead of reading past the end of an empty list.
Command Only(std::string_view line) {
    const Script script = ParseScript(line);
    EXPECT_TRUE(script.errors.empty()) << line << ": " << (script.errors.empty() ? "" : script.errors[0].message);
    EXPECT_EQ(script.commands.size(), 1u) << line;
    return script.commands.empty() ? Command{} : script.commands[0];
}

// Pins how the parts of a line are spread over a command's fields. What the player's interface is
// searched for lands in target, other words in text, and times in seconds; a field the command
// doesn't use has to stay empty or zero, which catches an argument stored in the wrong place.
TEST(PlayScript, ReadsEachCommandWithItsArguments) {
    struct Case {
        const char* line;
        CommandKind kind;
        const char* target;
        const char* text;
        // Holds the length of a hold or wait, the time limit of an until, or the delay of a
        // launch, which the script writes in hours.
        double seconds;
    };
    for (const auto& [line, kind, target, text, seconds] : {
             // Only the first row spells out Case, since the list's element type is deduced from
             // it and the bare braces after it convert to that type. Rows worth knowing: an until
             // without a number gets UNTIL_SECONDS; "launch after 24" becomes 24 * 3600 = 86400
             // seconds and 0.5 becomes 1800; and quotes keep a word from being read as grammar, so
             // expect "no" looks for that text while expect no Popup is the negated check.
             Case{"tap Close", CommandKind::Tap, "Close", "", 0.0},
             {"tap \"Claim all\"", CommandKind::Tap, "\"Claim all\"", "", 0.0},
             {"tap Shop/Offers/\"Buy\"", CommandKind::Tap, "Shop/Offers/\"Buy\"", "", 0.0},
             {"hold Attack 1.5", CommandKind::Hold, "Attack", "", 1.5},
             {"type Name \"Ada \\\"the\\\" \\\\ Brave\"", CommandKind::Type, "Name", "Ada \"the\" \\ Brave", 0.0},
             {"wait 2", CommandKind::Wait, "", "", 2.0},
             {"away 0.5", CommandKind::Away, "", "", 0.5},
             {"until \"Victory\"", CommandKind::Until, "\"Victory\"", "", UNTIL_SECONDS},
             {"until Boss/Bar 12.5", CommandKind::Until, "Boss/Bar", "", 12.5},
             {"until scene Town 3", CommandKind::UntilScene, "", "Town", 3.0},
             {"until scene Town", CommandKind::UntilScene, "", "Town", UNTIL_SECONDS},
             {"until world \"arcane_nova\" 2", CommandKind::UntilWorld, "", "arcane_nova", 2.0},
             {"expect world \"astral_well_field\"", CommandKind::ExpectWorld, "", "astral_well_field", 0.0},
             {"expect no world \"mana_bulwark_shield\"", CommandKind::ExpectNoWorld, "", "mana_bulwark_shield", 0.0},
             {"expect \"Gold\"", CommandKind::Expect, "\"Gold\"", "", 0.0},
             {"expect no Popup", CommandKind::ExpectNo, "Popup", "", 0.0},
             {"expect \"no\"", CommandKind::Expect, "\"no\"", "", 0.0},
             {"expect log \"[Save] Saved\"", CommandKind::ExpectLog, "", "[Save] Saved", 0.0},
             {"look shop-front_2", CommandKind::Look, "", "shop-front_2", 0.0},
             {"print ui", CommandKind::PrintUi, "", "", 0.0},
             {"scene KitShowcase", CommandKind::Scene, "", "KitShowcase", 0.0},
             {"quit", CommandKind::Quit, "", "", 0.0},
             {"launch", CommandKind::Launch, "", "", 0.0},
             {"launch after 24", CommandKind::Launch, "", "", 86400.0},
             {"launch after 0.5", CommandKind::Launch, "", "", 1800.0},
             {"record saves/level-7.json", CommandKind::Record, "", "saves/level-7.json", 0.0},
             {"record \"my saves/a.json\"", CommandKind::Record, "", "my saves/a.json", 0.0},
             {"network lose /player/save", CommandKind::Network, "", "/player/save", 0.0},
             {"expect record questData.daily.0 == 3", CommandKind::ExpectRecord, "", "questData.daily.0", 0.0},
             {"print record", CommandKind::PrintRecord, "", "", 0.0},
         }) {
        const Command command = Only(line);
        EXPECT_EQ(command.kind, kind) << line;
        // Describe puts the quotes back around a quoted last part, which is why the expected
        // targets carry them, whereas text is expected with its quotes and escapes already
        // removed.
        EXPECT_EQ(command.target.Describe(), target) << line;
        EXPECT_EQ(command.text, text) << line;
        // Exact comparison of doubles works because the table's fractions, such as 0.5, 1.5 and
        // 12.5, have exact binary forms. A row with 0.1 hours could miss by a rounding step.
        EXPECT_EQ(command.seconds, seconds) << line;
    }
}

// Covers the fields the general table leaves out: the network change, the device's sign-in, the
// operator's order, and the comparison and value of a record check.
TEST(PlayScript, ReadsTheNetworkTheOperatorAndTheRecordsChecks) {
    EXPECT_EQ(Only("network up").network, NetworkChange::Up);
    EXPECT_EQ(Only("network down").network, NetworkChange::Down);
    EXPECT_EQ(Only("network lose /auth/login").network, NetworkChange::Lose);
    // The quoted password shows that quotes join words into one argument; without them "words"
    // would be a separate one.
    const Command device = Only("device sign-in vel@ostras.test \"two words\"");
    EXPECT_EQ(device.kind, CommandKind::Device);
    EXPECT_EQ(device.device.email, "vel@ostras.test");
    EXPECT_EQ(device.device.password, "two words");

    struct Order {
        const char* line;
        OperatorAction action;
        const char* argument;
        const char* message;
        const char* endsAt;
    };
    for (const auto& [line, action, argument, message, endsAt] : {
             // The options may be left out and then stay empty. The text of --reason lands in
             // message just as that of --message does, while an announcement's text is the
             // argument itself. The end time is compared as the text that was written. For mail
             // and pack only the player is compared here, not the item or the count.
             Order{"operator maintenance on", OperatorAction::Maintenance, "on", "", ""},
             {"operator maintenance on --ends-at 2026-03-02T12:00:00Z --message \"Back at noon\"",
              OperatorAction::Maintenance, "on", "Back at noon", "2026-03-02T12:00:00Z"},
             {"operator maintenance off", OperatorAction::Maintenance, "off", "", ""},
             {"operator min-version 1.4.2", OperatorAction::MinVersion, "1.4.2", "", ""},
             {"operator announce \"Double gold today\"", OperatorAction::Announce, "Double gold today", "", ""},
             {"operator ban me --reason \"Cheating\"", OperatorAction::Ban, "me", "Cheating", ""},
             {"operator unban 1234567890", OperatorAction::Unban, "1234567890", "", ""},
             {"operator mail me diamond 500", OperatorAction::Mail, "me", "", ""},
             {"operator pack me crystal1000", OperatorAction::Pack, "me", "", ""},
         }) {
        const Command command = Only(line);
        EXPECT_EQ(command.kind, CommandKind::Operator) << line;
        EXPECT_EQ(command.order.action, action) << line;
        EXPECT_EQ(command.order.argument, argument) << line;
        EXPECT_EQ(command.order.message, message) << line;
        EXPECT_EQ(command.order.endsAt, endsAt) << line;
    }

    struct Check {
        const char* line;
        Comparison comparison;
        const char* value;
    };
    for (const auto& [line, comparison, value] : {
             // Values are compared in their written JSON form, which shows type and content at
             // once: 120 is a number, while "123" in quotes must remain a string and come out with
             // its quotes. The raw string literals spell out the escapes that the writer has to
             // produce again.
             Check{"expect record gold == 120", Comparison::Equal, "120"},
             {"expect record gold > -3", Comparison::Greater, "-3"},
             {"expect record critChance < 0.25", Comparison::Less, "0.25"},
             {"expect record heroName == \"Ada \\\"the\\\" Brave\"", Comparison::Equal, R"("Ada \"the\" Brave")"},
             {"expect record tutorialCompleted == true", Comparison::Equal, "true"},
             {"expect record activeTitle == null", Comparison::Equal, "null"},
             {"expect record uid == \"123\"", Comparison::Equal, R"("123")"},
         }) {
        const Command command = Only(line);
        EXPECT_EQ(command.comparison, comparison) << line;
        Result<std::string> written = json::Write(command.value);
        // A failed write turns into an empty string, which matches no row, so it shows up as a
        // failure of that row.
        EXPECT_EQ(written.ValueOr(""), value) << line;
    }
    // This number is 2^53 + 1, the first whole number a double can't hold. Had the parser gone
    // through a double, it would come back as 9007199254740992.
    EXPECT_EQ(Only("expect record gold == 9007199254740993").value.AsInt64(), 9007199254740993)
        << "a 64-bit value stays exact";
    // Here the right side isn't a literal but the word kept plus an offset, so the flag and the
    // offset are stored apart.
    const Command more = Only("expect record gold == kept + 345600");
    EXPECT_TRUE(more.kept);
    EXPECT_EQ(more.keptPlus, 345600);
}

// Slashes outside quotes separate the names, outermost first, and the last part is held on its own
// without its quotes. The text flag remembers whether that part was quoted, the one thing that
// tells a text from a name once the quotes are gone.
TEST(PlayScript, ATargetSplitsIntoNamesAboveAndALastPart) {
    const Command command = Only("tap Window/Footer/\"OK / Close\"");
    EXPECT_EQ(command.target.ancestors, (std::vector<std::string>{"Window", "Footer"}));
    EXPECT_EQ(command.target.last, "OK / Close") << "a slash inside quotes belongs to the text";
    EXPECT_TRUE(command.target.text);
    EXPECT_FALSE(Only("tap Window/Close").target.text);
}

// Key names ignore case when read, but NameOf writes one fixed spelling. A digit in a script maps
// to a Digit key, and an optional number after the key becomes its seconds.
TEST(PlayScript, KeysGoByNameInAnyCase) {
    EXPECT_EQ(Only("key Escape").key, Key::Escape);
    EXPECT_EQ(Only("key escape").key, Key::Escape);
    EXPECT_EQ(Only("key 1").key, Key::Digit1);
    EXPECT_EQ(Only("key W 1.5").key, Key::W);
    EXPECT_DOUBLE_EQ(Only("key W 1.5").seconds, 1.5) << "held that long";
    EXPECT_EQ(NameOf(Key::LeftShift), "LeftShift");
    // Whatever NameOf writes must be readable again by KeyNamed, or a printed key name couldn't be
    // pasted back into a script.
    EXPECT_EQ(KeyNamed(NameOf(Key::Backspace)), Key::Backspace);
}

// The first number is x and the second is y. The value 1 shows that the end of the range is
// included; the table of bad lines holds 1.5 and -2, which lie outside.
TEST(PlayScript, TheStickLeansRightAndUpWithinOne) {
    const Command command = Only("stick -0.5 1");
    EXPECT_EQ(command.kind, CommandKind::Stick);
    EXPECT_FLOAT_EQ(command.stick.x, -0.5f);
    EXPECT_FLOAT_EQ(command.stick.y, 1.0f);
}

TEST(PlayScript, CommentsAndBlankLinesAreSkippedButCounted) {
    const Script script = ParseScript(
        "# a journey\n"
        "\n"
        "tap \"#1 hero\"   # the quoted # is text\n"
        "   \t\r\n"
        "wait 1 # and so on\r\n");
    // The two ASSERTs stop the test before the indexing below could run past the end of a shorter
    // list.
    ASSERT_TRUE(script.errors.empty());
    ASSERT_EQ(script.commands.size(), 2u);
    EXPECT_EQ(script.commands[0].line, 3);
    EXPECT_EQ(script.commands[0].target.last, "#1 hero");
    // The written form loses the trailing comment and the spaces before it, but the # inside the
    // quotes stays.
    EXPECT_EQ(script.commands[0].written, "tap \"#1 hero\"");
    EXPECT_EQ(script.commands[1].line, 5);
    EXPECT_EQ(script.commands[1].written, "wait 1");
}

TEST(PlayScript, EveryBadLineIsNamedWithItsNumberAndWhatIsWrong) {
    struct Case {
        const char* line;
        // A fragment the message has to contain, not the whole message, so the rest of the wording
        // is free to change.
        const char* says;
    };
    for (const auto& [line, says] : {
             // Numbers are held to a plain form: 1e3, inf and 2s are refused as seconds even
             // though common number parsers would accept all or part of them. Record values follow
             // other rules, where 1e999 is refused because it's beyond the range of a double. The
             // quoting rows matter as well: a quoted number isn't a number, a scene's name must
             // not be quoted, and a world object's name must be.
             Case{"tapp Close", "there is no command 'tapp'"},
             {"tap", "tap needs what to tap"},
             {"tap Close now", "tap takes nothing after this"},
             {"tap \"Close", "a quote is left open"},
             {"tap \"a\\nb\"", "a backslash in quotes escapes only"},
             {"tap Window//Close", "has an empty part"},
             {"tap \"\"", "has an empty part"},
             {"tap \"Shop\"/Buy", "only the last part of a target can be a quoted text"},
             {"tap Shop\"Buy\"", "a quoted text must be a whole part of a target"},
             {"\"tap\" Close", "a line starts with a command"},
             {"hold Attack", "hold needs how long in seconds"},
             {"wait soon", "'soon' is no number of seconds"},
             {"wait -1", "'-1' is no number of seconds"},
             {"wait 1e3", "'1e3' is no number of seconds"},
             {"wait 2s", "'2s' is no number of seconds"},
             {"wait inf", "'inf' is no number of seconds"},
             {"wait \"2\"", "a quoted text is no number of seconds"},
             {"until scene", "until needs a scene's name"},
             {"expect world Shield", "expect needs a world object's name in quotes"},
             {"until Boss 5 more", "until takes nothing after this"},
             {"type Name hello", "type needs the text to type in quotes"},
             {"key Esc", "there is no key 'Esc'; the keys are W, A,"},
             {"key W soon", "'soon' is no number of seconds"},
             {"key W 1 more", "key takes nothing after this"},
             {"stick 1", "stick needs how far up, from -1 to 1"},
             {"stick 1.5 0", "'1.5' is no deflection from -1 to 1"},
             {"stick 0 -2", "'-2' is no deflection from -1 to 1"},
             {"stick 0 1e0", "'1e0' is no deflection from -1 to 1"},
             {"stick 0 1 more", "stick takes nothing after this"},
             {"expect log Saved", "expect needs a part of the log line in quotes"},
             {"look ../../etc/x", "cannot name a picture"},
             {"look .hidden", "cannot name a picture"},
             {"print everything", "print needs what to print: ui or record"},
             {"scene \"Town\"", "scene needs a scene's name, without quotes"},
             {"quit now", "quit takes nothing after this"},
             {"launch later", "launch takes nothing after this"},
             {"launch after", "launch needs a number of hours"},
             {"launch after -2", "'-2' is no number of hours"},
             {"launch after 100000", "launch after waits at most 87600 hours"},
             {"record", "record needs the file of the record"},
             {"record a.json", "record comes first in a script"},
             {"network", "network needs up, down or lose PATH"},
             {"network sideways", "network is up, down or lose PATH, not 'sideways'"},
             {"network lose player/save", "'player/save' is no path of the server"},
             {"network up now", "network takes nothing after this"},
             {"device sign-out", "a device can only sign-in, not 'sign-out'"},
             {"device sign-in vel@ostras.test", "device needs its password"},
             {"operator", "operator needs a subcommand"},
             {"operator dance", "there is no operator subcommand 'dance'"},
             {"operator maintenance maybe", "operator maintenance is on or off, not 'maybe'"},
             {"operator maintenance on --until noon", "operator maintenance takes --message TEXT, --ends-at TEXT"},
             {"operator maintenance on --message", "operator needs a value after --message"},
             {"operator ban", "operator needs a player code, or me"},
             {"operator unban me --reason \"x\"", "operator unban takes nothing more"},
             {"operator announce", "operator needs the announcement"},
             {"operator mail me diamond", "operator needs how many"},
             {"operator mail me diamond 5x", "operator mail takes a count of 1 or more, not '5x'"},
             {"operator mail me diamond 0", "operator mail takes a count of 1 or more, not '0'"},
             {"expect record", "expect needs a dotted path into the record"},
             {"expect record .gold == 1", "'.gold' is no dotted path into the record"},
             {"expect record quest-data == 1", "'quest-data' is no dotted path into the record"},
             {"expect record gold >= 1", "'>=' is no comparison: ==, < or >"},
             {"expect record gold ==", "expect record needs a value to compare with"},
             {"expect record gold == lots", "'lots' is no value"},
             {"expect record gold == 1e999", "'1e999' is no value"},
             {"expect record heroName > \"A\"", "> compares numbers only"},
             {"expect record gold == 1 2", "expect takes nothing after this"},
             {"expect record gold == kept +", "kept + needs a whole number to add"},
             {"expect record gold == kept + 2.5", "kept + needs a whole number to add"},
         }) {
        const Script script = ParseScript(std::string("wait 1\n") + line);
        // Exactly one error is wanted, so a single mistake must not set off follow-up messages. As
        // an ASSERT it ends the whole test at the first row that breaks this, leaving later rows
        // unchecked.
        ASSERT_EQ(script.errors.size(), 1u) << line;
        EXPECT_EQ(script.errors[0].line, 2) << line;
        EXPECT_NE(script.errors[0].message.find(says), std::string::npos) << line << ": " << script.errors[0].message;
    }
}

TEST(PlayScript, ReportsEveryBadLineNotJustTheFirst) {
    const Script script = ParseScript("tap\nwait 1\nwait x\n");
    ASSERT_EQ(script.errors.size(), 2u);
    EXPECT_EQ(script.errors[0].line, 1);
    EXPECT_EQ(script.errors[1].line, 3);
    EXPECT_EQ(script.commands.size(), 1u);
}

} // namespace
} // namespace ostras::playtest
