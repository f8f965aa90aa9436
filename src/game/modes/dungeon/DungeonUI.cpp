/*
 * Draws the overlay of a running dungeon from values pushed into it, except for the boss bar,
 * which LateUpdate reads from the body itself once SetBossHPTarget has named it. Init comes first
 * in a run, since it hides the boss group that SetBossHPTarget shows and stores the floor the
 * retreat question is worded from. A retreat goes from the button through the confirmation panel
 * to the run controller.
 */
#include "game/modes/dungeon/DungeonUI.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "base/Numbers.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/NumberFormatter.h"
#include "game/modes/dungeon/DungeonGameManager.h"
#include "game/stage/DungeonEnemyBase.h"

namespace ostras {
namespace {

/// "current/max" of a body's HP, each truncated and formatted; a current below zero reads 0.
std::string BossHPLine(float current, float maximum) {
    return fmt::format("{}/{}", NumberFormatter::Format(SaturateCast<int64_t>(std::max(current, 0.0f))),
                       NumberFormatter::Format(SaturateCast<int64_t>(maximum)));
}

} // namespace

void DungeonUI::OnStart() {
    if (retreatButton) retreatButton->OnClick.Subscribe(this, [this] { OnRetreatPressed(); });
    if (retreatConfirmButton) retreatConfirmButton->OnClick.Subscribe(this, [this] { ConfirmRetreat(); });
    if (retreatCancelButton)
        retreatCancelButton->OnClick.Subscribe(this, [this] { SetShown(retreatConfirmPanel, false); });
    SetShown(retreatConfirmPanel, false);
}

void DungeonUI::Init(DungeonType type, int32_t floor) {
    const bool crucible = type == DungeonType::Crucible;
    WriteText(dungeonNameText, DungeonTableEntry(DungeonNames(), type));
    WriteText(floorText, crucible ? std::string("Prove Your Might") : fmt::format("Floor {}", floor));
    _floor = floor;
    if (retreatButton) {
        retreatButton->Owner().SetActive(!crucible);
        // ConfirmRetreat switches the button off, so a new run has to switch it on again.
        retreatButton->interactable = true;
    }
    SetShown(bossHPGroup, false);
    SetShown(killCountGroup, type == DungeonType::GoldVault);
    SetShown(damageCountGroup, crucible);
}

void DungeonUI::UpdateTimer(float remaining, float total) {
    // Rounded up, so the last second reads 1 until it is over; never below 0, so a frame past the end cannot
    // read "-0" or "-1".
    const float shown = std::max(remaining, 0.0f);
    // 29.2 seconds left reads 30, 0.3 reads 1 and -0.02 reads 0.
    WriteText(timerText, fmt::format("{}", SaturateCast<int32_t>(std::ceil(shown))));
    // 15 of 60 seconds fills a quarter; a total of 0 gives an empty fill instead of a division by
    // zero.
    if (timerFill) timerFill->fillAmount = total > 0.0f ? std::clamp(shown / total, 0.0f, 1.0f) : 0.0f;
}

void DungeonUI::UpdateKillCount(int32_t current, int32_t target) {
    WriteText(killCountText, fmt::format("{}/{}", current, target));
}

void DungeonUI::UpdateDamageCounter(int64_t totalDamage) {
    WriteText(damageCountText, NumberFormatter::Format(totalDamage));
}

void DungeonUI::SetBossHPTarget(DungeonEnemyBase* boss, std::string_view bossName) {
    _boss = boss;
    SetShown(bossHPGroup, true);
    if (bossHPFill) bossHPFill->fillAmount = 1.0f;
    WriteText(bossNameText, bossName.empty() ? std::string_view("Boss") : bossName);
    // Without a body the group still shows, with a full bar and the name, but the HP line is left
    // as it was.
    if (!boss) return;
    WriteText(bossHPText, BossHPLine(boss->maxHP, boss->maxHP));
    log::Info("[DungeonUI] Boss HP target set: {}, HP={}", boss->Owner().name, boss->maxHP);
}

void DungeonUI::LateUpdate() {
    const DungeonEnemyBase* boss = _boss.Get();
    // With no body to read, the last drawn bar and line stay.
    if (!boss) return;
    if (bossHPFill) bossHPFill->fillAmount = std::clamp(boss->HPPercent(), 0.0f, 1.0f);
    WriteText(bossHPText, BossHPLine(boss->currentHP, boss->maxHP));
}

void DungeonUI::OnRetreatPressed() {
    // Without a panel to ask with, the press itself counts as the confirmation.
    if (!retreatConfirmPanel) {
        ConfirmRetreat();
        return;
    }
    // On floor 5 the text promises the rewards of Floor 4; on floor 1 there is nothing below to
    // pay for.
    const std::string outcome =
        _floor <= 1 ? std::string("Your ticket is spent. There is no earlier floor to reward.")
                    : fmt::format("Your ticket is spent. You will receive Floor {} rewards.", _floor - 1);
    WriteText(retreatConfirmText, fmt::format("Retreat from Floor {}?\n{}", _floor, outcome));
    retreatConfirmPanel->SetActive(true);
    retreatConfirmPanel->BringToFront();
}

void DungeonUI::ConfirmRetreat() {
    SetShown(retreatConfirmPanel, false);
    // Keeps a second retreat from being started with the button; it stays off until the next Init.
    if (retreatButton) retreatButton->interactable = false;
    if (DungeonGameManager* run = DungeonGameManager::Instance.Get()) run->Retreat();
}

} // namespace ostras
