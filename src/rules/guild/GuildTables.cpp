/*
 * Turns the guild content text into a GuildTables and refuses it unless its numbers hold together.
 * ParseGuildTables reads the JSON, then Problem runs the section checks in a fixed order: rules,
 * boss, treasury, shop and last the house guilds. Each check returns the first fault it meets as a
 * message naming the field, or nothing when its section passes, so one load reports one fault. The
 * order matters within and between sections, since later comparisons lean on bounds that were
 * checked earlier. The lookups scan their lists from the front and keep no index.
 */
#include "rules/guild/GuildTables.h"

#include <algorithm>

#include "base/ContentJson.h"
#include "base/Format.h"

namespace ostras {
namespace {

/// A run's credit at most: 30 members' 3 attempts a day for a week stay within 64 bits at this bound.
constexpr int64_t MAX_RUN_DAMAGE_BOUND = 10'000'000'000'000'000;

std::optional<std::string> RulesProblem(const GuildRules& rules) {
    if (rules.minLevel < 1) return std::string("rules.minLevel: must be at least 1");
    if (rules.createCostDiamond < 0) return std::string("rules.createCostDiamond: must not be below 0");
    if (rules.expPerLevel < 1) return std::string("rules.expPerLevel: must be at least 1");
    if (rules.maxLevel < 1) return std::string("rules.maxLevel: must be at least 1");
    // One cap for each level exactly. As maxLevel is at least 1 by now, tables that pass never
    // have an empty list here.
    if (std::ssize(rules.memberCaps) != rules.maxLevel)
        return fmt::format("rules.memberCaps: gives {} levels where maxLevel is {}", rules.memberCaps.size(),
                           rules.maxLevel);
    // Caps may stay level but not drop: 20, 20, 25 passes, while 20, 25, 24 is refused at index 2.
    for (size_t i = 0; i < rules.memberCaps.size(); ++i)
        if (rules.memberCaps[i] < 1 || (i > 0 && rules.memberCaps[i] < rules.memberCaps[i - 1]))
            return fmt::format("rules.memberCaps[{}]: a limit is at least 1 and never below the level's before", i);
    if (rules.checkinContribution < 0 || rules.checkinGuildExp < 0)
        return std::string("rules.checkin: must not be below 0");
    if (rules.rejoinCooldownHours < 0) return std::string("rules.rejoinCooldownHours: must not be below 0");
    if (rules.nameMinLength < 1 || rules.nameMaxLength < rules.nameMinLength)
        return std::string("rules.nameMinLength: at least 1, and no more than nameMaxLength");
    if (rules.noticeTitleMaxLength < 1 || rules.noticeBodyMaxLength < 1)
        return std::string("rules.noticeTitleMaxLength: the notice's limits are at least 1");
    return std::nullopt;
}

std::optional<std::string> BossProblem(const GuildBossRules& boss) {
    // With a base of at least 1 and growth of 0 or more, the pool is positive at each guild level.
    // The defaults give a level 3 guild 50,000,000 + 2 × 25,000,000 = 100,000,000.
    if (boss.baseHp < 1 || boss.hpPerLevel < 0) return std::string("boss.baseHp: the pool is at least 1");
    // Written as a negated "in range" test because comparisons with NaN are false: `seconds <
    // 1.0f` would let a NaN through. The next test and the milestones' are phrased this way for
    // the same reason.
    if (!(boss.fight.seconds >= 1.0f)) return std::string("boss.fight.seconds: a run lasts at least 1 s");
    if (!(boss.fight.hitPercentMaxHp >= 0.0f && boss.fight.hitPercentMaxHp <= 0.5f))
        return std::string("boss.fight.hitPercentMaxHp: must be within 0..0.5");
    if (boss.attemptsPerDay < 1) return std::string("boss.attemptsPerDay: must be at least 1");
    for (size_t i = 0; i < boss.milestones.size(); ++i) {
        const float share = boss.milestones[i];
        // Shares must rise strictly: 0.25, 0.5, 1.0 passes, and a repeated 0.5 is refused at the
        // second one. An empty list passes.
        if (!(share > 0.0f && share <= 1.0f) || (i > 0 && share <= boss.milestones[i - 1]))
            return fmt::format("boss.milestones[{}]: shares rise within (0, 1]", i);
    }
    if (boss.milestoneReward < 0) return std::string("boss.milestoneReward: must not be below 0");
    // This is the damage that earns one point, so 0 would leave the rate without meaning. At the
    // default 10,000, a run of 1,000,000 damage comes to 100 points before the bounds.
    if (boss.damagePerContribution < 1) return std::string("boss.damagePerContribution: must be at least 1");
    if (boss.minContributionPerRun < 0 || boss.maxContributionPerRun < boss.minContributionPerRun)
        return std::string("boss.minContributionPerRun: at least 0, and no more than maxContributionPerRun");
    if (boss.guildExpPerRun < 0) return std::string("boss.guildExpPerRun: must not be below 0");
    // At the bound, 30 members × 3 attempts × 7 days is 630 runs, or 6.3 × 10^18 in total, under
    // the signed 64-bit limit of about 9.22 × 10^18.
    if (boss.maxRunDamage < 1 || boss.maxRunDamage > MAX_RUN_DAMAGE_BOUND)
        return fmt::format("boss.maxRunDamage: within 1..{}", MAX_RUN_DAMAGE_BOUND);
    return std::nullopt;
}

std::optional<std::string> TreasuryProblem(const GuildTreasuryRules& treasury) {
    // Comes first because the node thresholds below are measured against the cap.
    if (treasury.cap < 1) return std::string("treasury.cap: must be at least 1");
    for (size_t i = 0; i < treasury.packPoints.size(); ++i)
        if (treasury.packPoints[i].pack.empty() || treasury.packPoints[i].points < 0)
            return fmt::format("treasury.packPoints[{}]: names a pack, worth 0 or more", i);
    for (size_t i = 0; i < treasury.nodes.size(); ++i) {
        const GuildTreasuryNodeRule& node = treasury.nodes[i];
        // Strictly rising, so no two nodes share a threshold; the last may equal the cap. With a
        // cap of 5000, 1000, 3000, 5000 passes.
        if (node.threshold < 1 || node.threshold > treasury.cap ||
            (i > 0 && node.threshold <= treasury.nodes[i - 1].threshold))
            return fmt::format("treasury.nodes[{}].threshold: thresholds rise within 1..cap", i);
        if (node.gifts.empty()) return fmt::format("treasury.nodes[{}].gifts: a node gives at least one gift", i);
        for (size_t g = 0; g < node.gifts.size(); ++g)
            if (node.gifts[g].itemId.empty() || node.gifts[g].quantity < 1)
                return fmt::format("treasury.nodes[{}].gifts[{}]: names an item, at least 1 of it", i, g);
    }
    if (treasury.feedLength < 0 || treasury.contributorsShown < 0)
        return std::string("treasury.feedLength: the lists' lengths are 0 or more");
    return std::nullopt;
}

std::optional<std::string> ShopProblem(const std::vector<ShopItemSO>& shop) {
    for (size_t i = 0; i < shop.size(); ++i) {
        const ShopItemSO& entry = shop[i];
        if (entry.name.empty()) return fmt::format("shop[{}].name: an entry has a name, its id", i);
        // Compares with the earlier entries only, so the later of two equal names is the one
        // reported. Names must be unique because FindShopEntry stops at the first match.
        for (size_t j = 0; j < i; ++j)
            if (shop[j].name == entry.name) return fmt::format("shop[{}].name: \"{}\" is given twice", i, entry.name);
        if (entry.currency != CurrencyType::Contribution)
            return fmt::format("shop[{}].currency: the guild shop is paid in Contribution", i);
        if (entry.price < 0) return fmt::format("shop[{}].price: must not be below 0", i);
        if (entry.itemType == ItemType::Package || entry.itemId.empty() || entry.quantityPerPurchase < 1)
            return fmt::format("shop[{}]: an entry grants at least one of one item or currency", i);
    }
    return std::nullopt;
}

} // namespace

// Levels outside the table take the nearest end: with ten caps, level 0 reads the first and level
// 12 the tenth. The empty case has to return first, as std::clamp is undefined when its upper
// bound, here 0, is below its lower.
int32_t GuildRules::MemberCapAt(int32_t level) const {
    if (memberCaps.empty()) return 20;
    const auto last = static_cast<int32_t>(memberCaps.size());
    return memberCaps[static_cast<size_t>(std::clamp(level, 1, last) - 1)];
}

// Matches the exact name; if a pack is listed twice, its first row counts.
int32_t GuildTreasuryRules::PointsOf(std::string_view pack) const {
    for (const GuildPackPoints& row : packPoints)
        if (row.pack == pack) return row.points;
    return 0;
}

// The pointer leads into `shop`, so it lasts only while these tables live and that list is not
// changed.
const ShopItemSO* GuildTables::FindShopEntry(std::string_view entryId) const {
    for (const ShopItemSO& entry : shop)
        if (entry.name == entryId) return &entry;
    return nullptr;
}

// `iconCount` is an exclusive limit: with 12 icons, ids 0 to 11 pass.
std::optional<std::string> GuildTables::Problem(int32_t iconCount) const {
    if (auto problem = RulesProblem(rules)) return problem;
    if (auto problem = BossProblem(boss)) return problem;
    if (auto problem = TreasuryProblem(treasury)) return problem;
    if (auto problem = ShopProblem(shop)) return problem;
    bool anyOpen = false;
    for (size_t i = 0; i < houseGuilds.size(); ++i) {
        const HouseGuild& house = houseGuilds[i];
        if (house.name.empty()) return fmt::format("houseGuilds[{}].name: a house guild has a name", i);
        if (house.iconId < 0 || house.iconId >= iconCount)
            return fmt::format("houseGuilds[{}].iconId: one of the {} icons", i, iconCount);
        // `rules.maxLevel` can serve as the limit because RulesProblem has already passed it.
        if (house.level < 1 || house.level > rules.maxLevel)
            return fmt::format("houseGuilds[{}].level: within 1..maxLevel", i);
        // Both flags must be on the same guild; one that approves at once and another that always
        // has room do not add up to an open one.
        anyOpen = anyOpen || (house.autoApprove && house.alwaysRoom);
    }
    // An empty list of house guilds ends here too.
    if (!anyOpen) return std::string("houseGuilds: one approves at once and always has room");
    return std::nullopt;
}

Result<GuildTables> ParseGuildTables(std::string_view text, int32_t iconCount) {
    Result<GuildTables> tables = json::ReadContent<GuildTables>(text);
    if (!tables) return Failure{fmt::format("{}: {}", GUILD_TABLES_FILE, tables.error)};
    // Puts the file's name before the field's, as in "guild/guild.json: rules.minLevel: must be at
    // least 1".
    if (auto problem = tables->Problem(iconCount)) return Failure{fmt::format("{}: {}", GUILD_TABLES_FILE, *problem)};
    return tables;
}

} // namespace ostras
