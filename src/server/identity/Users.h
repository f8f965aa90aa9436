#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <SQLiteCpp/Database.h>

namespace ostras::server {

/// An account of the sign-in service.
struct User {
    std::string id;
    /// In lower case; empty for a guest.
    std::string email;
    std::string passwordHash;
    bool anonymous = false;
    bool deleted = false;
};

std::optional<User> FindUser(SQLite::Database& db, std::string_view id);
/// `email` in the form EmailKey gives.
std::optional<User> FindUserByEmail(SQLite::Database& db, std::string_view email);

/// An address as the service keeps and compares it: without surrounding blanks, in lower case.
std::string EmailKey(std::string_view email);
/// Whether an address, in key form, looks like one a mail could go to: one "@" with something before it and a
/// domain with a dot after it, no blanks or control characters, at most 254 bytes.
bool IsPlausibleEmail(std::string_view email);

} // namespace ostras::server
