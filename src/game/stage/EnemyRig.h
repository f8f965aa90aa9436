#pragma once

#include <string>
#include <string_view>

#include "base/Color.h"
#include "base/Math.h"

/// The parts every enemy stands on, a main-map enemy (`EnemyAI`) and a dungeon body (`DungeonEnemyBase`) alike: its
/// figure and how it is drawn, its shadow, clips, collider, agent and voice. The brain that each adds on top differs
/// on purpose (its numbers, reach and blows), so only the rig is made here.
namespace ostras {

class Figure;
class NavAgent;
class Object;

struct EnemyRig {
    /// Every enemy's tag and layer.
    static constexpr std::string_view ENEMY = "Enemy";
    /// The bar over a body.
    static constexpr Vec2 BAR_SIZE{64.0f, 7.0f};
    static constexpr Color BAR_COLOR{0.9f, 0.28f, 0.3f, 1.0f};

    /// What of a body's content the rig is made from.
    struct Shape {
        std::string_view figure;
        float colliderRadius = 0.0f;
        float colliderHeight = 0.0f;
        float agentRadius = 0.0f;

        /// The shape a main-map enemy's or a dungeon body's content gives.
        template <class Prefab>
        static Shape Of(const Prefab& prefab) {
            return {.figure = prefab.figure,
                    .colliderRadius = prefab.colliderRadius,
                    .colliderHeight = prefab.colliderHeight,
                    .agentRadius = prefab.agentRadius};
        }
    };

    /// A new body at `position`, left inactive so that the brain added next finds its parts when it wakes.
    static EnemyRig Make(std::string name, Vec3 position, const Shape& shape, Object* parent);

    /// A point that follows the figure's `point`, where shots leave; null for an empty name.
    Object* Muzzle(const std::string& point) const;

    Object& root;
    Figure& figure;
    NavAgent& agent;
};

} // namespace ostras
