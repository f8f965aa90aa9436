#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/DateTime.h"
#include "rules/guild/GuildRecords.h"

namespace ostras {

/// What every guild window reads the same way: 64-bit amounts carried as decimal texts, ISO times, countdowns, rank
/// names, and the player's words for each refusal the server can give.
class GuildJson {
public:
    /// The text as a signed 64-bit number, blanks around it and a sign allowed; 0 for an empty text, junk or overflow.
    static int64_t ToLong(std::string_view text);
    /// None for an empty or unreadable text; a text without a zone is the device's local time.
    static std::optional<DateTime> ToUtc(std::string_view text);
    /// "0m" for none; "{d}d {h}h", "{h}h {m}m" or "{m}m" (at least 1), truncated.
    static std::string FormatCountdown(std::chrono::seconds span);
    /// "Elder", "Master", else "Member".
    static std::string RankName(int32_t rank);
    /// The player's message for a refusal; an unknown code shows as itself.
    static std::string ErrorText(const GuildErrorResponse* error);
};

} // namespace ostras
