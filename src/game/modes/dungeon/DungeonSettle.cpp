#include <optional>
#include <string>

#include "base/Log.h"
#include "base/ScopeExit.h"
#include "game/frame/account/CirrelAuthManager.h"
#include "game/frame/net/ServerManager.h"
#include "game/frame/net/Settlement.h"
#include "game/hero/PlayerController.h"
#include "game/modes/dungeon/DungeonGameManager.h"
#include "game/modes/dungeon/DungeonProgress.h"

namespace ostras {
namespace {

constexpr std::string_view DUNGEON_RUN_PATH = "/dungeon/run";
constexpr std::string_view CRUCIBLE_SCORE_PATH = "/dungeon/submit-score";

/// The last score reply, kept for the whole process and forgotten at sign-out, so that the next account never
/// sees the one before's milestones.
struct CrucibleMemory {
    std::optional<CrucibleScoreResponse> last;
    Event<const CrucibleScoreResponse&> submitted;
    bool hooked = false;
};

CrucibleMemory& CrucibleScores() {
    static CrucibleMemory memory;
    CirrelAuthManager::ForgetAtSignOut(memory.hooked, [] { CrucibleScores().last.reset(); });
    return memory;
}

} // namespace

const std::optional<CrucibleScoreResponse>& DungeonGameManager::LastCrucibleResult() {
    return CrucibleScores().last;
}

Event<const CrucibleScoreResponse&>& DungeonGameManager::OnCrucibleScoreSubmitted() {
    return CrucibleScores().submitted;
}

void DungeonGameManager::ApplyRunResponse(const DungeonSO* dungeonData, const DungeonRunResponse& resp) {
    MirrorRunResponse(dungeonData, resp, &_lastGranted);
}

Routine DungeonGameManager::SubmitRun(const DungeonSO* dungeonData, bool success, std::function<void()> onDone) {
    _lastGranted.clear();
    if (!dungeonData || !CirrelAuthManager::Instance) {
        if (onDone) onDone();
        co_return;
    }
    // The result follows whatever ends the settlement, even the scene going away under it.
    ScopeExit done([&onDone] {
        if (onDone) onDone();
    });
    // The settlement uploads the record first, so that the reply's balances start from what the hero holds now.
    ServerReply<DungeonRunResponse> reply = co_await Settlement::Settle<DungeonRunResponse>(
        {.method = HttpMethod::Post,
         .path = std::string(DUNGEON_RUN_PATH),
         .body = DungeonRunBody(dungeonData->dungeonId, currentFloor, success, _killCount, killTarget),
         .label = "Dungeon run"},
        [this, dungeonData](const DungeonRunResponse& resp) { ApplyRunResponse(dungeonData, resp); });
    if (reply) co_return;
    if (reply.http.Succeeded())
        log::Warning("[Dungeon] Unreadable run response: {}", reply.error);
    else
        log::Warning("[Dungeon] Run not settled ({}). Nothing granted, no ticket spent.", reply.http.Status());
}

Task<std::optional<DungeonGameManager::SweepResult>> DungeonGameManager::SubmitSweep(const DungeonSO* dungeonData,
                                                                                     int32_t runs) {
    if (!dungeonData || !CirrelAuthManager::Instance) co_return std::nullopt;
    SweepResult swept;
    ServerReply<DungeonRunResponse> reply =
        co_await Settlement::Settle<DungeonRunResponse>({.method = HttpMethod::Post,
                                                         .path = std::string(DUNGEON_RUN_PATH),
                                                         .body = DungeonSweepBody(dungeonData->dungeonId, runs),
                                                         .label = "Dungeon sweep"},
                                                        [dungeonData, &swept](const DungeonRunResponse& resp) {
                                                            swept.runs = resp.runs;
                                                            MirrorRunResponse(dungeonData, resp, &swept.rows);
                                                        });
    if (reply) co_return swept;
    if (reply.http.Succeeded())
        log::Warning("[Dungeon] Unreadable sweep response: {}", reply.error);
    else
        log::Warning("[Dungeon] Sweep not settled ({}). Nothing granted, no ticket spent.", reply.http.Status());
    co_return std::nullopt;
}

Routine DungeonGameManager::SubmitCrucibleScoreCoroutine(int64_t totalDamage) {
    Ref<CirrelAuthManager> account = CirrelAuthManager::Instance;
    if (!account || account->IdToken().empty()) co_return;
    // The milestones pay once: the score is a settlement like any other, so that the record the server pays against
    // is the one the hero holds, and the diamonds it adds are saved and uploaded once they are in the wallet.
    ServerReply<CrucibleScoreResponse> reply = co_await Settlement::Settle<CrucibleScoreResponse>(
        {.method = HttpMethod::Post,
         .path = std::string(CRUCIBLE_SCORE_PATH),
         .body = CrucibleScoreBody(totalDamage),
         .label = "Crucible score"},
        [totalDamage](const CrucibleScoreResponse& resp) { ApplyCrucibleScore(totalDamage, resp); });
    if (!reply && !reply.http.Succeeded()) log::Warning("[Crucible] Score submit failed: {}", reply.error);
}

void DungeonGameManager::ApplyCrucibleScore(int64_t totalDamage, const CrucibleScoreResponse& reply) {
    log::Info("[Crucible] Submitted {} — best {}, {} milestone(s), +{} diamond", totalDamage, reply.bestDamage,
              reply.milestones.size(), reply.diamondEarned);
    // The milestones' diamonds come without balances: they are added, before the settlement saves the record.
    DungeonProgress::RaiseCrucibleBest(reply.bestDamage);
    if (reply.diamondEarned > 0)
        if (Ref<PlayerController> hero = PlayerController::Instance) hero->AddDiamond(reply.diamondEarned);
    CrucibleScores().last = reply;
    CrucibleScores().submitted.Raise(reply);
}

} // namespace ostras
