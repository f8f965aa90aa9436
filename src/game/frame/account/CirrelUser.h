#pragma once

#include <string>

#include "base/Json.h"

namespace ostras {

/// A user of the sign-in service as the game keeps them: who they are, and the refresh token that proves it to the
/// service. The refresh token is a secret: it goes to the service and to the remembered session file, nowhere else.
struct CirrelUser {
    std::string userId;
    /// Empty for a guest.
    std::string email;
    bool anonymous = false;
    std::string refreshToken;
    JSON_FIELDS(userId, email, anonymous, refreshToken)
};

} // namespace ostras
