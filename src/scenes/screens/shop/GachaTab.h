#pragma once

namespace ostras {
class GachaBulkPanelUI;
class GachaTabUI;
class Object;
class SigilGachaTabUI;
} // namespace ostras

namespace ostras::screens {

/// The summon panel inside `area` (the shop's summon tab), its bulk dialog and result pop-up above the window, and
/// the rune-shard sub-tab.
void BuildGachaTab(GachaTabUI& gacha, GachaBulkPanelUI& bulk, SigilGachaTabUI& sigil, Object& area);

} // namespace ostras::screens
