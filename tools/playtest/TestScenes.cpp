/*
 * Gives the check scenes the names by which play scripts load them. Most entries pair a name with
 * a builder function, which is handed over here and not called, so registering builds nothing
 * itself. The text is what a script must write, so a changed name breaks the scripts that use it.
 */
#include "tools/playtest/TestScenes.h"

#include "engine/scene/World.h"
#include "tools/playtest/ArenaCheck.h"
#include "tools/playtest/DungeonCheck.h"
#include "tools/playtest/DungeonScreensCheck.h"
#include "tools/playtest/GhostsCheck.h"
#include "tools/playtest/GodFormCheck.h"
#include "tools/playtest/GodsCheck.h"
#include "tools/playtest/GuildBrowseCheck.h"
#include "tools/playtest/GuildWindowCheck.h"
#include "tools/playtest/KitShowcase.h"
#include "tools/playtest/MapCheck.h"
#include "tools/playtest/PlayScreenCheck.h"
#include "tools/playtest/RunnerCheck.h"
#include "tools/playtest/ServerCheck.h"
#include "tools/playtest/WorldCheck.h"

namespace ostras::playtest {

void RegisterTestScenes() {
    World::RegisterScene("RunnerCheck", BuildRunnerCheck);
    World::RegisterScene("KitShowcase", BuildKitShowcase);
    World::RegisterScene("PlayScreenCheck", BuildPlayScreenCheck);
    World::RegisterScene("GodFormCheck", BuildGodFormCheck);
    World::RegisterScene("GodsCheck", BuildGodsCheck);
    World::RegisterScene("GhostsCheck", BuildGhostsCheck);
    World::RegisterScene("DungeonScreensCheck", BuildDungeonScreensCheck);
    World::RegisterScene("ArenaCheck", BuildArenaCheck);
    World::RegisterScene("GuildBrowseCheck", BuildGuildBrowseCheck);
    World::RegisterScene("GuildWindowCheck", BuildGuildWindowCheck);
    World::RegisterScene("ArenaCheckStaff", BuildArenaCheckStaff);
    World::RegisterScene("ArenaCheckScythe", BuildArenaCheckScythe);
    World::RegisterScene("ServerCheck", BuildServerCheck);
    World::RegisterScene("WorldCheck", BuildWorldCheck);
    // These two are called at once, unlike the builders above: they do their own registering, so
    // their scenes' names aren't in this list.
    RegisterMapChecks();
    RegisterDungeonChecks();
}

} // namespace ostras::playtest
