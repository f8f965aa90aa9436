#include "server/liveops/TutorialPaths.h"

#include "rules/liveops/TutorialRewards.h"
#include "server/store/Sql.h"

namespace ostras::server {
namespace {

/// A settlement. Each quest of the chain is paid once, from the tutorial table the server was opened with; a quest
/// paid before is refused with 409 and nothing else, so the client moves on without granting twice. A quest the
/// table lacks, or one that pays nothing, is recorded as paid and answered with an empty grant. The save's own
/// place in the chain is not consulted: it lags behind a claim until the upload that follows it.
Answer<TutorialClaimResponse> ClaimTutorialQuest(Call& call, const TutorialClaimRequest& request) {
    if (request.questId < 1) return Refusal::Error(400, "questId must be 1 or more");
    if (sql::OneInteger(call.db, "SELECT 1 FROM tutorial_claims WHERE uid = ? AND quest_id = ?", call.uid,
                        request.questId))
        return Refusal::Error(409, std::string(TUTORIAL_ALREADY_PAID));
    sql::Run(call.db, "INSERT INTO tutorial_claims (uid, quest_id, settlement, at) VALUES (?, ?, ?, ?)", call.uid,
             request.questId, call.settlement, call.now.UnixSeconds());
    TutorialClaimResponse reply;
    if (const TutorialQuestPay* pay = call.server.tables.tutorialRewards.Find(request.questId))
        for (const TutorialRewardEntry& reward : pay->rewards)
            reply.granted.push_back({.itemId = reward.itemId, .quantity = reward.amount});
    return reply;
}

} // namespace

void AddTutorialPaths(PathTable& paths) {
    paths.Post("/tutorial/claim", Access::Settlement, ClaimTutorialQuest);
}

} // namespace ostras::server
