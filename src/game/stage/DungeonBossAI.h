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
/// It replaces the body's whole frame, so a boss neither regenerates nor stands as a dummy by the body's rules; its
/// blows, shots, damage and death are the body's. No instant kill takes it, whether or not it is marked a boss.
namespace ostras {

class BossSpecialAttackSystem;

class DungeonBossAI : public DungeonEnemyBase {
public:
    static constexpr float MIN_ATTACK_ANIM_SECONDS = 0.5f;

    /// Used in turn: 0, 1, 2, ..., 0.
    std::vector<BossAttackConfig> bossAttacks;
    /// How long a swing may take to reach its clip's "Attack" state; at least 0.5 s is used.
    float attackAnimMaxSeconds = 5.0f;

    /// The body's set-up, then the scheduler beside it, if any.
    void Init(float hp, float atk, float def, float mres) override;
    bool CanBeExecuted() const override { return false; }

    /// The reach of the row it will swing next; its own without rows.
    float GetNextAttackRange() const;
    /// The longest reach of its own, of every row, and of a special the scheduler may pick (unless it reaches
    /// anywhere).
    float GetMaxRange() const;
    /// The row of the last swing; −1 before the first.
    int LastAttackIndex() const { return _lastBossAttackIndex; }

protected:
    void Step(float dt) override;
    void PerformAttack() override;
    const BossAttackConfig* CurrentAttackConfig() const override;

private:
    /// Whether a swing still holds the boss this frame; clears the lock once it is over.
    bool AttackLockHolds();

    Ref<BossSpecialAttackSystem> _specialSystem;
    int _lastBossAttackIndex = -1;
    int _currentAttackIndex = 0;
    bool _attackStateSeen = false;
    double _attackLockDeadline = 0.0;
};

} // namespace ostras
