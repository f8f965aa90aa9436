/*
 * Creates a point light on a child object, eases it toward a point above the hero after the
 * frame's updates, and varies its intensity with noise.
 */
#include "game/hero/view/PlayerAuraLight.h"

#include "base/Math.h"
#include "engine/render/Lights.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/services/Services.h"
#include "game/hero/PlayerController.h"

namespace ostras {

void PlayerAuraLight::FindHero() {
    if (Ref<PlayerController> hero = PlayerController::Instance) _player = &hero->Owner();
}

void PlayerAuraLight::OnStart() {
    FindHero();
    Object& holder = Object::Create("PlayerAuraLight", &Owner());
    auto& light = holder.Add<PointLight>();
    light.color = auraColor;
    light.intensity = intensity;
    light.range = range;
    _light = light;
    _baseIntensity = intensity;
    _pulseOffset = Services::Random().Float(0.0f, 100.0f);
    if (_player) holder.SetPosition(_player->Position() + UP * heightOffset);
}

void PlayerAuraLight::LateUpdate() {
    if (!_player) FindHero();
    if (!_player || !_light) return;
    Object& holder = _light->Owner();
    const Vec3 goal = _player->Position() + UP * heightOffset;
    // At speed 25 a 0.02 s frame covers half the gap; from 0.04 s the clamp holds the step at 1,
    // so a slow frame cannot overshoot.
    holder.SetPosition(Lerp(holder.Position(), goal, Clamp(followSpeed * Time::Delta(), 0.0f, 1.0f)));
    if (enablePulse) {
        const float n = Noise(_pulseOffset + Time::Now() * pulseSpeed, 0.0f);
        // With the defaults, n of 0.5 keeps 1.8 and n of 1 gives 2.07.
        _light->intensity = _baseIntensity * (1.0f + (n - 0.5f) * 2.0f * pulseAmount);
    }
}

} // namespace ostras
