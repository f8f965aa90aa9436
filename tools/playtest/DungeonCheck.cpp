/*
 * Registers one scene for each dungeon type, named after its id. The scene's builder writes the
 * choice into DungeonGameManager's static fields before it builds the dungeon.
 */
#include "tools/playtest/DungeonCheck.h"

#include <string>

#include "engine/scene/World.h"
#include "game/modes/dungeon/DungeonGameManager.h"
#include "rules/modes/dungeon/DungeonType.h"
#include "scenes/DungeonScene.h"

namespace ostras::playtest {

void RegisterDungeonChecks() {
    for (size_t kind = 0; kind < DUNGEON_TYPE_COUNT; ++kind) {
        const std::string id(DUNGEON_IDS[kind]);
        // Captured by value: the builder runs after these locals are gone.
        World::RegisterScene("DungeonCheck_" + id, [id, kind] {
            DungeonGameManager::SelectedDungeonId = id;
            DungeonGameManager::SelectedType = static_cast<DungeonType>(kind);
            DungeonGameManager::SelectedFloor = 1;
            BuildDungeonScene();
        });
    }
}

} // namespace ostras::playtest
