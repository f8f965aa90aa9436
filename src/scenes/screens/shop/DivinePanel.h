#pragma once

namespace ostras {
class DivineBadgeUI;
class DivinePanelUI;
class Object;
} // namespace ostras

namespace ostras::screens {

/// The membership ladder's window, hidden until opened.
void BuildDivinePanel(DivinePanelUI& panel);
/// The membership badge at the end of the play screen's side column.
void BuildDivineBadge(DivineBadgeUI& badge, DivinePanelUI& panel, Object& sideColumn);

} // namespace ostras::screens
