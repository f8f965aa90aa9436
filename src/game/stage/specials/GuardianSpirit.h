#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// The timed shots of a boss's guardian spirit. A spirit is a dungeon body of its own, walking and fighting as one;
/// this adds a shot of the body's own kind at the hero every few seconds while the hero is in range, so that a
/// boss guarded by spirits is shot at from around the arena until the hero puts them down. The timers of one
/// summons start at random, so that the spirits do not fire together.
namespace ostras {

class DungeonEnemyBase;

class GuardianSpirit : public Component {
public:
    static constexpr float MIN_INTERVAL = 0.1f;
    static constexpr float DEFAULT_RANGE = 99.0f;

    /// Binds the body on this object and arms the first shot; a range of 0 or less is the default 99 m.
    void Init(float fireInterval, float range);

    float Interval() const { return _interval; }
    float Range() const { return _range; }
    /// Seconds to the next shot.
    float TimeToShot() const { return _timer; }

private:
    void Update() override;

    Ref<DungeonEnemyBase> _base;
    float _interval = 2.0f;
    float _range = DEFAULT_RANGE;
    float _timer = 0.0f;
};

} // namespace ostras
