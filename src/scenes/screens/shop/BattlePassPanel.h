#pragma once

namespace ostras {
class BattlePassPanelUI;
class BattlePassPreviewPanelUI;
} // namespace ostras

namespace ostras::screens {

/// The battle pass window and its preview, hidden until opened.
void BuildBattlePassPanel(BattlePassPanelUI& pass, BattlePassPreviewPanelUI& preview);

} // namespace ostras::screens
