#include "scenes/Game.h"

#include "engine/ui/Ui.h"

namespace ostras {

void LaunchGame(GameSetup setup) {
    Services::Install(std::move(setup.services));
    Ui::Launch(setup.share);
}

} // namespace ostras
