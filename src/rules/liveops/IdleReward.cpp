/*
 * Works out idle pay in steps: IdleRatesOf picks the per-minute rates of a stage,
 * IdleElapsedSeconds caps the time, and IdleAmount multiplies the two. IdlePayTableOf works the
 * rates out ahead for every stage, and Find reads them back by index.
 */
#include "rules/liveops/IdleReward.h"

#include <algorithm>

#include "base/Format.h"
#include "base/Numbers.h"

namespace ostras {

IdleRates IdleRatesOf(const ChapterDataSO* chapter, int stage) {
    IdleRates rates;
    if (!chapter) return rates;
    const int64_t gold = RoundToLong(chapter->GetIdleGoldPerMin(stage));
    const int64_t exp = RoundToLong(chapter->GetIdleExpPerMin(stage));
    // Each rate falls back alone: 0.4 gold rounds to 0 and keeps the default 10, while an exp rate
    // above 0 still applies.
    if (gold > 0) rates.goldPerMin = gold;
    if (exp > 0) rates.expPerMin = exp;
    return rates;
}

float IdleElapsedSeconds(double secondsSinceClaim) {
    // Written as a negation so that NaN also gives 0.
    if (!(secondsSinceClaim > 0.0)) return 0.0f;
    return std::min(static_cast<float>(secondsSinceClaim), IDLE_MAX_SECONDS);
}

int64_t IdleAmount(int64_t perMinute, float elapsedSeconds, double multiplier) {
    const double minutes = static_cast<double>(elapsedSeconds / 60.0f);
    const double amount = static_cast<double>(perMinute) * minutes * multiplier;
    return std::max<int64_t>(SaturateCast<int64_t>(amount), 0);
}

std::string IdleElapsedText(float elapsedSeconds) {
    const int total = std::clamp(SaturateCast<int>(elapsedSeconds), 0, static_cast<int>(IDLE_MAX_SECONDS));
    return format::Fill("{0:D2}:{1:D2}:{2:D2}", {total / 3600, total % 3600 / 60, total % 60});
}

IdleRates IdlePayTable::Find(int32_t chapter, int32_t stage) const {
    if (chapters.empty()) return {};
    // The empty test above must stay first, since a size of 0 would make the upper bound −1.
    const auto& stages =
        chapters[static_cast<size_t>(std::clamp<int32_t>(chapter, 0, static_cast<int32_t>(chapters.size()) - 1))];
    if (stages.empty()) return {};
    return stages[static_cast<size_t>(std::clamp<int32_t>(stage, 0, static_cast<int32_t>(stages.size()) - 1))];
}

IdlePayTable IdlePayTableOf(const std::vector<ChapterDataSO>& chapters) {
    IdlePayTable table;
    for (const ChapterDataSO& chapter : chapters) {
        // A chapter without stages still gets its empty row, which keeps later chapters at their
        // own index.
        std::vector<IdleRates>& stages = table.chapters.emplace_back();
        for (int stage = 0; stage < chapter.totalStages; ++stage) stages.push_back(IdleRatesOf(&chapter, stage));
    }
    return table;
}

} // namespace ostras
