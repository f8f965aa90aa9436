#include "scenes/Game.h"

#include "engine/ui/Ui.h"

namespace ostras {

void LaunchGame(const GameSetup& setup) {
    Ui::Launch(setup.share);
}

} // namespace ostras
