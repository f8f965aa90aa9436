/*
 * Lines up a table of arena opponents on the onlookers' arena. The arena is built first; each
 * entry is then created, initialised with stats they all share, and given its weapon, affinity and
 * awakening as a snapshot.
 */
#include "tools/playtest/GhostsCheck.h"

#include <array>

#include "base/Math.h"
#include "engine/scene/Object.h"
#include "game/arena/GhostPlayerAI.h"
#include "tools/playtest/GodsCheck.h"

namespace ostras::playtest {

void BuildGhostsCheck() {
    BuildOnlookersArena();

    struct Standing {
        const char* name;
        const char* weapon;
        const char* affinity;
        const char* awakening;
        float x;
    };
    constexpr std::array<Standing, 5> GHOSTS{{{"Divine Sword", "Sword", "Divine", "{}", -5.0f},
                                              {"Godslayer Sword", "Sword", "Godslayer", R"({"rankIndex":6})", -2.5f},
                                              {"Divine Staff", "Staff", "Divine", "{}", 0.0f},
                                              {"Godslayer Staff", "Staff", "Godslayer", R"({"rankIndex":6})", 2.5f},
                                              {"Scythe", "Scythe", "Godslayer", R"({"rankIndex":6})", 5.0f}}};
    GhostHeroStats stats;
    stats.maxHP = 10000.0f;
    stats.attack = 10.0f;
    for (const Standing& standing : GHOSTS) {
        // The row runs along x from -5 to 5 in steps of 2.5, all at z = 3 and turned half round
        // about the up axis.
        GhostPlayerAI* ghost = GhostPlayerAI::Create({standing.x, 0.0f, 3.0f}, AngleAxis(180.0f, UP), nullptr);
        // One that cannot be created leaves a gap, and the others still stand.
        if (!ghost) continue;
        ghost->Owner().name = standing.name;
        ghost->Init(stats, standing.name, 1);
        ghost->ApplySnapshot(standing.weapon, standing.affinity, standing.awakening);
    }
}

} // namespace ostras::playtest
