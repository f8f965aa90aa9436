// What the arena's classes will be; each block goes when its class is built.

#include <optional>
#include <string>
#include <string_view>

#include "game/arena/ArenaBattleManager.h"
#include "game/arena/ArenaManager.h"
#include "game/arena/ArenaPanelUI.h"

namespace ostras {

// arena-ui
void ArenaPanelUI::OpenPanel() {}
void ArenaPanelUI::ClosePanel() {}

// arena-scene
void ArenaBattleManager::RecordOpponentDamage(float /*damage*/) {}

} // namespace ostras
