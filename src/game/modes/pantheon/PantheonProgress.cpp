/*
 * Holds the highest cleared floor and the server's reward lists in static members, and moves them
 * by save data, server replies and sign-out. There are two paths to the server: FetchProgress
 * passes its reply to ApplyProgress, which may lower the number, while ClaimFloor passes its reply
 * to ApplyClaim, which grants the rewards and can only raise it. Both wait as coroutines, so the
 * shared state may change meanwhile; a reply is therefore weighed against the number held when it
 * arrives.
 */
#include "game/modes/pantheon/PantheonProgress.h"

#include <algorithm>
#include <optional>

#include "base/Log.h"
#include "game/frame/SaveSystem.h"
#include "game/frame/account/CirrelAuthManager.h"
#include "game/frame/net/ServerManager.h"
#include "game/frame/net/Settlement.h"
#include "game/items/ItemManager.h"
#include "game/modes/pantheon/PantheonLibrary.h"
#include "rules/frame/PlayerSaveData.h"

namespace ostras {

// FromSaveData, Raise and ApplyProgress call this before they store anything, so what they store
// is covered by the sign-out from the start.
void PantheonProgress::Hook() {
    CirrelAuthManager::ForgetAtSignOut(_hooked, [] { Clear(); });
}

void PantheonProgress::Clear() {
    _highestCleared = 0;
    _serverRewards.clear();
}

void PantheonProgress::FromSaveData(int32_t highestCleared) {
    Hook();
    // Replaces the number outright, downward too, unlike Raise; a negative one in the record
    // becomes 0.
    _highestCleared = std::max(highestCleared, 0);
}

void PantheonProgress::Raise(int32_t highestCleared) {
    Hook();
    // With 5 held, a 3 leaves 5 and a 7 gives 7, so a late reply with an older number cannot take
    // a floor back.
    _highestCleared = std::max(_highestCleared, highestCleared);
}

const std::vector<ServerReward>* PantheonProgress::ServerRewards(int32_t floor) {
    // The pointer aims into the map: later inserts leave it valid, Clear ends it, and
    // ApplyProgress may replace the list it points to.
    auto found = _serverRewards.find(floor);
    return found == _serverRewards.end() ? nullptr : &found->second;
}

// Progress

bool PantheonProgress::ApplyProgress(const ProgressResponse& reply) {
    Hook();
    // Comes before the early return below, so the lists are renewed even when the number agrees. A
    // floor the reply does not mention keeps its earlier list.
    for (const ServerFloor& floor : reply.floors) _serverRewards[floor.floor] = floor.rewards;
    if (reply.hasGaps)
        log::Warning(
            "[Pantheon] server reports gaps in the claimed floors — a floor was cleared but its reward never "
            "landed.");
    const int32_t server = std::max(reply.highestCleared, 0);
    // Any difference counts, in either direction: with 7 held and 5 sent, the number drops to 5
    // and the result is true.
    if (server == _highestCleared) return false;
    log::Info("[Pantheon] progress corrected from server: {} -> {}", _highestCleared, server);
    _highestCleared = server;
    // The record gets the number as well; otherwise a restore from it would bring the old one
    // back.
    if (auto saves = SaveSystem::Instance)
        if (PlayerSaveData* record = saves->CurrentData()) record->pantheonHighestCleared = server;
    return true;
}

Task<std::optional<bool>> PantheonProgress::FetchProgress() {
    if (!CirrelAuthManager::Instance) co_return std::nullopt;
    co_await CirrelAuthManager::EnsureValidToken();
    // Looked up again after the wait, because the manager may be gone or the player signed out by
    // then.
    Ref<CirrelAuthManager> account = CirrelAuthManager::Instance;
    if (!account || account->IdToken().empty()) co_return std::nullopt;
    // Read as optional: a reply of null says nothing, and must not read as a climb of 0.
    ServerReply<std::optional<ProgressResponse>> reply = co_await ServerManager::Fetch<std::optional<ProgressResponse>>(
        {.method = HttpMethod::Get, .path = std::string(PROGRESS_PATH), .timeoutSeconds = PROGRESS_TIMEOUT});
    if (!reply) {
        // A request that succeeded without a usable reply means the body could not be read;
        // otherwise the request itself failed.
        if (reply.http.Succeeded())
            log::Warning("[Pantheon] progress parse failed: {}", reply.error);
        else
            log::Warning("[Pantheon] progress fetch failed: {}", reply.error);
        co_return std::nullopt;
    }
    if (!*reply) co_return std::nullopt;
    // The first star opens the server reply, the second the optional inside it, tested just above.
    co_return ApplyProgress(**reply);
}

// The claim

Task<std::vector<GrantedReward>> PantheonProgress::ClaimFloor(int32_t floor) {
    // A floor cleared before pays nothing, and one the tower lacks is none to claim.
    if (floor <= _highestCleared) co_return {};
    const PantheonLibrary* library = PantheonLibrary::Current();
    // Without a loaded library only numbers below 1 are refused here; the top of the tower is not
    // checked.
    if (floor < 1 || (library && !library->tower.GetFloor(floor))) {
        log::Warning("[Pantheon] floor {} is not in the tower; nothing to claim", floor);
        co_return {};
    }
    Ref<CirrelAuthManager> account = CirrelAuthManager::Instance;
    if (!account || account->IdToken().empty()) {
        log::Warning("[Pantheon] floor {} not claimed: nobody is signed in", floor);
        co_return {};
    }
    Result<std::string> body = json::Write(ClearFloorRequest{.floor = floor});
    if (!body) co_return {};
    std::vector<GrantedReward> granted;
    // The handler fills `granted` by reference. That works because the local lives in this
    // coroutine's frame, which is kept during the wait. Granting inside the settlement puts the
    // rewards in place for its save.
    ServerReply<ClearFloorResponse> reply = co_await Settlement::Settle<ClearFloorResponse>(
        {.method = HttpMethod::Post, .path = std::string(CLEAR_PATH), .body = *std::move(body), .label = "Floor claim"},
        [floor, &granted](const ClearFloorResponse& answer) { granted = ApplyClaim(floor, answer); });
    if (!reply) {
        if (reply.http.Succeeded())
            log::Warning("[Pantheon] claim parse failed: {}", reply.error);
        else
            log::Warning("[Pantheon] floor {} claim failed ({}): {} {}", floor, reply.http.Status(), reply.error,
                         reply.http.Text());
        co_return {};
    }
    co_return granted;
}

std::vector<GrantedReward> PantheonProgress::ApplyClaim(int32_t floor, const ClearFloorResponse& reply) {
    if (reply.status != FLOOR_GRANTED) {
        log::Info("[Pantheon] floor {} not paid (status={}, server highest={})", floor, reply.status,
                  reply.highestCleared);
        // A refusal can still teach the climb: with 3 held and a reply saying 4, the number
        // becomes 4 and nothing is paid.
        Raise(reply.highestCleared);
        return {};
    }
    std::vector<GrantedReward> granted = GrantRewards(reply.rewards);
    // The number follows the reply, not `floor`, which serves only the log here.
    Raise(reply.highestCleared);
    log::Info("[Pantheon] Floor {} cleared and paid. Highest={}", floor, _highestCleared);
    return granted;
}

std::vector<GrantedReward> PantheonProgress::GrantRewards(const std::vector<ClearFloorReward>& rewards) {
    std::vector<GrantedReward> granted;
    Ref<ItemManager> items = ItemManager::Instance;
    if (!items) return granted;
    for (const ClearFloorReward& reward : rewards) {
        // A reward with no id, or an amount of 0 or less, is neither granted nor listed.
        if (reward.itemId.empty() || reward.amount <= 0) continue;
        const ItemSO* item = items->GrantById(reward.itemId, reward.amount);
        if (!item)
            log::Warning("[Pantheon] '{}' is not in ItemDatabase — granted as a raw count with no icon.",
                         reward.itemId);
        // An id the catalogue lacks is listed too, with its full amount and an empty icon, so the
        // result names what was granted.
        granted.push_back(
            {.itemId = reward.itemId, .icon = item ? item->icon : std::string(), .amount = reward.amount});
    }
    return granted;
}

} // namespace ostras
