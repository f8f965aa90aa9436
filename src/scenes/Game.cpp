#include "scenes/Game.h"

#include <string>

#include "engine/scene/World.h"
#include "engine/ui/Ui.h"
#include "scenes/Boot.h"

namespace ostras {

void LaunchGame(GameSetup setup) {
    Services::Install(std::move(setup.services));
    Ui::Launch(setup.share);
    World::RegisterScene(std::string(BOOT_SCENE), BuildBoot);
    World::LoadScene(std::string(BOOT_SCENE));
}

} // namespace ostras
