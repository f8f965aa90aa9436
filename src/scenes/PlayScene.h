#pragma once

#include <string_view>

namespace ostras {

/// The main map. For now it is empty: the hero's name and level from the record, over the ground, with the kick
/// handling that every scene with a hero carries, so that a ban or a takeover mid-session still ends in the gate.
inline constexpr std::string_view PLAY_SCENE = "PlayScene";

void BuildPlayScene();

} // namespace ostras
