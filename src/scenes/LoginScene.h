#pragma once

#include <string_view>

namespace ostras {

/// Where every player begins, and where a kick or a sign-out returns them: the login screen, the gate check and the
/// gate screen, and the login manager that takes a signed-in player on.
inline constexpr std::string_view LOGIN_SCENE = "LoginScene";

void BuildLoginScene();

} // namespace ostras
