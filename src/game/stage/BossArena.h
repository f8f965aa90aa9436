#pragma once

#include "base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// Where a stage boss is fought on the main map: a marker for the hero and one for the boss, and two walls that
/// close the ground off while the fight runs. Entering puts both on their marks, facing each other, and raises the
/// walls; leaving lowers them. The markers lie behind the map's loop trigger, on solid ground.
namespace ostras {

class Object;

class BossArena : public Component {
public:
    static inline Ref<BossArena> Instance;

    static constexpr float BOSS_NAV_SEARCH = 5.0f;

    /// A missing marker stands for the world origin.
    Ref<Object> playerMarker;
    Ref<Object> bossMarker;
    Ref<Object> wallFront;
    Ref<Object> wallBack;
    Ref<Object> bossTransform;

    Vec3 PlayerPosition() const;
    Vec3 BossPosition() const;
    bool IsActive() const { return _isActive; }

    /// The hero to its marker, the boss (when given) to its own, both turned to face each other; the walls rise.
    void EnterArena(Object* boss);
    void ExitArena();
    void OnPlayerDeath() { ExitArena(); }

protected:
    void OnCreate() override;

private:
    void ShowWalls(bool shown);

    bool _isActive = false;
};

} // namespace ostras
