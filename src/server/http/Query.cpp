/*
 * Finds one parameter in a request target by walking the text after the "?" pair by pair and
 * decoding as it goes. A name that does not decode is passed over, while a bad value under the
 * wanted name is a failure.
 */
#include "server/http/Query.h"

#include <fmt/format.h>

#include "base/Utf8.h"

namespace ostras::server {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> PercentDecoded(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            decoded.push_back(' ');
        } else if (text[i] != '%') {
            decoded.push_back(text[i]);
        } else {
            // Two characters must follow the percent sign: "%4" at the end is refused, while "%41"
            // gives 4 * 16 + 1 = 65, an "A".
            if (i + 2 >= text.size()) return std::nullopt;
            const int high = HexDigit(text[i + 1]);
            const int low = HexDigit(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            decoded.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        }
    }
    // Checked on the whole result, because one character may span several escapes, as "%C3%A9"
    // does.
    if (!utf8::IsValid(decoded)) return std::nullopt;
    return decoded;
}

} // namespace

Result<std::optional<std::string>> QueryParameter(std::string_view target, std::string_view name) {
    const size_t mark = target.find('?');
    if (mark == std::string_view::npos) return std::optional<std::string>{};
    std::string_view query = target.substr(mark + 1);
    // A fragment is the client's own and never reaches a server, but is no part of the value should it come.
    query = query.substr(0, query.find('#'));
    while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        const size_t equals = pair.find('=');
        // The name is decoded before it is compared, so "%71=x" answers for "q". Without an "="
        // the whole pair is the name.
        std::optional<std::string> key = PercentDecoded(pair.substr(0, equals));
        if (!key || *key != name) continue;
        // A name without "=" is present with an empty value: "?q" gives an empty string, not none.
        std::optional<std::string> value =
            PercentDecoded(equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1));
        if (!value) return Failure{fmt::format("the query's {} is no percent-encoded UTF-8 text", name)};
        return std::optional<std::string>(*std::move(value));
    }
    return std::optional<std::string>{};
}

} // namespace ostras::server
