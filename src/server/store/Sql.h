#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

/// Statements with their values bound, never pasted: `sql::Run(db, "DELETE FROM saves WHERE uid = ?", uid)`.
/// A value is an integer, a bool (0 or 1), a text, nullptr or an optional of those, which binds null when empty.
namespace ostras::server::sql {

inline void BindAt(SQLite::Statement& statement, int index, int64_t value) {
    statement.bind(index, value);
}
inline void BindAt(SQLite::Statement& statement, int index, int value) {
    statement.bind(index, value);
}
inline void BindAt(SQLite::Statement& statement, int index, double value) {
    statement.bind(index, value);
}
inline void BindAt(SQLite::Statement& statement, int index, bool value) {
    statement.bind(index, value ? 1 : 0);
}
inline void BindAt(SQLite::Statement& statement, int index, std::string_view value) {
    statement.bind(index, std::string(value));
}
inline void BindAt(SQLite::Statement& statement, int index, const std::string& value) {
    statement.bind(index, value);
}
inline void BindAt(SQLite::Statement& statement, int index, const char* value) {
    statement.bind(index, value);
}
inline void BindAt(SQLite::Statement& statement, int index, std::nullptr_t) {
    statement.bind(index);
}
template <class T>
void BindAt(SQLite::Statement& statement, int index, const std::optional<T>& value) {
    if (value) {
        BindAt(statement, index, *value);
    } else {
        statement.bind(index);
    }
}

/// A prepared statement with `values` bound to its `?`s in order, ready to step through.
template <class... Values>
SQLite::Statement Query(SQLite::Database& db, const char* text, const Values&... values) {
    SQLite::Statement statement(db, text);
    int index = 0;
    (BindAt(statement, ++index, values), ...);
    return statement;
}

/// Runs a statement that returns no rows; the number of rows it changed.
template <class... Values>
int Run(SQLite::Database& db, const char* text, const Values&... values) {
    SQLite::Statement statement = Query(db, text, values...);
    return statement.exec();
}

/// The first column of the first row, or nothing when there is no row or it is null.
template <class... Values>
std::optional<int64_t> OneInteger(SQLite::Database& db, const char* text, const Values&... values) {
    SQLite::Statement statement = Query(db, text, values...);
    if (!statement.executeStep() || statement.getColumn(0).isNull()) return std::nullopt;
    return statement.getColumn(0).getInt64();
}

template <class... Values>
std::optional<std::string> OneText(SQLite::Database& db, const char* text, const Values&... values) {
    SQLite::Statement statement = Query(db, text, values...);
    if (!statement.executeStep() || statement.getColumn(0).isNull()) return std::nullopt;
    return statement.getColumn(0).getString();
}

} // namespace ostras::server::sql
