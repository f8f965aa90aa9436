#pragma once

namespace ostras {
class DungeonDetailUI;
class DungeonListUI;
} // namespace ostras

/// The layouts of the way into the dungeons: the list window, and the detail window with its sweep and sweep result
/// pop-ups. Each hands its panel the references and row makers its layout gives it, and leaves it hidden.
namespace ostras::screens {

void BuildDungeonList(DungeonListUI& panel);
void BuildDungeonDetail(DungeonDetailUI& panel);

} // namespace ostras::screens
