// What the arena's layouts will be; each block goes when its layout is built.

#include "scenes/screens/arena/ArenaPanel.h"

namespace ostras::screens {

// arena-ui
void BuildArenaPanel(ArenaPanelUI& /*panel*/) {}

} // namespace ostras::screens
