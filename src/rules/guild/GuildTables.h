#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Json.h"
#include "base/Result.h"
#include "rules/guild/GuildRecords.h"
#include "rules/items/ShopAssets.h"

/// The guilds' numbers, as content/guild/guild.json gives them to the server and the guild windows alike: what
/// founding and joining ask, how a guild grows, the daily check-in, the weekly boss, the treasury that members'
/// crystal packs fill, the guild shop, and the house guilds the server opens with.
namespace ostras {

struct GuildRules {
    /// The hero level that founding or joining asks.
    int32_t minLevel = 20;
    int64_t createCostDiamond = 5000;
    int32_t expPerLevel = 2000;
    int32_t maxLevel = 10;
    /// The member limit of each level, from level 1; as long as `maxLevel`.
    std::vector<int32_t> memberCaps;
    int32_t checkinContribution = 50;
    int32_t checkinGuildExp = 10;
    /// How long a player who left (or was removed) waits before joining or founding again.
    int32_t rejoinCooldownHours = 24;
    /// Lengths in characters, not bytes.
    int32_t nameMinLength = 3;
    int32_t nameMaxLength = 20;
    int32_t noticeTitleMaxLength = 40;
    int32_t noticeBodyMaxLength = 180;
    /// Names refused whatever their case, and names a word of which no guild name may contain.
    std::vector<std::string> bannedNames;

    JSON_FIELDS(minLevel, createCostDiamond, expPerLevel, maxLevel, memberCaps, checkinContribution, checkinGuildExp,
                rejoinCooldownHours, nameMinLength, nameMaxLength, noticeTitleMaxLength, noticeBodyMaxLength,
                bannedNames)

    /// The member limit at `level`, clamped into the table; 20 for an empty table.
    int32_t MemberCapAt(int32_t level) const;
};

struct GuildBossRules {
    int32_t bossId = 1;
    /// The week's pool: `baseHp` plus `hpPerLevel` for each guild level above 1, fixed when the week's boss is
    /// first asked for.
    int64_t baseHp = 50'000'000;
    int64_t hpPerLevel = 25'000'000;
    GuildBossFightInfo fight;
    int32_t attemptsPerDay = 3;
    /// Fractions of the pool dealt, ascending, in 0..1.
    std::vector<float> milestones;
    int32_t milestoneReward = 200;
    /// Contribution for a run or sweep: one point per `damagePerContribution` damage, between the two bounds.
    int64_t damagePerContribution = 10'000;
    int32_t minContributionPerRun = 10;
    int32_t maxContributionPerRun = 300;
    /// Guild experience each run or sweep adds.
    int32_t guildExpPerRun = 20;
    /// The most damage one run is credited with: a submitted figure beyond it counts as this much. Small enough
    /// that a guild's week of runs sums without overflow.
    int64_t maxRunDamage = 1'000'000'000'000'000;

    JSON_FIELDS(bossId, baseHp, hpPerLevel, fight, attemptsPerDay, milestones, milestoneReward, damagePerContribution,
                minContributionPerRun, maxContributionPerRun, guildExpPerRun, maxRunDamage)
};

struct GuildTreasuryNodeRule {
    int32_t threshold = 0;
    std::vector<GuildTreasuryGift> gifts;

    JSON_FIELDS(threshold, gifts)
};

struct GuildPackPoints {
    /// A crystal pack's product id ("crystal1000" ...).
    std::string pack;
    int32_t points = 0;

    JSON_FIELDS(pack, points)
};

struct GuildTreasuryRules {
    int32_t cap = 5000;
    /// What each crystal pack a member buys adds to the guild's week.
    std::vector<GuildPackPoints> packPoints;
    /// Ascending thresholds, each within the cap.
    std::vector<GuildTreasuryNodeRule> nodes;
    /// How many purchases the feed and how many members the contributor list show.
    int32_t feedLength = 20;
    int32_t contributorsShown = 20;

    JSON_FIELDS(cap, packPoints, nodes, feedLength, contributorsShown)

    /// The points of a pack; 0 for a product that is no pack.
    int32_t PointsOf(std::string_view pack) const;
};

/// A guild the server keeps open for players who know nobody yet.
struct HouseGuild {
    std::string name;
    int32_t iconId = 0;
    int32_t level = 1;
    bool autoApprove = false;
    /// A house guild that never fills: its member limit grows as players join.
    bool alwaysRoom = false;
    std::string noticeTitle;
    std::string noticeBody;

    JSON_FIELDS(name, iconId, level, autoApprove, alwaysRoom, noticeTitle, noticeBody)
};

struct GuildTables {
    GuildRules rules;
    GuildBossRules boss;
    GuildTreasuryRules treasury;
    /// What the guild shop sells, in its order; every entry is paid in contribution and grants an item of the
    /// stock or a currency.
    std::vector<ShopItemSO> shop;
    std::vector<HouseGuild> houseGuilds;

    JSON_FIELDS(rules, boss, treasury, shop, houseGuilds)

    /// The guild shop's entry of that id; null when there is none.
    const ShopItemSO* FindShopEntry(std::string_view entryId) const;
    /// What is unsound in the tables, naming the field; none when they hold. It cannot know the item catalogue,
    /// which the game's loader checks the gifts and the shop against.
    std::optional<std::string> Problem(int32_t iconCount) const;
};

inline constexpr std::string_view GUILD_TABLES_FILE = "guild/guild.json";

/// Reads the file's text, refusing misspelt keys and unsound tables.
Result<GuildTables> ParseGuildTables(std::string_view text, int32_t iconCount);

} // namespace ostras
