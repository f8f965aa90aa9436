/*
 * Checks how a dungeon turns a floor number into enemy stats, reward amounts and an armour
 * constant, and how it picks enemies and names itself. Stats grow by one factor per floor up to a
 * break and by another after it, while rewards grow as a power of the floor. The armour constant
 * comes from stretching the dungeon's floors over the stage ladder's curve. Most expected values
 * depend on single-precision arithmetic, so changing the order or width of a calculation can break
 * them.
 */
#include "rules/modes/dungeon/DungeonSO.h"

#include <cstdint>
#include <limits>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "base/Random.h"
#include "rules/stage/StageScaling.h"

namespace ostras {
namespace {

/// A dungeon whose seven growth factors all differ, breaking after floor 4, so that each stat shows which factor it
/// grew by.
DungeonSO Steep() {
    DungeonSO dungeon;
    dungeon.baseEnemyHP = 1000.0f;
    dungeon.baseEnemyATK = 100.0f;
    dungeon.baseEnemyDEF = 50.0f;
    dungeon.baseEnemyMRES = 40.0f;
    dungeon.floorHPScale = 1.1f;
    dungeon.floorATKScale = 1.2f;
    dungeon.floorDEFScale = 1.05f;
    dungeon.floorMRESScale = 1.15f;
    // Floors 2 to 4 each apply the early factor, so floor 4 has 1000 × 1.1³ = 1331 health. Floor 5
    // applies the late one once: 1331 × 1.3 = 1730.3.
    dungeon.lateFloorBreak = 4;
    dungeon.lateFloorHPScale = 1.3f;
    dungeon.lateFloorATKScale = 1.01f;
    dungeon.lateFloorDEFScale = 1.25f;
    return dungeon;
}

// The expected values were worked out apart from the game, each power and product rounded to single precision.
TEST(DungeonFloors, StatsGrowEarlyUpToTheBreakAndLateAfterIt) {
    struct Case {
        int32_t floor;
        float hp, atk, def, mres;
    };
    const DungeonSO steep = Steep();
    for (auto [floor, hp, atk, def, mres] : {
             Case{-3, 1000.0f, 100.0f, 50.0f, 40.0f},
             {1, 1000.0f, 100.0f, 50.0f, 40.0f},
             // The break floor itself still grows early; the floor after it late, by defence's factor for both.
             {4, 1331.0f, 172.8f, 57.88124f, 60.834995f},
             {5, 1730.3f, 174.52802f, 72.35155f, 76.04375f},
             {90, 8.381177e12f, 406.6133f, 1.2496804e10f, 1.3134532e10f},
             {180, 1.5073194e23f, 995.6458f, 6.587189e18f, 6.923342e18f},
         }) {
        // The comparison allows four units in the last place, so small rounding differences pass
        // even at values near 1e23.
        EXPECT_FLOAT_EQ(steep.GetScaledHP(floor), hp) << "floor " << floor;
        EXPECT_FLOAT_EQ(steep.GetScaledATK(floor), atk) << "floor " << floor;
        EXPECT_FLOAT_EQ(steep.GetScaledDEF(floor), def) << "floor " << floor;
        EXPECT_FLOAT_EQ(steep.GetScaledMRES(floor), mres) << "floor " << floor;
    }

    // The defaults: floor 180 is far past what a 32-bit integer holds.
    const DungeonSO defaults;
    for (auto [floor, hp, atk] : {std::tuple{1, 10000.0f, 800.0f},
                                  {10, 18431.033f, 1587.2498f},
                                  {11, 20510.055f, 1735.6576f},
                                  {90, 95261872.0f, 2023712.6f},
                                  {180, 1.4337046e12f, 6.3072543e9f}}) {
        EXPECT_FLOAT_EQ(defaults.GetScaledHP(floor), hp) << "floor " << floor;
        EXPECT_FLOAT_EQ(defaults.GetScaledATK(floor), atk) << "floor " << floor;
    }
    EXPECT_EQ(defaults.GetScaledDEF(180), 0.0f);

    DungeonSO oneGrowth;
    // A break of zero turns late growth off, leaving 89 early steps at floor 90.
    oneGrowth.lateFloorBreak = 0;
    EXPECT_FLOAT_EQ(oneGrowth.GetScaledHP(90), 4226600.0f) << "1.0703 on every floor";
    EXPECT_FLOAT_EQ(oneGrowth.GetScaledATK(90), 700779.0f);
}

TEST(DungeonFloors, ARewardPreviewsItsAmountInSinglePrecisionTruncated) {
    struct Case {
        int64_t baseAmount;
        float exponent;
        int32_t floor;
        int64_t amount;
    };
    // The amount is the base times the floor raised to the exponent, then truncated: 180000 ×
    // 2^1.5 = 509116.9 gives 509116. Floor 0 counts as floor 1. The last case exceeds 64 bits and
    // has to stop at the maximum, since converting an out-of-range float to an integer is
    // undefined.
    for (auto [baseAmount, exponent, floor, amount] : {
             Case{180000, 1.5f, 0, 180000},
             {180000, 1.5f, 1, 180000},
             {180000, 1.5f, 2, 509116},
             {180000, 1.5f, 10, 5692099},
             // Worked in double these would be 153686694 and 434691614.
             {180000, 1.5f, 90, 153686688},
             {180000, 1.5f, 180, 434691616},
             {250, 1.25f, 37, 22813},
             {1, 0.5f, 180, 13},
             {9'000'000'000'000'000'000, 1.5f, 180, std::numeric_limits<int64_t>::max()},
         }) {
        const DungeonReward reward{.itemId = "gold", .baseAmount = baseAmount, .floorExponent = exponent};
        EXPECT_EQ(reward.GetAmount(floor), amount) << baseAmount << " at floor " << floor;
    }
    EXPECT_EQ(DungeonReward{}.GetAmount(1), 180000) << "the defaults";
}

TEST(DungeonFloors, AFloorMapsOntoTheLaddersCurveForItsArmourConstant) {
    DungeonSO defaults;
    DungeonSO single;
    single.maxFloor = 1;
    DungeonSO thirty;
    thirty.maxFloor = 30;
    DungeonSO three;
    three.maxFloor = 3;
    DungeonSO unlimited;
    unlimited.maxFloor = 0;
    struct Case {
        const DungeonSO* dungeon;
        int32_t floor;
        int index;
    };
    // The index is (floor - 1) / (maxFloor - 1) × 1199, rounded. For floor 90 of 180 that is 89 /
    // 179 × 1199 = 596.1, so 596. It is not capped at the last floor: floor 181 gives 1206. A
    // dungeon with one floor would divide by zero and therefore always maps to 0, and a null
    // dungeon is treated as having 180 floors.
    for (auto [dungeon, floor, index] : {
             Case{&defaults, 1, 0},
             {&defaults, 2, 7},
             {&defaults, 3, 13},
             {&defaults, 90, 596},
             {&defaults, 180, 1199},
             {&defaults, 181, 1206},
             {&single, 5, 0},
             {&thirty, 10, 372},
             // 1798.5: a half goes to the even neighbour.
             {&three, 4, 1798},
             // As for 180 floors.
             {&unlimited, 2, 7},
             {nullptr, 90, 596},
         })
        EXPECT_EQ(DungeonFloorIndex(dungeon, floor), index) << "floor " << floor;

    EXPECT_EQ(DungeonArmorConstant(&defaults, 1), 1000.0f) << "the damage formulas' default";
    EXPECT_EQ(DungeonArmorConstant(&defaults, 90), StageScaling::GetArmorConstantAt(596));
    // The index for floor 181 is 1206, but the constant stays at the one for 1199, so the limit
    // applies to the curve lookup and not to the index.
    EXPECT_EQ(DungeonArmorConstant(&defaults, 181), StageScaling::GetArmorConstantAt(1199)) << "the top of the curve";
    EXPECT_EQ(DungeonArmorConstant(&defaults, -5), 1000.0f);
}

TEST(DungeonFloors, AVaultMobIsDrawnFromTheNamedTemplatesWithTheBossAsLastResort) {
    Random random(7);
    DungeonSO vault;
    vault.enemyTemplate = "boss";
    EXPECT_EQ(vault.GetRandomEnemyTemplate(random), "boss") << "no list";
    // A list that holds only blank names counts as having none, so the single template is used.
    vault.enemyTemplates = {"", ""};
    EXPECT_EQ(vault.GetRandomEnemyTemplate(random), "boss") << "nothing named";

    vault.enemyTemplates = {"goblin", "", "archer"};
    int goblins = 0, archers = 0;
    for (int draw = 0; draw < 600; ++draw) {
        const std::string& picked = vault.GetRandomEnemyTemplate(random);
        goblins += picked == "goblin" ? 1 : 0;
        archers += picked == "archer" ? 1 : 0;
    }
    // A call falls back to the boss only if all eight draws hit the blank entry, a chance of
    // (1/3)^8 or 1 in 6561. Over 600 calls that is unlikely but possible, so this exact sum also
    // rests on the seed and on the draws made before it.
    EXPECT_EQ(goblins + archers, 600) << "only named entries";
    // Each name is expected about 300 times with a standard deviation near 12, so 240 leaves wide
    // room while still catching a lopsided pick.
    EXPECT_GT(goblins, 240);
    EXPECT_GT(archers, 240);

    // One named entry of four: all eight draws miss it in about one call of ten ((3/4)^8).
    vault.enemyTemplates = {"", "", "", "archer"};
    int fallbacks = 0;
    constexpr int CALLS = 2000;
    for (int call = 0; call < CALLS; ++call) fallbacks += vault.GetRandomEnemyTemplate(random) == "boss" ? 1 : 0;
    // About 200 fallbacks are expected, and the bounds are 120 and 300. A different number of
    // draws would leave them: six draws give about 356 and eleven about 84.
    EXPECT_GT(fallbacks, CALLS * 6 / 100);
    EXPECT_LT(fallbacks, CALLS * 15 / 100);
}

TEST(DungeonFloors, EachKindHasItsNameAndItsDungeonsId) {
    struct Case {
        DungeonType type;
        const char* name;
        const char* id;
    };
    for (auto [type, name, id] : {Case{DungeonType::GoldVault, "Vault of the Fallen", "gold_vault"},
                                  {DungeonType::HollowArchives, "Hollow Archives", "hollow_archives"},
                                  {DungeonType::Crucible, "The Crucible", "crucible"},
                                  {DungeonType::OstraSanctum, "Ostra Sanctum", "ostra_sanctum"},
                                  {DungeonType::AbyssalForge, "Abyssal Forge", "abyssal_forge"}}) {
        EXPECT_EQ(DungeonName(type), name);
        EXPECT_EQ(DungeonIdOf(type), id);
    }
    // Values on either side of the enum's range give empty text, so a caller can tell an unknown
    // kind by its empty name or id.
    EXPECT_EQ(DungeonName(static_cast<DungeonType>(5)), "");
    EXPECT_EQ(DungeonIdOf(static_cast<DungeonType>(-1)), "");
}

} // namespace
} // namespace ostras
