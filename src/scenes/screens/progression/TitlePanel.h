#pragma once

/// The list of titles, over the hero panel: each title in its colour with what earns it and the button that wears
/// it, in a list that scrolls.
namespace ostras {
class TitlePanelUI;
} // namespace ostras

namespace ostras::screens {

/// Lays the pop-up out for `titles`, hidden, with its references and row template set.
void BuildTitlePanel(TitlePanelUI& titles);

} // namespace ostras::screens
