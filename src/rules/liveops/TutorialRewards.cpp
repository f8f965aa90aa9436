/*
 * Reads the tutorial's pay table from text and refuses the whole table at its first fault, so that
 * one returned by the parser has unique quest ids and positive amounts. The fault is told by its
 * path in the JSON, with list positions counted from 0.
 */
#include "rules/liveops/TutorialRewards.h"

#include <set>

#include "base/ContentJson.h"
#include "base/Format.h"

namespace ostras {

// The pointer leads into the quests vector, so it holds only while the table lives and that list
// is unchanged.
const TutorialQuestPay* TutorialRewardTable::Find(int32_t questId) const {
    for (const TutorialQuestPay& quest : quests)
        if (quest.id == questId) return &quest;
    return nullptr;
}

std::optional<std::string> TutorialRewardTable::Problem() const {
    std::set<int32_t> ids;
    for (size_t i = 0; i < quests.size(); ++i) {
        const TutorialQuestPay& quest = quests[i];
        if (quest.id < 1) return fmt::format("quests.{}.id: {} is not a quest id", i, quest.id);
        if (!ids.insert(quest.id).second) return fmt::format("quests.{}.id: quest {} is given twice", i, quest.id);
        // A new set for each quest: two quests may pay the same item, one quest may not list it
        // twice.
        std::set<std::string> items;
        for (size_t r = 0; r < quest.rewards.size(); ++r) {
            const TutorialRewardEntry& reward = quest.rewards[r];
            // The first reward of the third quest is "quests.2.rewards.0".
            const std::string at = fmt::format("quests.{}.rewards.{}", i, r);
            if (reward.itemId.empty()) return at + ".itemId: empty";
            if (reward.amount <= 0) return fmt::format("{}.amount: {} is not a positive amount", at, reward.amount);
            if (!items.insert(reward.itemId).second)
                return fmt::format("{}.itemId: \"{}\" is paid twice by quest {}", at, reward.itemId, quest.id);
        }
    }
    return std::nullopt;
}

Result<TutorialRewardTable> ParseTutorialRewards(std::string_view text) {
    Result<TutorialRewardTable> table = json::ReadContent<TutorialRewardTable>(text);
    if (!table) return table;
    if (auto problem = table->Problem()) return Failure{*std::move(problem)};
    return table;
}

} // namespace ostras
