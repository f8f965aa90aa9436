/*
 * Shifts UTC back by the day's start hour, so that plain calendar formatting of the result yields
 * the game's day, month and week keys.
 */
#include "game/frame/GameTime.h"

#include "base/Format.h"
#include "engine/services/Services.h"
#include "game/frame/ServerTimeManager.h"

namespace ostras {

DateTime GameTime::Now() {
    const ServerTimeManager* clock = ServerTimeManager::Instance.Get();
    const DateTime utc = clock && clock->IsSynced() ? clock->UtcNow() : DeviceUtcNow();
    // At 08:59 UTC on 2 March this gives 23:59 on 1 March, and at 09:00 it gives midnight on 2
    // March, so the key changes exactly there.
    return utc.AddTicks(-int64_t{DAY_START_HOUR_UTC} * 3600 * DateTime::TICKS_PER_SECOND);
}

std::string GameTime::DayKeyOf(DateTime gameTime) {
    return format::Date(gameTime, "yyyy-MM-dd");
}

std::string GameTime::MonthKeyOf(DateTime gameTime) {
    return format::Date(gameTime, "yyyy-MM");
}

std::string GameTime::WeekKeyOf(DateTime gameTime) {
    const IsoWeek week = gameTime.WeekOfYear();
    return format::Fill("{0}-W{1:D2}", {week.year, week.week});
}

DateTime GameTime::DeviceUtcNow() {
    return DateTime::FromTicks(DateTime::UNIX_EPOCH_TICKS).AddSeconds(Services::Clock().UtcNow());
}

} // namespace ostras
