/*
 * A blow runs one way through this code: TakeDamage scales it, drains the shield, then the health,
 * and calls Die once health is at or below zero. Die marks the enemy Dead before its side effects
 * start, so blows or second deaths that its explosion or its listeners cause return at once. The
 * explosion and the death event come first, then quests and rewards, then the report to the
 * spawner. The body is hidden and queued for removal last, after the burst has taken its position.
 */
#include <algorithm>

#include "base/Format.h"
#include "base/Numbers.h"
#include "engine/animation/Animator.h"
#include "engine/effects/Effects.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "game/frame/NumberFormatter.h"
#include "game/hero/PlayerController.h"
#include "game/hero/combat/DamagePopup.h"
#include "game/liveops/QuestSystem.h"
#include "game/liveops/RewardFeedbackUI.h"
#include "game/liveops/TutorialQuestManager.h"
#include "game/stage/BossStageManager.h"
#include "game/stage/EnemyAI.h"
#include "game/stage/EnemySpawner.h"

/// What happens to a main-map enemy: the hero's blows through its shield and window, its numbers, its death with its
/// rewards, its death explosion and burst, and its removal once the death clip ends.
namespace ostras {
namespace {

constexpr std::string_view BUILT_IN_BURST = "enemy_death_built_in";
constexpr Color CRIT_WITHOUT_SETTINGS{1.0f, 0.1f, 0.1f, 1.0f};
constexpr Color HIT_WITHOUT_SETTINGS{0.9f, 0.35f, 0.1f, 1.0f};

/// The burst a body without its own leaves: white motes that shrink and fade in under a second.
std::shared_ptr<const EffectTemplate> BuiltInBurst() {
    // The look is built once: the first call registers it under its name, and later calls find it
    // here and share it.
    if (auto look = Effects::Find(BUILT_IN_BURST)) return look;
    ParticleSettings motes;
    motes.name = "motes";
    motes.duration = 0.5f;
    motes.bursts = {{.time = 0.0f, .count = 40}};
    motes.emitter = {.shape = EmitterShape::Sphere, .radius = 0.5f};
    motes.lifetime = 0.8f;
    motes.speed = 3.0f;
    motes.size = 0.15f;
    motes.color = ColorGradient::Constant(WHITE);
    motes.gravity = 0.5f;
    motes.sizeOverLife = Curve::Line(1.0f, 0.0f);
    motes.colorOverLife = ColorGradient::Line(WHITE, Color{0.7f, 0.7f, 0.7f, 0.0f});
    motes.space = ParticleSpace::World;
    Effects::Add(std::string(BUILT_IN_BURST), EffectTemplate{.particles = {motes}});
    return Effects::Find(BUILT_IN_BURST);
}

} // namespace

void EnemyAI::TakeDamage(float amount, bool isCrit, bool silent) {
    // A refused blow leaves no trace: no shield is drained, no number shown, and no pending popup
    // colour taken.
    if (_state == State::Spawning || _state == State::Dead || BossStageManager::DamageLocked()) return;
    // The shield is charged after the multipliers. A blow of 100 with multipliers 0.8 and 0.5
    // becomes 40; a shield of 15 takes 15 of it and health loses the other 25.
    float dmg = amount * resistances.GetMultiplier() * GetMitigationMultiplier();
    const float absorbed = std::min(dmg, _shieldHP);
    _shieldHP -= absorbed;
    dmg -= absorbed;
    currentHP -= dmg;
    RedrawBar();

    Ref<DamagePopupConfig> settings = DamagePopupConfig::Instance;
    std::optional<Color> pending;
    // Asked for on every accepted blow while the settings exist, even one that the shield absorbs
    // whole and that shows no health number to colour.
    if (settings) pending = settings->ConsumeColorOverride();
    const Vec3 at = Owner().Position();
    if (absorbed > 0.0f && settings) {
        // One branch is a temporary, so the conditional yields a temporary string either way, and
        // binding it to the reference keeps it alive to the end of the block.
        const std::string& format =
            settings->shieldAbsorbFormat.empty() ? std::string("({0})") : settings->shieldAbsorbFormat;
        DamagePopup::Spawn(at + settings->shieldAbsorbOffset,
                           format::Fill(format, {NumberFormatter::Format(SaturateCast<int64_t>(absorbed))}),
                           settings->enemyShieldAbsorbColor, false, false);
    }
    // A blow can show two numbers, the absorbed part and the rest; one absorbed whole shows only
    // the first.
    if (dmg > 0.0f) {
        Color color = isCrit ? CRIT_WITHOUT_SETTINGS : HIT_WITHOUT_SETTINGS;
        if (settings) color = isCrit ? settings->critHitColor : settings->normalHitColor;
        if (pending) color = *pending;
        DamagePopup::Spawn(at, NumberFormatter::Format(SaturateCast<int64_t>(dmg)), color, isCrit, false);
    }
    // Health isn't clamped, so it can end below zero. The return keeps a killed enemy from being
    // sent the hit reaction as well.
    if (currentHP <= 0.0f) {
        Die();
        return;
    }
    // Silent blows still hurt and show numbers; they only skip the flinch. Bosses never flinch
    // here, so blows don't break off their attacks.
    if (silent || IsBoss()) return;
    _isAttacking = false;
    if (_anim) _anim->SetTrigger("GetHit");
}

void EnemyAI::Die() {
    if (_state == State::Dead) return;
    _state = State::Dead;
    _isAttacking = false;
    // The blast and the listeners may end the hero, so the hero is looked up only afterwards, for
    // the rewards.
    Explode();
    OnDeath.Raise();
    if (Ref<TutorialQuestManager> tutorial = TutorialQuestManager::Instance)
        tutorial->ReportEvent(TutorialEvent::EnemyKilled, 1);

    // Only an agent that is active and enabled is asked to drop its path; after that it is
    // switched off whatever its state.
    if (_agent && _agent->IsActiveAndEnabled()) _agent->ResetPath();
    if (_agent) _agent->SetEnabled(false);
    for (Collider* collider : Owner().GetAllInChildren<Collider>(true)) collider->SetEnabled(false);

    if (Ref<QuestSystem> quests = QuestSystem::Instance) {
        quests->AddProgress("d_kill", 1);
        quests->AddProgress("w_kill", 1);
    }
    Ref<PlayerController> hero = PlayerController::Instance;
    // Bosses pay no gold or experience here, though their deaths count for the quests above.
    if (!IsBoss() && hero) {
        // The bonus is a fraction, not a number of hundredths: a reward of 50 with a bonus of 0.2
        // pays 60. The sum is done in double and rounded once at the end.
        const int64_t gold =
            RoundToLong(static_cast<double>(goldReward) * (1.0 + static_cast<double>(hero->stats.goldBonusPercent)));
        const int64_t exp =
            RoundToLong(static_cast<double>(expReward) * (1.0 + static_cast<double>(hero->stats.expBonusPercent)));
        hero->AddGold(gold);
        // Gold may have raised a level and a save; the hero is asked again.
        if (hero) hero->AddExp(exp);
        if (Ref<RewardFeedbackUI> toasts = RewardFeedbackUI::Instance) {
            toasts->ShowGold(gold);
            toasts->ShowExp(exp);
        }
    }
    // The state is already Dead, so the spawner drops this enemy from its list and can tell
    // whether it was the last one.
    if (Ref<EnemySpawner> spawner = EnemySpawner::Instance) spawner->OnEnemyDied(*this);

    if (_anim) _anim->SetEnabled(false);
    SpawnDeathBurst();
    Owner().SetActive(false);
    Destroy(Owner(), REMOVE_AFTER_DEATH);
}

void EnemyAI::Explode() {
    if (!baseData || !baseData->HasDeathExplosion()) return;
    // The blast scales with full health, not with what is left: 2000 maximum health at 0.1 deals
    // 200. The effect plays even when the hero is out of reach.
    const float damage = maxHP * baseData->deathExplosionPercent;
    if (damage <= 0.0f) return;
    PlaceEffect(baseData->deathExplosionVFX, Owner().Position(), NO_ROTATION, 3.0);
    Ref<PlayerController> hero = PlayerController::Instance;
    if (!hero || hero->IsDead()) return;
    // The floor of 0.1 keeps a radius of zero from ruling out every hit.
    if (Distance(hero->Owner().Position(), Owner().Position()) > std::max(baseData->deathExplosionRadius, 0.1f)) return;
    hero->ReceiveDamage({.attack = damage,
                         .critChance = 0.0f,
                         .critDamage = 1.0f,
                         .tag = baseData->deathExplosionTag,
                         .dealer = Ref<IPlayerDamageDealer>(this)});
}

void EnemyAI::SpawnDeathBurst() {
    const Vec3 at = Owner().Position() + Vec3{0.0f, 0.8f, 0.0f};
    Object* burst = nullptr;
    // An unknown effect name falls back to the built-in burst just as an empty one does. The burst
    // is given no parent, so hiding the body doesn't hide it.
    if (!deathParticlePrefab.empty() && Effects::Find(deathParticlePrefab)) {
        burst = Effects::Spawn(deathParticlePrefab, at);
    } else {
        burst = &Effects::Spawn(BuiltInBurst(), "Death burst", at);
    }
    if (burst) Destroy(*burst, 3.0);
}

// Ends the body just as the tail of Die does: hidden at once, destroyed after the same delay.
void EnemyAI::OnDeathAnimEnd() {
    Owner().SetActive(false);
    Destroy(Owner(), REMOVE_AFTER_DEATH);
}

} // namespace ostras
