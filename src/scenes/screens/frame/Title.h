#pragma once

#include "scenes/kit/Widget.h"

/// The pieces of the game's title, shared by the boot, the login and the loading screens: the backdrop lit a little
/// behind the middle, the emblem, the name in the title face, the gold rule under it, and the version in a corner.
namespace ostras::screens {

[[nodiscard]] kit::Widget TitleBackdrop();
[[nodiscard]] kit::Widget Emblem();
/// "Vharic Ostras", as large as a title is; in a narrow column it shrinks to fit.
[[nodiscard]] kit::Widget GameName();
/// A gold hairline that fades out either way from a gem.
[[nodiscard]] kit::Widget Ornament();
/// "Version 1.0.0", in the bottom-right corner of its screen.
[[nodiscard]] kit::Widget VersionLine();
/// An icon on a dark medallion with a gold edge: the face of a notice.
[[nodiscard]] kit::Widget Medallion(Ref<Image>& icon, std::string_view name);

} // namespace ostras::screens
