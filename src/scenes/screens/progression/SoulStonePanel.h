#pragma once

/// The soul stone: its widget on the play screen, under the hero's card, with the stone's level and the souls held, and
/// its window, the stone's level and experience over the amount picker, the bonuses, the feed button and the sheet of
/// what a soul can give.
namespace ostras {
class DivineSoulStoneUI;
class Object;
} // namespace ostras

namespace ostras::screens {

/// Lays the window out for `stone`, hidden, and puts its widget at the end of `column`, the play screen's column
/// under the hero's card (`PlayScreen::sideColumn`).
void BuildSoulStonePanel(DivineSoulStoneUI& stone, Object& column);

} // namespace ostras::screens
