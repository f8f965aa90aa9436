#pragma once

/// The hero panel's skins tab: the skins in a grid of cells on the left, each with a tick while worn, and the one
/// tapped on the right with its picture, name and effect and the button that wears or takes it off.
namespace ostras {
class Object;
class SkinTabUI;
} // namespace ostras

namespace ostras::screens {

/// Lays the tab out inside `content` (the tab's content object, which the hero panel shows and hides) and puts its
/// `SkinTabUI` on it with its references set.
SkinTabUI& BuildSkinTab(Object& content);

} // namespace ostras::screens
