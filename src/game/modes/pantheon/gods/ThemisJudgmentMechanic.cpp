/*
 * Plays a single verdict once the boss's health reaches the threshold: a forced strike, a pause, a
 * clip and then a blast around her. VerdictSequence sets the order, but the blast can be landed
 * from two sides, by the clip's event through OnMessage and OnVerdictHit, or by the sequence's own
 * timeout. `_pending` is the token they share: whichever clears it calls DeliverVerdict, so the
 * verdict lands once. `_running` claims the boss's behaviour meanwhile.
 */
#include "game/modes/pantheon/gods/ThemisJudgmentMechanic.h"

#include "base/Format.h"
#include "base/Log.h"
#include "base/ScopeExit.h"
#include "engine/animation/Animator.h"
#include "engine/effects/Effects.h"
#include "engine/scene/Object.h"
#include "game/hero/PlayerController.h"
#include "game/hero/combat/DamagePopup.h"
#include "game/stage/BossSpecialAttackSystem.h"
#include "game/stage/DungeonEnemyBase.h"

namespace ostras {
namespace {

constexpr float VERDICT_CAST_WAIT_SECONDS = 3.0f;
constexpr float STRIKE_WAIT_SECONDS = 15.0f;
constexpr double VERDICT_CAST_VFX_SECONDS = 3.0;
constexpr double VERDICT_BLAST_VFX_SECONDS = 3.0;
constexpr double VERDICT_HIT_VFX_SECONDS = 2.0;
constexpr Vec3 VERDICT_POPUP_HEIGHT{0.0f, 2.0f, 0.0f};
constexpr Vec3 VERDICT_HIT_VFX_HEIGHT{0.0f, 1.0f, 0.0f};

// An empty effect name means that none is configured, and a spawn that returns nothing is skipped.
void ShowFor(const std::string& effect, Vec3 at, Quat rotation, double seconds) {
    if (effect.empty()) return;
    if (Object* shown = Effects::Spawn(effect, at, rotation)) Destroy(*shown, seconds);
}

} // namespace

void ThemisJudgmentMechanic::OnCreate() {
    _body = Owner().Get<DungeonEnemyBase>();
    _specials = Owner().Get<BossSpecialAttackSystem>();
    _anim = Owner().GetInChildren<Animator>(true);
    if (!_specials)
        log::Error(
            "[Themis] No BossSpecialAttackSystem on {} — the verdict opens with a Judgment Strike and cannot "
            "fire without it.",
            Owner().name);
}

bool ThemisJudgmentMechanic::TryOverrideBehaviour(Object& /*player*/, float /*distance*/) {
    const DungeonEnemyBase* body = _body.Get();
    // The test on `maxHP` guards the division. The threshold is inclusive: 250 of 1000 health
    // fires at an `hpThreshold` of 0.25.
    if (!_fired && body && !body->IsDead() && body->maxHP > 0.0f &&
        body->currentHP / body->maxHP <= settings.hpThreshold) {
        // Set before the sequence starts and not cleared by OnDisable, so a verdict cut short is
        // not begun again.
        _fired = true;
        _sequence = StartRoutine(VerdictSequence());
    }
    return _running;
}

Routine ThemisJudgmentMechanic::VerdictSequence() {
    _running = true;
    ScopeExit done([this] { _running = false; });
    const auto casting = [this] { return _specials && _specials->IsCasting(); };
    co_await WaitWhileAtMost(casting, VERDICT_CAST_WAIT_SECONDS);
    if (BossSpecialAttackSystem* specials = _specials.Get()) specials->ForceCast(SpecialAttackType::JudgmentStrike);
    // Lets the forced strike register before its state is asked for; otherwise the wait below
    // could end at once.
    co_await WaitFrame();
    // This wait follows the strike's resolving state, not IsCasting as the first one does. Its
    // limit keeps a strike that never resolves from holding up the verdict for good.
    const auto resolving = [this] { return _specials && _specials->IsJudgmentResolving(); };
    co_await WaitWhileAtMost(resolving, STRIKE_WAIT_SECONDS);
    co_await WaitSeconds(settings.verdictDelay);
    if (!settings.verdictAnimTrigger.empty())
        if (Animator* anim = _anim.Get()) anim->SetTrigger(settings.verdictAnimTrigger);
    ShowFor(settings.verdictCastVFX, Owner().Position(), Owner().Rotation(), VERDICT_CAST_VFX_SECONDS);
    // Opened only now, so an "OnVerdictHit" that arrives during the strike or the delay is
    // ignored.
    _pending = true;
    co_await WaitWhileAtMost([this] { return _pending; }, settings.verdictHitTimeout);
    if (_pending) {
        // Cleared before landing, so that a late event from the clip cannot land the verdict a
        // second time.
        _pending = false;
        log::Warning("{}", format::Fill("[Themis] OnVerdictHit never fired within {0}s on {1}. Either the verdict clip "
                                        "('{2}') is missing the event, or verdictHitTimeout is shorter than the clip. "
                                        "Landing the verdict on the timer instead.",
                                        {settings.verdictHitTimeout, Owner().name, settings.verdictAnimTrigger}));
        DeliverVerdict();
    }
}

void ThemisJudgmentMechanic::OnVerdictHit() {
    if (!_pending) return;
    // Clearing this also ends the sequence's wait, which then finds nothing pending and skips its
    // fallback.
    _pending = false;
    DeliverVerdict();
}

void ThemisJudgmentMechanic::DeliverVerdict() {
    const Vec3 god = Owner().Position();
    // Shown before the hero is looked at, so the blast appears even when it misses or the hero is
    // dead.
    ShowFor(settings.verdictBlastVFX, god, NO_ROTATION, VERDICT_BLAST_VFX_SECONDS);
    if (settings.verdictBlastVFX.empty())
        log::Warning("[Themis] verdictBlastVFX is not assigned on {} — the verdict lands with no visual.",
                     Owner().name);
    PlayerController* hero = PlayerController::Instance.Get();
    if (!hero || hero->IsDead()) return;
    const Vec3 at = hero->Owner().Position();
    // The full distance, height included; a hero exactly at `verdictRadius` is hit.
    const float distance = Length(at - god);
    if (distance > settings.verdictRadius) {
        log::Info("{}", format::Fill("[Themis] Verdict missed — player was {0:F1}m away, radius {1}.",
                                     {distance, settings.verdictRadius}));
        return;
    }
    // Read once before the damage, so that the multiplier, the popup and the clearing agree
    // whatever ReceiveDamage changes.
    const bool marked = hero->HasExecutionMark();
    // A share of maximum, not current, health: 2000 maximum at 0.3 is 600, and a
    // `markedMultiplier` of 2 makes it 1200.
    float damage = hero->stats.maxHP * settings.verdictMaxHPPercent;
    if (marked) damage *= settings.markedMultiplier;
    hero->ReceiveDamage({.attack = damage,
                         .critChance = 0.0f,
                         .critDamage = 1.0f,
                         .tag = DamageTag::MeleePhysic,
                         .affinity = WeaponAffinity::None,
                         .silent = false,
                         .trueDamage = true});
    DamagePopup::Spawn(at + VERDICT_POPUP_HEIGHT,
                       marked ? settings.verdictPopupText + " x2" : settings.verdictPopupText,
                       settings.verdictPopupColor, true, false);
    ShowFor(settings.verdictHitVFX, at + VERDICT_HIT_VFX_HEIGHT, NO_ROTATION, VERDICT_HIT_VFX_SECONDS);
    // Only a verdict that lands spends the mark; the early returns above leave it on the hero.
    if (marked) hero->ClearExecutionMark();
}

void ThemisJudgmentMechanic::OnDisable() {
    StopRoutine(_sequence);
    _running = false;
    // Without this, a clip event arriving after the stop would still land the verdict.
    _pending = false;
}

bool ThemisJudgmentMechanic::OnMessage(std::string_view name, const MessageArgument& argument) {
    if (name != "OnVerdictHit") return PantheonBossMechanic::OnMessage(name, argument);
    OnVerdictHit();
    return true;
}

} // namespace ostras
