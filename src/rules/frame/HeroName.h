#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

/// The rules of a hero's name, which the rename popup checks before it asks and the server checks again before it
/// accepts. A rename costs diamonds from the stored wallet.
namespace ostras {

inline constexpr int RENAME_COST = 2000;
inline constexpr int MAX_NAME_LENGTH = 16;
inline constexpr std::array<std::string_view, 4> BANNED_NAMES{"admin", "gamemaster", "gm", "moderator"};

/// Why `name` cannot be a hero's name, in the words the player reads, or nothing when it can. The name is taken
/// as given: surrounding blanks count as blanks.
std::optional<std::string> HeroNameProblem(std::string_view name);

/// The form two names are compared in for "taken": letters of the ASCII range in lower case.
std::string HeroNameKey(std::string_view name);

} // namespace ostras
