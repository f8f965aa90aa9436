/*
 * Takes the boss's behaviour over for one forced `Detonation` once the hero's bleed reaches the
 * stack threshold. TryOverrideBehaviour is the gate: it starts DetonationSequence when one is due
 * and answers with `_running`, which the coroutine sets and its scope guard clears. Both ways in
 * check DetonationDue, so the start and the cast follow the same rule.
 */
#include "game/modes/pantheon/gods/PersephoneBleedMechanic.h"

#include "base/Format.h"
#include "base/Log.h"
#include "base/ScopeExit.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "game/hero/PlayerController.h"
#include "game/stage/BossSpecialAttackSystem.h"
#include "game/stage/DungeonEnemyBase.h"

namespace ostras {
namespace {

/// How long the sequence waits for a cast already running, and for its own detonation.
constexpr float BUSY_WAIT_SECONDS = 3.0f;
constexpr float DETONATION_WAIT_SECONDS = 10.0f;

} // namespace

void PersephoneBleedMechanic::OnCreate() {
    _body = Owner().Get<DungeonEnemyBase>();
    _specials = Owner().Get<BossSpecialAttackSystem>();
    if (!_specials)
        log::Error("[Persephone] No BossSpecialAttackSystem on {} — Detonation cannot fire without one.", Owner().name);
    const DungeonEnemyBase* body = _body.Get();
    if (!body || !body->BleedConfig().Enabled())
        log::Error("{}", format::Fill("[Persephone] On-Hit Bleed is disabled on {0} (chance = 0), so the player will "
                                      "never reach {1} stacks and Detonation will never fire.",
                                      {Owner().name, settings.stackThreshold}));
}

// A missing body or hero counts as not due. The threshold is inclusive: with `stackThreshold` 5,
// the fifth stack is enough.
bool PersephoneBleedMechanic::DetonationDue() const {
    const DungeonEnemyBase* body = _body.Get();
    const PlayerController* hero = PlayerController::Instance.Get();
    return body && !body->IsDead() && hero && !hero->IsDead() && hero->BleedStackCount() >= settings.stackThreshold;
}

bool PersephoneBleedMechanic::TryOverrideBehaviour(Object& /*player*/, float /*distance*/) {
    if (!_running && Time::PreciseNow() >= _nextAllowedAt && DetonationDue())
        _sequence = StartRoutine(DetonationSequence());
    return _running;
}

Routine PersephoneBleedMechanic::DetonationSequence() {
    _running = true;
    // Cleared however the sequence ends: done, given up, or stopped with the mechanic.
    ScopeExit done([this] { _running = false; });
    // Counted from the start of the sequence, not from the cast, so an attempt given up at the
    // second check below uses up the interval too.
    _nextAllowedAt = Time::PreciseNow() + settings.minInterval;
    const auto casting = [this] { return _specials && _specials->IsCasting(); };
    co_await WaitWhileAtMost(casting, BUSY_WAIT_SECONDS);
    // The wait above can last three seconds, in which the hero may die or the stacks change, so
    // the condition is asked again.
    if (!DetonationDue()) co_return;
    if (BossSpecialAttackSystem* specials = _specials.Get()) specials->ForceCast(SpecialAttackType::Detonation);
    // Gives the forced cast a frame to show in IsCasting; otherwise the next wait could end at
    // once.
    co_await WaitFrame();
    co_await WaitWhileAtMost(casting, DETONATION_WAIT_SECONDS);
}

// `_nextAllowedAt` is left alone, so disabling and enabling again does not shorten the interval.
void PersephoneBleedMechanic::OnDisable() {
    StopRoutine(_sequence);
    _running = false;
}

} // namespace ostras
