#pragma once

/// One gold-upgrade row of the hero panel: the stat's icon, its name over its level, its base value now and after
/// the next level, and the buy button with its price. Holding the button buys level after level.
namespace ostras {
class Object;
} // namespace ostras

namespace ostras::screens {

/// Builds a row under `container`, with its `CharacterStatRowUI` wired, and hands it back: the hero panel's
/// upgrade row template.
Object& UpgradeRow(Object& container);

} // namespace ostras::screens
