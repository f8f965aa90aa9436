#pragma once

/// The hero panel's attribute tab: the unspent points and the reset over a scrolling list of the attributes, each
/// row with its name, its bonus now and after the next level, its cost and an upgrade button that repeats while
/// held.
namespace ostras {
class AttributePanelUI;
class Object;
} // namespace ostras

namespace ostras::screens {

/// Lays the tab out inside `content` (the tab's content column, which the hero panel shows and hides) and puts its
/// `AttributePanelUI` on it, references and row template set.
AttributePanelUI& BuildAttributeTab(Object& content);

} // namespace ostras::screens
