#include "server/identity/Secrets.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include <fcntl.h>
#include <fmt/format.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Log.h"

namespace ostras::server {
namespace {

constexpr int BASE64_VARIANT = sodium_base64_VARIANT_URLSAFE_NO_PADDING;

void EnsureSodium() {
    // Idempotent and safe from any thread; it fails only on a system without a random source.
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start: no random source");
}

std::string Base64(const unsigned char* bytes, size_t size) {
    std::string text(sodium_base64_encoded_len(size, BASE64_VARIANT), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes, size, BASE64_VARIANT);
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::optional<std::string> FromBase64(std::string_view text) {
    std::string bytes(text.size(), '\0');
    size_t size = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(),
                          nullptr, &size, nullptr, BASE64_VARIANT) != 0)
        return std::nullopt;
    bytes.resize(size);
    return bytes;
}

using Mac = std::array<unsigned char, crypto_auth_hmacsha256_BYTES>;

Mac Sign(const std::array<unsigned char, 32>& key, std::string_view payload) {
    Mac mac{};
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, key.data(), key.size());
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(payload.data()), payload.size());
    crypto_auth_hmacsha256_final(&state, mac.data());
    return mac;
}

bool WriteKeyFile(const std::filesystem::path& file, const std::array<unsigned char, 32>& key, std::string& error) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool written =
        write(descriptor, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && fsync(descriptor) == 0;
    if (!written) error = std::strerror(errno);
    close(descriptor);
    if (written && std::rename(temporary.c_str(), file.c_str()) != 0) {
        error = std::strerror(errno);
        written = false;
    }
    if (!written) unlink(temporary.c_str());
    return written;
}

} // namespace

Result<TokenSigner> TokenSigner::LoadOrMake(const std::filesystem::path& file) {
    EnsureSodium();
    std::array<unsigned char, 32> key{};
    struct stat status{};
    if (lstat(file.c_str(), &status) != 0) {
        if (errno != ENOENT) return Failure{fmt::format("cannot read {}: {}", file.string(), std::strerror(errno))};
        randombytes_buf(key.data(), key.size());
        std::string error;
        if (!WriteKeyFile(file, key, error)) return Failure{fmt::format("cannot write {}: {}", file.string(), error)};
        log::Info("[Server] Made a new token key in {}", file.string());
        return TokenSigner(key);
    }
    if (!S_ISREG(status.st_mode) || status.st_size != static_cast<off_t>(key.size()))
        return Failure{
            fmt::format("{} is no token key of {} bytes; move it away to make a new one (every "
                        "signed-in player then signs in again)",
                        file.string(), key.size())};
    if ((status.st_mode & 077) != 0) {
        log::Warning("[Server] {} could be read by others; it is now readable by its owner only", file.string());
        chmod(file.c_str(), 0600);
    }
    std::ifstream stream(file, std::ios::binary);
    if (!stream.read(reinterpret_cast<char*>(key.data()), static_cast<std::streamsize>(key.size())))
        return Failure{fmt::format("cannot read {}", file.string())};
    return TokenSigner(key);
}

std::string TokenSigner::Issue(const IdClaims& claims) const {
    // Claims are integers, a bool and an id: nothing that cannot be written.
    std::string json = *json::Write(claims);
    std::string payload = Base64(reinterpret_cast<const unsigned char*>(json.data()), json.size());
    Mac mac = Sign(_key, payload);
    return payload + "." + Base64(mac.data(), mac.size());
}

Result<IdClaims> TokenSigner::Verify(std::string_view token, DateTime now) const {
    size_t dot = token.find('.');
    if (dot == std::string_view::npos) return Failure{"the token is malformed"};
    std::string_view payload = token.substr(0, dot);
    std::optional<std::string> mac = FromBase64(token.substr(dot + 1));
    if (!mac || mac->size() != crypto_auth_hmacsha256_BYTES) return Failure{"the token is malformed"};
    Mac expected = Sign(_key, payload);
    if (crypto_verify_32(expected.data(), reinterpret_cast<const unsigned char*>(mac->data())) != 0)
        return Failure{"the token's signature does not match"};
    std::optional<std::string> json = FromBase64(payload);
    if (!json) return Failure{"the token is malformed"};
    Result<IdClaims> claims = json::Read<IdClaims>(*json);
    if (!claims || claims->userId.empty()) return Failure{"the token is malformed"};
    if (now.UnixSeconds() >= claims->expiresAt) return Failure{"the token has expired"};
    return claims;
}

std::string NewSecretToken() {
    EnsureSodium();
    std::array<unsigned char, 32> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    return Base64(bytes.data(), bytes.size());
}

std::string NewReadableCode() {
    EnsureSodium();
    constexpr std::string_view ALPHABET = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::string code;
    for (int i = 0; i < 8; ++i) code += ALPHABET[randombytes_uniform(static_cast<uint32_t>(ALPHABET.size()))];
    return code;
}

std::string SecretHash(std::string_view secret) {
    std::array<unsigned char, crypto_hash_sha256_BYTES> hash{};
    crypto_hash_sha256(hash.data(), reinterpret_cast<const unsigned char*>(secret.data()), secret.size());
    std::string hex(hash.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), hash.data(), hash.size());
    hex.pop_back();
    return hex;
}

PasswordCost PasswordCost::Interactive() {
    return {crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE, crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE};
}

PasswordCost PasswordCost::Least() {
    return {crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN};
}

std::optional<std::string> HashPassword(std::string_view password, PasswordCost cost) {
    EnsureSodium();
    std::array<char, crypto_pwhash_STRBYTES> hash{};
    if (crypto_pwhash_str_alg(hash.data(), password.data(), password.size(), cost.operations, cost.memoryBytes,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;
    return std::string(hash.data());
}

bool PasswordMatches(std::string_view hash, std::string_view password) {
    EnsureSodium();
    std::string terminated(hash);
    return crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0;
}

} // namespace ostras::server
