#pragma once

#include <vector>

#include "base/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// The lights of the world. One directional light, the sun or the moon of a scene, shines along its object's +Z;
/// recolour it for a chapter's mood or a boss's phase. A few point lights (a torch, an aura about the hero, a
/// spell's flash) light what lies within their range, fading to nothing at its edge; the quality preset says how
/// many light a frame, and those nearest to where the camera looks win.
namespace ostras {

class Light : public Component {
public:
    Color color = WHITE;
    float intensity = 1.0f;

    /// The directional light enabled last of those still enabled, or null.
    static Light* Main();

private:
    void OnEnable() override;
    void OnDisable() override;
};

class PointLight : public Component {
public:
    Color color = WHITE;
    float intensity = 1.0f;
    /// Metres; nothing is lit beyond.
    float range = 6.0f;

    /// In the order they were enabled.
    static const std::vector<Ref<PointLight>>& Enabled();

private:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace ostras
