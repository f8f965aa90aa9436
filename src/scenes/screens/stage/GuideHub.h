#pragma once

/// The navigation hub's window: the shortcuts to the panels where the hero grows, as each arrives.
namespace ostras {
class HelperPanelUI;
} // namespace ostras

namespace ostras::screens {

void BuildGuideHub(HelperPanelUI& hub);

} // namespace ostras::screens
