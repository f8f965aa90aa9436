#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Json.h"
#include "rules/items/ShopAssets.h"

/// The membership ladder's rules, which the server pays by and the client shows: ten "Divine" tiers, the Divine
/// Points each needs, and what a claimed tier gives, each tier keeping what the tiers below it gave. The crystal
/// packs that earn the points are recorded by the operator, since the game takes no payment.
namespace ostras {

/// What the claimed tier gives.
struct DivineBenefits {
    /// Fractions: 0.05 is 5 %.
    float expBonus = 0.0f;
    float goldBonus = 0.0f;
    /// Extra purchases of the free and of the paid ticket entries of the shop.
    int32_t freeTicketBonus = 0;
    int32_t paidTicketBonus = 0;
    /// Arena tickets mailed each game day.
    int32_t arenaTicketsDaily = 0;

    JSON_FIELDS(expBonus, goldBonus, freeTicketBonus, paidTicketBonus, arenaTicketsDaily)
    bool operator==(const DivineBenefits&) const = default;
};

struct DivineTier {
    int64_t threshold = 0;
    DivineBenefits benefits;
};

inline constexpr int32_t DIVINE_TIER_COUNT = 10;

/// Tier 1 first.
inline constexpr std::array<DivineTier, DIVINE_TIER_COUNT> DIVINE_TIERS{{
    {100, {.expBonus = 0.05f}},
    {1000, {.expBonus = 0.05f, .goldBonus = 0.05f}},
    {3000, {.expBonus = 0.05f, .goldBonus = 0.05f, .freeTicketBonus = 1}},
    {10000, {.expBonus = 0.05f, .goldBonus = 0.05f, .freeTicketBonus = 1, .arenaTicketsDaily = 1}},
    {25000, {.expBonus = 0.10f, .goldBonus = 0.10f, .freeTicketBonus = 1, .arenaTicketsDaily = 1}},
    {50000,
     {.expBonus = 0.10f, .goldBonus = 0.10f, .freeTicketBonus = 1, .paidTicketBonus = 1, .arenaTicketsDaily = 1}},
    {100000,
     {.expBonus = 0.10f, .goldBonus = 0.10f, .freeTicketBonus = 1, .paidTicketBonus = 1, .arenaTicketsDaily = 2}},
    {200000,
     {.expBonus = 0.10f, .goldBonus = 0.10f, .freeTicketBonus = 1, .paidTicketBonus = 2, .arenaTicketsDaily = 2}},
    {500000,
     {.expBonus = 0.10f, .goldBonus = 0.10f, .freeTicketBonus = 1, .paidTicketBonus = 3, .arenaTicketsDaily = 2}},
    {1000000,
     {.expBonus = 0.10f, .goldBonus = 0.10f, .freeTicketBonus = 1, .paidTicketBonus = 4, .arenaTicketsDaily = 2}},
}};

/// What a claimed tier gives; nothing for 0 or a tier outside the ladder.
constexpr DivineBenefits BenefitsOfTier(int32_t tier) {
    return tier >= 1 && tier <= DIVINE_TIER_COUNT ? DIVINE_TIERS[static_cast<size_t>(tier - 1)].benefits
                                                  : DivineBenefits{};
}

/// The shop entries whose limit the free and the paid ticket bonuses raise, by entry id.
inline constexpr std::array<std::string_view, 4> FREE_TICKET_ENTRIES{"Free_AwakeningTicket", "Free_GoldTicket",
                                                                     "Free_ReforgeTicket", "Free_SkillTicket"};
inline constexpr std::array<std::string_view, 5> PAID_TICKET_ENTRIES{
    "Item_ArenaTicket", "Item_AwakeningTicket", "Item_GoldTicket", "Item_ReforgeTicket", "Item_SkillTicket"};

/// The entry's limit with the benefits' extra purchases; 0 or less, no limit, stays as it is.
int32_t EffectiveLimit(const ShopItemSO& entry, const DivineBenefits& benefits);

/// The one-time package of a tier, a shop entry among the table's packages: "Divine_Package3".
std::string DivinePackageId(int32_t tier);

/// A crystal pack that the operator records for a player: what its name says it holds, which the player is mailed,
/// and the Divine Points it earns.
struct CrystalPack {
    std::string_view id;
    int64_t crystals = 0;
    int64_t points = 0;
};
inline constexpr std::array<CrystalPack, 5> CRYSTAL_PACKS{{{"crystal1000", 1050, 1000},
                                                           {"crystal2000", 2200, 2000},
                                                           {"crystal5000", 5750, 5000},
                                                           {"crystal10000", 12000, 10000},
                                                           {"crystal20000", 25000, 20000}}};

} // namespace ostras
