#pragma once

/// The hero panel: down the left the tabs; on the hero tab the hero's name, title, power and gold over the six
/// pieces worn and the six gold upgrades; the other tabs' contents built by their own layouts; the detail of a
/// piece, the stats sheet and the title list as pop-ups over it.
namespace ostras {
class CharacterPanelUI;
class TitlePanelUI;
} // namespace ostras

namespace ostras::screens {

/// Lays the panel out for `panel`, whose references and row templates it fills, with the title list in `titles`.
void BuildCharacterPanel(CharacterPanelUI& panel, TitlePanelUI& titles);

} // namespace ostras::screens
