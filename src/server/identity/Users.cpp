#include "server/identity/Users.h"

#include <algorithm>

#include "base/Utf8.h"
#include "server/store/Sql.h"

namespace ostras::server {
namespace {

std::optional<User> ReadUser(SQLite::Statement& query) {
    if (!query.executeStep()) return std::nullopt;
    auto text = [&](int column) {
        return query.getColumn(column).isNull() ? std::string() : query.getColumn(column).getString();
    };
    return User{.id = text(0),
                .email = text(1),
                .passwordHash = text(2),
                .anonymous = query.getColumn(3).getInt() != 0,
                .deleted = !query.getColumn(4).isNull()};
}

} // namespace

std::optional<User> FindUser(SQLite::Database& db, std::string_view id) {
    SQLite::Statement query =
        sql::Query(db, "SELECT id, email, password_hash, anonymous, deleted_at FROM users WHERE id = ?", id);
    return ReadUser(query);
}

std::optional<User> FindUserByEmail(SQLite::Database& db, std::string_view email) {
    SQLite::Statement query =
        sql::Query(db, "SELECT id, email, password_hash, anonymous, deleted_at FROM users WHERE email = ?", email);
    return ReadUser(query);
}

std::string EmailKey(std::string_view email) {
    std::string key(utf8::Trimmed(email));
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}

bool IsPlausibleEmail(std::string_view email) {
    if (email.empty() || email.size() > 254 || !utf8::IsValid(email)) return false;
    bool clean = std::ranges::none_of(email, [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7F;
    });
    size_t at = email.find('@');
    if (!clean || at == 0 || at == std::string_view::npos || email.find('@', at + 1) != std::string_view::npos)
        return false;
    std::string_view domain = email.substr(at + 1);
    size_t dot = domain.find('.');
    return dot != std::string_view::npos && dot > 0 && dot + 1 < domain.size();
}

} // namespace ostras::server
