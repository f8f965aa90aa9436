#pragma once

namespace ostras::playtest {

/// The play screen's overlay at work over a battle, for scripts: the hero's card, the stage and its boss, the
/// wallet, the switches, the stick that walks the knight, the combat buttons with their cooldowns, the damage
/// numbers and the name plate, the boss fight's result pop-ups, the guide and the settings window on the account
/// the script signed in with.
void BuildPlayScreenCheck();

} // namespace ostras::playtest
