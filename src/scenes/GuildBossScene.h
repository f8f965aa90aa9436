#pragma once

#include <string_view>

/// A guild boss run: the hero and the week's boss in a ring of their own look, with the run's controller, its
/// overlay of timer and damage, and the result panel.
namespace ostras {

/// The boss's body in content/dungeon_enemies.
inline constexpr std::string_view GUILD_BOSS_BODY = "guild_warlord";

void BuildGuildBossScene();

} // namespace ostras
