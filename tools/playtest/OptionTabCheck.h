#pragma once

namespace ostras::playtest {

/// The option tab in a window of its own, for scripts: the option system and the item stock restored from the
/// record of the account the script signed in with, the tab with its reroll window and auto reroll, on the real
/// server.
void BuildOptionTabCheck();

} // namespace ostras::playtest
