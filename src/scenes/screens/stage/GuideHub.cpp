#include "scenes/screens/stage/GuideHub.h"

#include "game/stage/HelperPanelUI.h"
#include "scenes/kit/Kit.h"

namespace ostras::screens {

using namespace kit;

void BuildGuideHub(HelperPanelUI& hub) {
    Ref<Object> empty;
    Window(hub.panel, "Guide", "compass", hub.closeButton,
           EmptyNote(empty, "Paths to grow stronger open here as your hero earns them.", "compass"))
        .Place({0.5f, 0.5f}, {60 * theme::GRID, 40 * theme::GRID});
    hub.panel->name = "Guide window";
}

} // namespace ostras::screens
