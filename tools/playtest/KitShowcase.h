#pragma once

/// A scene that shows every widget of the kit at work, laid out as the game's inventory window: tabs down the side,
/// a grid of item cells, a detail card with stats and a bar, a wallet chip, the close button and the gold button at
/// the bottom right. Its buttons reach the rest: a confirm dialog and a wait, toasts, a settings window with a
/// toggle, a slider and an input field, a list row with a red dot, and a tab whose list is empty. Scripts load it as
/// "KitShowcase"; the game never does.
namespace ostras::playtest {

void BuildKitShowcase();

} // namespace ostras::playtest
