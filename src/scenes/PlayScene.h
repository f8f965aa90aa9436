#pragma once

#include <string_view>

namespace ostras {

/// The main map: the looping road of the saved chapter with its stage manager, the one hero rig at the start of
/// the road under the follow camera, and the start-up that restores the hero from the record behind the loading
/// overlay and saves every later stage, level and switch of the automatic battle.
inline constexpr std::string_view PLAY_SCENE = "PlayScene";

void BuildPlayScene();

} // namespace ostras
