/*
 * Turns the raw texts and numbers of guild replies into what a window can show: amounts, UTC
 * times, countdowns, rank names and refusal messages. The functions keep no state, and bad input
 * gives a fallback (0, none, "Member" or a general message) instead of a failure. Only ToUtc looks
 * outside its arguments, at the device's clock, and only for a time without a zone. The two
 * response methods at the end send their stored texts through it.
 */
#include "game/guild/GuildJson.h"

#include <array>
#include <utility>

#include "base/Format.h"
#include "base/Utf8.h"
#include "engine/services/Services.h"

namespace ostras {
namespace {

/// Where the time of day starts in an ISO text: what follows the date, "2026-12-28".
constexpr size_t ISO_DATE_LENGTH = 10;

/// The player's words for each refusal; "{0}" takes the level or the amount the refusal names.
constexpr std::array<std::pair<std::string_view, std::string_view>, 33> ERROR_TEXTS{{
    {"network", "Connection failed. Check your network."},
    {"already_in_guild", "You are already in a guild."},
    {"not_in_guild", "You are not in a guild."},
    {"level_too_low", "Reach level {0} to create or join a guild."},
    {"applicant_level_too_low", "They must reach level {0} to join."},
    {"not_enough_diamond", "Not enough diamonds. You need {0:N0}."},
    {"rejoin_cooldown", "You left a guild recently. Try again later."},
    {"guild_not_found", "That guild no longer exists."},
    {"guild_full", "That guild is full."},
    {"name_too_short", "Name is too short."},
    {"name_too_long", "Name is too long."},
    {"name_has_space", "Name cannot contain spaces."},
    {"name_invalid_chars", "Letters and numbers only."},
    {"name_banned", "That name is not allowed."},
    {"name_taken", "That name is already taken."},
    {"not_master", "Only the guild master can do that."},
    {"master_must_transfer", "Pass leadership to another member before leaving."},
    {"cannot_target_self", "You cannot do that to yourself."},
    {"member_not_found", "That member is no longer in the guild."},
    {"player_already_in_guild", "They have already joined another guild."},
    {"request_not_found", "That request is no longer pending."},
    {"already_elder", "They are already an Elder."},
    {"not_elder", "They are not an Elder."},
    {"already_checked_in", "You have already checked in today."},
    {"notice_too_long", "The notice is too long."},
    {"no_attempts_left", "No attempts left today."},
    {"no_previous_run", "Fight the boss once before sweeping."},
    {"bad_damage", "The run's damage could not be read."},
    {"milestone_locked", "That milestone has not been reached yet."},
    {"already_claimed", "Already claimed."},
    {"node_locked", "The treasury has not reached that reward yet."},
    {"bad_node", "Unknown treasury reward."},
    {"unlocked_before_join", "This reward unlocked before you joined the guild."},
}};

/// Whether the time of an ISO text says its zone: "Z", or an offset after the time of day.
bool NamesZone(std::string_view text) {
    if (text.size() <= ISO_DATE_LENGTH) return false;
    // The search starts after the date, whose own hyphens would pass for a negative offset.
    // "2026-12-28T09:00" names no zone, while "2026-12-28T09:00-05:00" does, by its last hyphen.
    return text.substr(ISO_DATE_LENGTH).find_first_of("Zz+-") != std::string_view::npos;
}

} // namespace

int64_t GuildJson::ToLong(std::string_view text) {
    return GuildAmountOf(text);
}

std::optional<DateTime> GuildJson::ToUtc(std::string_view text) {
    // Trimmed before NamesZone counts ten characters from the start: three leading blanks would
    // push the date's second hyphen to index 10, where it would pass for an offset.
    text = utf8::Trimmed(text);
    std::optional<DateTime> time = DateTime::ParseIso8601(text);
    if (!time || NamesZone(text)) return time;
    // The wall time of the device: its zone's offset at about that moment takes it back to UTC.
    const int offsetMinutes = Services::Clock().UtcOffsetMinutes(static_cast<double>(time->UnixSeconds()));
    // With an offset of +120 minutes, 09:00 on the device loses 7200 seconds and becomes 07:00
    // UTC.
    return time->AddSeconds(-60.0 * offsetMinutes);
}

std::string GuildJson::FormatCountdown(std::chrono::seconds span) {
    using std::chrono::duration_cast;
    if (span <= std::chrono::seconds::zero()) return "0m";
    const auto days = duration_cast<std::chrono::days>(span);
    // The hours left over after the whole days, 0 to 23. A span of 93784 seconds is 1 day and 7384
    // seconds, so it shows "1d 2h" and drops the minutes.
    const auto hours = duration_cast<std::chrono::hours>(span - days);
    if (days.count() > 0) return fmt::format("{}d {}h", days.count(), hours.count());
    // The minutes past the last whole hour, 0 to 59: 3720 seconds show as "1h 2m".
    const auto minutes = duration_cast<std::chrono::minutes>(span - duration_cast<std::chrono::hours>(span));
    if (hours.count() > 0) return fmt::format("{}h {}m", hours.count(), minutes.count());
    // A span of 1 to 59 seconds truncates to 0 minutes but shows "1m", so "0m" appears only once
    // the time is up.
    return fmt::format("{}m", std::max<int64_t>(minutes.count(), 1));
}

std::string GuildJson::RankName(int32_t rank) {
    switch (rank) {
        case static_cast<int32_t>(GuildRank::Elder): return "Elder";
        case static_cast<int32_t>(GuildRank::Master): return "Master";
        default: return "Member";
    }
}

std::string GuildJson::ErrorText(const GuildErrorResponse* error) {
    if (!error || error->error.empty()) return "Something went wrong.";
    const auto* known = std::ranges::find(ERROR_TEXTS, std::string_view(error->error),
                                          &std::pair<std::string_view, std::string_view>::first);
    // An unknown code is returned before Fill sees it, so braces in it are not taken for a place
    // to fill.
    if (known == ERROR_TEXTS.end()) return error->error;
    // The two texts with a place name an amount or a level; the others ignore the filling.
    const bool amount = known->first == "not_enough_diamond";
    // A "level_too_low" refusal with required at 10 reads "Reach level 10 to create or join a
    // guild."
    return amount ? format::Fill(known->second, {error->needed}) : format::Fill(known->second, {error->required});
}

std::optional<DateTime> GuildStateResponse::RejoinAtUtc() const {
    // The reply keeps this time as text and parses it at each call, so an empty or unreadable one
    // gives none here.
    return GuildJson::ToUtc(rejoinAt);
}

std::optional<DateTime> GuildStateResponse::WeeklyResetUtc() const {
    return GuildJson::ToUtc(weeklyResetAt);
}

} // namespace ostras
