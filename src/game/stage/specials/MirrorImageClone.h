#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "rules/hero/DamageTag.h"

/// A boss's decoy. The clone is a weak dungeon body that fights as one; killed, it bursts once and hurts the hero
/// within its reach by a share of its own max HP, so that cutting through the images to find the boss has a price.
/// Removing a clone (the boss's next mirror image, or its death) is no kill, and nothing bursts.
namespace ostras {

class DungeonEnemyBase;

class MirrorImageClone : public Component {
public:
    static constexpr double EXPLOSION_VFX_SECONDS = 3.0;
    /// The reach of the burst effect's ring at scale 1.
    static constexpr float EXPLOSION_VFX_RADIUS = 4.0f;

    /// Binds the body on this object and arms the burst; a radius of 0 or less reaches any distance.
    void Init(float percentOfOwnMaxHP, float radius, std::string explosionVFX, DamageTag damageTag);

    bool HasExploded() const { return _exploded; }
    float Radius() const { return _radius; }

private:
    void OnCloneDied();

    Ref<DungeonEnemyBase> _base;
    float _percentOfOwnMaxHP = 0.0f;
    float _radius = 0.0f;
    std::string _explosionVFX;
    DamageTag _damageTag = DamageTag::RangedPhysic;
    bool _exploded = false;
    SubscriptionId _diedSubscription = 0;
};

} // namespace ostras
