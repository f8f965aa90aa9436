#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Json.h"
#include "rules/modes/dungeon/DungeonType.h"
#include "rules/stage/ArenaLook.h"

/// One dungeon as content/dungeons/ID.json writes it: what its list row and detail panel show, the rewards it
/// previews, the ticket a run costs, its enemies' stats on floor 1 and how they grow with each floor, the rules of a
/// run, and the bodies it fights with. The server settles every run and sweep; what is here only builds the
/// enemies of a run and shows what a floor pays.
///
/// The floor formulas are single-precision throughout, each power computed as a float and then multiplied, so that
/// every machine scales a floor to the same bits. Their values outgrow a 32-bit integer on the top floors (floor
/// 180 of the defaults has about 1.4 × 10^12 HP): whoever needs one whole truncates it to 64 bits.
namespace ostras {

class Random;

/// One previewed reward. The server pays the same amounts from the same formula.
struct DungeonReward {
    /// A name of content/icons.txt; also the icon of the same item when the server grants it. Empty for none.
    std::string icon;
    /// Matched against the ids of the granted items.
    std::string itemId;
    /// The amount on floor 1.
    int64_t baseAmount = 180000;
    float floorExponent = 1.5f;

    /// max(floor, 1) to the power of the exponent, times the base amount, in single precision and truncated
    /// toward zero (saturating): 180000 × floor^1.5 with the defaults.
    int64_t GetAmount(int32_t floor) const;

    JSON_FIELDS(icon, itemId, baseAmount, floorExponent)
    bool operator==(const DungeonReward&) const = default;
};

struct DungeonSO {
    /// The file's name, not written in it: the id the server and the tutorial know the dungeon by, the key of the
    /// progress table, and the one of its kind in DUNGEON_IDS.
    std::string dungeonId;
    DungeonType dungeonType = DungeonType::GoldVault;
    /// The list row's and the detail panel's name, and the list row's description.
    std::string title;
    std::string subtitle;
    /// Names of content/icons.txt: the list row's icon and the detail panel's background; empty for none.
    std::string icon;
    std::string backgroundImage;
    std::string bossTitle;
    std::string bossDescription;
    /// The detail panel shows "Floor N" when true, else the custom line.
    bool hasFloors = true;
    std::string customFloorText;
    std::vector<DungeonReward> rewards;
    /// The item id of the dungeon's own ticket; empty for a dungeon that costs none.
    std::string ticketItemId;
    int32_t ticketCost = 1;

    float baseEnemyHP = 10000.0f;
    float baseEnemyATK = 800.0f;
    float baseEnemyDEF = 0.0f;
    float baseEnemyMRES = 0.0f;
    /// Growth factors per floor up to the break.
    float floorHPScale = 1.0703f;
    float floorATKScale = 1.0791f;
    float floorDEFScale = 1.07f;
    float floorMRESScale = 1.07f;
    /// 0 or less: no last floor.
    int32_t maxFloor = 180;
    /// The last floor of the early growth; 0 or less: one growth for every floor.
    int32_t lateFloorBreak = 10;
    /// Growth factors per floor after the break. Magic resistance has none of its own and grows by defence's.
    float lateFloorHPScale = 1.1128f;
    float lateFloorATKScale = 1.0935f;
    float lateFloorDEFScale = 1.07f;

    /// Seconds of a run.
    float timeLimit = 30.0f;
    /// The kills a Vault run needs.
    int32_t killTarget = 100;
    /// The share of its maximum HP the Forge's target regains a second.
    float hpRegenPercent = 0.05f;
    /// A body of content/dungeon_enemies: the boss or target, and the mob while the list names none.
    std::string enemyTemplate;
    /// The bodies of a Vault run's mobs.
    std::vector<std::string> enemyTemplates;
    /// The name above the boss's bar.
    std::string bossName = "Boss";
    /// The arena its runs are fought in.
    ArenaLook look;

    /// The enemies' stats on a floor; floor 0 and below scale as floor 1. With base B, early factor r, late factor q
    /// and break k: B × r^(k − 1) × q^(f − k) past the break, else B × r^(f − 1).
    float GetScaledHP(int32_t floor) const;
    float GetScaledATK(int32_t floor) const;
    float GetScaledDEF(int32_t floor) const;
    float GetScaledMRES(int32_t floor) const;

    /// The body of one Vault mob: the boss body while the list is empty; otherwise the first named entry of up to
    /// twice the list's length uniform draws, and the boss body when every draw finds an empty name.
    const std::string& GetRandomEnemyTemplate(Random& random) const;

    JSON_FIELDS(dungeonType, title, subtitle, icon, backgroundImage, bossTitle, bossDescription, hasFloors,
                customFloorText, rewards, ticketItemId, ticketCost, baseEnemyHP, baseEnemyATK, baseEnemyDEF,
                baseEnemyMRES, floorHPScale, floorATKScale, floorDEFScale, floorMRESScale, maxFloor, lateFloorBreak,
                lateFloorHPScale, lateFloorATKScale, lateFloorDEFScale, timeLimit, killTarget, hpRegenPercent,
                enemyTemplate, enemyTemplates, bossName, look)
};

/// The floors a dungeon's floor index is spread over when it names no last floor, or there is no dungeon.
inline constexpr int32_t DEFAULT_DUNGEON_FLOORS = 180;

/// Where a floor stands on the ladder's difficulty curve, for its armour constant: the floor's place among the
/// dungeon's floors spread over the ladder's 0..1199, (floor − 1) / (maxFloor − 1) × 1199 in single precision, as
/// for 180 floors without a dungeon or a last floor, 0 for a dungeon of one floor; rounded half to even. A floor
/// past the last gives an index past 1199 (floor 181 of 180 gives 1206).
int DungeonFloorIndex(const DungeonSO* dungeon, int32_t floor);
/// The damage formulas' armour constant on that floor: the ladder's at the floor's index, which clamps it.
float DungeonArmorConstant(const DungeonSO* dungeon, int32_t floor);

} // namespace ostras
