#include "scenes/Holder.h"

#include <optional>
#include <system_error>
#include <utility>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "game/arena/ArenaManager.h"
#include "game/frame/AnalyticsManager.h"
#include "game/frame/LoadingPanel.h"
#include "game/frame/PersistentManagers.h"
#include "game/frame/SaveSystem.h"
#include "game/frame/ServerTimeManager.h"
#include "game/frame/ShaderWarmupLoader.h"
#include "game/frame/account/CirrelAuthManager.h"
#include "game/guild/GuildManager.h"
#include "game/liveops/QuestSystem.h"
#include "scenes/screens/frame/LoadingScreen.h"

namespace ostras {
namespace {

struct Files {
    std::optional<std::filesystem::path> folder;
    bool resetAtShutdown = false;
};

Files& TheFiles() {
    static Files files;
    if (!files.resetAtShutdown) {
        files.resetAtShutdown = true;
        Engine::AtShutdown([] { TheFiles() = {}; });
    }
    return files;
}

} // namespace

void UseDataFolder(std::filesystem::path folder) {
    // A play script's folder is made as the game first writes to it.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    TheFiles().folder = std::move(folder);
}

Object& MakeHolder() {
    Object& holder = Object::Create("PersistentManagers");
    holder.SetActive(false);
    holder.Add<PersistentManagers>();
    // The save system first, so that it is there when the account manager starts signing in.
    Object::Create("SaveSystem", &holder).Add<SaveSystem>();
    Object::Create("CirrelAuthManager", &holder).Add<CirrelAuthManager>();
    Object::Create("ServerTimeManager", &holder).Add<ServerTimeManager>();
    auto& analytics = Object::Create("AnalyticsManager", &holder).Add<AnalyticsManager>();
    if (const auto& folder = TheFiles().folder) analytics.eventLogFile = *folder / "analytics-events.log";
    Object::Create("ShaderWarmupLoader", &holder).Add<ShaderWarmupLoader>();
    // Every battle scene counts quests, so the counters live as long as the account is signed in.
    Object::Create("QuestSystem", &holder).Add<QuestSystem>();
    // The arena's replies outlive the panels and scenes that asked for them, the arena scene included.
    Object::Create("ArenaManager", &holder).Add<ArenaManager>();
    // The guild state outlives the windows that draw it, and the guild boss scene's submission needs it too.
    Object::Create("GuildManager", &holder).Add<GuildManager>();
    screens::BuildLoadingScreen(Object::Create("LoadingPanel", &holder).Add<LoadingPanel>());
    return holder;
}

} // namespace ostras
