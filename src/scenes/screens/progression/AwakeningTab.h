#pragma once

/// The hero panel's awakening tab: the rank, the next rank's reward with the breakthrough button and its price,
/// the stones held and the Divine cosmetics' switches over the six stat rows, each with its level, its bonus now
/// and next and its price, and an upgrade button that repeats while held.
namespace ostras {
class AwakeningTabUI;
class Object;
} // namespace ostras

namespace ostras::screens {

/// Lays the tab out inside `content` (the tab's content column, which the hero panel shows and hides) and puts its
/// `AwakeningTabUI` on it with its references set.
AwakeningTabUI& BuildAwakeningTab(Object& content);

} // namespace ostras::screens
