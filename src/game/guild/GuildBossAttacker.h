#pragma once

#include "engine/scene/Component.h"

/// A steady drain on the hero for a boss fight that wants one: every interval, a share of the hero's max HP as true
/// damage that never takes the last point. It waits until something begins it.
namespace ostras {

class GuildBossAttacker : public Component {
public:
    static constexpr float MAX_PERCENT = 0.5f;
    static constexpr float MIN_INTERVAL = 0.1f;

    /// The share of max HP each tick (up to half) and the seconds between ticks (at least 0.1).
    void Configure(float percentOfMaxHp, float intervalSeconds);
    void Begin();
    void Halt();

    float PercentOfMaxHp() const { return _percentOfMaxHp; }
    float Interval() const { return _interval; }
    bool IsRunning() const { return _running; }

private:
    void Update() override;
    void Tick();

    float _percentOfMaxHp = 0.02f;
    float _interval = 1.0f;
    float _timer = 1.0f;
    bool _running = false;
};

} // namespace ostras
