/*
 * Runs a one-time change of form when health reaches the threshold. Update notes when that first
 * happened, waits while a special is being cast, and then calls Transform, which swaps the worn
 * parts, changes the attack pace, plays the effect and trigger, and moves the special attacks to
 * phase two. The parts must be assigned from outside; an empty one is skipped.
 */
#include "game/modes/pantheon/gods/FreyjaValkyrieMechanic.h"

#include "base/Log.h"
#include "engine/animation/Animator.h"
#include "engine/effects/Effects.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "game/stage/BossSpecialAttackSystem.h"
#include "game/stage/DungeonEnemyBase.h"

namespace ostras {
namespace {

// How long the change effect lives before it is destroyed.
constexpr double TRANSFORM_VFX_SECONDS = 5.0;

void ShowWornPart(const Ref<Object>& part, bool shown) {
    if (Object* object = part.Get()) object->SetActive(shown);
}

} // namespace

void FreyjaValkyrieMechanic::OnCreate() {
    _body = Owner().Get<DungeonEnemyBase>();
    _specials = Owner().Get<BossSpecialAttackSystem>();
}

void FreyjaValkyrieMechanic::Update() {
    if (_transformed) return;
    const DungeonEnemyBase* body = _body.Get();
    if (!body || body->IsDead() || body->maxHP <= 0.0f || body->HPPercent() > settings.hpThreshold) return;
    const double now = Time::PreciseNow();
    // Stamped once, so later frames measure the wait from the first one and not from themselves.
    if (_thresholdAt < 0.0) _thresholdAt = now;
    const BossSpecialAttackSystem* specials = _specials.Get();
    if (specials && specials->IsCasting()) {
        // With a limit of 3, a threshold reached at second 10 waits for the cast until second 13
        // at the latest.
        if (now - _thresholdAt < settings.maxWaitForCast) return;
        log::Warning(
            "[Valkyrie] {}: still casting {}s after hitting the HP threshold. Transforming anyway — something "
            "is holding the cast flag open.",
            Owner().name, settings.maxWaitForCast);
    }
    Transform();
}

void FreyjaValkyrieMechanic::Transform() {
    // Set before anything else, so Update stops here for good and the speed below is not scaled
    // twice.
    _transformed = true;
    ShowWornPart(staffObject, false);
    ShowWornPart(spearObject, true);
    ShowWornPart(wingsObject, true);
    DungeonEnemyBase& body = *_body;
    const float multiplier = settings.attackIntervalMultiplier;
    if (multiplier > 0.0f) {
        // A multiplier of 0.5 halves the interval, and dividing the animator speed by it doubles
        // the swing to fit. Zero or less is ignored, which also keeps the division valid.
        body.SetAttackIntervalMultiplier(multiplier);
        if (settings.scaleAnimatorSpeed)
            if (Animator* anim = Owner().GetInChildren<Animator>(true)) anim->speed /= multiplier;
    }
    if (!settings.transformVFX.empty())
        if (Object* shown = Effects::Spawn(settings.transformVFX, Owner().Position(), Owner().Rotation(), &Owner()))
            Destroy(*shown, TRANSFORM_VFX_SECONDS);
    if (!settings.transformTrigger.empty())
        if (Animator* anim = Owner().GetInChildren<Animator>(true)) anim->SetTrigger(settings.transformTrigger);
    if (BossSpecialAttackSystem* specials = _specials.Get()) {
        specials->EnterPhaseTwo();
    } else {
        log::Error("[Valkyrie] {}: no BossSpecialAttackSystem — the model changed but the attack rotation did not.",
                   Owner().name);
    }
}

} // namespace ostras
