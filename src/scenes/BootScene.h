#pragma once

#include <string_view>

namespace ostras {

/// The scene every launch opens on: the title, for as long as it takes to make the services that outlive every
/// scene, and then the login scene.
inline constexpr std::string_view BOOT_SCENE = "Boot";

void BuildBootScene();

} // namespace ostras
