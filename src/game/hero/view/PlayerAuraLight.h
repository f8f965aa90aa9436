#pragma once

#include "base/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// The warm light that keeps about the hero, so that the road ahead is never wholly dark: a point light a little
/// above the hero that follows it closely and breathes softly.
namespace ostras {

class Object;
class PointLight;

class PlayerAuraLight : public Component {
public:
    Color auraColor{0.9f, 0.75f, 0.5f, 1.0f};
    float intensity = 1.8f;
    float range = 12.0f;
    float heightOffset = 1.0f;
    bool enablePulse = true;
    float pulseSpeed = 2.0f;
    /// The share by which the light swells and fades about its base.
    float pulseAmount = 0.15f;
    float followSpeed = 25.0f;

    Ref<PointLight> Light() const { return _light; }

private:
    void OnStart() override;
    void LateUpdate() override;
    void FindHero();

    Ref<PointLight> _light;
    Ref<Object> _player;
    float _baseIntensity = 0.0f;
    float _pulseOffset = 0.0f;
};

} // namespace ostras
