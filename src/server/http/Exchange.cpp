/*
 * Finds a request header by scanning the list in order and comparing names without regard to case.
 */
#include "server/http/Exchange.h"

#include <algorithm>

namespace ostras::server {
namespace {

bool SameLetters(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        // Folds A to Z alone, whatever the locale; other bytes must match exactly.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

} // namespace

std::string_view Request::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (SameLetters(key, name)) return value;
    return {};
}

} // namespace ostras::server
