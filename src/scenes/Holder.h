#pragma once

#include <filesystem>

namespace ostras {

class Object;

/// The template of the holder of the services that outlive every scene: the save system, the account manager, the
/// game's clock, the analytics service, the shader warm-up and the loading overlay, under one root kept across
/// loads. The boot scene makes it; a login scene makes it again after a sign-out has destroyed it.
Object& MakeHolder();

/// Where the holder's services keep their files (the analytics service its event log), until the engine shuts down;
/// without one they keep none.
void UseDataFolder(std::filesystem::path folder);

} // namespace ostras
