/*
 * Turns landed hits into a capped gauge and a full gauge into a timed change of form. AddRage
 * fills the gauge, TryActivateGodForm starts TransformRoutine, Update counts the form down, and
 * ExitGodForm starts RevertRoutine. Two flags steer this: _isGodForm stops the gauge and runs the
 * timer, while _isTransforming blocks a second change as one is playing. Listeners follow gauge
 * and form through the three events.
 */
#include "game/hero/combat/RageSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Sounds.h"
#include "engine/effects/Effects.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "game/hero/PlayerController.h"
#include "game/hero/view/PlayerModelSwapper.h"
#include "game/progression/SkinGodForm.h"

namespace ostras {

void RageSystem::OnCreate() {
    Instance = this;
    AudioSource* source = Owner().Get<AudioSource>();
    _audio = source ? source : &Owner().Add<AudioSource>();
}

// TransformRoutine reads this once, as the form begins, so a bonus that changes later leaves the
// running timer alone.
float RageSystem::GodFormDuration() const {
    return godFormDuration + SkinGodForm::DurationBonus();
}

void RageSystem::OnNormalAttackHit() {
    AddRage(ragePerNormalAttack);
}

void RageSystem::OnSkillHit() {
    AddRage(ragePerSkill);
}

void RageSystem::AddRage(int amount) {
    if (_isGodForm) return;
    // With the defaults, a skill hit at 99 gives min(101, 100) = 100; the surplus is dropped and
    // the ready event follows.
    _currentRage = std::min(_currentRage + amount, maxRage);
    OnRageChanged.Raise(_currentRage, maxRage);
    // Again on every gain while full, so that a listener that came late still hears it.
    if (_currentRage >= maxRage) OnGodFormReady.Raise();
}

bool RageSystem::TryActivateGodForm() {
    if (_currentRage < maxRage || _isGodForm || _isTransforming) return false;
    StartRoutine(TransformRoutine());
    return true;
}

void RageSystem::Update() {
    if (!_isGodForm) return;
    _godFormTimer -= Time::Delta();
    if (_godFormTimer <= 0.0f) ExitGodForm();
}

void RageSystem::ExitGodForm() {
    if (_isTransforming) return;
    // Cleared before the animation, so Update stops counting and hits fill the gauge again, while
    // model and stat multiplier stay until ShowDefaultModel runs.
    _isGodForm = false;
    _isTransforming = true;
    _godFormTimer = 0.0f;
    StartRoutine(RevertRoutine());
}

void RageSystem::ResetRage() {
    // Kept because the flag is cleared next: only a form that was on needs its model put back and
    // its end announced.
    const bool wasGodForm = _isGodForm;
    _currentRage = 0;
    _isGodForm = false;
    _isTransforming = false;
    _godFormTimer = 0.0f;
    if (wasGodForm) {
        ShowDefaultModel();
        OnGodFormChanged.Raise(false);
    }
    OnRageChanged.Raise(0, maxRage);
}

void RageSystem::ShowDefaultModel() {
    if (Ref<PlayerModelSwapper> swapper = PlayerModelSwapper::Instance) swapper->ActivateDefault();
    if (Ref<PlayerController> hero = PlayerController::Instance) hero->stats.godFormMultiplier = 1.0f;
}

void RageSystem::PlayChange(PlayerController& hero, const std::string& vfx, const std::string& sfx) {
    if (Animator* anim = hero.Anim(); anim && !transformAnimTrigger.empty()) anim->SetTrigger(transformAnimTrigger);
    if (!vfx.empty())
        if (Object* effect = Effects::Spawn(vfx, hero.Owner().Position())) Destroy(*effect, VFX_LIFETIME);
    if (!sfx.empty() && _audio)
        if (auto clip = Sounds::Find(sfx)) _audio->PlayOneShot(clip);
}

Routine RageSystem::TransformRoutine() {
    if (!PlayerController::Instance) co_return;
    _isTransforming = true;
    // The swing, cast or dash in hand ends first.
    while (PlayerController::Instance && PlayerController::Instance->IsActing()) co_await WaitFrame();
    // The hero is looked up again after each wait, since it may be gone by then.
    if (Ref<PlayerController> hero = PlayerController::Instance) {
        hero->SetSkillActive(true);
        PlayChange(*hero, transformVFX, transformSFX);
    }
    co_await WaitSeconds(transformAnimDuration);

    if (Ref<PlayerModelSwapper> swapper = PlayerModelSwapper::Instance) swapper->ActivateGod();
    // Emptied only now, so rage gained during the animation is wiped too.
    _currentRage = 0;
    OnRageChanged.Raise(0, maxRage);
    _isGodForm = true;
    _godFormTimer = GodFormDuration();
    if (Ref<PlayerController> hero = PlayerController::Instance) {
        hero->stats.godFormMultiplier = godFormStatMultiplier;
        hero->SetSkillActive(false);
    }
    OnGodFormChanged.Raise(true);
    _isTransforming = false;
}

// Mirrors TransformRoutine: the default model and the multiplier of 1 come only after the
// animation has played, and _isTransforming falls last, after listeners have heard of the change.
Routine RageSystem::RevertRoutine() {
    if (PlayerController::Instance) {
        while (PlayerController::Instance && PlayerController::Instance->IsActing()) co_await WaitFrame();
        if (Ref<PlayerController> hero = PlayerController::Instance) hero->SetSkillActive(true);
    }
    if (Ref<PlayerController> hero = PlayerController::Instance) PlayChange(*hero, revertVFX, revertSFX);
    co_await WaitSeconds(transformAnimDuration);

    ShowDefaultModel();
    if (Ref<PlayerController> hero = PlayerController::Instance) hero->SetSkillActive(false);
    OnGodFormChanged.Raise(false);
    _isTransforming = false;
}

} // namespace ostras
