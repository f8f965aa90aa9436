/*
 * Finds the enemy body behind an object by walking up its parents, the object itself first.
 */
#include "game/hero/combat/EnemyBody.h"

#include "engine/scene/Object.h"

namespace ostras {

EnemyBody* EnemyBody::FindOn(const Object& object, EnemyBodyKind kind) {
    for (const Object* at = &object; at; at = at->Parent())
        for (EnemyBody* body : at->GetAll<EnemyBody>())
            if (body->BodyKind() == kind) return body;
    return nullptr;
}

EnemyBody* EnemyBody::FindOn(const Object& object) {
    // Kind outranks nearness: a Stage body on a distant ancestor wins over a Dungeon body on the
    // object itself.
    for (const EnemyBodyKind kind : {EnemyBodyKind::Stage, EnemyBodyKind::Dungeon, EnemyBodyKind::Arena})
        if (EnemyBody* body = FindOn(object, kind)) return body;
    return nullptr;
}

} // namespace ostras
