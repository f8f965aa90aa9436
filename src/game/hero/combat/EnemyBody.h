#pragma once

#include "engine/scene/Component.h"

/// What the hero's blows need of any enemy, whatever fights it: the main map's enemies, the dungeons' bodies and the
/// arena's ghost of another player each are one, on the enemy's root. The hero reads the defensive numbers and HP
/// straight from here and hands every blow to `TakeDamage`, which applies the body's own resistances, shields and
/// windows; the hero's side of a hit is already in the amount.
namespace ostras {

/// The kinds are searched in this order, so an object that carries a main-map enemy and a dungeon body is the
/// main-map enemy.
enum class EnemyBodyKind { Stage, Dungeon, Arena };

class EnemyBody : public Component {
public:
    float maxHP = 100.0f;
    float currentHP = 100.0f;
    float defense = 0.0f;
    float magicResist = 0.0f;
    float evasionChance = 0.0f;
    float critResist = 0.0f;

    virtual EnemyBodyKind BodyKind() const = 0;
    virtual bool IsDead() const { return currentHP <= 0.0f; }
    /// A blow from the hero. `silent` shows no number.
    virtual void TakeDamage(float damage, bool isCrit, bool silent) = 0;
    /// A main-map boss, or a dungeon body marked as one.
    virtual bool IsBoss() const { return false; }
    /// Whether an instant kill may take it; bosses refuse.
    virtual bool CanBeExecuted() const { return true; }
    /// An arena ghost's last stand: true when it spends it and survives the blow.
    virtual bool TryConsumeImmortalBlade() { return false; }
    /// Adds HP up to max HP and returns what it gained; nothing for the dead or an amount of 0 or less. A body that
    /// no heal reaches gains nothing.
    virtual float Heal(float /*amount*/) { return 0.0f; }

    /// The first body of that kind on the object, else on its nearest ancestor that has one.
    static EnemyBody* FindOn(const Object& object, EnemyBodyKind kind);
    /// The first body on the object or its ancestors, kind by kind.
    static EnemyBody* FindOn(const Object& object);
};

} // namespace ostras
