/*
 * Ties the battle panel's buttons to the hero and keeps their icons, locks and cooldowns current.
 * Presses go straight to the hero, while weapon, equipment and tutorial events redraw icons or
 * visibility, and Update redraws the cooldowns by polling. Presses, icons, locks and cooldowns all
 * turn a slot into a skill through SkillIdForSlot, so they agree on what a button casts. The
 * weapon type last drawn is remembered in `_lastType`, which picks the icon set.
 */
#include "game/hero/view/MobileActionButtons.h"

#include <algorithm>

#include "base/Format.h"
#include "base/Math.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hero/PlayerController.h"
#include "game/liveops/TutorialQuestManager.h"
#include "game/skills/SkillContract.h"
#include "game/skills/SkillSystem.h"
#include "game/skills/WeaponSkillManager.h"

namespace ostras {
namespace {

// An empty icon name leaves the image as it is rather than blanking it.
void ShowSprite(const Ref<Image>& image, const std::string& icon) {
    if (image && !icon.empty()) image->SetIcon(icon);
}

} // namespace

void MobileActionButtons::OnStart() {
    if (attackButton) attackButton->OnClick.Subscribe(this, [this] { OnAttackPressed(); });
    // The slot is captured by value, so each handler keeps its own number after the loop has moved
    // on.
    for (int slot = 0; slot < SKILL_COUNT; ++slot)
        if (skillButtons[slot]) skillButtons[slot]->OnClick.Subscribe(this, [this, slot] { OnSkillPressed(slot); });
    if (dashButton) dashButton->OnClick.Subscribe(this, [this] { OnDashPressed(); });
    if (WeaponSkillManager* skills = WeaponSkillManager::Instance.Get())
        skills->OnWeaponTypeChanged.Subscribe(this, [this](WeaponType type) { OnWeaponTypeChanged(type); });
    if (Ref<TutorialQuestManager> tutorial = TutorialQuestManager::Instance)
        tutorial->OnTutorialStateChanged.Subscribe(this, [this] { ApplyTutorialLocks(); });
    if (SkillSystem* system = SkillSystem::Instance.Get())
        system->OnEquipChanged.Subscribe(this, [this] { RefreshSlotVisuals(); });
    // The subscriptions report later changes alone, so the present state is drawn once here.
    ApplyTutorialLocks();
    RefreshSlotVisuals();
}

void MobileActionButtons::OnAttackPressed() {
    if (PlayerController* hero = PlayerController::Instance.Get()) hero->TryNormalAttack();
}

void MobileActionButtons::OnSkillPressed(int slot) {
    // The skill is looked up at the moment of the press, so a change of weapon or equipment needs
    // no new subscription; a negative id casts nothing.
    const int id = SkillIdForSlot(slot);
    if (PlayerController* hero = PlayerController::Instance.Get(); hero && id >= 0) hero->TryUseSkill(id);
}

void MobileActionButtons::OnDashPressed() {
    if (PlayerController* hero = PlayerController::Instance.Get()) hero->TryDash();
}

void MobileActionButtons::Update() {
    const PlayerController* hero = PlayerController::Instance.Get();
    if (!hero) return;
    const WeaponSkillManager* skills = WeaponSkillManager::Instance.Get();
    // The staff's and the scythe's skills keep their own cooldowns; the hero keeps the sword's.
    const bool ownCooldowns = skills && (skills->IsStaff() || skills->IsScythe());
    const bool silenced = hero->IsSilenced();
    const float silenceLeft = hero->SilenceRemaining();
    for (int slot = 0; slot < SKILL_COUNT; ++slot) {
        const int id = SkillIdForSlot(slot);
        // An empty slot is cleared each frame, or the wipe and seconds of the skill it held before
        // would stay on screen.
        if (id < 0) {
            if (skillCooldownFills[slot]) skillCooldownFills[slot]->Owner().SetActive(false);
            if (skillCooldownTexts[slot]) skillCooldownTexts[slot]->SetText("");
            continue;
        }
        // These defaults stand when the weapon has no such skill: 0 of 1 draws an empty wipe.
        float remaining = 0.0f;
        float full = 1.0f;
        if (ownCooldowns) {
            // Slot ids count from 0 but ActiveSkill is asked from 1, so id 2 asks for skill 3.
            if (const WeaponSkill* skill = skills->ActiveSkill(id + 1)) {
                remaining = skill->CooldownRemaining();
                full = skill->Cooldown();
            }
        } else {
            remaining = hero->GetSkillCooldownRemaining(id);
            full = hero->GetSkillMaxCooldown(id);
        }
        ShowCooldown(skillCooldownFills[slot], skillCooldownTexts[slot], remaining, full, silenced, silenceLeft);
    }
    // The dash passes no silence, so its wipe keeps showing its own cooldown while the skills show
    // the silence.
    if (skills && skills->IsStaff())
        ShowCooldown(dashCooldownFill, dashCooldownText, skills->StaffDashCooldownRemaining(),
                     skills->StaffDashCooldown());
    else
        ShowCooldown(dashCooldownFill, dashCooldownText, hero->DashCooldownRemaining(), DASH_COOLDOWN);
}

int MobileActionButtons::SkillIdForSlot(int slot) const {
    if (slot < 0 || slot >= SLOT_COUNT) return -1;
    SkillSystem* system = SkillSystem::Instance.Get();
    // Without a skill system the four buttons cast the active weapon's skills 0..3.
    if (!system) return slot;
    const WeaponSkillManager* skills = WeaponSkillManager::Instance.Get();
    return system->GetEquippedSkillId(skills ? skills->ActiveWeaponIndex() : 0, slot);
}

void MobileActionButtons::OnWeaponTypeChanged(WeaponType type) {
    // The flag lets the first event through even for a sword, which `_lastType` already holds at
    // the start; without it the sword's attack and dash icons would not be set.
    if (_typeInitialized && type == _lastType) return;
    _typeInitialized = true;
    // Must be stored before RefreshSlotVisuals, which chooses sprites and catalogue rows by it.
    _lastType = type;
    const bool scythe = type == WeaponType::Scythe;
    const bool staff = type == WeaponType::Staff;
    ShowSprite(attackIcon, scythe ? scytheAttackSprite : staff ? staffAttackSprite : swordAttackSprite);
    ShowSprite(dashIcon, scythe ? scytheDashSprite : staff ? staffDashSprite : swordDashSprite);
    RefreshSlotVisuals();
    // Another weapon may have other skills equipped, so which slots are filled and unlocked is
    // worked out again.
    ApplyTutorialLocks();
}

const std::array<std::string, MobileActionButtons::SKILL_COUNT>& MobileActionButtons::SkillSprites() const {
    if (_lastType == WeaponType::Scythe) return scytheSkillSprites;
    if (_lastType == WeaponType::Staff) return staffSkillSprites;
    return swordSkillSprites;
}

void MobileActionButtons::RefreshSlotVisuals() {
    const auto& sprites = SkillSprites();
    const SkillSystem* system = SkillSystem::Instance.Get();
    for (int slot = 0; slot < SKILL_COUNT; ++slot) {
        const int id = SkillIdForSlot(slot);
        // Keeps the index within the six sprites; an empty slot keeps its old icon, and
        // ApplyTutorialLocks hides its button.
        if (id < 0 || id >= SKILL_COUNT) continue;
        // The skill system's catalogue names each skill's icon; the panel's own set stands in without it.
        const SkillSlotData* row = system ? system->GetSkill(static_cast<int>(_lastType), id + 1) : nullptr;
        ShowSprite(skillIcons[slot], row && !row->icon.empty() ? row->icon : sprites[id]);
    }
}

void MobileActionButtons::ApplyTutorialLocks() {
    for (int slot = 0; slot < SKILL_COUNT; ++slot) {
        if (!skillButtons[slot]) continue;
        const int id = SkillIdForSlot(slot);
        Ref<TutorialQuestManager> tutorial = TutorialQuestManager::Instance;
        // With no tutorial manager nothing is locked, though an empty slot is still hidden by the
        // id test below.
        const bool unlocked = !tutorial || tutorial->IsSkillUnlocked(id);
        skillButtons[slot]->Owner().SetActive(slot < SLOT_COUNT && id >= 0 && unlocked);
    }
}

void MobileActionButtons::ShowCooldown(const Ref<Image>& fill, const Ref<Text>& counter, float remaining, float full,
                                       bool silenced, float silenceLeft) {
    if (fill) {
        fill->Owner().SetActive(remaining > 0.0f || silenced);
        // With 1.5 s left of 3 the wipe is half full; silence fills it whole, and a cooldown of
        // zero length gives 0 instead of a division by zero.
        fill->fillAmount = silenced ? 1.0f : full > 0.0f ? Clamp01(remaining / full) : 0.0f;
    }
    if (counter) {
        const float shown = silenced ? silenceLeft : remaining;
        counter->SetText(shown > 0.1f ? format::Number(shown, "F1") : "");
    }
}

} // namespace ostras
