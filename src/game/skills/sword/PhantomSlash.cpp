/*
 * Runs a short dash that cuts enemies on the way and ends its own cast. Execute resets the
 * per-dash records and starts DashRoutine, which hands DetectAndDamage to DashHero as its
 * callback. The blows share those records across calls, and the kills counted there decide the
 * refund once the dash has settled.
 */
#include "game/skills/sword/PhantomSlash.h"

#include "base/Log.h"
#include "engine/scene/Object.h"
#include "game/hero/PlayerController.h"
#include "game/hero/combat/EnemyBody.h"
#include "game/skills/PassiveSkillTree.h"

namespace ostras {
namespace {

/// The steady downward push of the dash, metres a second, so that the hero keeps to the ground.
constexpr float PHANTOM_GROUND_PUSH = -2.0f;
constexpr double PHANTOM_SETTLE_SECONDS = 0.1;

} // namespace

float PhantomSlash::Execute() {
    // Checked before the resets below, so a refused second cast leaves the running dash's struck
    // set and kill count alone.
    if (_isActive) return 0.0f;
    if (!_player) Bind();
    if (!_player) {
        log::Info("[PhantomSlash] _player is NULL!");
        return 0.0f;
    }
    _hitSFXPlayed = false;
    _rageGranted = false;
    _killCount = 0;
    // An enemy still in the set from the last dash would be passed uncut.
    _struck.clear();
    if (!BeginCast()) return 0.0f;
    StartRoutine(DashRoutine());
    return CastCooldown();
}

Routine PhantomSlash::DashRoutine() {
    Object* hero = _playerTransform.Get();
    if (!hero) co_return;
    const Vec3 direction = Normalized(Flat(hero->Forward()));
    SpawnEffect(dashTrailVFX, hero->Position() + Vec3{0.0f, 0.5f, 0.0f}, hero->Rotation(), vfxLifetime, hero);
    Shake(shakeMagnitude);

    // The defaults give 5 / 0.25 = 20 metres a second; a duration of zero gives speed 0 instead of
    // a division by zero.
    const float speed = dashDuration > 0.0f ? dashDistance / dashDuration : 0.0f;
    co_await DashHero(direction, speed, PHANTOM_GROUND_PUSH, dashDuration, [this] { DetectAndDamage(); });
    co_await WaitSeconds(PHANTOM_SETTLE_SECONDS);

    // The refund waits for the whole dash, so several kills still bring one refund, not one each.
    if (_killCount > 0) RefundOnKills();

    FinishCast();
}

void PhantomSlash::OnClipEvent(std::string_view moment) {
    if (moment == "VFX") SpawnSlashVFX();
}

void PhantomSlash::DetectAndDamage() {
    const Object* hero = _playerTransform.Get();
    if (!hero) return;
    SkillStrike strike = SlashStrike(hero->Position() + Vec3{0.0f, 0.8f, 0.0f}, slashWidth);
    // These three live in the skill, not in the strike, because a new strike is built on each call
    // and must know what earlier ones did.
    strike.struck = &_struck;
    strike.soundPlayed = &_hitSFXPlayed;
    strike.rageReported = &_rageGranted;
    // Half the shake for a plain cut, one and a half for a critical one.
    strike.shake = 0.5f * shakeMagnitude;
    strike.critShake = 3.0f;
    strike.onDamaged = [this](const EnemyTarget& target, float /*damage*/, bool /*isCrit*/) {
        const Ref<EnemyBody> body = target.Body();
        // A body that is already gone counts as a kill, just like one that reports itself dead.
        if (!body || body->IsDead()) ++_killCount;
    };
    Strike(strike);
}

void PhantomSlash::RefundOnKills() {
    const PassiveSkillTree* tree = PassiveSkillTree::Instance.Get();
    PlayerController* hero = _player.Get();
    if (!tree || !hero) return;
    if (const float refund = tree->GetShadowDashRefund(); refund > 0.0f)
        hero->RefundSkillCooldown(SkillIndex(), refund);
}

void PhantomSlash::SetVFX(std::string slash, std::string trail, std::string hit) {
    slashVFX = std::move(slash);
    dashTrailVFX = std::move(trail);
    hitVFX = std::move(hit);
}

} // namespace ostras
