/*
 * Puts the boss's name, the countdown and the damage into the overlay's widgets as the caller
 * passes them in; no time is counted here.
 */
#include "game/guild/GuildBossUI.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "base/Numbers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/NumberFormatter.h"

namespace ostras {

void GuildBossUI::OnCreate() {
    Instance = this;
}

void GuildBossUI::OnDestroy() {
    // Another overlay may hold the slot by now, so it is cleared only by its present holder.
    if (Instance.Get() == this) Instance = nullptr;
}

void GuildBossUI::Init(std::string_view bossName, float seconds) {
    WriteText(bossNameText, bossName);
    UpdateTimer(seconds, seconds);
    UpdateDamage(0);
}

void GuildBossUI::UpdateTimer(float remaining, float total) {
    // Rounded up, so that the last second reads 1 until it is over.
    const float shown = std::max(remaining, 0.0f);
    // The colour goes by the unrounded time: with the default limit, 5.2 seconds reads 6 in the
    // normal colour and 5.0 reads 5 in the urgent one.
    WriteText(timerText, fmt::format("{}", SaturateCast<int32_t>(std::ceil(shown))),
              shown <= urgentAt ? urgentColor : normalColor);
    if (timerFill) timerFill->fillAmount = total > 0.0f ? std::clamp(shown / total, 0.0f, 1.0f) : 0.0f;
}

void GuildBossUI::UpdateDamage(int64_t total) {
    WriteText(damageText, NumberFormatter::Format(total));
}

} // namespace ostras
