#include "server/liveops/CheckinPaths.h"

#include <algorithm>
#include <array>

#include "base/Numbers.h"
#include "rules/liveops/Checkin.h"
#include "server/frame/FramePaths.h"
#include "server/store/Sql.h"

namespace ostras::server {
namespace {

constexpr int64_t GAME_DAY_OFFSET_SECONDS = 9 * 3600;

/// The game day of a moment: the game day turns at 09:00 UTC.
DateTime GameDayOf(DateTime utc) {
    return utc.AddSeconds(-static_cast<double>(GAME_DAY_OFFSET_SECONDS)).Date();
}

/// The calendar starts on the game day the player was made, at their first login: no upload can move it.
DateTime FirstLoginDay(SQLite::Database& db, std::string_view uid) {
    std::optional<int64_t> created = sql::OneInteger(db, "SELECT created_at FROM players WHERE uid = ?", uid);
    return GameDayOf(DateTime::FromUnixSeconds(created.value_or(0)));
}

std::string DayKey(DateTime day) {
    auto digits = [](int value, int width) {
        std::string text = std::to_string(value);
        return std::string(static_cast<size_t>(std::max(0, width - static_cast<int>(text.size()))), '0') + text;
    };
    return digits(day.Year(), 4) + "-" + digits(day.Month(), 2) + "-" + digits(day.Day(), 2);
}

struct Window {
    int32_t eligibleDay = 0;
    std::string firstLoginDate;
};

Window WindowOf(const Call& call) {
    const DateTime first = FirstLoginDay(call.db, call.uid);
    return {.eligibleDay = CheckinEligibleDay(first, GameDayOf(call.now), call.server.tables.checkin.TotalDays()),
            .firstLoginDate = DayKey(first)};
}

bool Claimed(SQLite::Database& db, std::string_view uid, int32_t dayIndex) {
    return sql::OneInteger(db, "SELECT 1 FROM checkin_claims WHERE uid = ? AND day_index = ?", uid, dayIndex)
        .has_value();
}

/// A settlement. A day pays once, and only once it has come; its gold, diamonds or crystals are added to the
/// balances of the stored record, which the settlement's upload has just brought up to date, and all three go back.
/// Any other item is only named: the client puts it in its stock and uploads.
Answer<CheckinClaimResponse> Claim(Call& call, const CheckinClaimRequest& request) {
    const CheckinReward* reward = call.server.tables.checkin.Day(request.dayIndex);
    if (!reward) return Refusal::Error(400, "No such check-in day");
    const Window window = WindowOf(call);
    if (request.dayIndex > window.eligibleDay) return Refusal::Error(400, "That day has not come yet");
    if (Claimed(call.db, call.uid, request.dayIndex)) return Refusal::Error(409, CHECKIN_ALREADY_CLAIMED);

    std::array<int64_t, 3> balances{};
    constexpr std::array<std::string_view, 3> WALLET{"gold", "diamond", "crystal"};
    if (std::optional<std::string> record = StoredSaveText(call.db, call.uid)) {
        if (Result<json::Value> parsed = json::Parse(*record); parsed)
            for (size_t index = 0; index < WALLET.size(); ++index)
                balances[index] = std::max<int64_t>((*parsed)[WALLET[index]].AsInt64().value_or(0), 0);
    }
    for (size_t index = 0; index < WALLET.size(); ++index)
        if (reward->itemId == WALLET[index]) balances[index] = SaturatingAdd(balances[index], reward->quantity);

    sql::Run(call.db, "INSERT INTO checkin_claims (uid, day_index, settlement, at) VALUES (?, ?, ?, ?)", call.uid,
             request.dayIndex, call.settlement, call.now.UnixSeconds());
    return CheckinClaimResponse{.gold = balances[0],
                                .diamond = balances[1],
                                .crystal = balances[2],
                                .grantedItemId = reward->itemId,
                                .grantedQuantity = reward->quantity,
                                .eligibleDay = window.eligibleDay,
                                .firstLoginDate = window.firstLoginDate};
}

Answer<CheckinClaimsResponse> Claims(Call& call) {
    if (call.uid.empty()) return Refusal::Error(400, "No player yet");
    std::vector<int32_t> claimed;
    SQLite::Statement rows =
        sql::Query(call.db, "SELECT day_index FROM checkin_claims WHERE uid = ? ORDER BY day_index", call.uid);
    while (rows.executeStep()) claimed.push_back(rows.getColumn(0).getInt());
    const Window window = WindowOf(call);
    return CheckinClaimsResponse{
        .claimed = std::move(claimed), .eligibleDay = window.eligibleDay, .firstLoginDate = window.firstLoginDate};
}

} // namespace

void AddCheckinPaths(PathTable& paths) {
    paths.Post("/checkin/claim", Access::Settlement, Claim);
    paths.Get("/checkin/claims", Access::Player, Claims);
}

} // namespace ostras::server
