/*
 * Answers the sign-in service's paths, from guest and e-mail accounts to token refresh, password
 * reset and account deletion. Handlers that sign someone in end in Tokens, which issues an ID
 * token and, unless the caller brought one, a refresh token of which the table keeps only the
 * hash. Wrong passwords and unknown addresses are counted in sign_in_failures, and enough of them
 * shut an address out for a while. A mailed reset code is redeemed not by a path but by
 * AcceptResetCode, which works on the database directly.
 */
#include "server/identity/IdentityPaths.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "base/Guid.h"
#include "base/Log.h"
#include "base/Utf8.h"
#include "rules/frame/Bodies.h"
#include "rules/frame/SignIn.h"
#include "server/identity/Users.h"
#include "server/store/Sql.h"

namespace ostras::server {
namespace {

/// Failed sign-ins of one address within the window, beyond which it must wait.
constexpr int MAX_FAILURES = 5;
constexpr int64_t FAILURE_WINDOW_SECONDS = 15 * 60;
/// Changing the password or deleting an e-mail account needs credentials proved this recently.
constexpr int64_t RECENT_LOGIN_SECONDS = 5 * 60;
// The mail's text promises "within the hour", so it has to change together with this.
constexpr int64_t RESET_CODE_SECONDS = 3600;
/// Unused reset codes one account may have at once, so that the outbox cannot be flooded.
constexpr int MAX_OPEN_RESET_CODES = 5;
/// Longer passwords are refused rather than hashed.
constexpr size_t MAX_PASSWORD_BYTES = 1024;

// Kinds not named in the switch, such as WrongPassword or UserNotFound, share status 403; the kind
// in the body tells them apart.
Refusal AuthRefusal(AuthErrorKind kind, std::string_view message) {
    int status = 403;
    switch (kind) {
        case AuthErrorKind::InvalidEmail:
        case AuthErrorKind::WeakPassword: status = 400; break;
        case AuthErrorKind::EmailAlreadyInUse:
        case AuthErrorKind::AccountExistsWithDifferentCredentials: status = 409; break;
        case AuthErrorKind::TooManyRequests: status = 429; break;
        default: break;
    }
    return Refusal::WithBody(status, AuthErrorReply{std::string(message), kind});
}

// The upper limit counts bytes and is tested first, so an oversized text is turned away before its
// length is measured or anything is hashed.
std::optional<Refusal> PasswordProblem(std::string_view password) {
    if (password.size() > MAX_PASSWORD_BYTES)
        return Refusal::Error(400, fmt::format("password: longer than {} bytes", MAX_PASSWORD_BYTES));
    if (utf8::Length(password) < static_cast<size_t>(MIN_PASSWORD_LENGTH))
        return AuthRefusal(AuthErrorKind::WeakPassword, "Password too weak (min 6 characters)");
    return std::nullopt;
}

// Takes the address as EmailKey returns it, the same form that the lookups and the failure count
// use.
std::optional<Refusal> EmailProblem(std::string_view emailKey) {
    if (!IsPlausibleEmail(emailKey)) return AuthRefusal(AuthErrorKind::InvalidEmail, "Invalid email");
    return std::nullopt;
}

// The window slides. With failures at seconds 0, 100, 200, 300 and 400, an attempt at 500 finds
// five and is refused; at 900 the first has dropped out, four remain and the attempt goes through.
// Refused attempts are not counted themselves, so trying on does not prolong the wait.
bool TooManyFailures(SQLite::Database& db, std::string_view email, DateTime now) {
    int64_t since = now.UnixSeconds() - FAILURE_WINDOW_SECONDS;
    return sql::OneInteger(db, "SELECT count(*) FROM sign_in_failures WHERE email = ? AND at > ?", email, since)
               .value_or(0) >= MAX_FAILURES;
}

void CountFailure(SQLite::Database& db, std::string_view email, DateTime now) {
    // Clears expired rows of every address, not just this one, which keeps the table small. The
    // "<=" is the exact opposite of the ">" in TooManyFailures, so no row that still counts is
    // lost.
    sql::Run(db, "DELETE FROM sign_in_failures WHERE at <= ?", now.UnixSeconds() - FAILURE_WINDOW_SECONDS);
    sql::Run(db, "INSERT INTO sign_in_failures (email, at) VALUES (?, ?)", email, now.UnixSeconds());
}

void ClearFailures(SQLite::Database& db, std::string_view email) {
    sql::Run(db, "DELETE FROM sign_in_failures WHERE email = ?", email);
}

Refusal TooMany() {
    return AuthRefusal(AuthErrorKind::TooManyRequests, "Too many attempts. Try later");
}

/// A new ID token, and a new refresh token unless the caller has one.
SignInReply Tokens(Call& call, const User& user, int64_t authTime, std::string refreshToken = {}) {
    // The token is issued now, but authTime may lie further back: it says when credentials were
    // last proved, and RecentlyProved relies on that difference.
    int64_t now = call.now.UnixSeconds();
    IdClaims claims{.userId = user.id,
                    .anonymous = user.anonymous,
                    .issuedAt = now,
                    .expiresAt = now + ID_TOKEN_SECONDS,
                    .authTime = authTime};
    // The row keeps authTime, so that a later refresh can carry it on. The token itself leaves
    // only in the reply and cannot be read back from its hash.
    if (refreshToken.empty()) {
        refreshToken = NewSecretToken();
        sql::Run(call.db, "INSERT INTO refresh_tokens (token_hash, user_id, auth_time) VALUES (?, ?, ?)",
                 SecretHash(refreshToken), user.id, authTime);
    }
    return SignInReply{.userId = user.id,
                       .email = user.email,
                       .anonymous = user.anonymous,
                       .idToken = call.server.signer.Issue(claims),
                       .expiresIn = ID_TOKEN_SECONDS,
                       .refreshToken = std::move(refreshToken)};
}

/// The hash of a password, or the 500 that a system without the memory for it earns.
std::string Hashed(Call& call, std::string_view password) {
    std::optional<std::string> hash = HashPassword(password, call.server.passwordCost);
    if (!hash) throw std::runtime_error("Argon2id found too little memory");
    return *std::move(hash);
}

/// The caller's account; the dispatcher has made sure it lives.
User CallerUser(Call& call) {
    // Dereferenced without a check, so this is only for paths whose access level demands a live
    // account.
    return *FindUser(call.db, call.caller.userId);
}

// The time comes from the caller's token, so after a Reauthenticate the client must send the new
// ID token to pass. A proof exactly 300 seconds old still counts.
bool RecentlyProved(const Call& call) {
    return call.caller.authTime >= call.now.UnixSeconds() - RECENT_LOGIN_SECONDS;
}

// A guest has no e-mail or password to sign in with, so the refresh token is what brings them back
// until Link adds both.
Answer<SignInReply> Guest(Call& call, const EmptyBody&) {
    User user{.id = Guid::NewV4(call.random).ToString(), .anonymous = true};
    sql::Run(call.db, "INSERT INTO users (id, anonymous, created_at) VALUES (?, 1, ?)", user.id,
             call.now.UnixSeconds());
    log::Info("[Identity] New guest {}", user.id);
    return Tokens(call, user, call.now.UnixSeconds());
}

Answer<SignInReply> SignUp(Call& call, const EmailCredential& request) {
    std::string email = EmailKey(request.email);
    if (auto problem = EmailProblem(email)) return *problem;
    if (auto problem = PasswordProblem(request.password)) return *problem;
    // Looked up before the password is hashed, as Argon2id is slow and memory-hungry by design.
    if (FindUserByEmail(call.db, email)) return AuthRefusal(AuthErrorKind::EmailAlreadyInUse, "Email already in use");
    User user{
        .id = Guid::NewV4(call.random).ToString(), .email = email, .passwordHash = Hashed(call, request.password)};
    sql::Run(call.db, "INSERT INTO users (id, email, password_hash, anonymous, created_at) VALUES (?, ?, ?, 0, ?)",
             user.id, user.email, user.passwordHash, call.now.UnixSeconds());
    log::Info("[Identity] New account {}", user.id);
    return Tokens(call, user, call.now.UnixSeconds());
}

Answer<SignInReply> SignIn(Call& call, const EmailCredential& request) {
    std::string email = EmailKey(request.email);
    if (auto problem = EmailProblem(email)) return *problem;
    // Comes before the password test, so that during the wait even the right password gets the 429
    // and guessing on reveals nothing.
    if (TooManyFailures(call.db, email, call.now)) return TooMany();
    std::optional<User> user = FindUserByEmail(call.db, email);
    if (!user) {
        // Unknown addresses count as well. Keeping() commits the row; without it the refusal would
        // roll the count back and the limit would never be reached.
        CountFailure(call.db, email, call.now);
        return AuthRefusal(AuthErrorKind::UserNotFound, "Account not found").Keeping();
    }
    if (!PasswordMatches(user->passwordHash, request.password)) {
        CountFailure(call.db, email, call.now);
        return AuthRefusal(AuthErrorKind::WrongPassword, "Wrong password").Keeping();
    }
    // A success starts the count afresh: after four failures and one good sign-in, five more are
    // allowed.
    ClearFailures(call.db, email);
    return Tokens(call, *user, call.now.UnixSeconds());
}

// Trades a refresh token for a new ID token and hands the same refresh token back, adding no row.
// The stored auth_time is passed on, so refreshing never makes an old sign-in look recent.
Answer<SignInReply> Refresh(Call& call, const RefreshRequest& request) {
    SQLite::Statement query = sql::Query(call.db, "SELECT user_id, auth_time FROM refresh_tokens WHERE token_hash = ?",
                                         SecretHash(request.refreshToken));
    if (request.refreshToken.empty() || !query.executeStep())
        return AuthRefusal(AuthErrorKind::InvalidCredential, "the refresh token is not known");
    std::string userId = query.getColumn(0).getString();
    int64_t authTime = query.getColumn(1).getInt64();
    std::optional<User> user = FindUser(call.db, userId);
    // A deleted account keeps its row with deleted_at set, so finding the user is not enough.
    if (!user || user->deleted) return AuthRefusal(AuthErrorKind::UserNotFound, "Account not found");
    return Tokens(call, *user, authTime, request.refreshToken);
}

void WriteMail(const std::filesystem::path& outbox, const std::string& name, const std::string& text) {
    std::filesystem::create_directories(outbox);
    // Narrows the folder to its owner even when it existed before, since the mails in it hold
    // usable codes.
    std::filesystem::permissions(outbox, std::filesystem::perms::owner_all);
    std::filesystem::path file = outbox / name;
    // O_EXCL makes an existing file an error rather than overwriting it, O_NOFOLLOW refuses a
    // symbolic link as the file, and mode 0600 grants access to the owner alone.
    int descriptor = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0)
        throw std::runtime_error(fmt::format("cannot write {}: {}", file.string(), std::strerror(errno)));
    // A short write counts as a failure too, so a truncated mail is not reported as sent.
    bool written = write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(descriptor);
    // The exception rolls back the reset code that PasswordReset has just inserted, so no code
    // stays open without its mail.
    if (!written) throw std::runtime_error(fmt::format("cannot write {}", file.string()));
}

Answer<EmptyBody> PasswordReset(Call& call, const PasswordResetRequest& request) {
    std::string email = EmailKey(request.email);
    if (auto problem = EmailProblem(email)) return *problem;
    std::optional<User> user = FindUserByEmail(call.db, email);
    if (!user) return AuthRefusal(AuthErrorKind::UserNotFound, "Account not found");
    int64_t now = call.now.UnixSeconds();
    // Used and expired codes do not count: with five open, a sixth request waits until one is
    // redeemed or its hour runs out.
    if (sql::OneInteger(call.db, "SELECT count(*) FROM reset_codes WHERE user_id = ? AND used = 0 AND expires_at > ?",
                        user->id, now)
            .value_or(0) >= MAX_OPEN_RESET_CODES)
        return TooMany();

    // The readable code goes into the mail alone; the table gets its hash, which AcceptResetCode
    // computes again from what is typed.
    std::string code = NewReadableCode();
    sql::Run(call.db, "INSERT INTO reset_codes (code_hash, user_id, expires_at) VALUES (?, ?, ?)", SecretHash(code),
             user->id, now + RESET_CODE_SECONDS);
    std::string text = fmt::format(
        "To: {0}\n"
        "Subject: Reset your Vharic Ostras password\n"
        "Date: {1}\n"
        "\n"
        "Someone asked to reset the password of the Vharic Ostras account {0}.\n"
        "If it was you, this code sets a new one:\n"
        "\n"
        "    {2}\n"
        "\n"
        "On the machine of the server: ostras-server --data FOLDER reset-password {2}\n"
        "then type the new password. The code works once, within the hour.\n"
        "If you asked for nothing, ignore this mail: the password stays as it is.\n",
        user->email, call.now.ToIso8601(), code);
    // Part of the hash keeps two mails of the same second apart without putting the code into the
    // file name.
    WriteMail(call.server.outbox, fmt::format("{}-{}.eml", now, SecretHash(code).substr(0, 12)), text);
    log::Info("[Identity] Password reset mail for {} is in the outbox", user->id);
    return EmptyBody{};
}

// Turns a guest into an e-mail account in place. The user id stays the same, so whatever is stored
// under it remains the player's.
Answer<SignInReply> Link(Call& call, const EmailCredential& request) {
    User user = CallerUser(call);
    if (!user.email.empty()) return AuthRefusal(AuthErrorKind::EmailAlreadyInUse, "This account has an email already");
    std::string email = EmailKey(request.email);
    if (auto problem = EmailProblem(email)) return *problem;
    if (auto problem = PasswordProblem(request.password)) return *problem;
    if (FindUserByEmail(call.db, email)) return AuthRefusal(AuthErrorKind::EmailAlreadyInUse, "Email already in use");
    user.email = email;
    user.passwordHash = Hashed(call, request.password);
    // Tokens reads this copy, not the table, so the flag must change here as well as in the UPDATE
    // for the new ID token to stop saying guest.
    user.anonymous = false;
    sql::Run(call.db, "UPDATE users SET email = ?, password_hash = ?, anonymous = 0 WHERE id = ?", user.email,
             user.passwordHash, user.id);
    log::Info("[Identity] Guest {} linked an email", user.id);
    return Tokens(call, user, call.now.UnixSeconds());
}

// Proves the password again for a caller who is already signed in, which gives the fresh authTime
// that ChangePassword and DeleteUser ask for. It shares its failure count with SignIn, so
// switching between the two paths wins no extra guesses.
Answer<SignInReply> Reauthenticate(Call& call, const EmailCredential& request) {
    User user = CallerUser(call);
    std::string email = EmailKey(request.email);
    // Stored addresses were written in EmailKey form, so comparing the keys is enough. An account
    // without an e-mail is refused here, before any password is tested.
    if (user.email.empty() || email != user.email)
        return AuthRefusal(AuthErrorKind::InvalidCredential, "That is not this account's email");
    if (TooManyFailures(call.db, email, call.now)) return TooMany();
    if (!PasswordMatches(user.passwordHash, request.password)) {
        CountFailure(call.db, email, call.now);
        return AuthRefusal(AuthErrorKind::WrongPassword, "Wrong password").Keeping();
    }
    ClearFailures(call.db, email);
    return Tokens(call, user, call.now.UnixSeconds());
}

Answer<SignInReply> ChangePassword(Call& call, const ChangePasswordRequest& request) {
    User user = CallerUser(call);
    if (user.email.empty()) return AuthRefusal(AuthErrorKind::InvalidCredential, "No email linked");
    if (!RecentlyProved(call))
        return AuthRefusal(AuthErrorKind::RequiresRecentLogin, "Session expired. Please login again");
    if (auto problem = PasswordProblem(request.newPassword)) return *problem;
    user.passwordHash = Hashed(call, request.newPassword);
    sql::Run(call.db, "UPDATE users SET password_hash = ? WHERE id = ?", user.passwordHash, user.id);
    // Whoever else held a way in loses it with the old password.
    sql::Run(call.db, "DELETE FROM refresh_tokens WHERE user_id = ?", user.id);
    log::Info("[Identity] {} changed the password", user.id);
    // Must follow the DELETE, or the caller's new refresh token would go with the old ones. The
    // old authTime is kept, as choosing a new password does not prove the credentials again.
    return Tokens(call, user, call.caller.authTime);
}

Answer<EmptyBody> DeleteUser(Call& call, const EmptyBody&) {
    User user = CallerUser(call);
    // A guest has no password to prove again, so the recent-login rule applies to e-mail accounts
    // alone.
    if (!user.anonymous && !RecentlyProved(call))
        return AuthRefusal(AuthErrorKind::RequiresRecentLogin, "Session expired. Please login again");
    // The row stays, emptied, so the id is still known as deleted; clearing the e-mail frees the
    // address for a new sign-up.
    sql::Run(call.db, "UPDATE users SET email = NULL, password_hash = NULL, deleted_at = ? WHERE id = ?",
             call.now.UnixSeconds(), user.id);
    sql::Run(call.db, "DELETE FROM refresh_tokens WHERE user_id = ?", user.id);
    sql::Run(call.db, "DELETE FROM reset_codes WHERE user_id = ?", user.id);
    // The user was read before the UPDATE, so this copy still holds the address that the table has
    // lost.
    if (!user.email.empty()) ClearFailures(call.db, user.email);
    log::Info("[Identity] {} deleted the account", user.id);
    return EmptyBody{};
}

} // namespace

void AddIdentityPaths(PathTable& paths) {
    // The first five paths are for callers who may have no valid ID token yet; the four with
    // Access::User take their account from the token.
    paths.Post("/identity/guest", Access::Anyone, Guest);
    paths.Post("/identity/sign-up", Access::Anyone, SignUp);
    paths.Post("/identity/sign-in", Access::Anyone, SignIn);
    paths.Post("/identity/refresh", Access::Anyone, Refresh);
    paths.Post("/identity/password-reset", Access::Anyone, PasswordReset);
    paths.Post("/identity/link", Access::User, Link);
    paths.Post("/identity/reauthenticate", Access::User, Reauthenticate);
    paths.Post("/identity/change-password", Access::User, ChangePassword);
    paths.Post("/identity/delete", Access::User, DeleteUser);
}

// Sets a new password by a mailed code and returns the account's e-mail. It opens no transaction
// of its own, so whether its writes stand or fall together is up to the caller.
Result<std::string> AcceptResetCode(SQLite::Database& db, std::string_view code, std::string_view newPassword,
                                    PasswordCost cost, DateTime now) {
    // A hash forgives no difference, so the text is trimmed and upper-cased first: " ab7 " finds
    // the same row as "AB7".
    std::string typed(utf8::Trimmed(code));
    for (char& c : typed)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    SQLite::Statement query =
        sql::Query(db, "SELECT user_id FROM reset_codes WHERE code_hash = ? AND used = 0 AND expires_at > ?",
                   SecretHash(typed), now.UnixSeconds());
    if (typed.empty() || !query.executeStep()) return Failure{"no such code: it may have been used, or expired"};
    std::optional<User> user = FindUser(db, query.getColumn(0).getString());
    if (!user || user->deleted) return Failure{"the account of that code no longer exists"};
    // Tested before the code is marked as used, so a password of the wrong length does not spend
    // the code.
    if (newPassword.size() > MAX_PASSWORD_BYTES || utf8::Length(newPassword) < static_cast<size_t>(MIN_PASSWORD_LENGTH))
        return Failure{fmt::format("a password has {} to {} characters", MIN_PASSWORD_LENGTH, MAX_PASSWORD_BYTES)};
    std::optional<std::string> hash = HashPassword(newPassword, cost);
    if (!hash) return Failure{"Argon2id found too little memory"};
    sql::Run(db, "UPDATE users SET password_hash = ? WHERE id = ?", *hash, user->id);
    // The row is marked, not deleted; the "used = 0" in the query above is what makes the code
    // work once.
    sql::Run(db, "UPDATE reset_codes SET used = 1 WHERE code_hash = ?", SecretHash(typed));
    // Devices signed in under the old password cannot refresh any more and must sign in again.
    sql::Run(db, "DELETE FROM refresh_tokens WHERE user_id = ?", user->id);
    // Without this, an owner locked out by wrong guesses would still have to wait before the new
    // password worked.
    ClearFailures(db, user->email);
    return user->email;
}

} // namespace ostras::server
