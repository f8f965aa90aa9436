#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

/// One enemy as a hero's blow meets it: a snapshot of its defensive numbers and HP, taken when a hit test found
/// it, and a handle to its body to hand the damage to. A snapshot is made afresh for every hit test and never
/// refreshed, so numbers feed the formula as they stood when the blow was aimed. The empty target is all zeros and
/// takes nothing.
namespace ostras {

class Collider;
class EnemyBody;

struct EnemyTarget {
    Ref<Object> transform;
    float defense = 0.0f;
    float evasion = 0.0f;
    float magicResist = 0.0f;
    float critResist = 0.0f;
    bool isDead = false;
    bool isValid = false;
    float currentHP = 0.0f;
    float maxHP = 0.0f;
    bool canBeExecuted = false;

    /// The body on the collider's object or its ancestors, kind by kind; the empty target when there is none.
    static EnemyTarget FromCollider(const Collider& col);
    /// The collider on the object itself, else the first among its descendants; empty without one.
    static EnemyTarget FromScenode(const Object* go);

    /// Hands the hero's damage to the body when it still exists.
    void TakeDamage(float damage, bool isCrit, bool silent) const;
    /// Deals exactly the HP known at the snapshot, as a silent critical blow, unless the body may not be executed,
    /// was dead, or is a ghost that spends its last stand. True only when the body is dead afterwards; a body that
    /// survives keeps the blow, and the result is false. `reapedHP` is what a kill took, else 0.
    bool TryExecuteKill(float& reapedHP) const;
    /// 0..1; 1 for a body without max HP.
    float HPFraction() const;
    /// The main-map enemy, for the code that treats bosses apart; empty for the other kinds.
    Ref<EnemyBody> AI() const { return _ai; }
    /// Whichever body it wraps.
    Ref<EnemyBody> Body() const;
    /// The instance id of the body's object, which names an enemy across systems; 0 for the empty target.
    uint64_t InstanceId() const { return transform.Id(); }

private:
    Ref<EnemyBody> _ai;
    Ref<EnemyBody> _dungeon;
    Ref<EnemyBody> _ghost;
};

} // namespace ostras
