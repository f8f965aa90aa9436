#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/services/Http.h"
#include "rules/guild/GuildRecords.h"

/// The client of the game server's guild paths, and the keeper of the last guild state it was sent, which every
/// guild window draws from. The guild lives only on the server: nothing of it is saved, and the client computes
/// none of its progress; it applies what replies carry. It sits on the persistent holder, so that its replies
/// outlive the windows and scenes that asked for them, and forgets the state at sign-out.
namespace ostras {

class GuildManager : public Component {
public:
    static inline Ref<GuildManager> Instance;
    static constexpr double TIMEOUT_SECONDS = 20.0;

    /// Exactly one of the reply and the error is set when a completion runs.
    template <class Reply>
    using Done = std::function<void(const Reply*, const GuildErrorResponse*)>;

    /// Never empty: a state of defaults (no guild) until the first refresh lands.
    const GuildStateResponse& State() const { return _state; }
    bool HasGuild() const { return _state.HasGuild(); }
    bool IsMaster() const { return _state.IsMaster(); }
    int32_t Contribution() const { return _state.contribution; }
    bool IsBusy() const { return _busy > 0; }

    /// After every change of the cached state, whole or in part.
    Event<> OnStateChanged;

    void RefreshState(std::function<void(bool)> onDone = {});
    void FetchList(std::string_view search, int page, Done<GuildListResponse> onDone);
    void Create(std::string name, int iconId, Done<GuildCreateResponse> onDone);
    void RequestJoin(std::string guildId, Done<GuildSimpleResponse> onDone);
    void CancelJoin(std::string guildId, Done<GuildSimpleResponse> onDone);
    void SetAutoApprove(bool enabled, Done<GuildSimpleResponse> onDone);
    void Leave(Done<GuildSimpleResponse> onDone);
    void CheckIn(Done<GuildCheckinResponse> onDone);
    void SetNotice(std::string title, std::string body, Done<GuildNoticeResponse> onDone);
    void FetchBoss(Done<GuildBossStateResponse> onDone);
    void SubmitBossDamage(int64_t damage, Done<GuildBossStateResponse> onDone);
    void SweepBoss(Done<GuildBossStateResponse> onDone);
    void ClaimBossMilestone(int index, Done<GuildBossStateResponse> onDone);
    void FetchTreasury(Done<GuildTreasuryResponse> onDone);
    /// A settlement: the server pays the node from the record just uploaded, and its reply carries the wallet's
    /// balances. A completion with the reply runs under the settle lock, before the record is saved and uploaded, so
    /// that what it applies of the reply goes up with it; it runs even when whoever asked has gone since.
    void ClaimTreasuryNode(int index, Done<GuildTreasuryClaimResponse> onDone);
    void FetchRequests(Done<GuildRequestListResponse> onDone);
    void AcceptRequest(std::string playerId, Done<GuildMembersResponse> onDone);
    void RejectRequest(std::string playerId, Done<GuildSimpleResponse> onDone);
    void PromoteToElder(std::string playerId, Done<GuildMembersResponse> onDone);
    void DemoteToMember(std::string playerId, Done<GuildMembersResponse> onDone);
    void TransferMaster(std::string playerId, Done<GuildMembersResponse> onDone);
    void KickMember(std::string playerId, Done<GuildMembersResponse> onDone);

    /// The roster after a member action; none changes nothing.
    void ApplyMembers(const std::optional<std::vector<GuildMemberInfo>>& members);
    void ApplyContribution(int32_t value);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    template <class Reply>
    void Get(std::string path, Done<Reply> onDone);
    template <class Reply>
    void Post(std::string path, std::string body, Done<Reply> onDone);
    /// One request, one attempt: the reply read as a Reply, or the refusal's body, or "network".
    template <class Reply>
    Routine Send(HttpMethod method, std::string path, std::string body, Done<Reply> onDone);
    /// One request through the settlement door: `apply` and then `onDone` with the reply under the settle lock, or
    /// `onDone` with the refusal's body, or "network", once the settlement is over.
    template <class Reply>
    Routine SettleRoutine(std::string path, std::string body, std::string label,
                          std::function<void(const Reply&)> apply, Done<Reply> onDone);
    /// The four member actions: the roster they send back becomes the cached one.
    void PostPlayer(std::string path, std::string playerId, Done<GuildMembersResponse> onDone);
    /// `onDone` after `apply` has changed the cache with a reply, unless the account changed while it was on its way.
    template <class Reply>
    Done<Reply> Then(Done<Reply> onDone, std::function<void(const Reply&)> apply);
    /// A boss reply carries the player's true contribution.
    Done<GuildBossStateResponse> ThenBossContribution(Done<GuildBossStateResponse> onDone);
    /// Sign-out: the next account starts from no guild.
    void ForgetState();

    GuildStateResponse _state;
    int32_t _busy = 0;
    /// Moves on at each sign-out, so that a reply meant for the account before changes nothing.
    uint32_t _account = 0;
};

} // namespace ostras
