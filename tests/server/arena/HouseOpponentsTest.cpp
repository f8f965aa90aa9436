/*
 * Checks the built-in arena opponents twice, first as the list the code builds and then as the
 * rows a server keeps of them. The list is sorted into one ladder per weapon type and affinity,
 * and the JSON texts in the snapshots are parsed back, so a text that its own record cannot read
 * shows up here. The seeded tests open the server, move the clock and open it again, to tell rows
 * left alone from rows written anew.
 */
#include "server/arena/HouseOpponents.h"

#include <map>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "rules/arena/SnapshotPower.h"
#include "rules/items/EnumText.h"
#include "rules/items/EquipmentSaveData.h"
#include "rules/items/RuneSaveData.h"
#include "rules/progression/AwakeningSaveData.h"
#include "tests/server/arena/ArenaHarness.h"

namespace ostras::server {
namespace {

// A text that does not parse marks the test as failed but does not stop it: the caller gets a
// default record and goes on, so one bad snapshot still lets the rest of the list be checked. The
// id is there to name the culprit in the message.
template <class Record>
Record Member(const std::string& text, const std::string& id) {
    Result<Record> read = json::Read<Record>(text);
    EXPECT_TRUE(read) << id << ": " << read.error << " in " << text;
    return read ? *std::move(read) : Record{};
}

TEST(HouseOpponents, LadderOfEveryWeaponFromANewHeroToTheTop) {
    const std::vector<HouseOpponent> house = HouseOpponents();
    ASSERT_EQ(house.size(), 5u * HOUSE_RUNGS);
    std::map<std::pair<std::string, std::string>, std::vector<const HouseOpponent*>> ladders;
    std::set<std::string> ids;
    std::set<std::string> names;
    for (const HouseOpponent& opponent : house) {
        const GhostSnapshot& ghost = opponent.snapshot;
        EXPECT_TRUE(ids.insert(opponent.opponentId).second) << opponent.opponentId;
        EXPECT_EQ(ghost.playerId, opponent.opponentId);
        EXPECT_TRUE(ghost.displayName.starts_with("House ")) << ghost.displayName;
        // Offered side by side, two house opponents must not look the same.
        EXPECT_TRUE(names.insert(ghost.displayName).second) << ghost.displayName;
        // The pointers lead into `house`, which is const and outlives the map. Rungs are kept in
        // the order HouseOpponents returned them, and the climb checked below depends on that
        // order.
        ladders[{ghost.weaponType, ghost.weaponAffinity}].push_back(&opponent);

        const auto stats = Member<GhostHeroStats>(ghost.heroStats, opponent.opponentId);
        // Power is worked out again from the parsed stats, so the published number must agree with
        // what the snapshot text carries.
        EXPECT_DOUBLE_EQ(opponent.power, SnapshotPower(stats));
        const auto skills = Member<SkillSnapshotData>(ghost.skillSnapshot, opponent.opponentId);
        EXPECT_GE(skills.skillSystemLevel, 1);
        for (const auto* levels : {&skills.activeSkillLevels, &skills.staffSkillLevels, &skills.scytheSkillLevels})
            EXPECT_EQ(levels->size(), 7u);
        EXPECT_EQ(skills.passiveRanks.size(), 36u);
        for (const auto* equipped :
             {&skills.swordEquippedSkills, &skills.staffEquippedSkills, &skills.scytheEquippedSkills}) {
            ASSERT_EQ(equipped->size(), 4u);
            // A set drops duplicates, so four left of four means that no skill is equipped twice.
            EXPECT_EQ(std::set<int32_t>(equipped->begin(), equipped->end()).size(), 4u);
            for (int32_t id : *equipped) EXPECT_TRUE(id >= 0 && id < 6) << id;
        }
        const auto gear = Member<EquipmentSaveData>(ghost.equipmentSnapshot, opponent.opponentId);
        EXPECT_TRUE(gear.hasItem[0]);
        EXPECT_EQ(EnumName(gear.weaponType[0]), ghost.weaponType);
        EXPECT_EQ(EnumName(gear.affinity[0]), ghost.weaponAffinity);
        // These two records are read just for the check inside Member; their contents are not
        // compared with anything.
        Member<AwakeningSaveData>(ghost.awakeningSnapshot, opponent.opponentId);
        Member<RuneSaveData>(ghost.sigilSnapshot, opponent.opponentId);
    }

    // The scythe comes with one affinity where sword and staff have two, which gives 2 + 2 + 1 = 5
    // ladders.
    const std::set<std::pair<std::string, std::string>> weapons{{"Sword", "Divine"},
                                                                {"Sword", "Godslayer"},
                                                                {"Staff", "Divine"},
                                                                {"Staff", "Godslayer"},
                                                                {"Scythe", "Godslayer"}};
    ASSERT_EQ(ladders.size(), weapons.size());
    for (const auto& [weapon, ladder] : ladders) {
        // Map keys are distinct, so an equal count together with this membership check proves the
        // two sets of weapons the same.
        EXPECT_TRUE(weapons.contains(weapon)) << weapon.first << " " << weapon.second;
        ASSERT_EQ(ladder.size(), static_cast<size_t>(HOUSE_RUNGS));
        for (size_t rung = 1; rung < ladder.size(); ++rung) {
            EXPECT_GT(ladder[rung]->power, ladder[rung - 1]->power) << weapon.first << " rung " << rung;
            EXPECT_GT(ladder[rung]->rating, ladder[rung - 1]->rating) << weapon.first << " rung " << rung;
        }
        // The first rung is a hero straight out of the opening: its stats are those of a new hero.
        const auto first = Member<GhostHeroStats>(ladder.front()->snapshot.heroStats, "first");
        EXPECT_FLOAT_EQ(first.maxHP, 3000.0f);
        EXPECT_FLOAT_EQ(first.attack, 120.0f);
        const auto gear = Member<EquipmentSaveData>(ladder.front()->snapshot.equipmentSnapshot, "first");
        // Slot 0 was found filled above, so a count of one means the weapon is all the hero wears.
        EXPECT_EQ(std::ranges::count(gear.hasItem, true), 1);
        const auto top = Member<SkillSnapshotData>(ladder.back()->snapshot.skillSnapshot, "top");
        EXPECT_EQ(top.passiveRanks.front(), 5);
        EXPECT_EQ(top.activeSkillLevels.front(), 15);
        EXPECT_GT(ladder.back()->power, 100.0 * ladder.front()->power);
    }
}

// GoogleTest does not let TEST and TEST_F share a suite name, hence a second name for the tests
// that need a server.
class HouseOpponentsSeeded : public ArenaHarness {};

TEST_F(HouseOpponentsSeeded, StoredWhenTheServerOpensAndLeftAloneWhenItOpensAgain) {
    const int64_t rungs = 5 * HOUSE_RUNGS;
    EXPECT_EQ(Count("SELECT COUNT(*) FROM arena_opponents WHERE house = 1 AND uid IS NULL"), rungs);
    // Five ladders but three types, since the affinity is not part of this count.
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT weapon_type) FROM arena_opponents WHERE house = 1"), 3);

    // The stored snapshot is the one handed out as the opponent, whole.
    {
        // The braces end the transaction before the server is opened again further down.
        Store::Transaction transaction = server->GetStore().Begin();
        std::optional<std::string> text = sql::OneText(
            transaction.Db(), "SELECT snapshot FROM arena_opponents WHERE opponent_id = 'house_scythe_godslayer_7'");
        ASSERT_TRUE(text);
        const auto ghost = Member<GhostSnapshot>(*text, "stored");
        EXPECT_EQ(ghost.playerId, "house_scythe_godslayer_7");
        EXPECT_EQ(ghost.weaponType, "Scythe");
    }

    // Without this hour a rewritten row would bear the same time as an untouched one, and the
    // check on updated_at could not tell them apart.
    Advance(3600);
    Open();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM arena_opponents WHERE house = 1"), rungs);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM arena_opponents WHERE updated_at <> ?", now.AddSeconds(-3600).UnixSeconds()),
              0);

    // A house build changed since (here: its rating moved by hand) is written anew.
    Exec("UPDATE arena_opponents SET rating = 1 WHERE opponent_id = 'house_sword_divine_0'");
    Open();
    // The list must begin with the lowest sword and divine rung, because front() stands for
    // 'house_sword_divine_0' here.
    EXPECT_EQ(Count("SELECT rating FROM arena_opponents WHERE opponent_id = 'house_sword_divine_0'"),
              HouseOpponents().front().rating);
}

} // namespace
} // namespace ostras::server
