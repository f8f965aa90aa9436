#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "game/hero/PlayerController.h"
#include "game/liveops/TutorialQuestManager.h"

// The hero's dash and the start of its weapon skills.
namespace ostras {

bool PlayerController::TryDash() {
    if (_inputLocked) return false;
    if (_dashTimer > 0.0f || _isDashing || _isUsingSkill) return false;
    StopBasicAttack();
    ClearAllCombatTriggers();
    _isDashing = true;
    _dashElapsed = 0.0f;
    // A quick step backwards, without turning.
    _dashDir = -Owner().Forward();
    _dashTimer = dashCooldown;
    if (_anim) _anim->SetTrigger("Dash");
    return true;
}

float PlayerController::DashCooldownRemaining() const {
    return std::max(_dashTimer, 0.0f);
}

bool PlayerController::TryUseSkill(int index) {
    if (_inputLocked || index < 0 || index >= SKILL_SLOTS || IsSilenced()) return false;
    if (Ref<TutorialQuestManager> tutorial = TutorialQuestManager::Instance;
        tutorial && !tutorial->IsSkillUnlocked(index))
        return false;
    if (_isUsingSkill || _isDashing) return false;
    // Pressing a skill ends the basic attack even when the skill then turns out to be cooling.
    StopBasicAttack();
    ClearAllCombatTriggers();
    if (_skillCooldowns[static_cast<size_t>(index)] > 0.0f) return false;
    // No skill of the weapon in hand answers: the hero has none fitted.
    return false;
}

void PlayerController::SetSkillActive(bool active) {
    _isUsingSkill = active;
    if (_anim) _anim->SetBool("IsAttacking", active);
    _actionResetTime = active ? Time::PreciseNow() + SKILL_DEADLINE : 0.0;
}

void PlayerController::OnSkillEnd() {
    _isUsingSkill = false;
    _actionResetTime = 0.0;
}

void PlayerController::RefundSkillCooldown(int index, float percent) {
    if (index < 0 || index >= SKILL_SLOTS) return;
    float& cooldown = _skillCooldowns[static_cast<size_t>(index)];
    cooldown = std::max(cooldown - cooldown * std::clamp(percent, 0.0f, 1.0f), 0.0f);
}

float PlayerController::GetSkillCooldownRemaining(int index) const {
    if (index < 0 || index >= SKILL_SLOTS) return 0.0f;
    return _skillCooldowns[static_cast<size_t>(index)];
}

float PlayerController::GetSkillMaxCooldown(int index) const {
    if (index < 0 || index >= SKILL_SLOTS) return 1.0f;
    return DEFAULT_SKILL_COOLDOWNS[static_cast<size_t>(index)];
}

} // namespace ostras
