/*
 * Checks how the tower and its gods are read from JSON, using a temporary content folder that
 * holds one god file and one tower file. ReadWith writes both texts and returns what
 * PantheonLibrary::Read makes of them, either a library or an error text. One test reads a good
 * pair and looks at values and defaults; the other breaks one thing at a time and looks for the
 * file and the place in the error. The item catalogue is loaded from the real content first,
 * because reward ids are checked against it.
 */
#include "game/modes/pantheon/PantheonLibrary.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/scene/Engine.h"
#include "game/items/ItemDatabase.h"
#include "tests/host/services/TemporaryFolder.h"

namespace ostras {
namespace {

// The text carries no id. Floors find this god as "ares", the name of the file ReadWith puts it
// in. It leaves out attack, whose default of 100 is checked below.
constexpr const char* GOD = R"({"bossName": "Ares", "avatar": "enrage", "maxHP": 9000, "critChance": 0.1})";
// The time limit is left out so that its default of 30 can be checked. Only the second floor names
// a difficulty.
constexpr const char* TOWER = R"({"floors": [
    {"floor": 1, "boss": "ares", "rewards": [{"itemId": "diamond", "amount": 100}]},
    {"floor": 2, "boss": "ares", "difficulty": "Hard", "rewards": [{"itemId": "awakening_stone", "amount": 5}]}]})";

class PantheonLibraryTest : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so a catalogue that did not load is
    // not mistaken for bad reward ids.
    void SetUp() override { ASSERT_TRUE(ItemDatabase::Load(Content::Root())); }
    void TearDown() override { Engine::Shutdown(); }

    /// A content folder of one god and a tower, either replaced by the text given.
    Result<PantheonLibrary> ReadWith(std::string_view god, std::string_view tower) {
        std::filesystem::create_directories(folder / "pantheon/gods");
        WriteFile(folder / "pantheon/gods/ares.json", god);
        WriteFile(folder / "pantheon/tower.json", tower);
        return PantheonLibrary::Read(folder.Path());
    }

    TemporaryFolder folder;
};

TEST_F(PantheonLibraryTest, ReadsTheTowerAndItsGods) {
    Result<PantheonLibrary> read = ReadWith(GOD, TOWER);
    // Asserted, not expected, because the lines below reach into the library, which is there only
    // when the read succeeded.
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read->tower.timeLimit, 30.0f);
    EXPECT_EQ(read->tower.MaxFloor(), 2);
    ASSERT_TRUE(read->tower.GetFloor(2));
    EXPECT_EQ(read->tower.GetFloor(2)->difficulty, PantheonDifficulty::Hard);
    // A floor above the top gives null, which callers have to check for.
    EXPECT_EQ(read->tower.GetFloor(3), nullptr);
    ASSERT_TRUE(read->GodOf(1));
    EXPECT_EQ(read->GodOf(1)->bossName, "Ares");
    EXPECT_EQ(read->GodOf(1)->attack, 100.0f) << "a stat left out keeps its default";
    // Find takes the floor number, counted from one, while floors is indexed from zero, so Find(2)
    // and floors[1] are the same floor.
    EXPECT_EQ(PantheonPayTableOf(read->tower).Find(2)->rewards, read->tower.floors[1].rewards);
}

TEST_F(PantheonLibraryTest, RefusesABadFileNamingItAndThePlace) {
    // The doubled braces are fmt's way to write a single one, which leaves two places to fill.
    auto floors = [](std::string_view first, std::string_view second) {
        return fmt::format(R"({{"floors": [{}, {}]}})", first, second);
    };
    // A sound first floor puts the fault of most tower cases in the second entry, hence the
    // floors[1] in the expected errors.
    const std::string one = R"({"floor": 1, "boss": "ares"})";
    struct Case {
        std::string god, tower, said;
    };
    // Floor numbers must run from one without a gap or repeat: the entry at index 1 has to be
    // floor 2, so both 3 and 1 are refused. A reward can fail in two ways: "nothing" is not in the
    // catalogue at all, while "exp" is known but cannot be paid out. Misspelt keys such as "flors"
    // are refused too, and not passed over in favour of a default.
    for (const auto& [god, tower, said] : {
             Case{GOD, floors(one, R"({"floor": 3, "boss": "ares"})"),
                  "pantheon/tower.json: floors[1].floor: expected 2, got 3"},
             {GOD, floors(one, one), "pantheon/tower.json: floors[1].floor: expected 2, got 1"},
             {GOD, floors(one, R"({"floor": 2, "boss": "zeus"})"),
              "pantheon/tower.json: floors[1].boss: no god \"zeus\""},
             {GOD, floors(one, R"({"floor": 2})"), "pantheon/tower.json: floors[1].boss: the floor has no god"},
             {GOD, floors(one, R"({"floor": 2, "boss": "ares", "rewards": [{"itemId": "gold", "amount": 0}]})"),
              "pantheon/tower.json: floors[1].rewards[0].amount"},
             {GOD, floors(one, R"({"floor": 2, "boss": "ares", "rewards": [{"itemId": "exp", "amount": 9}]})"),
              "pantheon/tower.json: floors[1].rewards[0].itemId: \"exp\" is neither a stock item nor a currency"},
             {GOD,
              floors(one, R"({"floor": 2, "boss": "ares", "rewards": [{"itemId": "divinesword_b1", "amount": 1}]})"),
              "is neither a stock item nor a currency"},
             {GOD, floors(one, R"({"floor": 2, "boss": "ares", "rewards": [{"itemId": "nothing", "amount": 1}]})"),
              "floors[1].rewards[0].itemId: \"nothing\" is not an item of the catalogue"},
             {GOD, R"({"timeLimit": 0, "floors": [{"floor": 1, "boss": "ares"}]})", "pantheon/tower.json: timeLimit"},
             {GOD, R"({"floors": []})", "pantheon/tower.json: floors: the tower has none"},
             {GOD, R"({"floors": [{"floor": 1, "boss": "ares", "difficulty": "Easy"}]})", "pantheon/tower.json"},
             {GOD, R"({"flors": []})", "pantheon/tower.json: flors"},
             {R"({"bossName": ""})", TOWER, "pantheon/gods/ares.json: bossName"},
             {R"({"bossName": "Ares", "critChance": 1.5})", TOWER, "pantheon/gods/ares.json: critChance"},
             {R"({"bossName": "Ares", "maxHP": 0})", TOWER, "pantheon/gods/ares.json: maxHP"},
             {R"({"bossName": "Ares", "bossTemplate": "nobody"})", TOWER,
              "pantheon/gods/ares.json: bossTemplate: no body \"nobody\""},
             {R"({"bossName": "Ares", "hp": 5})", TOWER, "pantheon/gods/ares.json: hp"},
         }) {
        Result<PantheonLibrary> read = ReadWith(god, tower);
        ASSERT_FALSE(read) << tower << " " << god;
        // Just a part of the message is compared, so its wording around the file and place may
        // change.
        EXPECT_NE(read.error.find(said), std::string::npos) << read.error;
    }
}

} // namespace
} // namespace ostras
