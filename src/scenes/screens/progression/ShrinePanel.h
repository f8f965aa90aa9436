#pragma once

/// The shrine's window: level, experience bar, time left, the four blessings and the activate button.
namespace ostras {
class ShrinePanelUI;
} // namespace ostras

namespace ostras::screens {

/// Lays the window out and fills the references of `ui`.
void BuildShrinePanel(ShrinePanelUI& ui);

} // namespace ostras::screens
