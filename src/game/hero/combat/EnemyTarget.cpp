#include "game/hero/combat/EnemyTarget.h"

#include "base/Math.h"
#include "engine/physics/Collider.h"
#include "game/hero/combat/EnemyBody.h"

namespace ostras {

EnemyTarget EnemyTarget::FromCollider(const Collider& col) {
    EnemyTarget target;
    EnemyBody* body = EnemyBody::FindOn(col.Owner());
    if (!body) return target;
    target.transform = &body->Owner();
    target.isDead = body->IsDead();
    target.currentHP = body->currentHP;
    target.maxHP = body->maxHP;
    target.isValid = true;
    switch (body->BodyKind()) {
        case EnemyBodyKind::Stage:
            target._ai = body;
            target.canBeExecuted = true;
            break;
        case EnemyBodyKind::Dungeon:
            target._dungeon = body;
            target.canBeExecuted = body->CanBeExecuted();
            break;
        case EnemyBodyKind::Arena:
            // A ghost applies its own reduction inside its damage intake; the hero's side sees no armour.
            target._ghost = body;
            target.canBeExecuted = true;
            return target;
    }
    target.defense = body->defense;
    target.evasion = body->evasionChance;
    target.magicResist = body->magicResist;
    target.critResist = body->critResist;
    return target;
}

EnemyTarget EnemyTarget::FromScenode(const Object* go) {
    if (!go) return {};
    const Collider* col = go->Get<Collider>();
    if (!col) col = go->GetInChildren<Collider>(true);
    if (!col) return {};
    return FromCollider(*col);
}

Ref<EnemyBody> EnemyTarget::Body() const {
    if (_ai) return _ai;
    if (_dungeon) return _dungeon;
    return _ghost;
}

void EnemyTarget::TakeDamage(float damage, bool isCrit, bool silent) const {
    if (EnemyBody* body = Body().Get()) body->TakeDamage(damage, isCrit, silent);
}

bool EnemyTarget::TryExecuteKill(float& reapedHP) const {
    reapedHP = 0.0f;
    if (!isValid || isDead || !canBeExecuted) return false;
    if (EnemyBody* ghost = _ghost.Get(); ghost && ghost->TryConsumeImmortalBlade()) return false;
    if (currentHP <= 0.0f) return false;
    TakeDamage(currentHP, true, true);
    // A resistance, a shield or a window may keep the body alive: the blow stands, but it was no kill, and the
    // caller goes on with its normal hit.
    const EnemyBody* body = Body().Get();
    if (body && !body->IsDead()) return false;
    reapedHP = currentHP;
    return true;
}

float EnemyTarget::HPFraction() const {
    if (maxHP <= 0.0f) return 1.0f;
    return Clamp01(currentHP / maxHP);
}

} // namespace ostras
