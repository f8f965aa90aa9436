/*
 * Takes a hit from raw amount to lost HP, and on to death. TakeDamage scales the amount, lets the
 * shield absorb its part, tells the listeners, shows the numbers and the effect, and calls Die
 * once the HP is gone. _isDead, set first in Die, is what stops later hits, heals and the collider
 * routine. Mitigation windows are kept as an end time and a multiplier, so they run out without
 * any per-frame work.
 */
#include <algorithm>

#include "base/Format.h"
#include "base/Numbers.h"
#include "engine/animation/Animator.h"
#include "engine/effects/Effects.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/FigureRenderer.h"
#include "engine/render/Lights.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/WorldCanvas.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "game/frame/NumberFormatter.h"
#include "game/hero/combat/DamagePopup.h"
#include "game/stage/DungeonEnemyBase.h"

/// What the hero does to a dungeon body: its blows through the multiplier, resistances, window and shield, its
/// numbers and hit effect, its heals, and its death and dissolve.
namespace ostras {
namespace {

constexpr Vec3 NUMBER_HEIGHT{0.0f, 2.0f, 0.0f};
constexpr Vec3 DEATH_EFFECT_HEIGHT{0.0f, 0.8f, 0.0f};
constexpr double HIT_SPARK_SECONDS = 2.0;
constexpr double DEATH_EFFECT_SECONDS = 3.0;

template <class T>
void SwitchOffAll(const Object& root) {
    for (T* shown : root.GetAllInChildren<T>(true)) shown->SetEnabled(false);
}

} // namespace

void DungeonEnemyBase::TakeDamage(float amount, bool isCrit, bool silent) {
    if (_isDead || _isVanished) return;
    // The factors multiply: 100 × 1.5 incoming × 0.8 resistance × 0.5 mitigation is 60. With a
    // shield of 20, 20 are absorbed and 40 come off the HP.
    const float damage = _incomingDamageMultiplier * amount * resistances.GetMultiplier() * GetMitigationMultiplier();
    // An immortal body loses neither HP nor shield, but its listeners and the numbers still get
    // the full damage.
    if (_isImmortal) {
        OnDamageDealt.Raise(damage);
        ShowHitNumbers(0.0f, damage, isCrit);
        if (!silent) PlayHitEffect();
        return;
    }
    const float absorbed = _shieldHP > 0.0f ? std::min(damage, _shieldHP) : 0.0f;
    _shieldHP -= absorbed;
    const float hpLost = damage - absorbed;
    currentHP -= hpLost;
    // Raised before the HP is clamped and before Die, so a listener gets the whole hit, overkill
    // and absorbed part included, while the body is not yet marked dead.
    OnDamageDealt.Raise(damage);
    ShowHitNumbers(absorbed, hpLost, isCrit);
    if (!silent) PlayHitEffect();
    RedrawBar();
    if (currentHP <= 0.0f) {
        currentHP = 0.0f;
        Die();
        return;
    }
    if (!silent && !skipGetHitAnim && anim) anim->SetTrigger("GetHit");
}

void DungeonEnemyBase::ShowHitNumbers(float absorbed, float hpLost, bool isCrit) {
    Ref<DamagePopupConfig> settings = DamagePopupConfig::Instance;
    if (!settings) return;
    const Vec3 at = Owner().Position() + NUMBER_HEIGHT;
    // Taken before anything is shown, so a hit that the shield absorbs whole uses the override up
    // too, and it does not colour a later hit.
    const std::optional<Color> pending = settings->ConsumeColorOverride();
    if (absorbed > 0.0f) {
        const std::string format = settings->shieldAbsorbFormat.empty() ? "({0})" : settings->shieldAbsorbFormat;
        DamagePopup::Spawn(at + settings->shieldAbsorbOffset,
                           format::Fill(format, {NumberFormatter::Format(SaturateCast<int64_t>(absorbed))}),
                           settings->enemyShieldAbsorbColor, false, false);
    }
    if (hpLost <= 0.0f) return;
    const Color color = pending ? *pending : isCrit ? settings->critHitColor : settings->normalHitColor;
    std::string text = NumberFormatter::Format(SaturateCast<int64_t>(hpLost));
    if (isCrit) text += "!";
    DamagePopup::Spawn(at, text, color, false, false);
}

void DungeonEnemyBase::PlayHitEffect() {
    if (!hitParticlePrefab.empty()) {
        // Out of reach for a frame, so that one swing meets a body once.
        std::vector<Ref<Collider>> switchedOff = SwitchOffColliders();
        PlaceEffect(hitParticlePrefab, Owner().Position(), NO_ROTATION, HIT_SPARK_SECONDS);
        // A second hit in the same frame finds no collider switched on, so it starts no routine of
        // its own.
        if (!switchedOff.empty()) StartRoutine(RestoreCollidersRoutine(std::move(switchedOff)));
    }
    _currentLightIntensity = hitLightIntensity;
    if (hitLight) hitLight->intensity = hitLightIntensity;
}

std::vector<Ref<Collider>> DungeonEnemyBase::SwitchOffColliders() {
    std::vector<Ref<Collider>> switchedOff;
    for (Collider* collider : Owner().GetAllInChildren<Collider>(true)) {
        // Colliders that were already off stay out of the list, so the routine does not switch
        // them on.
        if (!collider->IsEnabled()) continue;
        collider->SetEnabled(false);
        switchedOff.emplace_back(collider);
    }
    return switchedOff;
}

// The list is taken by value, so the coroutine owns it across the wait.
Routine DungeonEnemyBase::RestoreCollidersRoutine(std::vector<Ref<Collider>> colliders) {
    co_await WaitFrame();
    // A body that died or vanished meanwhile keeps them off.
    if (_isDead || _isVanished) co_return;
    for (const Ref<Collider>& collider : colliders)
        if (collider) collider->SetEnabled(true);
}

float DungeonEnemyBase::Heal(float amount) {
    if (amount <= 0.0f || _isDead) return 0.0f;
    const float before = currentHP;
    currentHP = std::min(currentHP + amount, maxHP);
    // What counts is the HP really gained: healing 10 at 95 of 100 returns 5, and at full HP it
    // returns 0 without a redraw.
    const float gained = currentHP - before;
    if (gained <= 0.0f) return 0.0f;
    RedrawBar();
    return gained;
}

void DungeonEnemyBase::OnDamageDealtToPlayer(float finalDamage) {
    // A lifeSteal of 0.2 on 50 dealt heals 10.
    if (finalDamage > 0.0f && lifeSteal > 0.0f) Heal(lifeSteal * finalDamage);
}

void DungeonEnemyBase::ApplyMitigationWindow(float reduction, float duration) {
    if (reduction <= 0.0f || duration <= 0.0f) return;
    // The cap leaves at least a tenth of the damage: a reduction of 0.95 counts as 0.9, a
    // multiplier of 0.1.
    const float multiplier = 1.0f - std::min(reduction, MITIGATION_CAP);
    const double now = Time::PreciseNow();
    if (now < _mitigationUntil && multiplier > _mitigationMultiplier) {
        // A weaker window only lengthens the stronger one that runs.
        _mitigationUntil = std::max(_mitigationUntil, now + static_cast<double>(duration));
        return;
    }
    // Reached when no window runs or the new one is at least as strong; multiplier and end are
    // then both replaced.
    _mitigationMultiplier = multiplier;
    _mitigationUntil = now + static_cast<double>(duration);
}

float DungeonEnemyBase::GetMitigationMultiplier() const {
    return Time::PreciseNow() < _mitigationUntil ? _mitigationMultiplier : 1.0f;
}

void DungeonEnemyBase::AddShield(float amount) {
    _shieldHP = std::max(amount, 0.0f);
}

void DungeonEnemyBase::Die() {
    if (_isDead) return;
    // Set before OnDied is raised, so a listener that strikes the body again cannot start a second
    // death.
    _isDead = true;
    _isPerformingAttack = false;
    if (agent) agent->SetEnabled(false);
    SwitchOffColliders();
    // The listeners run while the figure is still shown and the object still exists; the removal
    // comes 0.1 s later.
    OnDied.Raise(*this);
    if (anim) anim->SetEnabled(false);
    if (!deathParticlePrefab.empty())
        PlaceEffect(deathParticlePrefab, Owner().Position() + DEATH_EFFECT_HEIGHT, NO_ROTATION, DEATH_EFFECT_SECONDS);
    SwitchOffAll<FigureRenderer>(Owner());
    SwitchOffAll<MeshRenderer>(Owner());
    SwitchOffAll<ShapeRenderer>(Owner());
    SwitchOffAll<BlobShadow>(Owner());
    if (hpFill) hpFill->Owner().SetActive(false);
    Destroy(Owner(), REMOVE_AFTER_DEATH);
}

void DungeonEnemyBase::OnDeathAnimEnd() {
    Destroy(Owner());
}

} // namespace ostras
