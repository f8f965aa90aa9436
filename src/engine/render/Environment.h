#pragma once

#include "base/Color.h"
#include "engine/scene/Component.h"

/// The air and light of a scene: what shows behind everything, the ambient light from the sky and from the ground,
/// and the fog that swallows the distance (none before `fogStart` metres from the camera, all of it by `fogEnd`).
/// Blob shadows lie on the ground at `groundHeight`. One per scene; without one the drawing takes these defaults.
namespace ostras {

class Environment : public Component {
public:
    Color background = Color::Hex(0x07080d);
    Color skyAmbient = Color::Hex(0x4a5270);
    Color groundAmbient = Color::Hex(0x1c1a22);
    Color fogColor = Color::Hex(0x07080d);
    float fogStart = 22.0f;
    float fogEnd = 48.0f;
    float groundHeight = 0.0f;

    /// The environment enabled last of those still enabled, or null.
    static const Environment* Current();

private:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace ostras
