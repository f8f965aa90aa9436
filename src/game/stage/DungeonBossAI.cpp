/*
 * Decides what a boss does each frame. Step is a ladder of early returns, from death and a running
 * cast through the swing lock, the mechanics, the cool-down and the specials down to a swing or a
 * chase, so the order of its checks is the priority. PerformAttack sets the lock that
 * AttackLockHolds later releases by watching the animator. It also advances the row index, which
 * GetNextAttackRange looks one past and CurrentAttackConfig reads on the hit frame.
 */
#include "game/stage/DungeonBossAI.h"

#include <algorithm>
#include <utility>

#include "base/Log.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "game/modes/pantheon/PantheonBossMechanic.h"
#include "game/stage/BossSpecialAttackSystem.h"

namespace ostras {

void DungeonBossAI::Init(float hp, float atk, float def, float mres) {
    DungeonEnemyBase::Init(hp, atk, def, mres);
    _specialSystem = Owner().Get<BossSpecialAttackSystem>();
    // Emptied first, so that a second Init does not list the same mechanics twice.
    _mechanics.clear();
    for (PantheonBossMechanic* mechanic : Owner().GetAll<PantheonBossMechanic>()) _mechanics.emplace_back(mechanic);
}

bool DungeonBossAI::AskMechanics(Object& player, float distance) {
    _movementClaimed = false;
    // Two passes, so that a later mechanic that takes the whole frame still wins over an earlier
    // one that would only claim the movement.
    for (const Ref<PantheonBossMechanic>& mechanic : _mechanics)
        if (mechanic && mechanic->IsEnabled() && mechanic->TryOverrideBehaviour(player, distance)) return true;
    for (const Ref<PantheonBossMechanic>& mechanic : _mechanics)
        if (mechanic && mechanic->IsEnabled() && mechanic->TryOverrideMovement(player, distance)) {
            _movementClaimed = true;
            break;
        }
    return false;
}

void DungeonBossAI::HoldUnlessClaimed() {
    if (!_movementClaimed) StopMoving();
}

void DungeonBossAI::Chase() {
    if (_movementClaimed)
        FaceTarget();
    else
        ChasePlayer();
}

const BossAttackConfig* DungeonBossAI::CurrentAttackConfig() const {
    // Null without rows, which makes the hit frame fall back on the body's own reach, cone and
    // tag.
    if (_currentAttackIndex < 0 || std::cmp_greater_equal(_currentAttackIndex, bossAttacks.size())) return nullptr;
    return &bossAttacks[static_cast<size_t>(_currentAttackIndex)];
}

float DungeonBossAI::GetNextAttackRange() const {
    if (bossAttacks.empty()) return attackRange;
    // The start value of -1 gives row 0; with three rows, a last index of 2 gives 3 % 3 = 0.
    const size_t next = static_cast<size_t>(_lastBossAttackIndex + 1) % bossAttacks.size();
    return bossAttacks[next].GetRange(attackRange);
}

float DungeonBossAI::GetMaxRange() const {
    float longest = attackRange;
    for (const BossAttackConfig& row : bossAttacks) longest = std::max(longest, row.GetRange(attackRange));
    if (const BossSpecialAttackSystem* specials = _specialSystem.Get(); specials && specials->UseSpecialAttacks()) {
        const float special = specials->GetMaxSpecialRange();
        // Step uses this range to decide whether to face the hero while waiting; counting a
        // special that reaches anywhere would make that test pass at any distance.
        if (special > longest && special < BossSpecialAttackSystem::ANY_RANGE) longest = special;
    }
    return longest;
}

void DungeonBossAI::Step(float dt) {
    if (_isDead) return;
    BossSpecialAttackSystem* specials = _specialSystem.Get();
    if (specials && specials->IsCasting()) {
        // The cast owns the boss until it ends; its timer waits too.
        StopMoving();
        return;
    }
    Object* player = FindPlayer();
    if (!player) return;
    // The cool-down runs on under the swing lock, so the two overlap: with an interval of 2 s, a
    // swing of 1.5 s leaves a wait of 0.5 s.
    _attackTimer -= dt;
    if (AttackLockHolds()) return;

    const float distance = Distance(Owner().Position(), player->Position());
    if (AskMechanics(*player, distance)) return;
    if (_attackTimer > 0.0f) {
        // It waits where it stands during its cool-down, facing the hero only when in reach.
        HoldUnlessClaimed();
        if (distance <= GetMaxRange()) FaceTarget();
        return;
    }
    if (specials && specials->UseSpecialAttacks() && specials->HasReadySpecial()) {
        const float reach = specials->GetNextSpecialRange();
        if (reach < BossSpecialAttackSystem::ANY_RANGE && distance > reach) {
            // A ready special comes before any swing: close in for it.
            Chase();
            return;
        }
        HoldUnlessClaimed();
        FaceTarget();
        // A special that is refused does not end the frame; the boss goes on to its ordinary swing
        // unless it is limited to specials.
        if (specials->TryExecuteSpecial()) {
            _attackTimer = EffectiveAttackInterval();
            return;
        }
    }
    // Such a boss walks only to bring a ready special into reach; otherwise it holds and turns.
    if (specials && specials->SpecialAttackOnly()) {
        HoldUnlessClaimed();
        FaceTarget();
        return;
    }
    if (distance <= GetNextAttackRange()) {
        HoldUnlessClaimed();
        FaceTarget();
        PerformAttack();
        _attackTimer = EffectiveAttackInterval();
        return;
    }
    Chase();
}

bool DungeonBossAI::AttackLockHolds() {
    if (!_isPerformingAttack) return false;
    // With no animator there is no clip to wait for, so the lock is dropped at once.
    if (!anim) {
        _isPerformingAttack = false;
        return false;
    }
    if (anim->CurrentStateInfo().HasTag("Attack")) {
        _attackStateSeen = true;
        return true;
    }
    // Leaving the tagged state counts as the end only once it has been seen. Before that, the
    // animator may still be on its way into the clip, and only the deadline can free the boss.
    if (_attackStateSeen) {
        if (anim->IsInTransition()) return true;
        _isPerformingAttack = false;
        return false;
    }
    if (Time::PreciseNow() < _attackLockDeadline) return true;
    log::Warning(
        "[{}] Attack animation never entered an 'Attack'-tagged state within {}s. Tag the attack states "
        "'Attack' in the Animator, or the boss cannot tell a swing in progress from an idle one.",
        Owner().name, attackAnimMaxSeconds);
    _isPerformingAttack = false;
    return false;
}

void DungeonBossAI::PerformAttack() {
    FaceTarget();
    _isPerformingAttack = true;
    _attackStateSeen = false;
    _attackLockDeadline =
        Time::PreciseNow() + static_cast<double>(std::max(attackAnimMaxSeconds, MIN_ATTACK_ANIM_SECONDS));
    if (!anim) return;
    if (bossAttacks.empty()) {
        anim->SetTrigger("Attack");
        return;
    }
    const int index = (_lastBossAttackIndex + 1) % static_cast<int>(bossAttacks.size());
    _lastBossAttackIndex = index;
    _currentAttackIndex = index;
    // Clears every row's trigger before setting one, so that a trigger left unused by an earlier
    // swing cannot start the wrong clip.
    for (const BossAttackConfig& row : bossAttacks)
        if (!row.triggerName.empty()) anim->ResetTrigger(row.triggerName);
    const std::string& trigger = bossAttacks[static_cast<size_t>(index)].triggerName;
    if (!trigger.empty()) anim->SetTrigger(trigger);
}

} // namespace ostras
