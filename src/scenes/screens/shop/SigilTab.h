#pragma once

namespace ostras {
class Object;
class SigilGachaTabUI;
} // namespace ostras

namespace ostras::screens {

/// The rune-shard summon's sub-tab inside `area`, with its picker, result and odds above the window.
void BuildSigilTab(SigilGachaTabUI& sigil, Object& area);

} // namespace ostras::screens
