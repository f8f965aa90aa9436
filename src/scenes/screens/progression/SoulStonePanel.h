#pragma once

/// The soul stone: its tile among the play screen's menus, with the stone's level and the souls held, and its
/// window, the stone's level and experience over the amount picker, the bonuses, the feed button and the sheet of
/// what a soul can give.
namespace ostras {
class DivineSoulStoneUI;
class Object;
} // namespace ostras

namespace ostras::screens {

/// Lays the window out for `stone`, hidden, and puts its tile at the end of the play screen's column of menus.
void BuildSoulStonePanel(DivineSoulStoneUI& stone, Object& menus);

} // namespace ostras::screens
