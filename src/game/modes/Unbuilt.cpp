// Empty bodies of what the builders of each block have not merged yet, so that every branch links. Each builder
// deletes the block of what they build; the file is deleted once every block is gone.
#include <optional>

#include "game/modes/dungeon/DungeonGameManager.h"

namespace ostras {

// ---- DungeonGameManager (run and settlement)
const std::optional<CrucibleScoreResponse>& DungeonGameManager::LastCrucibleResult() {
    static const std::optional<CrucibleScoreResponse> none;
    return none;
}
Event<const CrucibleScoreResponse&>& DungeonGameManager::OnCrucibleScoreSubmitted() {
    static Event<const CrucibleScoreResponse&> event;
    return event;
}
const DungeonSO* DungeonGameManager::FindDungeonSO(std::string_view) {
    return nullptr;
}
float DungeonGameManager::ScaledHP() const {
    return 0;
}
float DungeonGameManager::ScaledATK() const {
    return 0;
}
float DungeonGameManager::ScaledDEF() const {
    return 0;
}
float DungeonGameManager::ScaledMRES() const {
    return 0;
}
void DungeonGameManager::Retreat() {}
void DungeonGameManager::NextFloor() {}
void DungeonGameManager::ExitToPlay() {}
bool DungeonGameManager::HasTicketForNext() const {
    return false;
}
void DungeonGameManager::OnCreate() {}
void DungeonGameManager::OnStart() {}
void DungeonGameManager::Update() {}
void DungeonGameManager::OnDestroy() {}


} // namespace ostras
