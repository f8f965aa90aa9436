#pragma once

#include "base/Color.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

/// Gives the ground it sits on a plain dark lit material of its own when it starts, so that the floor beyond the
/// road recedes and the tiles and fighters stand out.
namespace ostras {

class DarkGroundSetup : public Component {
public:
    Color groundColor{0.12f, 0.1f, 0.08f, 1.0f};

private:
    void OnStart() override;

    MaterialRef _mat;
};

} // namespace ostras
