#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/hero/combat/EnemyHit.h"
#include "rules/hero/DamageTag.h"
#include "rules/stage/OnHitBleed.h"
#include "rules/stage/OnHitCurse.h"
#include "rules/stage/ProjectileMode.h"

/// The one shot enemies fire at the hero: a body's ranged attack or shooting row, and the volleys and blades of the
/// bosses' specials. It carries a copy of its shooter's numbers, so that it still hurts as aimed when the shooter
/// has died, and flies by itself, through scenery and bodies alike: a homing shot follows the hero to a metre above
/// their feet, a straight one flies on along its launch line and hits only a hero it passes within reach of. On
/// arrival it hurts the hero through `PlayerController::ReceiveDamage`, telling its shooter what the blow took,
/// then slows, bleeds and curses as its copies say.
namespace ostras {

class Object;

/// What the shots of one volley share: every hit after the first is weaker.
struct ProjectileVolley {
    bool HasConnected = false;
    float FalloffMultiplier = 1.0f;
};

/// How a shot is armed: the target, the shooter's numbers, how it flies and what it leaves on the hero.
struct ProjectileLaunch {
    Ref<Object> target;
    float attack = 0.0f;
    float critChance = 0.0f;
    float critDamage = 1.5f;
    DamageTag tag = DamageTag::RangedPhysic;
    float speed = 10.0f;
    /// An effect name; empty keeps the shot's own.
    std::string hitVFX;
    ProjectileMode mode = ProjectileMode::Homing;
    float maxRange = 30.0f;
    float armorPen = 0.0f;
    float magicPen = 0.0f;
    float slowPercent = 0.0f;
    float slowDuration = 0.0f;
    /// Degrees about the vertical axis that the launch line is turned by; a fan of blades spreads so.
    float aimYawOffset = 0.0f;
    /// Copies, only of records that are switched on.
    std::optional<OnHitBleed> bleed;
    float bleedSourceAttack = 0.0f;
    std::optional<OnHitCurse> curse;
    float curseSourceAttack = 0.0f;
    Ref<IPlayerDamageDealer> owner;
    float defIgnorePercent = 0.0f;
    std::shared_ptr<ProjectileVolley> volley;
    /// A sound name, heard from the hero as the shot lands; empty plays none.
    std::string hitSound;
};

class EnemyProjectile : public Component {
public:
    static constexpr float AIM_HEIGHT = 1.0f;
    static constexpr float HOMING_REACH = 0.5f;
    static constexpr float STRAIGHT_REACH = 0.8f;
    static constexpr double HIT_VFX_SECONDS = 2.0;

    float speed = 10.0f;
    /// An effect name; empty shows nothing.
    std::string hitVFXPrefab;
    float maxLifetime = 5.0f;

    /// Makes a shot at `position`, showing the effect `look` (none when empty or unknown), and arms it.
    static EnemyProjectile& Fire(std::string_view look, Vec3 position, ProjectileLaunch launch);

    /// Arms a shot that was just made at its launch point; from then on it flies by itself and removes itself.
    void Init(ProjectileLaunch launch);

    ProjectileMode Mode() const { return _launch.mode; }
    /// The launch line; zero when the target stood where the shot was made.
    Vec3 Direction() const { return _direction; }

private:
    void Update() override;
    void OnHitTarget();

    ProjectileLaunch _launch;
    float _lifeTimer = 0.0f;
    Vec3 _direction = ZERO;
    Vec3 _spawnPos = ZERO;
    bool _armed = false;
};

} // namespace ostras
