#pragma once

#include <string_view>

namespace ostras {

/// The scene every launch opens on. For now it is the title and a word that the adventure is being prepared: the
/// game has no other scene to go on to yet.
inline constexpr std::string_view BOOT_SCENE = "Boot";

void BuildBoot();

} // namespace ostras
