/*
 * Sends the guild requests to the game server and caches the player's guild state. Reads go
 * through Get and most changes through Post, both into Send; Create and ClaimTreasuryNode go
 * through SettleRoutine, which hands the reply to the settlement. Where a reply changes the cache,
 * _state is updated and OnStateChanged raised before the caller's completion runs. ForgetState
 * raises _account, and a reply asked for under an older number leaves _state alone. Both routines
 * count themselves in _busy while they run.
 */
#include "game/guild/GuildManager.h"

#include <algorithm>
#include <utility>

#include "base/Log.h"
#include "base/Numbers.h"
#include "base/ScopeExit.h"
#include "base/Url.h"
#include "base/Utf8.h"
#include "engine/scene/World.h"
#include "game/frame/account/CirrelAuthManager.h"
#include "game/frame/net/ServerManager.h"
#include "game/frame/net/Settlement.h"
#include "game/hero/PlayerController.h"

namespace ostras {
namespace {

constexpr const char* CREATE_PATH = "/guild/create";
/// Whatever failed on the way, or came back unreadable, is a failure of the connection to the player.
constexpr const char* NETWORK = "network";

/// Hooked once a process: the cached state belongs to the account that was signed in.
bool guildStateHooked = false;

std::string_view VerbOf(HttpMethod method) {
    return method == HttpMethod::Get ? "GET" : "POST";
}

GuildErrorResponse NetworkError() {
    return GuildErrorResponse{.error = NETWORK};
}

/// The refusal a reply's body carries, or "network" for a body that carries none.
GuildErrorResponse RefusalOf(const std::string& text) {
    if (text.empty()) return NetworkError();
    Result<GuildErrorResponse> refusal = json::Read<GuildErrorResponse>(text);
    // A body that reads well but has an empty error code also counts as "network", so callers
    // never get a refusal without a code.
    if (!refusal || refusal->error.empty()) return NetworkError();
    return *std::move(refusal);
}

template <class Body>
std::string BodyOf(const Body& body) {
    // A body that cannot be written goes out as "{}", so the request is still sent and its
    // completion still hears an answer.
    Result<std::string> text = json::Write(body);
    return text ? *std::move(text) : "{}";
}

/// Whether a request may go: a player must be signed in to the game server.
bool SignedIn(HttpMethod method, std::string_view path) {
    const CirrelAuthManager* auth = CirrelAuthManager::Instance.Get();
    if (auth && auth->IsLoggedIn()) return true;
    log::Warning("[Guild] {} {} aborted — {}", VerbOf(method), path, auth ? "not logged in" : "no CirrelAuthManager");
    return false;
}

/// The diamonds of the founding leave the hero's wallet with the server's balances.
void ApplyFounding(const GuildCreateResponse& created) {
    if (!PlayerController::Instance) {
        log::Error(
            "[Guild] No hero: the guild's diamond spend was not applied locally, and the next save will undo it");
        return;
    }
    // The settlement reads no reply without all three balances.
    if (created.HasBalances())
        Settlement::ApplyBalances(*created.gold, *created.diamond, *created.crystal, "Guild create");
}

} // namespace

void GuildManager::OnCreate() {
    // The first manager keeps the state and the requests in flight; a second would lose them with its holder.
    if (Instance && Instance.Get() != this) {
        Destroy(Owner());
        return;
    }
    Instance = this;
    // The hook captures no manager, since it is registered once for the process and may outlast
    // this one. At sign-out it looks up whichever manager is Instance then, and does nothing
    // without one.
    CirrelAuthManager::ForgetAtSignOut(guildStateHooked, [] {
        if (auto manager = Instance) manager->ForgetState();
    });
}

void GuildManager::OnDestroy() {
    // A duplicate that OnCreate turned away is not Instance, so its end leaves the first manager
    // in place.
    if (Instance.Get() == this) Instance.Reset();
}

void GuildManager::ForgetState() {
    _state = GuildStateResponse{};
    // Raised together with the emptied state: requests still in flight hold the old number, so
    // their replies cannot fill the next account's state.
    ++_account;
    OnStateChanged.Raise();
}

// Transport

template <class Reply>
void GuildManager::Get(std::string path, Done<Reply> onDone) {
    StartRoutine(Send<Reply>(HttpMethod::Get, std::move(path), {}, std::move(onDone)));
}

template <class Reply>
void GuildManager::Post(std::string path, std::string body, Done<Reply> onDone) {
    // A call without a body still posts an empty JSON object.
    StartRoutine(
        Send<Reply>(HttpMethod::Post, std::move(path), body.empty() ? "{}" : std::move(body), std::move(onDone)));
}

// Runs one request from the sign-in check to the completion. Each way out calls onDone once, if
// there is one: with a reply and a null error, or with a null reply and an error. Both point into
// this routine's frame, so a completion copies what it wants to keep, as RefreshState does.
template <class Reply>
Routine GuildManager::Send(HttpMethod method, std::string path, std::string body, Done<Reply> onDone) {
    ++_busy;
    // The routine may end after the manager is gone. The guard then finds the Ref empty and leaves
    // the count alone; otherwise it takes _busy back down on every way out, the early returns
    // included.
    const Ref<GuildManager> self = this;
    const ScopeExit idle([self] {
        if (self) --self->_busy;
    });
    // Capturing onDone by reference holds across the co_await below, because a coroutine's
    // parameters live in its frame.
    const auto fail = [&onDone](const GuildErrorResponse& error) {
        if (onDone) onDone(nullptr, &error);
    };
    if (!SignedIn(method, path)) {
        fail(NetworkError());
        co_return;
    }
    // The path is copied, not moved, because the log lines after the wait still name it; the body
    // is not needed again.
    const HttpReply http = co_await ServerManager::Send({.method = method,
                                                         .path = path,
                                                         .body = std::move(body),
                                                         .token = TokenUse::Fresh,
                                                         .timeoutSeconds = TIMEOUT_SECONDS,
                                                         .attempts = 1});
    if (http.Succeeded()) {
        Result<Reply> reply = json::Read<Reply>(http.Text());
        if (!reply) {
            log::Error("[Guild] {} returned unparseable JSON: {}", path, reply.error);
            fail(NetworkError());
            co_return;
        }
        // A reply of absolute balances that leaves one out would empty that currency in the wallet.
        if constexpr (requires { reply->HasBalances(); }) {
            // This check is compiled only for a Reply type that has HasBalances; other replies go
            // straight to the completion.
            if (!reply->HasBalances()) {
                log::Error("[Guild] {} returned unparseable JSON: the reply lacks one of its balances", path);
                fail(NetworkError());
                co_return;
            }
        }
        if (onDone) onDone(&*reply, nullptr);
        co_return;
    }
    const GuildErrorResponse error = RefusalOf(http.Text());
    log::Warning("[Guild] {} {} failed: {} ({})", VerbOf(method), path, error.error, http.Status());
    fail(error);
}

// Wraps a completion so that apply updates the cache before onDone runs. The account number is
// taken now, when the request is made: if it is 3 here and a sign-out makes it 4 before the reply,
// apply is skipped, yet onDone still hears the reply. An apply that calls RefreshState only starts
// the fetch, so onDone may run before the new state is in.
template <class Reply>
GuildManager::Done<Reply> GuildManager::Then(Done<Reply> onDone, std::function<void(const Reply&)> apply) {
    return [this, account = _account, onDone = std::move(onDone), apply = std::move(apply)](
               const Reply* reply, const GuildErrorResponse* error) {
        if (reply && account == _account) apply(*reply);
        if (onDone) onDone(reply, error);
    };
}

// The state

void GuildManager::RefreshState(std::function<void(bool)> onDone) {
    // The reply replaces the whole cached state. Listeners hear of it first, then onDone gets
    // true; a failure or a change of account leaves the cache as it was and gives false.
    Get<GuildStateResponse>("/guild/state", [this, account = _account, onDone = std::move(onDone)](
                                                const GuildStateResponse* state, const GuildErrorResponse*) {
        // A state asked for by the account before is not this one's.
        const bool taken = state && account == _account;
        if (taken) {
            _state = *state;
            OnStateChanged.Raise();
        }
        if (onDone) onDone(taken);
    });
}

void GuildManager::ApplyMembers(const std::optional<std::vector<GuildMemberInfo>>& members) {
    // A reply without a list leaves the cached members alone, whereas an empty list replaces them.
    if (!members) return;
    _state.members = members;
    // Keeps the guild's count in step with the list: a reply with 11 members sets memberCount to
    // 11 without fetching the state again.
    if (_state.HasGuild()) _state.guild.memberCount = SaturateCast<int32_t>(members->size());
    OnStateChanged.Raise();
}

void GuildManager::ApplyContribution(int32_t value) {
    // The value is the new total, not an addition: with 120 cached, 150 leaves 150.
    _state.contribution = value;
    OnStateChanged.Raise();
}

// Browsing and membership

void GuildManager::FetchList(std::string_view search, int page, Done<GuildListResponse> onDone) {
    // Blanks around the search are cut before escaping and a negative page becomes 0, so " abc "
    // with page -2 asks for q=abc&page=0.
    std::string path =
        fmt::format("/guild/list?q={}&page={}", url::QueryEscaped(utf8::Trimmed(search)), std::max(page, 0));
    Get<GuildListResponse>(std::move(path), std::move(onDone));
}

void GuildManager::Create(std::string name, int iconId, Done<GuildCreateResponse> onDone) {
    // The price is paid from the stored wallet, so the founding is a settlement: the diamonds leave the hero's
    // wallet with the reply, or the next upload would give them back.
    StartRoutine(SettleRoutine<GuildCreateResponse>(
        CREATE_PATH, BodyOf(CreateBody{.name = std::move(name), .iconId = iconId}), "Guild create",
        [this, account = _account](const GuildCreateResponse& created) {
            // The balances are applied before the refresh starts and before onDone runs. The new
            // guild itself reaches _state only with the reply to that refresh.
            ApplyFounding(created);
            if (account == _account) RefreshState();
        },
        std::move(onDone)));
}

// The counterpart of Send for requests that go through Settlement. Success is reported from inside
// the settlement's callback, and the code after the wait deals only with failures. It keeps the
// same promise to onDone: one call, with either a reply or an error.
template <class Reply>
Routine GuildManager::SettleRoutine(std::string path, std::string body, std::string label,
                                    std::function<void(const Reply&)> apply, Done<Reply> onDone) {
    ++_busy;
    const Ref<GuildManager> self = this;
    const ScopeExit idle([self] {
        if (self) --self->_busy;
    });
    if (!SignedIn(HttpMethod::Post, path)) {
        const GuildErrorResponse error = NetworkError();
        if (onDone) onDone(nullptr, &error);
        co_return;
    }
    const ServerReply<Reply> reply = co_await Settlement::Settle<Reply>({.method = HttpMethod::Post,
                                                                         .path = path,
                                                                         .body = std::move(body),
                                                                         .token = TokenUse::Fresh,
                                                                         .timeoutSeconds = TIMEOUT_SECONDS,
                                                                         .label = std::move(label)},
                                                                        [&apply, &onDone](const Reply& settled) {
                                                                            // Runs before onDone, so the caller's completion
                                                                            // already finds what apply has changed. An empty
                                                                            // apply is allowed and skipped. Both are held by
                                                                            // reference, which works because this frame waits
                                                                            // until Settle is done.
                                                                            if (apply) apply(settled);
                                                                            if (onDone) onDone(&settled, nullptr);
                                                                        });
    // The callback has already told onDone of the success, and going on would call it a second
    // time with an error.
    if (reply) co_return;
    if (reply.http.Succeeded()) log::Error("[Guild] {} returned unparseable JSON: {}", path, reply.error);
    // An unreadable reply with a successful status comes here too, and the caller hears "network"
    // unless its body carries a refusal code.
    const GuildErrorResponse error = RefusalOf(reply.http.Text());
    log::Warning("[Guild] POST {} failed: {} ({})", path, error.error, reply.http.Status());
    if (onDone) onDone(nullptr, &error);
}

void GuildManager::RequestJoin(std::string guildId, Done<GuildSimpleResponse> onDone) {
    // A request that merely waits for approval leaves _state as it is; only the "joined" status
    // fetches the state again.
    Post<GuildSimpleResponse>("/guild/request-join", BodyOf(GuildIdBody{.guildId = std::move(guildId)}),
                              Then<GuildSimpleResponse>(std::move(onDone), [this](const GuildSimpleResponse& reply) {
                                  // Admitted at once by a guild that approves by itself.
                                  if (reply.status == "joined") RefreshState();
                              }));
}

void GuildManager::CancelJoin(std::string guildId, Done<GuildSimpleResponse> onDone) {
    // No Then here: taking a request back changes nothing in _state, so the caller updates its own
    // view in onDone.
    Post<GuildSimpleResponse>("/guild/cancel-join", BodyOf(GuildIdBody{.guildId = std::move(guildId)}),
                              std::move(onDone));
}

void GuildManager::SetAutoApprove(bool enabled, Done<GuildSimpleResponse> onDone) {
    // The reply is not read for the new setting, which reaches the cache with the refreshed state.
    Post<GuildSimpleResponse>(
        "/guild/auto-approve", BodyOf(GuildAutoApproveBody{.enabled = enabled}),
        Then<GuildSimpleResponse>(std::move(onDone), [this](const GuildSimpleResponse&) { RefreshState(); }));
}

void GuildManager::Leave(Done<GuildSimpleResponse> onDone) {
    // Until the refresh comes back, _state still holds the guild just left, even when onDone is
    // already running.
    Post<GuildSimpleResponse>(
        "/guild/leave", "{}",
        Then<GuildSimpleResponse>(std::move(onDone), [this](const GuildSimpleResponse&) { RefreshState(); }));
}

// The guild tab

void GuildManager::CheckIn(Done<GuildCheckinResponse> onDone) {
    // The reply carries all that a check-in changes in the cache, so the fields are patched in
    // place instead of fetching the whole state.
    Post<GuildCheckinResponse>("/guild/checkin", "{}",
                               Then<GuildCheckinResponse>(std::move(onDone), [this](const GuildCheckinResponse& reply) {
                                   _state.checkedInToday = true;
                                   _state.contribution = reply.contribution;
                                   // The contribution is kept with or without a guild, but level
                                   // and experience are written only while the state has one.
                                   if (_state.HasGuild()) {
                                       _state.guild.level = reply.guildLevel;
                                       _state.guild.exp = reply.guildExp;
                                   }
                                   // Raised once after all the fields are set, so a listener does
                                   // not see the new contribution beside the old level.
                                   OnStateChanged.Raise();
                               }));
}

void GuildManager::SetNotice(std::string title, std::string body, Done<GuildNoticeResponse> onDone) {
    Post<GuildNoticeResponse>("/guild/notice", BodyOf(NoticeBody{.title = std::move(title), .body = std::move(body)}),
                              Then<GuildNoticeResponse>(std::move(onDone), [this](const GuildNoticeResponse& reply) {
                                  // The cache takes the texts from the reply, not the ones sent,
                                  // so it shows the notice as the server returned it.
                                  if (_state.HasGuild()) {
                                      _state.guild.noticeTitle = reply.noticeTitle;
                                      _state.guild.noticeBody = reply.noticeBody;
                                  }
                                  OnStateChanged.Raise();
                              }));
}

// The boss

GuildManager::Done<GuildBossStateResponse> GuildManager::ThenBossContribution(Done<GuildBossStateResponse> onDone) {
    // Shared by the submit, the sweep and the milestone claim. Only the contribution goes into
    // _state; the rest of the boss's state reaches the caller through onDone alone.
    return Then<GuildBossStateResponse>(std::move(onDone), [this](const GuildBossStateResponse& reply) {
        _state.contribution = reply.contribution;
        OnStateChanged.Raise();
    });
}

void GuildManager::FetchBoss(Done<GuildBossStateResponse> onDone) {
    // A plain read: onDone gets the reply directly, and the cached contribution stays as it was.
    Get<GuildBossStateResponse>("/guild/boss", std::move(onDone));
}

void GuildManager::SubmitBossDamage(int64_t damage, Done<GuildBossStateResponse> onDone) {
    // The damage travels as decimal text, because JSON readers that hold numbers as doubles lose
    // digits above 2^53. A negative amount is raised to 0 first, so -5 goes out as "0".
    Post<GuildBossStateResponse>("/guild/boss/submit",
                                 BodyOf(GuildBossSubmitBody{.damage = std::to_string(std::max<int64_t>(damage, 0))}),
                                 ThenBossContribution(std::move(onDone)));
}

void GuildManager::SweepBoss(Done<GuildBossStateResponse> onDone) {
    Post<GuildBossStateResponse>("/guild/boss/sweep", "{}", ThenBossContribution(std::move(onDone)));
}

void GuildManager::ClaimBossMilestone(int index, Done<GuildBossStateResponse> onDone) {
    // The index is sent unchecked; a refusal comes back to onDone as an error, and the cached
    // contribution then stays.
    Post<GuildBossStateResponse>("/guild/boss/claim", BodyOf(MilestoneBody{.milestoneIdx = index}),
                                 ThenBossContribution(std::move(onDone)));
}

// The treasury

void GuildManager::FetchTreasury(Done<GuildTreasuryResponse> onDone) {
    Get<GuildTreasuryResponse>("/guild/treasury", std::move(onDone));
}

void GuildManager::ClaimTreasuryNode(int index, Done<GuildTreasuryClaimResponse> onDone) {
    // What the claim pays is the treasury tab's to apply, in its completion.
    StartRoutine(SettleRoutine<GuildTreasuryClaimResponse>("/guild/treasury/claim",
                                                           BodyOf(TreasuryNodeBody{.nodeIdx = index}),
                                                           "Guild treasury claim", {}, std::move(onDone)));
}

// Requests and members

void GuildManager::FetchRequests(Done<GuildRequestListResponse> onDone) {
    Get<GuildRequestListResponse>("/guild/requests", std::move(onDone));
}

void GuildManager::PostPlayer(std::string path, std::string playerId, Done<GuildMembersResponse> onDone) {
    // Common path of the accept, promote, demote, transfer and kick calls, whose replies carry the
    // member list. The list is cached before onDone runs, so the caller can redraw from _state.
    Post<GuildMembersResponse>(std::move(path), BodyOf(PlayerIdBody{.playerId = std::move(playerId)}),
                               Then<GuildMembersResponse>(std::move(onDone), [this](const GuildMembersResponse& reply) {
                                   ApplyMembers(reply.members);
                               }));
}

void GuildManager::AcceptRequest(std::string playerId, Done<GuildMembersResponse> onDone) {
    PostPlayer("/guild/request/accept", std::move(playerId), std::move(onDone));
}

void GuildManager::RejectRequest(std::string playerId, Done<GuildSimpleResponse> onDone) {
    // Does not go through PostPlayer: the reply is a simple one without a member list, and _state
    // is left alone.
    Post<GuildSimpleResponse>("/guild/request/reject", BodyOf(PlayerIdBody{.playerId = std::move(playerId)}),
                              std::move(onDone));
}

void GuildManager::PromoteToElder(std::string playerId, Done<GuildMembersResponse> onDone) {
    PostPlayer("/guild/member/promote", std::move(playerId), std::move(onDone));
}

void GuildManager::DemoteToMember(std::string playerId, Done<GuildMembersResponse> onDone) {
    PostPlayer("/guild/member/demote", std::move(playerId), std::move(onDone));
}

// The completion is wrapped twice. On success the member list from the reply is applied first,
// then the refresh starts, and the caller's onDone runs last. After a change of account both cache
// steps are skipped and only onDone runs.
void GuildManager::TransferMaster(std::string playerId, Done<GuildMembersResponse> onDone) {
    // The player's own rank changes too, which only the whole state tells.
    PostPlayer("/guild/member/transfer", std::move(playerId),
               Then<GuildMembersResponse>(std::move(onDone), [this](const GuildMembersResponse&) { RefreshState(); }));
}

void GuildManager::KickMember(std::string playerId, Done<GuildMembersResponse> onDone) {
    // The cached list changes only when the reply arrives, so a refused kick leaves the members as
    // they were.
    PostPlayer("/guild/member/kick", std::move(playerId), std::move(onDone));
}

} // namespace ostras
