#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/DateTime.h"
#include "base/Json.h"
#include "base/Result.h"

/// The sign-in service's secrets: the key that signs ID tokens, the random tokens it hands out, and passwords.
/// Everything secret comes from the system's generator (libsodium), never from the server's seeded one, and the
/// server keeps only hashes of what it hands out.
namespace ostras::server {

/// What an ID token says about its holder.
struct IdClaims {
    std::string userId;
    bool anonymous = false;
    /// Unix seconds.
    int64_t issuedAt = 0;
    int64_t expiresAt = 0;
    /// When the holder last proved their credentials (for a guest: when the account was made).
    int64_t authTime = 0;
    JSON_FIELDS(userId, anonymous, issuedAt, expiresAt, authTime)
};

/// Signs ID tokens with HMAC-SHA-256. The key is made at the first start, kept in a file that only its owner may
/// read, and read again at every start after, so that tokens outlive a restart.
class TokenSigner {
public:
    /// Reads the key file, or makes it. A key file that others may read is made private again, with a warning.
    static Result<TokenSigner> LoadOrMake(const std::filesystem::path& file);

    /// "payload.signature", both base64url without padding; the payload is the claims' JSON.
    std::string Issue(const IdClaims& claims) const;
    /// The claims of a token signed with this key that has not expired at `now`, or why not. The reason names
    /// no part of the token.
    Result<IdClaims> Verify(std::string_view token, DateTime now) const;

private:
    explicit TokenSigner(const std::array<unsigned char, 32>& key) : _key(key) {}

    std::array<unsigned char, 32> _key;
};

/// 32 random bytes in base64url: a refresh or session token.
std::string NewSecretToken();
/// Eight characters that are hard to misread, for a code a person types.
std::string NewReadableCode();
/// SHA-256 in hex, for keeping a token without keeping it.
std::string SecretHash(std::string_view secret);

/// How hard Argon2id works on each password. The server uses `Interactive`; tests that sign in dozens of times
/// use `Least`, which a hash keeps in its text, so that either verifies the other's hashes.
struct PasswordCost {
    uint64_t operations;
    size_t memoryBytes;

    static PasswordCost Interactive();
    static PasswordCost Least();
};

/// libsodium's Argon2id string, or nothing when the system lacks the memory.
std::optional<std::string> HashPassword(std::string_view password, PasswordCost cost);
bool PasswordMatches(std::string_view hash, std::string_view password);

} // namespace ostras::server
