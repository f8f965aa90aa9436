/*
 * Builds the arena's built-in opponents from a few constants and upserts them into
 * arena_opponents. HouseOpponents crosses the weapon table with the rungs and turns each rung into
 * a fraction from 0 to 1. The helpers whose names end in At read nothing but that fraction, the
 * rung and the weapon, and TextOf writes their records as JSON strings for a GhostSnapshot.
 * SeedHouseOpponents then writes the whole snapshot as JSON once more, so the stored text holds
 * JSON inside JSON.
 */
#include "server/arena/HouseOpponents.h"

#include <array>
#include <cmath>

#include <fmt/format.h>

#include "base/Numbers.h"
#include "rules/arena/SnapshotPower.h"
#include "rules/items/EnumText.h"
#include "rules/items/EquipmentSaveData.h"
#include "rules/items/EquipmentTypes.h"
#include "rules/items/RuneSaveData.h"
#include "rules/items/RuneTable.h"
#include "rules/progression/AwakeningSaveData.h"
#include "server/store/Sql.h"

namespace ostras::server {
namespace {

// The weapon of one ladder. Type and affinity also form the opponent ids, so a pair may stand in
// the table once: a second row with the same pair would share its ids and overwrite the first when
// seeded.
struct HouseWeapon {
    WeaponType type;
    WeaponAffinity affinity;
    /// The rune that strengthens this weapon.
    RuneType rune;
};

constexpr std::array<HouseWeapon, 5> HOUSE_WEAPONS{{
    {WeaponType::Sword, WeaponAffinity::Divine, RuneType::DivineSword},
    {WeaponType::Sword, WeaponAffinity::Godslayer, RuneType::GodslayerSword},
    {WeaponType::Staff, WeaponAffinity::Divine, RuneType::DivineStaff},
    {WeaponType::Staff, WeaponAffinity::Godslayer, RuneType::GodslayerStaff},
    {WeaponType::Scythe, WeaponAffinity::Godslayer, RuneType::GodslayerScythe},
}};

// Indexed by rung. Raising HOUSE_RUNGS without adding names still compiles and leaves null
// pointers at the end, while lowering it stops the build.
constexpr std::array<const char*, HOUSE_RUNGS> RUNG_NAMES{"House Recruit",  "House Squire", "House Duelist",
                                                          "House Veteran",  "House Knight", "House Warden",
                                                          "House Champion", "House Paragon"};

/// What a house opponent's ladder runs between: a new hero's stats, and the top of what the game's levels, grades,
/// reforges, awakening and runes add up to.
struct Span {
    float low;
    float high;
};
constexpr Span MAX_HP{3000.0f, 2.0e6f};
constexpr Span ATTACK{120.0f, 1.5e5f};
constexpr Span GUARD{60.0f, 2.0e4f};
constexpr Span CRIT_CHANCE{0.05f, 0.75f};
constexpr Span CRIT_DAMAGE{1.5f, 5.0f};
constexpr Span ATTACK_SPEED{1.0f, 3.0f};
constexpr Span MOVE_SPEED{5.0f, 8.0f};
constexpr Span HP_REGEN{0.0f, 2000.0f};
constexpr Span DAMAGE_REDUCTION{0.0f, 0.5f};
constexpr Span LIFESTEAL{0.0f, 0.2f};
constexpr Span COOLDOWN_REDUCTION{0.0f, 0.4f};
constexpr Span RATING{1000.0f, 4850.0f};
constexpr Span LEVEL{1.0f, 300.0f};

// The content's tops: a skill's last level, the skill system's last level, the passive tree's nodes and their last
// rank, the last equipment grade and reforge, awakening's last rank and stat level, and a rune's last level.
constexpr int SKILL_TOP = 15;
constexpr int SKILL_SYSTEM_TOP = 300;
constexpr int PASSIVE_NODES = 36;
constexpr int PASSIVE_TOP = 5;
constexpr int GRADE_TOP = 27;
constexpr int REFORGE_TOP = 50;
constexpr int AWAKENING_RANK_TOP = 5;
constexpr int AWAKENING_STAT_TOP = 200;
constexpr int RUNE_TOP = 200;
/// Index 0 of a weapon's levels is the basic-attack mastery, 1..6 its skills.
constexpr size_t SKILL_LEVELS = 7;

float Along(Span span, float fraction) {
    return span.low + (span.high - span.low) * fraction;
}

/// Geometric, for stats that grow by multiplying.
float AlongGrowth(Span span, float fraction) {
    // The low end must be above 0, so spans that start at 0, such as HP_REGEN, go through Along.
    // MAX_HP at fraction 3/7 gives 3000 * 666.7^(3/7), about 48,700, where a straight line would
    // already be near 858,900.
    return span.low * std::pow(span.high / span.low, fraction);
}

// Fraction 0 gives 0 and fraction 1 the top itself. Small tops stand still on some rungs: of 5
// awakening ranks, rungs 1 and 2 (0.71 and 1.43) both round to 1.
int32_t Step(int top, float fraction) {
    return RoundToInt(static_cast<float>(top) * fraction);
}

// Nothing here is worked out from the gear, runes or awakening of the same rung. Raising one of
// their tops leaves these stats, and the power counted from them, unchanged until the spans are
// changed too.
GhostHeroStats StatsAt(float fraction) {
    return {.maxHP = AlongGrowth(MAX_HP, fraction),
            .attack = AlongGrowth(ATTACK, fraction),
            .defense = AlongGrowth(GUARD, fraction),
            .magicResist = AlongGrowth(GUARD, fraction),
            .critChance = Along(CRIT_CHANCE, fraction),
            .critDamage = Along(CRIT_DAMAGE, fraction),
            .attackSpeed = Along(ATTACK_SPEED, fraction),
            .moveSpeed = Along(MOVE_SPEED, fraction),
            .hpRegen = Along(HP_REGEN, fraction),
            .rage = 0.0f,
            .damageReduction = Along(DAMAGE_REDUCTION, fraction),
            .lifesteal = Along(LIFESTEAL, fraction),
            .cooldownReduction = Along(COOLDOWN_REDUCTION, fraction)};
}

// Equipped skills count from 0 to 5, while the level lists keep the mastery at index 0, so
// equipped skill 5 has its level at index 6.
SkillSnapshotData SkillsAt(int rung, float fraction) {
    const std::vector<int32_t> levels(SKILL_LEVELS, Step(SKILL_TOP, fraction));
    // Alternate rungs equip the last four skills, so that the ladder fields all six of each weapon.
    const std::vector<int32_t> equipped =
        rung % 2 == 0 ? std::vector<int32_t>{0, 1, 2, 3} : std::vector<int32_t>{2, 3, 4, 5};
    // Step gives 0 on the first rung, and the max keeps the skill system at level 1 there. All
    // three weapons get the same levels and choice, whichever one the ladder carries.
    return {.skillSystemLevel = std::max(1, Step(SKILL_SYSTEM_TOP, fraction)),
            .activeSkillLevels = levels,
            .staffSkillLevels = levels,
            .scytheSkillLevels = levels,
            .passiveRanks = std::vector<int32_t>(PASSIVE_NODES, Step(PASSIVE_TOP, fraction)),
            .swordEquippedSkills = equipped,
            .staffEquippedSkills = equipped,
            .scytheEquippedSkills = equipped};
}

EquipmentSaveData EquipmentAt(const HouseWeapon& weapon, int rung, float fraction) {
    EquipmentSaveData gear;
    // The first rung holds its weapon only, as a hero does after the opening.
    for (size_t slot = 0; slot < EquipmentSaveData::SLOT_COUNT; ++slot) {
        gear.hasItem[slot] = slot == 0 || rung > 0;
        gear.gradeIndex[slot] = Step(GRADE_TOP, fraction);
        gear.enhanceLevel[slot] = Step(REFORGE_TOP, fraction);
    }
    // Slot 0 is the weapon's, and the only one given an affinity and a type.
    gear.affinity[0] = weapon.affinity;
    gear.weaponType[0] = weapon.type;
    return gear;
}

AwakeningSaveData AwakeningAt(float fraction) {
    AwakeningSaveData awakening;
    awakening.statLevels.assign(AwakeningSaveData::STAT_COUNT, Step(AWAKENING_STAT_TOP, fraction));
    awakening.rankIndex = Step(AWAKENING_RANK_TOP, fraction);
    return awakening;
}

RuneSaveData RunesAt(const HouseWeapon& weapon, int rung, float fraction) {
    RuneSaveData runes;
    if (rung == 0) return runes;
    // Rarity climbs every second rung: rungs 1 and 2 give 0, 3 and 4 give 1, 5 and 6 give 2, and 7
    // gives 3. The cap starts to matter only from rung 9 on.
    const auto rarity = static_cast<RuneRarity>(std::min(3, (rung - 1) / 2));
    const std::array<RuneType, 3> types{weapon.rune, RuneType::AttackPower, RuneType::Vital};
    for (size_t i = 0; i < types.size(); ++i) {
        runes.runes.push_back({.type = types[i], .rarity = rarity, .level = Step(RUNE_TOP, fraction), .shards = 0});
        // The slot names its rune by type and rarity, so the key must be built from the same pair
        // as the entry just pushed.
        runes.SetSlot(static_cast<int>(i), RuneTable::Key(types[i], rarity));
    }
    return runes;
}

// A record that cannot be written becomes an empty JSON object, so one failure does not stop the
// rest of the house from being built.
template <class Record>
std::string TextOf(const Record& record) {
    Result<std::string> text = json::Write(record);
    return text ? *std::move(text) : std::string("{}");
}

} // namespace

std::vector<HouseOpponent> HouseOpponents() {
    std::vector<HouseOpponent> house;
    for (const HouseWeapon& weapon : HOUSE_WEAPONS) {
        const std::string_view type = EnumName(weapon.type);
        const std::string_view affinity = EnumName(weapon.affinity);
        for (int rung = 0; rung < HOUSE_RUNGS; ++rung) {
            // Dividing by one less than the rung count puts the last rung at exactly 1, so a
            // ladder needs at least two rungs. Rung 3 is 3/7, which gives level 129 (1 + 299 *
            // 3/7) and rating 2650; each rung adds 550 rating.
            const float fraction = static_cast<float>(rung) / static_cast<float>(HOUSE_RUNGS - 1);
            const GhostHeroStats stats = StatsAt(fraction);
            std::string id = fmt::format("house_{}_{}_{}", type, affinity, rung);
            // The cast matters because tolower is undefined for negative chars. Changing how ids
            // are made would leave the rows under the former ids in the table, since seeding
            // deletes nothing.
            for (char& c : id) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // The weapon in the name tells apart the house opponents of one strength offered side by side.
            std::string name = fmt::format("{} ({} {})", RUNG_NAMES[static_cast<size_t>(rung)], affinity, type);
            GhostSnapshot snapshot{.playerId = id,
                                   .displayName = std::move(name),
                                   .title = "",
                                   .titleColor = "",
                                   .level = RoundToInt(Along(LEVEL, fraction)),
                                   .heroStats = TextOf(stats),
                                   .equipmentSnapshot = TextOf(EquipmentAt(weapon, rung, fraction)),
                                   .skillSnapshot = TextOf(SkillsAt(rung, fraction)),
                                   .awakeningSnapshot = TextOf(AwakeningAt(fraction)),
                                   .sigilSnapshot = TextOf(RunesAt(weapon, rung, fraction)),
                                   .weaponType = std::string(type),
                                   .weaponAffinity = std::string(affinity),
                                   .snapshotVersion = 1};
            // The id is moved only here, after the snapshot has taken its own copy as playerId.
            house.push_back({.opponentId = std::move(id),
                             .rating = RoundToInt(Along(RATING, fraction)),
                             .power = SnapshotPower(stats),
                             .snapshot = std::move(snapshot)});
        }
    }
    return house;
}

void SeedHouseOpponents(SQLite::Database& db, DateTime now) {
    // The update touches only house rows whose snapshot or rating differs, so updated_at moves
    // only on such a change. Name, level and weapon type are part of the snapshot text, so a
    // change to one of them counts as well.
    SQLite::Statement upsert(db, R"(
INSERT INTO arena_opponents (opponent_id, uid, house, display_name, level, rating, power, weapon_type, snapshot,
                             updated_at)
VALUES (?, NULL, 1, ?, ?, ?, ?, ?, ?, ?)
ON CONFLICT (opponent_id) DO UPDATE SET
    display_name = excluded.display_name, level = excluded.level, rating = excluded.rating, power = excluded.power,
    weapon_type = excluded.weapon_type, snapshot = excluded.snapshot, updated_at = excluded.updated_at
WHERE house = 1 AND (snapshot IS NOT excluded.snapshot OR rating IS NOT excluded.rating)
)");
    for (const HouseOpponent& opponent : HouseOpponents()) {
        const std::string snapshot = TextOf(opponent.snapshot);
        // One prepared statement serves all rows; SQLite refuses new bindings on a statement that
        // has run until it is reset.
        upsert.reset();
        upsert.clearBindings();
        upsert.bind(1, opponent.opponentId);
        upsert.bind(2, opponent.snapshot.displayName);
        upsert.bind(3, opponent.snapshot.level);
        upsert.bind(4, opponent.rating);
        upsert.bind(5, opponent.power);
        upsert.bind(6, opponent.snapshot.weaponType);
        upsert.bind(7, snapshot);
        upsert.bind(8, now.UnixSeconds());
        upsert.exec();
    }
}

} // namespace ostras::server
