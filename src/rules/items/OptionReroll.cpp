/*
 * Checks an option reroll request and plays it out against a stone balance. RerollRequestProblem
 * has to pass first, since RollOptionBatch casts the slot and counts the locks without checking
 * either. RollOptionBatch then draws four lines a roll from OptionTable and hands each roll to
 * MeetsRerollFilters, which decides whether the batch ends early. Nothing is kept between calls:
 * the stones come in as a number and the rest goes back in the reply.
 */
#include "rules/items/OptionReroll.h"

#include <algorithm>
#include <cstddef>

#include "rules/items/OptionTable.h"

namespace ostras {
namespace {

constexpr size_t REROLL_LINES = 4;

int32_t RerollLockedCount(const RerollBatchRequest& request) {
    return static_cast<int32_t>(std::count(request.locked.begin(), request.locked.end(), true));
}

bool RerollListAllows(const std::vector<int32_t>& list, int32_t value) {
    return list.empty() || std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

std::optional<std::string> RerollRequestProblem(const RerollBatchRequest& request) {
    if (request.slot < 0 || request.slot >= EQUIP_SLOT_COUNT) return "slot: expected 0 to 5";
    if (request.preset < 0 || request.preset > 4) return "preset: expected 0 to 4";
    if (request.rolls < 1 || request.rolls > OPTION_REROLL_BATCH) return "rolls: expected 1 to 50";
    if (request.locked.size() != REROLL_LINES) return "locked: expected four flags";
    if (RerollLockedCount(request) > OPTION_MAX_LOCKS) return "locked: at most three lines may be locked";
    std::span<const OptionAttribute> slotList = OptionTable::GetAvailableOptions(static_cast<EquipSlot>(request.slot));
    for (int32_t attribute : request.stopAttributes)
        if (std::find(slotList.begin(), slotList.end(), static_cast<OptionAttribute>(attribute)) == slotList.end())
            return "stopAttributes: an attribute the slot cannot roll";
    for (int32_t tier : request.stopTiers)
        if (tier < 0 || tier >= OPTION_TIER_COUNT) return "stopTiers: expected tiers 0 to 6";
    return std::nullopt;
}

bool MeetsRerollFilters(const RerollBatchRequest& request, const int32_t* attributes, const int32_t* tiers) {
    if (request.stopAttributes.empty() && request.stopTiers.empty()) return false;
    for (size_t line = 0; line < REROLL_LINES; ++line) {
        // Locked lines are drawn too, which keeps four entries a roll, but their draws do not
        // count here.
        if (line < request.locked.size() && request.locked[line]) continue;
        if (!RerollListAllows(request.stopAttributes, attributes[line])) return false;
        if (!RerollListAllows(request.stopTiers, tiers[line])) return false;
    }
    return true;
}

RerollBatchResponse RollOptionBatch(const RerollBatchRequest& request, int64_t stones, Random& random) {
    RerollBatchResponse reply;
    stones = std::max<int64_t>(stones, 0);
    const int64_t cost = OptionRerollCost(RerollLockedCount(request));
    const auto slot = static_cast<EquipSlot>(request.slot);
    while (reply.rollsUsed < request.rolls && !reply.matched) {
        // With two locks a roll costs 30, so 100 stones pay for three rolls of five and leave 10
        // with outOfStones set. With 90 stones and three rolls asked, 0 remain and it stays unset,
        // because the loop condition is tested first.
        if (stones < cost) {
            reply.outOfStones = true;
            break;
        }
        stones -= cost;
        const size_t first = reply.attributes.size();
        for (size_t line = 0; line < REROLL_LINES; ++line) {
            reply.attributes.push_back(static_cast<int32_t>(OptionTable::RollAttribute(slot, random)));
            reply.tiers.push_back(OptionTable::RollTier(random));
        }
        ++reply.rollsUsed;
        // The pointers are taken after the pushes, which may move the vectors' storage.
        reply.matched = MeetsRerollFilters(request, &reply.attributes[first], &reply.tiers[first]);
    }
    reply.remaining = stones;
    return reply;
}

} // namespace ostras
