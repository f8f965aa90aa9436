// What the arena's classes will be; each block goes when its class is built.

#include <optional>
#include <string>
#include <string_view>

#include "game/arena/ArenaBattleManager.h"
#include "game/arena/ArenaManager.h"
#include "game/arena/ArenaPanelUI.h"

namespace ostras {

// arena-svc
void ArenaManager::LoadProfile(std::function<void()> /*onDone*/) {}
void ArenaManager::LoadOpponents(std::function<void()> /*onDone*/) {}
void ArenaManager::RefreshOpponents(std::function<void()> /*onDone*/) {}
void ArenaManager::StartBattle(std::string /*opponentId*/, std::function<void(const ArenaBattleStart&)> /*onSuccess*/,
                               std::function<void(const std::string&)> /*onError*/) {}
void ArenaManager::SubmitResult(std::string /*battleId*/, std::string /*result*/, int64_t /*playerDamage*/,
                                int64_t /*opponentDamage*/, float /*duration*/,
                                std::function<void(const ArenaBattleResult&)> /*onSuccess*/) {}
void ArenaManager::CancelActiveBattle(std::function<void()> /*onDone*/) {}
void ArenaManager::LoadHistory(
    std::function<void(const std::optional<std::vector<ArenaHistoryEntry>>&)> /*onSuccess*/) {}
void ArenaManager::LoadLeaderboard(
    std::function<void(const std::optional<std::vector<ArenaLeaderboardEntry>>&)> /*onSuccess*/) {}
void ArenaManager::UpdateSnapshot() {}
void ArenaManager::SyncArenaItems(int32_t /*tickets*/, int32_t /*medals*/, std::function<void()> /*onDone*/) {}
std::optional<std::string> ArenaManager::ParseError(std::string_view /*text*/) {
    return std::nullopt;
}

// arena-ui
void ArenaPanelUI::OpenPanel() {}
void ArenaPanelUI::ClosePanel() {}

// arena-scene
void ArenaBattleManager::RecordOpponentDamage(float /*damage*/) {}

} // namespace ostras
