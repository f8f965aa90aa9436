// Empty bodies of what the builders of each block have not merged yet, so that every branch links. Each builder
// deletes the block of what they build; the file is deleted once every block is gone.
#include <optional>

#include "game/modes/dungeon/DungeonResultUI.h"
#include "game/modes/dungeon/DungeonUI.h"
#include "game/modes/pantheon/PantheonGameManager.h"

namespace ostras {

// ---- DungeonUI, DungeonResultUI (overlay and result)
void DungeonUI::Init(DungeonType, int32_t) {}
void DungeonUI::UpdateTimer(float, float) {}
void DungeonUI::UpdateKillCount(int32_t, int32_t) {}
void DungeonUI::UpdateDamageCounter(int64_t) {}
void DungeonUI::SetBossHPTarget(DungeonEnemyBase*, std::string_view) {}
void DungeonUI::OnRetreatPressed() {}
void DungeonUI::ConfirmRetreat() {}
void DungeonUI::OnStart() {}
void DungeonUI::LateUpdate() {}
void DungeonResultUI::Show(bool, DungeonType, int32_t, int32_t, int64_t) {}
void DungeonResultUI::ShowRewards() {}
void DungeonResultUI::ShowCrucibleMilestones() {}
void DungeonResultUI::OnCrucibleResult(const CrucibleScoreResponse&) {}
bool DungeonResultUI::IsShown() const {
    return false;
}
void DungeonResultUI::OnStart() {}
void DungeonResultUI::OnDisable() {}

// ---- PantheonGameManager (run)
void PantheonGameManager::OnBossKilled(DungeonEnemyBase&) {}
void PantheonGameManager::OnPlayerDied() {}
void PantheonGameManager::OnTimeUp() {}
void PantheonGameManager::Retreat() {}
void PantheonGameManager::ShowResult(bool) {}
void PantheonGameManager::ExitToPlay() {}
void PantheonGameManager::Retry() {}
void PantheonGameManager::OnCreate() {}
void PantheonGameManager::OnStart() {}
void PantheonGameManager::Update() {}
void PantheonGameManager::OnDestroy() {}

} // namespace ostras
