#pragma once

/// The arena window's layout: the profile card with tier, place, rating and progress, the opponent list with its
/// refresh, the history tab, the quick-battle dialog and its result, and the loading veil.
namespace ostras {
class ArenaPanelUI;
} // namespace ostras

namespace ostras::screens {

/// Lays out the window on `panel`, whose references it fills.
void BuildArenaPanel(ArenaPanelUI& panel);

} // namespace ostras::screens
