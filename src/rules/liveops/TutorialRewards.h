#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Json.h"
#include "base/Result.h"

/// The guided tutorial's pay: what each quest of the chain grants when it is claimed, as the designers write it in
/// content/liveops/tutorial.json, and the claim's request and reply. The server pays from this table, once per quest
/// id; the client grants only what the reply lists, so a table that changes is followed without a new build.
namespace ostras {

/// One reward of a quest: an item id as the catalogue and the server name it ("exp" is hero experience) and a
/// positive amount.
struct TutorialRewardEntry {
    std::string itemId;
    int64_t amount = 0;

    JSON_FIELDS(itemId, amount)
    bool operator==(const TutorialRewardEntry&) const = default;
};

/// A quest of the chain by its id (its place in the chain, from 1) and what it pays; a quest may pay nothing.
struct TutorialQuestPay {
    int32_t id = 0;
    std::vector<TutorialRewardEntry> rewards;

    JSON_FIELDS(id, rewards)
};

struct TutorialRewardTable {
    std::vector<TutorialQuestPay> quests;

    JSON_FIELDS(quests)

    /// The quest of that id, null when the table has none.
    const TutorialQuestPay* Find(int32_t questId) const;
    /// Why the table cannot be paid from: an id below 1 or given twice, an empty item id, an amount of 0 or less,
    /// or the same item twice in one quest. None when it is sound.
    std::optional<std::string> Problem() const;
};

/// Where the table is, under content/.
inline constexpr std::string_view TUTORIAL_REWARDS_FILE = "liveops/tutorial.json";
/// Reads the text of that file, refusing misspelt keys and an unsound table.
Result<TutorialRewardTable> ParseTutorialRewards(std::string_view text);

/// The server's refusal text of a quest it has paid already, the one 409 of a claim.
inline constexpr std::string_view TUTORIAL_ALREADY_PAID = "this tutorial quest was paid already";

struct TutorialClaimRequest {
    int32_t questId = 0;

    JSON_FIELDS(questId)
};

/// One reward as the server granted it.
struct TutorialGrantedReward {
    std::string itemId;
    int64_t quantity = 0;

    JSON_FIELDS(itemId, quantity)
    bool operator==(const TutorialGrantedReward&) const = default;
};

/// `{"granted":[]}` for a quest that pays nothing.
struct TutorialClaimResponse {
    std::vector<TutorialGrantedReward> granted;

    JSON_FIELDS(granted)
};

} // namespace ostras
