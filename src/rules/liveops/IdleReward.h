#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Json.h"
#include "rules/stage/ChapterDataSO.h"

/// The idle reward: gold and experience for the time between two claims, at the per-minute rates of the stage the
/// player has reached, for at most a day. The widget shows a preview and the server pays; both work the amounts out
/// here, from the same chapter tables and with the same rounding, so that the preview is what the claim pays.
namespace ostras {

/// The reply of GET "/idle/status" and POST "/idle/claim". A claim says what it paid and the wallet's balances
/// after it, all three, which are the stored record's with the gold paid added; the status says what a claim now
/// would pay, with the stored balances. `lastClaimUtc` is the server's last claim, ISO 8601. A balance that is
/// absent is not 0: a claim reply without all three is unreadable, or it would empty the wallet.
struct IdleClaimResponse {
    int64_t goldEarned = 0;
    int64_t expEarned = 0;
    std::string lastClaimUtc;
    std::optional<int64_t> gold;
    std::optional<int64_t> diamond;
    std::optional<int64_t> crystal;
    JSON_FIELDS(goldEarned, expEarned, lastClaimUtc, gold, diamond, crystal)

    bool HasBalances() const { return gold && diamond && crystal; }
};

/// The longest stretch a claim pays for.
inline constexpr float IDLE_MAX_HOURS = 24.0f;
inline constexpr float IDLE_MAX_SECONDS = 86400.0f;
/// A stage's rates when its chapter gives none above 0, or there is no chapter.
inline constexpr int64_t IDLE_FALLBACK_GOLD_PER_MIN = 10;
inline constexpr int64_t IDLE_FALLBACK_EXP_PER_MIN = 5;

/// Gold and experience a minute, whole.
struct IdleRates {
    int64_t goldPerMin = IDLE_FALLBACK_GOLD_PER_MIN;
    int64_t expPerMin = IDLE_FALLBACK_EXP_PER_MIN;
    bool operator==(const IdleRates&) const = default;
};

/// The chapter's idle income at the stage, each rounded half to even (12.5 gives 12, 13.5 gives 14), and the
/// fallback for a rate that is not above 0 or for no chapter at all.
IdleRates IdleRatesOf(const ChapterDataSO* chapter, int stage);

/// The seconds from the last claim to now: 0 before it, at most a day.
float IdleElapsedSeconds(double secondsSinceClaim);

/// What a stretch of idle time is worth at a rate: rate × (seconds / 60) × multiplier, in double precision with the
/// division in single, truncated toward zero and never below 0.
int64_t IdleAmount(int64_t perMinute, float elapsedSeconds, double multiplier = 1.0);

/// "hh:mm:ss" of whole seconds, from 00:00:00 up to 24:00:00.
std::string IdleElapsedText(float elapsedSeconds);

/// Every stage's rates, chapter by chapter, as the chapter tables give them, for the server to pay by.
struct IdlePayTable {
    std::vector<std::vector<IdleRates>> chapters;

    /// The rates of the pointers, clamped into the table as the stage manager clamps a record's; the fallback for
    /// an empty table.
    IdleRates Find(int32_t chapter, int32_t stage) const;
};

IdlePayTable IdlePayTableOf(const std::vector<ChapterDataSO>& chapters);

} // namespace ostras
