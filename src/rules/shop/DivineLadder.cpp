/*
 * Works out an entry's purchase limit under the membership benefits and forms the entry id of a
 * tier's package.
 */
#include "rules/shop/DivineLadder.h"

#include <algorithm>
#include <string>

#include "base/Numbers.h"

namespace ostras {

int32_t EffectiveLimit(const ShopItemSO& entry, const DivineBenefits& benefits) {
    // Must return before the bonuses: 0 plus a bonus of 1 would turn no limit into a limit of one.
    if (entry.maxPurchases <= 0) return entry.maxPurchases;
    const auto named = [&entry](const auto& names) { return std::ranges::find(names, entry.name) != names.end(); };
    int64_t limit = entry.maxPurchases;
    if (named(FREE_TICKET_ENTRIES)) limit += benefits.freeTicketBonus;
    if (named(PAID_TICKET_ENTRIES)) limit += benefits.paidTicketBonus;
    return SaturateCast<int32_t>(limit);
}

std::string DivinePackageId(int32_t tier) {
    return "Divine_Package" + std::to_string(tier);
}

} // namespace ostras
