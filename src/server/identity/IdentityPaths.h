#pragma once

#include <string>
#include <string_view>

#include <SQLiteCpp/Database.h>

#include "base/DateTime.h"
#include "base/Result.h"
#include "server/http/Paths.h"

namespace ostras::server {

/// The sign-in service's paths, "/identity/...", as rules/frame/SignIn.h lists them.
void AddIdentityPaths(PathTable& paths);

/// Sets a new password with the one-time code of a reset mail: what the operator does for the player. Every
/// refresh token of the account ends. The account's address, or why the code is refused.
Result<std::string> AcceptResetCode(SQLite::Database& db, std::string_view code, std::string_view newPassword,
                                    PasswordCost cost, DateTime now);

} // namespace ostras::server
