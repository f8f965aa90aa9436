/*
 * Starts an arena battle without the arena window by filling the shared
 * ArenaBattleContext::Current and then building the arena scene. The three public functions differ
 * only in the opponent's weapon and affinity.
 */
#include "tools/playtest/ArenaCheck.h"

#include "game/arena/ArenaBattleContext.h"
#include "scenes/ArenaScene.h"

namespace ostras::playtest {
namespace {

// Replaces the whole context rather than single fields, so nothing of an earlier battle carries
// over; fields not named here take their defaults.
void BuildArenaCheckAgainst(const char* weaponType, const char* weaponAffinity) {
    ArenaBattleContext::Current = ArenaBattleContext{
        .battleId = "arena-check",
        .opponent = {.playerId = "arena-check-opponent",
                     .displayName = "Sable",
                     .title = "Duelist",
                     .titleColor = "6FD3FF",
                     .level = 30,
                     .heroStats = R"({"maxHP":2400,"attack":120,"defense":40,"magicResist":40,"critChance":0.1,)"
                                  R"("critDamage":1.5,"attackSpeed":1,"moveSpeed":5})",
                     .skillSnapshot = R"({"activeSkillLevels":[1,1,1,1,1,1,1],"staffSkillLevels":[1,1,1,1,1,1,1],)"
                                      R"("scytheSkillLevels":[1,1,1,1,1,1,1],"passiveRanks":[]})",
                     .weaponType = weaponType,
                     .weaponAffinity = weaponAffinity},
        .ticketSpent = true};
    // Must come after the assignment, because BuildArenaScene takes no arguments and the battle
    // reaches it only through Current.
    BuildArenaScene();
}

} // namespace

void BuildArenaCheck() {
    BuildArenaCheckAgainst("Sword", "Divine");
}

void BuildArenaCheckStaff() {
    BuildArenaCheckAgainst("Staff", "Godslayer");
}

void BuildArenaCheckScythe() {
    BuildArenaCheckAgainst("Scythe", "Godslayer");
}

} // namespace ostras::playtest
