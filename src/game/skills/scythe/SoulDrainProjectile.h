#pragma once

#include <string>
#include <string_view>

#include "base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// A soul torn from a drained body, flying to whoever drains it: from enemies to the hero in the hero's harvest,
/// from the hero to the boss in a boss's drain. It only shows the drain, and deals and heals nothing. On arrival it
/// flares with its absorb effect and is gone; it also fades after five seconds, or at once when the one it flies to is
/// gone.
namespace ostras {

class Object;

class SoulDrainProjectile : public Component {
public:
    static constexpr float ARRIVAL_DISTANCE = 0.5f;
    /// Seconds a soul flies at most before it fades.
    static constexpr float MAX_LIFE = 5.0f;
    static constexpr double ABSORB_LIFETIME = 2.0;
    /// The soul flies at the caster's chest, this far above their feet.
    static constexpr float AIM_HEIGHT = 1.0f;

    /// Shows the soul `look` (an effect name) at `position` and sends it to `caster`; null, sending nothing, when
    /// the look is unknown. The hero's harvest and a boss's drain both send their souls so.
    static SoulDrainProjectile* Send(std::string_view look, Vec3 position, Ref<Object> caster, float flightSpeed,
                                     std::string absorbVFX);

    /// Sends the soul on its way to `caster`, showing `absorbVFX` (an effect name; empty shows nothing) there.
    void Init(Ref<Object> caster, float flightSpeed, std::string absorbVFX);

private:
    void Update() override;
    void Vanish();

    Ref<Object> _caster;
    /// Metres a second.
    float _speed = 8.0f;
    std::string _absorbVFXPrefab;
    bool _gone = false;
    float _lifeTimer = 0.0f;
};

} // namespace ostras
