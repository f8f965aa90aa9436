#include "game/stage/specials/MirrorImageClone.h"

#include <utility>

#include "engine/effects/Effects.h"
#include "engine/scene/Object.h"
#include "game/hero/PlayerController.h"
#include "game/stage/DungeonEnemyBase.h"

namespace ostras {

void MirrorImageClone::Init(float percentOfOwnMaxHP, float radius, std::string explosionVFX, DamageTag damageTag) {
    _percentOfOwnMaxHP = percentOfOwnMaxHP;
    _radius = radius;
    _explosionVFX = std::move(explosionVFX);
    _damageTag = damageTag;
    // Armed again, it still listens once.
    if (_base && _diedSubscription) _base->OnDied.Unsubscribe(_diedSubscription);
    _diedSubscription = 0;
    _base = Owner().Get<DungeonEnemyBase>();
    if (_base) _diedSubscription = _base->OnDied.Subscribe(this, [this](DungeonEnemyBase&) { OnCloneDied(); });
}

void MirrorImageClone::OnCloneDied() {
    if (_exploded || !_base) return;
    _exploded = true;
    const Vec3 at = Owner().Position();
    if (!_explosionVFX.empty()) {
        if (Object* shown = Effects::Spawn(_explosionVFX, at)) {
            // The ring is drawn at the burst's reach; one that reaches anywhere keeps the effect's own size.
            if (_radius > 0.0f) {
                const float scale = _radius / EXPLOSION_VFX_RADIUS;
                shown->localScale = Vec3{scale, scale, scale};
            }
            Destroy(*shown, EXPLOSION_VFX_SECONDS);
        }
    }
    if (_percentOfOwnMaxHP <= 0.0f) return;
    PlayerController* hero = PlayerController::Instance.Get();
    if (!hero || hero->IsDead()) return;
    if (_radius > 0.0f && Distance(hero->Owner().Position(), at) > _radius) return;
    const float damage = _base->maxHP * _percentOfOwnMaxHP;
    if (damage <= 0.0f) return;
    // A blast, not a blow: no crit and no dealer, but the hero's defence, dodge and block still apply.
    hero->ReceiveDamage({.attack = damage, .critChance = 0.0f, .critDamage = 1.0f, .tag = _damageTag});
}

} // namespace ostras
