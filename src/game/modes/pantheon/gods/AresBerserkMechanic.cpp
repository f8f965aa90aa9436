/*
 * Switches the boss into a one-way berserk state when his health falls to the threshold. Update
 * watches the body found in OnCreate and calls EnterBerserk once, which changes attack interval,
 * animation speed, critical chance and life steal and spawns the aura. The aura is the one thing
 * undone later: RemoveAura runs on death, on disabling and on destruction.
 */
#include "game/modes/pantheon/gods/AresBerserkMechanic.h"

#include "base/Format.h"
#include "base/Log.h"
#include "engine/animation/Animator.h"
#include "engine/effects/Effects.h"
#include "engine/scene/Object.h"
#include "game/stage/DungeonEnemyBase.h"

namespace ostras {

void AresBerserkMechanic::OnCreate() {
    _body = Owner().Get<DungeonEnemyBase>();
    if (DungeonEnemyBase* body = _body.Get()) body->OnDied.Subscribe(this, [this](DungeonEnemyBase&) { RemoveAura(); });
    if (settings.berserkAuraVFX.empty())
        log::Warning(
            "[Ares] berserkAuraVFX is not assigned on {} — the stat change will happen with nothing on screen "
            "to explain it.",
            Owner().name);
}

void AresBerserkMechanic::Update() {
    if (_berserk) return;
    const DungeonEnemyBase* body = _body.Get();
    // With no maximum health there is no meaningful fraction to compare, so the check waits.
    if (!body || body->IsDead() || body->maxHP <= 0.0f) return;
    if (body->HPPercent() <= settings.hpThreshold) EnterBerserk();
}

void AresBerserkMechanic::EnterBerserk() {
    // Set first and not cleared again here, so the change runs once; a second run would divide the
    // animator speed again.
    _berserk = true;
    DungeonEnemyBase& body = *_body;
    const float base = body.AttackInterval();
    const float wanted = settings.berserkAttackInterval;
    if (base > 0.0f && wanted > 0.0f) {
        // The body takes a multiplier, not seconds: from 2 s to a wanted 1 s gives 0.5, and
        // dividing the animator speed by 0.5 doubles it to match. A multiplier of 1 or more leaves
        // the animation speed alone.
        const float multiplier = wanted / base;
        body.SetAttackIntervalMultiplier(multiplier);
        if (multiplier < 1.0f && settings.scaleAnimatorSpeed)
            if (Animator* anim = Owner().GetInChildren<Animator>(true)) anim->speed /= multiplier;
    }
    body.critChance = settings.berserkCritChance;
    body.SetLifeSteal(settings.berserkLifeSteal);
    if (!settings.berserkAuraVFX.empty()) {
        if (Object* aura = Effects::Spawn(settings.berserkAuraVFX, Owner().Position(), NO_ROTATION, &Owner())) {
            // The aura is a child of the boss, so the offset is set in his local space and follows
            // him.
            aura->localPosition = settings.auraOffset;
            aura->localRotation = NO_ROTATION;
            _aura = aura;
        }
    }
    if (!settings.berserkTrigger.empty())
        if (Animator* anim = Owner().GetInChildren<Animator>(true)) anim->SetTrigger(settings.berserkTrigger);
    log::Info("{}", format::Fill("[Ares] {0} entered berserk at {1:P0} HP — interval {2}s, crit {3:P0}, life steal "
                                 "{4:P0}.",
                                 {Owner().name, body.HPPercent(), body.EffectiveAttackInterval(), body.critChance,
                                  body.lifeSteal}));
}

void AresBerserkMechanic::RemoveAura() {
    if (Object* aura = _aura.Get()) Destroy(*aura, 0.0);
    // Clearing the reference makes repeated calls harmless, as when death is followed by disabling
    // and destruction.
    _aura = {};
}

void AresBerserkMechanic::OnDisable() {
    RemoveAura();
}

void AresBerserkMechanic::OnDestroy() {
    RemoveAura();
    if (DungeonEnemyBase* body = _body.Get()) body->OnDied.UnsubscribeAll(*this);
}

} // namespace ostras
