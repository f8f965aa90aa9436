#pragma once

#include <cstdint>
#include <string>

#include "base/Json.h"

/// The sign-in service: guest and e-mail accounts, the ID token that every game request carries, and the refresh
/// token that gets a new one. Its paths:
///
///   POST "/identity/guest"            {}                     → SignInReply, a new anonymous user
///   POST "/identity/sign-up"          EmailCredential        → SignInReply
///   POST "/identity/sign-in"          EmailCredential        → SignInReply
///   POST "/identity/refresh"          RefreshRequest         → SignInReply (the same refresh token)
///   POST "/identity/password-reset"   PasswordResetRequest   → {} once the mail with its code is out
///   POST "/identity/link"             EmailCredential        → SignInReply, the same user with an e-mail (token)
///   POST "/identity/reauthenticate"   EmailCredential        → SignInReply with a fresh sign-in time (token)
///   POST "/identity/change-password"  ChangePasswordRequest  → SignInReply; other refresh tokens end (token)
///   POST "/identity/delete"           {}                     → {} (token)
///
/// The last four need "Authorization: Bearer " + the ID token. Changing the password and deleting an e-mail
/// account need a sign-in or re-authentication within the last five minutes. A refusal is an AuthErrorReply.
namespace ostras {

/// What went wrong with a sign-in, by the numbers the game's error texts are keyed on.
enum class AuthErrorKind {
    InvalidCredential = 4,
    UserDisabled = 5,
    AccountExistsWithDifferentCredentials = 6,
    EmailAlreadyInUse = 8,
    RequiresRecentLogin = 9,
    InvalidEmail = 11,
    WrongPassword = 12,
    TooManyRequests = 13,
    UserNotFound = 14,
    NetworkRequestFailed = 19,
    WeakPassword = 23,
};
JSON_ENUM(AuthErrorKind, InvalidCredential, UserDisabled, AccountExistsWithDifferentCredentials, EmailAlreadyInUse,
          RequiresRecentLogin, InvalidEmail, WrongPassword, TooManyRequests, UserNotFound, NetworkRequestFailed,
          WeakPassword)

/// An ID token lives this long; the client trusts it five minutes less.
inline constexpr int64_t ID_TOKEN_SECONDS = 3600;
/// A password is at least this many characters.
inline constexpr int MIN_PASSWORD_LENGTH = 6;

struct EmailCredential {
    std::string email;
    std::string password;
    JSON_FIELDS(email, password)
};

struct RefreshRequest {
    std::string refreshToken;
    JSON_FIELDS(refreshToken)
};

struct PasswordResetRequest {
    std::string email;
    JSON_FIELDS(email)
};

struct ChangePasswordRequest {
    std::string newPassword;
    JSON_FIELDS(newPassword)
};

/// A signed-in user and the tokens to act as them.
struct SignInReply {
    std::string userId;
    /// Empty for a guest.
    std::string email;
    bool anonymous = false;
    std::string idToken;
    /// Seconds the ID token lives from now.
    int64_t expiresIn = 0;
    std::string refreshToken;
    JSON_FIELDS(userId, email, anonymous, idToken, expiresIn, refreshToken)
};

/// The body of a refused sign-in.
struct AuthErrorReply {
    std::string error;
    AuthErrorKind kind = AuthErrorKind::InvalidCredential;
    JSON_FIELDS(error, kind)
};

} // namespace ostras
