#pragma once

#include <vector>

#include "engine/scene/Ref.h"
#include "game/stage/DungeonEnemyBase.h"
#include "rules/stage/BossAttackConfig.h"

/// The boss brain of the fights away from the main map: a dungeon body that swings its attack rows strictly in turn
/// and lets its special attacks, when a scheduler sits beside it, go first whenever one is ready. During its
/// cool-down it waits where it stands; while a special is cast it stands still. A swing holds it until the swing's
/// clip has left its "Attack" state, or, for a clip that never gets there, until a deadline, so that a badly tagged
/// clip costs a moment and a warning rather than the fight.
///
/// A pantheon god's mechanics (`PantheonBossMechanic`, beside it on its object) are asked each frame it could act:
/// the first that takes the frame ends it, and the first that claims the movement leaves the agent to it while the
/// boss still turns, casts and strikes.
///
/// It replaces the body's whole frame, so a boss neither regenerates nor stands as a dummy by the body's rules; its
/// blows, shots, damage and death are the body's. No instant kill takes it, whether or not it is marked a boss.
namespace ostras {

class BossSpecialAttackSystem;
class PantheonBossMechanic;

class DungeonBossAI : public DungeonEnemyBase {
public:
    static constexpr float MIN_ATTACK_ANIM_SECONDS = 0.5f;

    /// Used in turn: 0, 1, 2, ..., 0.
    std::vector<BossAttackConfig> bossAttacks;
    /// How long a swing may take to reach its clip's "Attack" state; at least 0.5 s is used.
    float attackAnimMaxSeconds = 5.0f;

    /// The body's set-up, then the scheduler and the mechanics beside it, if any (disabled mechanics too: they are
    /// skipped while disabled).
    void Init(float hp, float atk, float def, float mres) override;
    bool CanBeExecuted() const override { return false; }

    /// The reach of the row it will swing next; its own without rows.
    float GetNextAttackRange() const;
    /// The longest reach of its own, of every row, and of a special the scheduler may pick (unless it reaches
    /// anywhere).
    float GetMaxRange() const;
    /// The row of the last swing; −1 before the first.
    int LastAttackIndex() const { return _lastBossAttackIndex; }
    /// A mechanic moves the boss this frame.
    bool MovementClaimed() const { return _movementClaimed; }

protected:
    void Step(float dt) override;
    void PerformAttack() override;
    const BossAttackConfig* CurrentAttackConfig() const override;

private:
    /// Whether a swing still holds the boss this frame; clears the lock once it is over.
    bool AttackLockHolds();
    /// Asks the mechanics in order; true when one took the whole frame. Sets `_movementClaimed`.
    bool AskMechanics(Object& player, float distance);
    /// Stands still, unless a mechanic moves the boss this frame.
    void HoldUnlessClaimed();
    /// Walks at the hero, or only faces it while a mechanic moves the boss.
    void Chase();

    Ref<BossSpecialAttackSystem> _specialSystem;
    std::vector<Ref<PantheonBossMechanic>> _mechanics;
    bool _movementClaimed = false;
    int _lastBossAttackIndex = -1;
    int _currentAttackIndex = 0;
    bool _attackStateSeen = false;
    double _attackLockDeadline = 0.0;
};

} // namespace ostras
