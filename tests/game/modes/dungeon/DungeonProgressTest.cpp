/*
 * Checks the static table of highest cleared floors: how entries are raised, written out and
 * restored, and when the table is forgotten. It also covers the best Crucible damage, which is
 * kept in the save system's record and not in this table. Since the table outlives any object,
 * each test relies on the engine shutdown of the one before to start empty.
 */
#include "game/modes/dungeon/DungeonProgress.h"

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/services/Services.h"
#include "game/frame/SaveSystem.h"
#include "game/frame/account/CirrelAuthManager.h"

namespace ostras {
namespace {

class DungeonProgressTable : public testing::Test {
protected:
    // No service is supplied; the table needs none for these tests.
    void SetUp() override { Services::Install({}); }
    void TearDown() override { Engine::Shutdown(); }

    // The two lists pair by position, and they may differ in length on purpose.
    static DungeonProgressSaveData Saved(std::vector<std::string> ids, std::vector<int32_t> floors) {
        return {.dungeonIds = std::move(ids), .highestFloors = std::move(floors)};
    }
};

TEST_F(DungeonProgressTable, AnEntryIsOnlyEverRaised) {
    EXPECT_EQ(DungeonProgress::GetHighestFloor("gold_vault"), 0) << "never cleared";
    DungeonProgress::SetProgress("gold_vault", 12);
    // A floor of 0 raises nothing, yet it still creates the entry, which is why the saved form
    // below lists the Crucible with 0.
    DungeonProgress::SetProgress("crucible", 0);
    DungeonProgress::SetProgress("gold_vault", 7);
    DungeonProgress::SetProgress("", 40);
    DungeonProgress::SetProgress("abyssal_forge", 3);
    DungeonProgress::SetProgress("abyssal_forge", 4);
    EXPECT_EQ(DungeonProgress::GetHighestFloor("gold_vault"), 12) << "a lower floor changes nothing";
    EXPECT_EQ(DungeonProgress::GetHighestFloor("abyssal_forge"), 4);
    EXPECT_EQ(DungeonProgress::ToSaveData(), Saved({"gold_vault", "crucible", "abyssal_forge"}, {12, 0, 4}))
        << "a new id is kept even at 0, in the order the entries came; an empty id never";
}

TEST_F(DungeonProgressTable, ARestoreReplacesTheTableWithThePairsTheRecordHolds) {
    DungeonProgress::SetProgress("ostra_sanctum", 50);
    // Four ids meet three floors. The Vault is first given 9 and then 14, and the Crucible in
    // fourth place has no floor to go with it.
    DungeonProgress::FromSaveData(Saved({"gold_vault", "hollow_archives", "gold_vault", "crucible"}, {9, 3, 14}));
    EXPECT_EQ(DungeonProgress::ToSaveData(), Saved({"gold_vault", "hollow_archives"}, {14, 3}))
        << "the later duplicate wins in the earlier place, and the id without a floor is dropped";
    EXPECT_EQ(DungeonProgress::GetHighestFloor("ostra_sanctum"), 0) << "nothing of the table before";

    // A record without dungeon progress empties the table and does not leave the last one
    // standing.
    DungeonProgress::FromSaveData(std::nullopt);
    EXPECT_EQ(DungeonProgress::ToSaveData(), DungeonProgressSaveData{});
}

TEST_F(DungeonProgressTable, SigningOutOrShuttingDownForgetsEveryFloor) {
    DungeonProgress::FromSaveData(Saved({"gold_vault"}, {30}));
    Object& holder = Object::Create("Account");
    holder.Add<CirrelAuthManager>().Logout();
    EXPECT_EQ(DungeonProgress::GetHighestFloor("gold_vault"), 0) << "the next account starts from its own record";

    DungeonProgress::SetProgress("crucible", 1);
    // The shutdown must also drop the link to the sign-out, and the first use after it must make a
    // new one. If either failed, the 2 set below would survive the second Logout.
    Engine::Shutdown();
    Services::Install({});
    EXPECT_EQ(DungeonProgress::GetHighestFloor("crucible"), 0);
    // And the next run hooks the sign-out anew.
    DungeonProgress::SetProgress("crucible", 2);
    Object::Create("Account").Add<CirrelAuthManager>().Logout();
    EXPECT_EQ(DungeonProgress::GetHighestFloor("crucible"), 0);
}

TEST_F(DungeonProgressTable, TheBestCrucibleDamageIsOnlyRaisedAndThenSaved) {
    // Three stages in order: no save system, a save system without a record, then a loaded record.
    // Only the last has anything to raise.
    EXPECT_FALSE(DungeonProgress::RaiseCrucibleBest(500)) << "no save system";
    SaveSystem& saves = Object::Create("Saves").Add<SaveSystem>();
    saves.logSaves = false;
    EXPECT_FALSE(DungeonProgress::RaiseCrucibleBest(500)) << "no record";
    ASSERT_TRUE(
        saves.LoadFromServer(R"({"playerId": "5b0c2f4e-1d3a-4e8b-9c6d-7a1f2e3d4c5b", "crucibleBestDamage": 100})"));
    int memorySaves = 0;
    // Counts completed saves, so each case can tell a raise that was saved from a call that
    // changed nothing.
    saves.OnSaveComplete.SubscribeForever([&memorySaves] { ++memorySaves; });

    // The record starts at 100: 99 is below it and 100 only equals it, so neither counts.
    // 4,000,000,000,000 does not fit 32 bits and must come through whole, and 2,000 afterwards is
    // lower again.
    for (auto [best, raised, stored] : {std::tuple{int64_t{99}, false, int64_t{100}},
                                        {100, false, 100},
                                        {4'000'000'000'000, true, 4'000'000'000'000},
                                        {2'000, false, 4'000'000'000'000}}) {
        const int before = memorySaves;
        EXPECT_EQ(DungeonProgress::RaiseCrucibleBest(best), raised) << best;
        EXPECT_EQ(saves.CurrentData()->crucibleBestDamage, stored) << best;
        EXPECT_EQ(memorySaves - before, raised ? 1 : 0) << best;
    }
}

} // namespace
} // namespace ostras
