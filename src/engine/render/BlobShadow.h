#pragma once

#include "engine/scene/Component.h"

/// A soft dark disc on the ground under its object, which grounds a figure without the cost of real shadows. It
/// lies at the environment's ground height and fades as its object rises above it (a leap, a knock-up).
namespace ostras {

class BlobShadow : public Component {
public:
    /// Metres from the middle to where it has faded out.
    float radius = 0.6f;
    /// Its middle's darkness, 0..1.
    float darkness = 0.6f;

private:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace ostras
