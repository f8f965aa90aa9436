// What the arena's classes will be; each block goes when its class is built.

#include <optional>
#include <string>
#include <string_view>

#include "game/arena/ArenaManager.h"
#include "game/arena/ArenaPanelUI.h"
#include "game/arena/GhostPlayerAI.h"
#include "game/arena/RankingPanelUI.h"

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

// ranking
void RankingPanelUI::Open() {}
void RankingPanelUI::SwitchToCrucible() {}
void RankingPanelUI::Close() {}

// ghost
GhostPlayerAI* GhostPlayerAI::Create(Vec3 /*position*/, Quat /*rotation*/, Object* /*parent*/) {
    return nullptr;
}
void GhostPlayerAI::Init(const GhostHeroStats& /*stats*/, const std::string& /*displayName*/, int /*level*/) {}
void GhostPlayerAI::ApplySnapshot(const std::string& /*weaponType*/, const std::string& /*weaponAffinity*/,
                                  const std::string& /*awakeningJson*/) {}
void GhostPlayerAI::ApplyPassiveRanks(std::vector<int32_t> /*ranks*/) {}
void GhostPlayerAI::ApplySkillLevels(std::vector<int32_t> /*sword*/, std::vector<int32_t> /*staff*/,
                                     std::vector<int32_t> /*scythe*/) {}
void GhostPlayerAI::ApplyEquippedSkills(std::vector<int32_t> /*sword*/, std::vector<int32_t> /*staff*/,
                                        std::vector<int32_t> /*scythe*/) {}
void GhostPlayerAI::StopFighting() {}
void GhostPlayerAI::TakeDamage(float /*amount*/, bool /*isCrit*/, bool /*silent*/) {}
void GhostPlayerAI::TakeDamageRaw(float /*amount*/, bool /*isCrit*/) {}
void GhostPlayerAI::ApplyMitigationWindow(float /*reduction*/, float /*duration*/) {}
float GhostPlayerAI::Heal(float /*amount*/) {
    return 0.0f;
}
void GhostPlayerAI::OnCreate() {}
void GhostPlayerAI::Update() {}
void GhostPlayerAI::OnDestroy() {}
bool GhostPlayerAI::OnMessage(std::string_view /*name*/, const MessageArgument& /*argument*/) {
    return false;
}

// ghost-hits
float GhostPlayerAI::PSO(int /*branch*/, int /*node*/) const {
    return 0.0f;
}
bool GhostPlayerAI::TryConsumeImmortalBlade() {
    return false;
}
void GhostPlayerAI::DealDamageToPlayer(float /*multiplier*/, bool /*isBasicAttack*/) {}
void GhostPlayerAI::DealDamageInRadius(Vec3 /*center*/, float /*radius*/, float /*multiplier*/,
                                       bool /*isBasicAttack*/) {}
bool GhostPlayerAI::TryExecutePlayer(const GhostSkillConfig* /*cfg*/) {
    return false;
}
float GhostPlayerAI::DetonateBleed() {
    return 0.0f;
}
// ghost-hits: the passive values the skill behaviours read
float GhostPlayerAI::GetPhantomAssassinBonus() const {
    return 0.0f;
}
float GhostPlayerAI::GetBloodFeastRatio() const {
    return 0.0f;
}

} // namespace ostras
