/*
 * Eases a camera behind its target in two stages each frame. CyclePreset and SetPreset only change
 * the chosen index and raise the event; LateUpdate then moves the active offset, look-down angle
 * and yaw towards that preset, and the camera towards the point they give. Position is therefore
 * smoothed twice, while rotation takes the active angles directly. OnStart copies the first preset
 * into the active values, so the rig does not begin by easing in from the defaults.
 */
#include "game/stage/CameraController.h"

#include <cmath>

#include "base/Random.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"

namespace ostras {
namespace {

constexpr float SHAKE_FLOOR = 0.01f;

/// A point within the unit ball, every point as likely.
Vec3 InsideUnitSphere(Random& random) {
    // Keeps a point drawn from the cube only if it lies in the ball, which is about 52% of draws,
    // so two tries on average.
    for (;;) {
        const Vec3 point{random.Float(-1.0f, 1.0f), random.Float(-1.0f, 1.0f), random.Float(-1.0f, 1.0f)};
        if (SquaredLength(point) <= 1.0f) return point;
    }
}

} // namespace

std::vector<CameraPreset> CameraController::DefaultPresets() {
    return {{"Classic", {0.0f, 15.0f, -8.0f}, 60.0f, 0.0f},
            {"Cinematic", {0.0f, 10.0f, -6.0f}, 50.0f, -30.0f},
            {"Top-Down", {0.0f, 20.0f, -3.0f}, 75.0f, 0.0f}};
}

void CameraController::OnStart() {
    if (presets.empty()) return;
    _activeOffset = presets.front().offset;
    _activeLookDown = presets.front().lookDownAngle;
    _activeRotY = presets.front().rotationY;
}

void CameraController::CyclePreset() {
    if (presets.empty()) return;
    _currentPreset = (_currentPreset + 1) % static_cast<int>(presets.size());
    OnPresetChanged.Raise(_currentPreset, presets[static_cast<size_t>(_currentPreset)].name);
}

void CameraController::SetPreset(int index) {
    if (index < 0 || index >= static_cast<int>(presets.size())) return;
    _currentPreset = index;
    OnPresetChanged.Raise(index, presets[static_cast<size_t>(index)].name);
}

std::string CameraController::CurrentPresetName() const {
    if (_currentPreset < 0 || _currentPreset >= static_cast<int>(presets.size())) return {};
    return presets[static_cast<size_t>(_currentPreset)].name;
}

void CameraController::LateUpdate() {
    if (!target || !target->ActiveInHierarchy()) target = World::FindWithTag("Player");
    if (!target) return;
    const float delta = Time::Delta();
    if (!presets.empty()) {
        const CameraPreset& preset =
            presets[static_cast<size_t>(std::clamp(_currentPreset, 0, static_cast<int>(presets.size()) - 1))];
        // Capped at 1 so that a long frame lands on the preset instead of passing it: speed 4 over
        // 0.5 s gives 2, cut to 1.
        const float t = Clamp(transitionSpeed * delta, 0.0f, 1.0f);
        _activeOffset = Lerp(_activeOffset, preset.offset, t);
        _activeLookDown = Lerp(_activeLookDown, preset.lookDownAngle, t);
        // The shorter way round.
        float turn = std::fmod(preset.rotationY - _activeRotY, 360.0f);
        // fmod keeps the sign of the difference, so these two steps bring it within half a turn:
        // from 170 to -170 the difference of -340 becomes 20.
        if (turn < 0.0f) turn += 360.0f;
        if (turn > 180.0f) turn -= 360.0f;
        _activeRotY += turn * t;
    }
    Vec3 desired = target->Position() + AngleAxis(_activeRotY, UP) * _activeOffset;
    // The decay takes a fraction each frame and so only nears zero; the floor is what ends the
    // shake.
    if (_shakeMagnitude > SHAKE_FLOOR) {
        desired += InsideUnitSphere(Services::Random()) * _shakeMagnitude;
        _shakeMagnitude -= _shakeMagnitude * Clamp(shakeDecay * delta, 0.0f, 1.0f);
    }
    Object& camera = Owner();
    camera.SetPosition(Lerp(camera.Position(), desired, Clamp(followSpeed * delta, 0.0f, 1.0f)));
    camera.SetRotation(Euler(_activeLookDown, _activeRotY, 0.0f));
}

} // namespace ostras
