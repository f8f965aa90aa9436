/*
 * Talks to the game server's arena over HTTP and keeps the latest answers in memory. A public call
 * starts a routine that awaits Exchange or a Settlement, reads the JSON reply and then runs the
 * caller's callback, while a failure goes through Failed to OnError. Where a reply is cached, the
 * member is written before the event and the callback, so listeners can read the new value. The
 * paid refresh and the stock's hand-over change what the hero owns, so they run as settlements and
 * touch wallet or stock only with the reply. Loading a profile also starts a hand-over, and an
 * applied hand-over loads the profile again.
 */
#include "game/arena/ArenaManager.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "base/Log.h"
#include "base/Numbers.h"
#include "engine/scene/World.h"
#include "game/frame/SaveSystem.h"
#include "game/frame/net/ServerManager.h"
#include "game/frame/net/Settlement.h"
#include "game/frame/net/SettlementSaves.h"
#include "game/hero/PlayerController.h"
#include "game/items/EquipmentItem.h"
#include "game/items/EquipmentManager.h"
#include "game/items/ItemManager.h"
#include "game/liveops/TutorialQuestManager.h"
#include "rules/items/EnumText.h"
#include "rules/items/EquipmentTypes.h"

namespace ostras {
namespace {

// HandOverStock, the count and the spending must use the same two ids, or a hand-over would take
// from the stock something other than what it counted.
constexpr const char* STOCK_TICKET_ID = "arena_ticket";
constexpr const char* STOCK_MEDAL_ID = "arena_medal";
/// The battle scene saves nothing, so a hand-over made there could not be kept.
constexpr std::string_view NO_HAND_OVER_SCENE = "ArenaScene";

// Designated initializers must follow the order in which GhostHeroStats declares its members, so
// reordering them here does not compile. Several names differ between the two sides, such as
// hpRegenPercent going into hpRegen, and rage is sent as 0.
GhostHeroStats SnapshotStatsOf(const PlayerStats& stats) {
    return {.maxHP = stats.maxHP,
            .attack = stats.attack,
            .defense = stats.defense,
            .magicResist = stats.magicResist,
            .critChance = stats.critChance,
            .critDamage = stats.critDamage,
            .attackSpeed = stats.attackSpeed,
            .moveSpeed = stats.moveSpeed,
            .hpRegen = stats.hpRegenPercent,
            .rage = 0.0f,
            .damageReduction = stats.damageTakenReduction,
            .lifesteal = stats.lifeSteal,
            .cooldownReduction = stats.skillCooldownReduction};
}

// Gives "{}" both for a record the save lacks and for one that cannot be written, so one bad part
// does not hold back the rest of the snapshot.
template <class Record>
std::string SnapshotMemberText(const std::optional<Record>& record) {
    if (!record) return "{}";
    Result<std::string> text = json::Write(*record);
    return text ? *std::move(text) : "{}";
}

// Missing level lists are sent as empty lists. Missing equipped skills are treated differently:
// the assignment is skipped, and the member keeps what SkillSnapshotData starts with.
SkillSnapshotData SnapshotSkillsOf(const PlayerSaveData& save) {
    SkillSnapshotData skills;
    skills.skillSystemLevel = save.skillSystemLevel;
    skills.activeSkillLevels = save.activeSkillLevels.value_or(std::vector<int32_t>{});
    skills.staffSkillLevels = save.staffSkillLevels.value_or(std::vector<int32_t>{});
    skills.scytheSkillLevels = save.scytheSkillLevels.value_or(std::vector<int32_t>{});
    skills.passiveRanks = save.passiveRanks.value_or(std::vector<int32_t>{});
    if (save.swordEquippedSkills) skills.swordEquippedSkills = *save.swordEquippedSkills;
    if (save.staffEquippedSkills) skills.staffEquippedSkills = *save.staffEquippedSkills;
    if (save.scytheEquippedSkills) skills.scytheEquippedSkills = *save.scytheEquippedSkills;
    return skills;
}

/// The build as the server keeps it for others to fight.
SnapshotUpload BuildArenaSnapshot(const PlayerController& hero) {
    // Name, level and stats come from the live hero, the weapon from the equipment manager, and
    // the remaining parts from the save data. The fields are filled with usable defaults first, so
    // that the early return below still yields a complete upload.
    SnapshotUpload upload{.displayName = hero.stats.heroName, .level = hero.stats.level};
    Result<std::string> stats = json::Write(SnapshotStatsOf(hero.stats));
    upload.heroStats = stats ? *std::move(stats) : "{}";
    // The weapon type is settled in three steps, the later winning: "Sword", then "Staff" for a
    // non-zero awakening path, then the type of the weapon in the slot. With path 1 and an empty
    // slot the upload says "Staff" and "Divine"; with path 1 and a weapon equipped, both values
    // are the weapon's.
    upload.weaponType = "Sword";
    upload.weaponAffinity = "Divine";
    upload.equipmentSnapshot = upload.skillSnapshot = upload.awakeningSnapshot = upload.sigilSnapshot = "{}";
    SaveSystem* saves = SaveSystem::Instance.Get();
    const PlayerSaveData* save = saves ? saves->CurrentData() : nullptr;
    // Without save data the live stats still go out, with the default weapon and "{}" for the
    // other parts.
    if (!save) return upload;
    if (save->awakeningPath != 0) upload.weaponType = "Staff";
    if (auto equipment = EquipmentManager::Instance)
        if (std::shared_ptr<EquipmentItem> weapon = equipment->GetEquipped(EquipSlot::Weapon)) {
            upload.weaponType = std::string(EnumName(weapon->weaponType));
            upload.weaponAffinity = std::string(EnumName(weapon->affinity));
        }
    upload.equipmentSnapshot = SnapshotMemberText(save->equippedData);
    upload.awakeningSnapshot = SnapshotMemberText(save->awakeningData);
    upload.sigilSnapshot = SnapshotMemberText(save->runeData);
    // The optional wrapper is there only to fit SnapshotMemberText; it is never empty here, so
    // "{}" can only mean that writing failed.
    upload.skillSnapshot = SnapshotMemberText(std::optional(SnapshotSkillsOf(*save)));
    return upload;
}

/// Whether what a hand-over takes from the stock can be saved now: not in the battle scene, nor while the hero is
/// rebuilt from the record, which would give the stock back what it had handed over.
bool HandOverSaveable() {
    if (World::CurrentScene() == NO_HAND_OVER_SCENE) return false;
    const SettlementSaves* saves = SettlementSaves::Instance.Get();
    // With no SettlementSaves there is no restore to wait for, so the hand-over may go ahead.
    return !saves || !saves->RestoreRunning();
}

/// What the stock holds of an arena item, as a hand-over may carry it.
int32_t HandOverCount(const ItemManager& items, const char* itemId) {
    // A negative quantity counts as nothing: -3 becomes 0. The clamp comes before the narrowing to
    // the int32_t that the request is filled with.
    return SaturateCast<int32_t>(std::max<int64_t>(items.GetQuantity(itemId), 0));
}

} // namespace

// A duplicate destroys its whole owner object, not just this component, and returns before
// touching Instance, so references to the first manager stay valid.
void ArenaManager::OnCreate() {
    // The first manager keeps the profile and the open battle; a second would drop them with its holder.
    if (Instance && Instance.Get() != this) {
        Destroy(Owner());
        return;
    }
    Instance = this;
}

// None tells the caller to use its own message, which is why the calls here are followed by
// value_or.
std::optional<std::string> ArenaManager::ParseError(std::string_view text) {
    if (text.empty()) return std::nullopt;
    return ServerManager::RefusalError(text);
}

// Transport

Task<ArenaManager::Exchanged> ArenaManager::Exchange(HttpMethod method, std::string path, std::string body,
                                                     bool silent) {
    // The parameters are taken by value because the coroutine outlives the call that started it.
    // The path is copied into the request rather than moved, since Failed still needs it after the
    // wait.
    const HttpReply reply = co_await ServerManager::Send(
        {.method = method, .path = path, .body = std::move(body), .token = TokenUse::Current, .attempts = 1});
    // Success is marked by text being present, even if it is empty, so callers test the optional
    // and not its content.
    if (reply.Succeeded()) co_return Exchanged{.text = reply.Text(), .error = {}};
    std::string message = ParseError(reply.Text()).value_or(reply.Error());
    Failed(method, path, message, silent);
    co_return Exchanged{.text = std::nullopt, .error = std::move(message)};
}

// The silent flag drops only the log line; OnError is raised either way. A method other than Get
// is logged as POST.
void ArenaManager::Failed(HttpMethod method, std::string_view path, const std::string& message, bool silent) {
    if (!silent) {
        if (method == HttpMethod::Get)
            log::Warning("[Arena] GET {} failed: {}", path, message);
        else
            log::Warning("[Arena] POST {} failed: {}", path, message);
    }
    OnError.Raise(message);
}

// The profile and the opponents

void ArenaManager::LoadProfile(std::function<void()> onDone) {
    StartRoutine(ProfileRoutine(std::move(onDone)));
}

Routine ArenaManager::ProfileRoutine(std::function<void()> onDone) {
    const Exchanged reply = co_await Exchange(HttpMethod::Get, std::string(PROFILE_PATH), {});
    // A failed request leaves the earlier profile in place and does not call onDone; the caller
    // hears of it only through OnError. The unreadable reply below is handled the same way.
    if (!reply.text) co_return;
    Result<ArenaProfile> profile = json::Read<ArenaProfile>(*reply.text);
    if (!profile) {
        Failed(HttpMethod::Get, PROFILE_PATH, "the profile does not read: " + profile.error, false);
        co_return;
    }
    _profile = *std::move(profile);
    log::Info("[Arena] Profile: rating={}, tier={}, daily={}", _profile->rating, _profile->rankTier,
              _profile->dailyTicket);
    OnProfileLoaded.Raise();
    if (onDone) onDone();
    // Whatever an earlier hand-over could not deliver goes now.
    HandOverStock();
}

// Without a profile the balance is dropped, as there is nothing to correct until one is loaded. A
// negative balance is kept as 0, and no event is raised, so a caller showing the balance must
// redraw it itself.
void ArenaManager::SetMedalBalance(int64_t medals) {
    if (_profile) _profile->arenaMedal = std::max<int64_t>(medals, 0);
}

void ArenaManager::LoadOpponents(std::function<void()> onDone) {
    StartRoutine(OpponentsRoutine(std::move(onDone)));
}

Routine ArenaManager::OpponentsRoutine(std::function<void()> onDone) {
    const Exchanged reply = co_await Exchange(HttpMethod::Get, std::string(OPPONENTS_PATH), {});
    if (!reply.text) co_return;
    Result<ArenaOpponentList> list = json::Read<ArenaOpponentList>(*reply.text);
    // Unlike the profile, an unreadable list replaces the earlier one with none, and the event and
    // onDone still follow. Listeners must therefore cope with an empty optional.
    _opponents = list ? list->opponents : std::nullopt;
    log::Info("[Arena] Opponents loaded: {}", _opponents ? _opponents->size() : 0);
    OnOpponentsLoaded.Raise();
    if (onDone) onDone();
}

void ArenaManager::RefreshOpponents(std::function<void()> onDone) {
    StartRoutine(RefreshRoutine(std::move(onDone)));
}

Routine ArenaManager::RefreshRoutine(std::function<void()> onDone) {
    // A paid refresh is charged from the stored wallet, so it is a settlement: the diamonds leave the hero's
    // wallet too, or the next upload would give them back.
    ServerReply<RefreshResponse> reply = co_await Settlement::Settle<RefreshResponse>(
        {.method = HttpMethod::Post, .path = std::string(REFRESH_PATH), .body = "{}", .label = "Arena refresh"},
        [](const RefreshResponse& refreshed) {
            // A free refresh reports nothing spent and leaves the wallet alone. Otherwise the
            // result is held at 0: a hero with 30 diamonds and a charge of 50 ends with 0, not
            // -20.
            if (refreshed.diamondSpent <= 0) return;
            if (auto hero = PlayerController::Instance)
                hero->stats.diamond = std::max<int64_t>(hero->stats.diamond - refreshed.diamondSpent, 0);
        });
    if (!reply) {
        Failed(HttpMethod::Post, REFRESH_PATH, ParseError(reply.http.Text()).value_or(reply.error), false);
        co_return;
    }
    _opponents = reply->opponents;
    // Keeps the cached profile in step with the server's count without another profile request.
    if (_profile) _profile->refreshCount = reply->refreshCount;
    log::Info("[Arena] Refreshed: {} opponents, cost={}", _opponents ? _opponents->size() : 0, reply->diamondSpent);
    OnOpponentsLoaded.Raise();
    if (onDone) onDone();
}

// Battles

void ArenaManager::StartBattle(std::string opponentId, std::function<void(const ArenaBattleStart&)> onSuccess,
                               std::function<void(const std::string&)> onError) {
    StartRoutine(BattleStartRoutine(std::move(opponentId), std::move(onSuccess), std::move(onError)));
}

Routine ArenaManager::BattleStartRoutine(std::string opponentId, std::function<void(const ArenaBattleStart&)> onSuccess,
                                         std::function<void(const std::string&)> onError) {
    Result<std::string> body = json::Write(ArenaStartBattleRequest{std::move(opponentId)});
    const Exchanged reply = co_await Exchange(HttpMethod::Post, std::string(START_PATH), body ? *body : "{}");
    // Here _activeBattleId keeps its earlier value, while a reply that arrives but cannot be used
    // clears it. On both paths OnError is raised before the caller's onError.
    if (!reply.text) {
        if (onError) onError(reply.error);
        co_return;
    }
    Result<ArenaBattleStart> start = json::Read<ArenaBattleStart>(*reply.text);
    // A start without an id counts as unreadable, because the result is later submitted under that
    // id.
    if (!start || start->battleId.empty()) {
        // No battle to fight: the server's own, should it have opened one, is cancelled when the panel opens.
        _activeBattleId.reset();
        const std::string message = "the battle's start does not read";
        Failed(HttpMethod::Post, START_PATH, message, false);
        if (onError) onError(message);
        co_return;
    }
    _activeBattleId = start->battleId;
    log::Info("[Arena] Battle started: {}", start->battleId);
    OnBattleStarted.Raise(*start);
    if (onSuccess) onSuccess(*start);
}

void ArenaManager::SubmitResult(std::string battleId, std::string result, int64_t playerDamage, int64_t opponentDamage,
                                float duration, std::function<void(const ArenaBattleResult&)> onSuccess) {
    // One decimal, as the server keeps it.
    const double tenths = static_cast<double>(RoundToLong(static_cast<double>(duration) * 10.0)) / 10.0;
    // A duration of 12.34 seconds is 123.4 tenths, rounds to 123 and is sent as 12.3.
    StartRoutine(SubmitRoutine({.battleId = std::move(battleId),
                                .result = std::move(result),
                                .playerDamage = playerDamage,
                                .opponentDamage = opponentDamage,
                                .duration = tenths},
                               std::move(onSuccess)));
}

// onSuccess runs only for a reply that reads as a result. A caller that must move on regardless
// needs its own fallback, since a failure is announced through OnError alone.
Routine ArenaManager::SubmitRoutine(ArenaSubmitRequest request,
                                    std::function<void(const ArenaBattleResult&)> onSuccess) {
    log::Info("[Arena] Submitting: {}, dmg={}/{}, dur={:.1f}", request.result, request.playerDamage,
              request.opponentDamage, request.duration);
    Result<std::string> body = json::Write(request);
    const Exchanged reply = co_await Exchange(HttpMethod::Post, std::string(SUBMIT_PATH), body ? *body : "{}");
    // The request failed, so the battle may still be open on the server, and its id is kept.
    if (!reply.text) co_return;
    // The server has closed the battle, whatever its reply reads as.
    _activeBattleId.reset();
    Result<ArenaBattleResult> result = json::Read<ArenaBattleResult>(*reply.text);
    if (!result) {
        Failed(HttpMethod::Post, SUBMIT_PATH, "the result does not read: " + result.error, false);
        co_return;
    }
    log::Info("[Arena] Result: {}, rating {}→{}", result->result, result->ratingBefore, result->ratingAfter);
    OnBattleResultReceived.Raise(*result);
    if (onSuccess) onSuccess(*result);
}

void ArenaManager::CancelActiveBattle(std::function<void()> onDone) {
    StartRoutine(CancelRoutine(std::move(onDone)));
}

// The request names no battle. The local id is dropped only after the server has accepted, so a
// failed cancellation leaves ActiveBattleId as it was.
Routine ArenaManager::CancelRoutine(std::function<void()> onDone) {
    const Exchanged reply = co_await Exchange(HttpMethod::Post, std::string(CANCEL_PATH), "{}");
    if (!reply.text) co_return;
    _activeBattleId.reset();
    log::Info("[Arena] Active battles cancelled");
    if (onDone) onDone();
}

// History and the board

void ArenaManager::LoadHistory(std::function<void(const std::optional<std::vector<ArenaHistoryEntry>>&)> onSuccess) {
    StartRoutine(HistoryRoutine(std::move(onSuccess)));
}

Routine ArenaManager::HistoryRoutine(
    std::function<void(const std::optional<std::vector<ArenaHistoryEntry>>&)> onSuccess) {
    const Exchanged reply = co_await Exchange(HttpMethod::Get, std::string(HISTORY_PATH), {});
    if (!reply.text) co_return;
    Result<ArenaHistoryList> list = json::Read<ArenaHistoryList>(*reply.text);
    // The history is passed on and not cached. An unreadable reply gives the callback none,
    // whereas a failed request does not call it at all.
    if (onSuccess) onSuccess(list ? list->history : std::nullopt);
}

void ArenaManager::LoadLeaderboard(
    std::function<void(const std::optional<std::vector<ArenaLeaderboardEntry>>&)> onSuccess) {
    StartRoutine(LeaderboardRoutine(std::move(onSuccess)));
}

Routine ArenaManager::LeaderboardRoutine(
    std::function<void(const std::optional<std::vector<ArenaLeaderboardEntry>>&)> onSuccess) {
    const Exchanged reply = co_await Exchange(HttpMethod::Get, std::string(LEADERBOARD_PATH), {});
    if (!reply.text) co_return;
    Result<ArenaLeaderboardList> board = json::Read<ArenaLeaderboardList>(*reply.text);
    if (!board) {
        if (onSuccess) onSuccess(std::nullopt);
        co_return;
    }
    // Stored before the callback, so that it can already read MyLeaderboardRank. On an unreadable
    // board the last rank stays, which is -1 if none was ever received.
    _myLeaderboardRank = board->myRank;
    if (onSuccess) onSuccess(board->leaderboard);
}

// The snapshot

void ArenaManager::UpdateSnapshot() {
    const TutorialQuestManager* tutorial = TutorialQuestManager::Instance.Get();
    // A tutorial that is missing or not yet loaded counts as a locked arena, so nothing is
    // uploaded before the unlock is known.
    if (!tutorial || !tutorial->IsLoaded() || !tutorial->IsFeatureUnlocked(TutorialFeature::Arena)) return;
    const PlayerController* hero = PlayerController::Instance.Get();
    if (!hero) return;
    // The build is turned into text before the routine starts, so the hero pointer is not held
    // across the wait and the upload shows the hero as it was at this call.
    Result<std::string> body = json::Write(BuildArenaSnapshot(*hero));
    if (!body) return;
    StartRoutine(SnapshotRoutine(*std::move(body)));
}

Routine ArenaManager::SnapshotRoutine(std::string body) {
    // A failure is not retried: the next upload sends a fresh build.
    const Exchanged reply = co_await Exchange(HttpMethod::Post, std::string(SNAPSHOT_PATH), std::move(body), true);
    if (reply.text) log::Info("[Arena] Snapshot updated");
}

// The stock's hand-over

void ArenaManager::SyncArenaItems(int32_t tickets, int32_t medals, std::function<void()> onDone) {
    // Given counts are sent as they stand, without reading the stock, and do not touch
    // _handOverWaiting. Once the reply is applied, the same counts are still spent from the stock.
    StartRoutine(SyncRoutine(ArenaSyncItemsRequest{.tickets = tickets, .medals = medals}, std::move(onDone)));
}

void ArenaManager::HandOverStock() {
    if (_handOverWaiting || World::CurrentScene() == NO_HAND_OVER_SCENE) return;
    const ItemManager* items = ItemManager::Instance.Get();
    // Either item is enough to start: 0 tickets and 4 medals go out. This is only an early check,
    // as the counts themselves are read later, in SyncRoutine.
    if (!items || (items->GetQuantity(STOCK_TICKET_ID) <= 0 && items->GetQuantity(STOCK_MEDAL_ID) <= 0)) return;
    // Set before the routine starts, because the routine is what clears it; set afterwards, it
    // could stay true and block later hand-overs.
    _handOverWaiting = true;
    StartRoutine(SyncRoutine(std::nullopt, {}));
}

Routine ArenaManager::SyncRoutine(std::optional<ArenaSyncItemsRequest> counts, std::function<void()> onDone) {
    // The stock keeps the items until the reply is applied: the counts are those of the record this settlement
    // uploads, and they leave the stock only with the reply.
    const bool fromStock = !counts;
    // Shared by the two lambdas below: the last one fills in the counts when the body is built,
    // and the first spends them when the reply arrives. The flags applied and unapplied can be
    // captured by reference because they live in this coroutine's frame, which lasts through the
    // wait.
    auto sent = std::make_shared<ArenaSyncItemsRequest>(counts.value_or(ArenaSyncItemsRequest{}));
    bool applied = false;
    std::string unapplied;
    const HttpReply http = co_await Settlement::Run(
        {.method = HttpMethod::Post, .path = std::string(SYNC_PATH), .label = "Arena hand-over"},
        [sent, &applied, &unapplied](const std::string& text) {
            // A reply that came where the stock's change could not be saved is left unapplied: the settlement is
            // lost, the server drops the hand-over, and the stock sends it again from the play scene.
            if (!HandOverSaveable()) {
                unapplied = "the hand-over came back where nothing can be saved";
                return false;
            }
            Result<ArenaProfile> profile = json::Read<ArenaProfile>(text);
            if (!profile) {
                unapplied = profile.error;
                return false;
            }
            if (Ref<ItemManager> items = ItemManager::Instance) {
                // Spends what was sent, not what the stock holds now. If 3 tickets were sent and 2
                // more were earned during the wait, 3 leave and 2 remain for the next hand-over.
                items->SpendItem(STOCK_TICKET_ID, sent->tickets);
                items->SpendItem(STOCK_MEDAL_ID, sent->medals);
            }
            applied = true;
            return true;
        },
        {},
        [this, sent, fromStock]() -> std::optional<std::string> {
            // Cleared as soon as the counts are about to be read: items that arrive from here on
            // are not in this request, so another hand-over must be able to queue for them.
            if (fromStock) _handOverWaiting = false;
            if (!HandOverSaveable()) return std::nullopt;
            if (fromStock) {
                const ItemManager* items = ItemManager::Instance.Get();
                if (!items) return std::nullopt;
                sent->tickets = HandOverCount(*items, STOCK_TICKET_ID);
                sent->medals = HandOverCount(*items, STOCK_MEDAL_ID);
                // The stock may have been emptied while this waited its turn, in which case there
                // is no body to send.
                if (sent->tickets <= 0 && sent->medals <= 0) return std::nullopt;
            }
            Result<std::string> body = json::Write(*sent);
            return body ? std::optional(*std::move(body)) : std::nullopt;
        });
    if (fromStock) _handOverWaiting = false;
    if (!applied) {
        // The message is chosen in order: the server's own refusal, then the reason noted by the
        // reply's lambda, then a description of the HTTP reply.
        const std::string why = unapplied.empty() ? ServerManager::Describe(http, "Arena hand-over") : unapplied;
        Failed(HttpMethod::Post, SYNC_PATH, ParseError(http.Text()).value_or(why), false);
        co_return;
    }
    log::Info("[Arena] Items synced: +{} tickets, +{} medals", sent->tickets, sent->medals);
    // The new balances come from a fresh profile, and its routine calls HandOverStock again for
    // anything gained meanwhile; the cycle ends once the stock holds neither item. onDone does not
    // wait for that profile, so Profile may still show the old balances when it runs.
    LoadProfile();
    if (onDone) onDone();
}

} // namespace ostras
