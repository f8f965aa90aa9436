#include "tools/playtest/ArenaCheck.h"

#include "game/arena/ArenaBattleContext.h"
#include "scenes/ArenaScene.h"

namespace ostras::playtest {

void BuildArenaCheck() {
    ArenaBattleContext::Current = ArenaBattleContext{
        .battleId = "arena-check",
        .opponent = {.playerId = "arena-check-opponent",
                     .displayName = "Sable",
                     .title = "Duelist",
                     .titleColor = "6FD3FF",
                     .level = 30,
                     .heroStats = R"({"maxHP":2400,"attack":120,"defense":40,"magicResist":40,"critChance":0.1,)"
                                  R"("critDamage":1.5,"attackSpeed":1,"moveSpeed":5})",
                     .skillSnapshot = R"({"activeSkillLevels":[1,1,1,1,1,1,1],"passiveRanks":[]})",
                     .weaponType = "Sword",
                     .weaponAffinity = "Divine"},
        .ticketSpent = true};
    BuildArenaScene();
}

} // namespace ostras::playtest
