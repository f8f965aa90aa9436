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
#include "rules/arena/ArenaRecords.h"

/// The client of the game server's arena and the uploader of the player's build. After each save upload the hero's
/// build goes to the server as a snapshot, which other players fight as a ghost; everything else is the server's,
/// and this keeps only the last profile, opponents, open battle and own place it sent. It lives on the persistent
/// holder, so that its replies outlive the panels and scenes that asked for them; nothing of it is saved.
namespace ostras {

class ArenaManager : public Component {
public:
    static inline Ref<ArenaManager> Instance;

    using RefreshResponse = ArenaRefreshResponse;

    static constexpr std::string_view PROFILE_PATH = "/arena/profile";
    static constexpr std::string_view OPPONENTS_PATH = "/arena/opponents";
    static constexpr std::string_view REFRESH_PATH = "/arena/refresh";
    static constexpr std::string_view START_PATH = "/arena/start-battle";
    static constexpr std::string_view SUBMIT_PATH = "/arena/submit-result";
    static constexpr std::string_view CANCEL_PATH = "/arena/cancel-battle";
    static constexpr std::string_view HISTORY_PATH = "/arena/history";
    static constexpr std::string_view LEADERBOARD_PATH = "/arena/leaderboard";
    static constexpr std::string_view SNAPSHOT_PATH = "/arena/update-snapshot";
    static constexpr std::string_view SYNC_PATH = "/arena/sync-items";

    /// None until the first profile arrives.
    const std::optional<ArenaProfile>& Profile() const { return _profile; }
    /// None until loaded, and after a reply without opponents.
    const std::optional<std::vector<ArenaOpponent>>& Opponents() const { return _opponents; }
    const std::optional<std::string>& ActiveBattleId() const { return _activeBattleId; }
    int32_t MyLeaderboardRank() const { return _myLeaderboardRank; }

    Event<> OnProfileLoaded;
    Event<> OnOpponentsLoaded;
    Event<const ArenaBattleStart&> OnBattleStarted;
    Event<const ArenaBattleResult&> OnBattleResultReceived;
    Event<const std::string&> OnError;

    void LoadProfile(std::function<void()> onDone = {});
    void LoadOpponents(std::function<void()> onDone = {});
    void RefreshOpponents(std::function<void()> onDone = {});
    void StartBattle(std::string opponentId, std::function<void(const ArenaBattleStart&)> onSuccess,
                     std::function<void(const std::string&)> onError = {});
    void SubmitResult(std::string battleId, std::string result, int64_t playerDamage, int64_t opponentDamage,
                      float duration, std::function<void(const ArenaBattleResult&)> onSuccess = {});
    void CancelActiveBattle(std::function<void()> onDone = {});
    void LoadHistory(std::function<void(const std::optional<std::vector<ArenaHistoryEntry>>&)> onSuccess);
    void LoadLeaderboard(std::function<void(const std::optional<std::vector<ArenaLeaderboardEntry>>&)> onSuccess);
    /// Uploads the hero's build, once the tutorial has opened the arena and a hero exists; silent.
    void UpdateSnapshot();
    /// Moves tickets and medals from the item stock onto the arena profile. The stock keeps them until the reply
    /// is applied, so that a hand-over that fails loses nothing.
    void SyncArenaItems(int32_t tickets, int32_t medals, std::function<void()> onDone = {});
    /// Hands over whatever tickets and medals the stock holds when the hand-over's turn comes; one at a time is
    /// waiting, and none starts in the arena's battle scene, where nothing can be saved. One answered there, or while
    /// the hero is rebuilt from the record, is not applied: the server drops it, and the stock keeps its items.
    void HandOverStock();
    /// The medal balance a medal purchase's reply carries.
    void SetMedalBalance(int64_t medals);

    /// The `error` of a refusal's body; none for an empty text or one that is no refusal.
    static std::optional<std::string> ParseError(std::string_view text);

private:
    /// A request's reply text on success; on a failure the message, after the warning (unless silent) and OnError.
    struct Exchanged {
        std::optional<std::string> text;
        std::string error;
    };

    void OnCreate() override;
    Task<Exchanged> Exchange(HttpMethod method, std::string path, std::string body, bool silent = false);
    void Failed(HttpMethod method, std::string_view path, const std::string& message, bool silent);

    Routine ProfileRoutine(std::function<void()> onDone);
    Routine OpponentsRoutine(std::function<void()> onDone);
    Routine RefreshRoutine(std::function<void()> onDone);
    Routine BattleStartRoutine(std::string opponentId, std::function<void(const ArenaBattleStart&)> onSuccess,
                               std::function<void(const std::string&)> onError);
    Routine SubmitRoutine(ArenaSubmitRequest request, std::function<void(const ArenaBattleResult&)> onSuccess);
    Routine CancelRoutine(std::function<void()> onDone);
    Routine HistoryRoutine(std::function<void(const std::optional<std::vector<ArenaHistoryEntry>>&)> onSuccess);
    Routine LeaderboardRoutine(std::function<void(const std::optional<std::vector<ArenaLeaderboardEntry>>&)> onSuccess);
    Routine SnapshotRoutine(std::string body);
    /// Counts of none are read from the stock when the turn comes.
    Routine SyncRoutine(std::optional<ArenaSyncItemsRequest> counts, std::function<void()> onDone);

    std::optional<ArenaProfile> _profile;
    std::optional<std::vector<ArenaOpponent>> _opponents;
    std::optional<std::string> _activeBattleId;
    int32_t _myLeaderboardRank = -1;
    bool _handOverWaiting = false;
};

} // namespace ostras
