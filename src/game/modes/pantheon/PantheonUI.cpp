/*
 * Drives the overlay during a run: boss name and health, clock, and the retreat question.
 * SetBossHP stores the boss, and Update then reads its health each frame, while the clock moves
 * only when UpdateTimer is called. A retreat goes from OnRetreatPressed, which opens the question,
 * to OnRetreatConfirmed, which closes it and tells the run manager.
 */
#include "game/modes/pantheon/PantheonUI.h"

#include <cmath>
#include <string>

#include "base/Math.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/NumberFormatter.h"
#include "game/modes/pantheon/PantheonGameManager.h"
#include "game/stage/DungeonEnemyBase.h"

namespace ostras {
namespace {

// False also when there is no manager, so the retreat button is not hidden before a run exists.
bool RunEnded() {
    Ref<PantheonGameManager> run = PantheonGameManager::Instance;
    return run && run->HasEnded();
}

} // namespace

void PantheonUI::OnCreate() {
    if (retreatButton) retreatButton->OnClick.Subscribe(this, [this] { OnRetreatPressed(); });
    if (retreatConfirmButton) retreatConfirmButton->OnClick.Subscribe(this, [this] { OnRetreatConfirmed(); });
    if (retreatCancelButton) retreatCancelButton->OnClick.Subscribe(this, [this] { CloseRetreatPopup(); });
    // The question starts closed, whatever state the scene left its panel in.
    CloseRetreatPopup();
}

void PantheonUI::Init(const PantheonFloorData&) {
    if (!bossNameText) return;
    if (Ref<PantheonGameManager> run = PantheonGameManager::Instance) bossNameText->SetText(run->BossName());
}

void PantheonUI::SetBossHP(DungeonEnemyBase* boss, std::string_view bossName) {
    _boss = boss;
    if (bossNameText) bossNameText->SetText(bossName);
    if (bossHPGroup) bossHPGroup->SetActive(true);
}

// 2.1 shows as 3 and 0.2 still as 1, so 0 appears only when the time is really out.
int PantheonUI::ShownSeconds(float remaining) {
    // Ceiling of a value just under zero is -0, which the clock must not print.
    return remaining > 0.0f ? static_cast<int>(std::ceil(remaining)) : 0;
}

void PantheonUI::UpdateTimer(float remaining, float total) {
    if (timerText) timerText->SetText(std::to_string(ShownSeconds(remaining)));
    if (timerFill && total > 0.0f) timerFill->fillAmount = Clamp01(remaining / total);
}

void PantheonUI::Update() {
    // Checked every frame because the run can end while the question is open.
    if (RunEnded()) {
        CloseRetreatPopup();
        if (retreatButton) retreatButton->Owner().SetActive(false);
    }
    Ref<DungeonEnemyBase> boss = _boss;
    if (!boss) return;
    const float current = boss->currentHP;
    const float most = boss->maxHP;
    // A boss without maximum health gets an empty bar instead of a division by zero.
    if (bossHPFill) bossHPFill->fillAmount = most > 0.0f ? Clamp01(current / most) : 0.0f;
    if (bossHPText) bossHPText->SetText(NumberFormatter::Format(current) + " / " + NumberFormatter::Format(most));
}

void PantheonUI::OnRetreatPressed() {
    // A press can arrive after the run has ended but before Update has hidden the button.
    if (RunEnded()) return;
    if (retreatConfirmPanel) retreatConfirmPanel->SetActive(true);
}

void PantheonUI::OnRetreatConfirmed() {
    CloseRetreatPopup();
    if (Ref<PantheonGameManager> run = PantheonGameManager::Instance) run->Retreat();
}

void PantheonUI::CloseRetreatPopup() {
    if (retreatConfirmPanel) retreatConfirmPanel->SetActive(false);
}

} // namespace ostras
