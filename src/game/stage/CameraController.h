#pragma once

#include <string>
#include <vector>

#include "base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

/// The main camera's follow rig: it trails the hero from the current preset's offset and angle, eases from one
/// preset to the next as the player cycles them with the overlay's camera button, and shakes when a blow lands. It
/// moves after every other step of the frame, so the hero has already moved. A rig with no target follows the
/// object tagged "Player".
namespace ostras {

/// One way of holding the camera: where it stands from its target before the yaw turns it, how steeply it looks
/// down and which way it faces.
struct CameraPreset {
    std::string name = "Default";
    Vec3 offset{0.0f, 15.0f, -8.0f};
    float lookDownAngle = 60.0f;
    float rotationY = 0.0f;
};

class CameraController : public Component {
public:
    /// Classic, Cinematic and Top-Down, facing +Z.
    static std::vector<CameraPreset> DefaultPresets();

    Ref<Object> target;
    std::vector<CameraPreset> presets = DefaultPresets();
    float followSpeed = 8.0f;
    float transitionSpeed = 4.0f;
    float shakeDecay = 5.0f;

    /// The index and name of the preset now chosen.
    Event<int, std::string> OnPresetChanged;

    void CyclePreset();
    /// Ignored outside the presets.
    void SetPreset(int index);
    /// Replaces a running shake; below 0.01 it does nothing.
    void Shake(float magnitude) { _shakeMagnitude = magnitude; }
    void SetTarget(Ref<Object> followed) { target = followed; }
    int CurrentPresetIndex() const { return _currentPreset; }
    /// Empty without presets.
    std::string CurrentPresetName() const;
    float ShakeMagnitude() const { return _shakeMagnitude; }
    float ActiveYaw() const { return _activeRotY; }

private:
    int ExecutionOrder() const override { return 1000; }
    void OnStart() override;
    void LateUpdate() override;

    int _currentPreset = 0;
    Vec3 _activeOffset{0.0f, 15.0f, -8.0f};
    float _activeLookDown = 60.0f;
    float _activeRotY = 0.0f;
    float _shakeMagnitude = 0.0f;
};

} // namespace ostras
