#include "scenes/Game.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/Log.h"
#include "engine/animation/Animation.h"
#include "engine/audio/Sounds.h"
#include "engine/content/Content.h"
#include "engine/effects/Effects.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Ui.h"
#include "game/arena/ArenaBattleManager.h"
#include "game/arena/GhostSkillLibrary.h"
#include "game/arena/WeeklyRewardsContent.h"
#include "game/frame/BGMManager.h"
#include "game/frame/GameSettings.h"
#include "game/frame/SoundSettings.h"
#include "game/frame/UISoundManager.h"
#include "game/frame/account/CirrelSessionStore.h"
#include "game/guild/GuildBossGameManager.h"
#include "game/guild/GuildContent.h"
#include "game/guild/GuildIconSet.h"
#include "game/hero/view/WeaponVFXSwapper.h"
#include "game/items/EquipmentVisualConfig.h"
#include "game/items/ItemDatabase.h"
#include "game/liveops/MailGifts.h"
#include "game/liveops/NewcomerCheckinSystem.h"
#include "game/modes/dungeon/DungeonCatalogue.h"
#include "game/modes/dungeon/DungeonGameManager.h"
#include "game/modes/pantheon/PantheonLibrary.h"
#include "game/progression/SkinSystem.h"
#include "game/shop/ShopCatalogue.h"
#include "game/skills/PassiveSkillTree.h"
#include "game/stage/DungeonEnemyLibrary.h"
#include "game/stage/StageLibrary.h"
#include "rules/stage/BossPayTables.h"
#include "scenes/ArenaScene.h"
#include "scenes/BootScene.h"
#include "scenes/DungeonScene.h"
#include "scenes/GuildBossScene.h"
#include "scenes/Holder.h"
#include "scenes/LoginScene.h"
#include "scenes/PantheonScene.h"
#include "scenes/PlayScene.h"
#include "scenes/actors/AttackSteps.h"

namespace ostras {
namespace {

/// The music, heard in a shuffled order wherever the player is: the halls' lament, the road, the battle.
constexpr std::array<std::string_view, 3> PLAYLIST{"ashen_halls", "cinder_road", "blood_moon"};

/// What a type of control sounds like, and how loud; the chimes vary less in pitch than the taps, so that they
/// stay in tune with the music.
struct ControlSound {
    UISoundType type;
    std::string_view clip;
    float volume = 1.0f;
    float pitchVariance = 0.05f;
};

constexpr std::array CONTROL_SOUNDS{
    ControlSound{UISoundType::Generic, "ui_tap"},
    ControlSound{UISoundType::PanelOpen, "ui_open", 0.9f},
    ControlSound{UISoundType::PanelClose, "ui_close", 0.9f},
    ControlSound{UISoundType::Upgrade, "ui_upgrade", 1.0f, 0.02f},
    ControlSound{UISoundType::Skill, "ui_skill", 1.0f, 0.03f},
    ControlSound{UISoundType::Equip, "ui_equip"},
    ControlSound{UISoundType::Shop, "ui_shop", 1.0f, 0.02f},
    ControlSound{UISoundType::Purchase, "ui_purchase", 1.0f, 0.0f},
    ControlSound{UISoundType::Gacha, "ui_gacha", 1.0f, 0.0f},
    ControlSound{UISoundType::Claim, "ui_reward", 1.0f, 0.0f},
    ControlSound{UISoundType::Cancel, "ui_cancel", 0.9f},
    ControlSound{UISoundType::Locked, "ui_locked"},
};

/// Gives a scene that was just built its sound: the music the first time, kept for the whole game, and the
/// interface sounds of its own. Each manager is filled in before its object wakes, so that it starts with its data.
void AddSound() {
    if (!BGMManager::Instance) {
        Object& holder = Object::Create("Music");
        holder.SetActive(false);
        auto& music = holder.Add<BGMManager>();
        for (std::string_view track : PLAYLIST)
            if (auto clip = Sounds::Find(track)) music.musicClips.push_back(std::move(clip));
        holder.SetActive(true);
    }
    Object& holder = Object::Create("Interface sounds");
    holder.SetActive(false);
    auto& taps = holder.Add<UISoundManager>();
    for (const ControlSound& sound : CONTROL_SOUNDS)
        taps.sounds.push_back({sound.type, Sounds::Find(sound.clip), sound.volume, sound.pitchVariance});
    holder.SetActive(true);
}

/// Every scene of the game is registered through here, so that none is left without its sound.
void RegisterScene(std::string_view name, void (*build)()) {
    World::RegisterScene(std::string(name), [build] {
        build();
        AddSound();
    });
}

} // namespace

std::optional<std::string> LoadContent(const std::filesystem::path& content) {
    // A fault in a designer's file is theirs to mend, and said at once rather than seen or heard as nothing later.
    if (auto loaded = Animation::Load(content); !loaded) return loaded.error;
    if (auto loaded = Effects::Load(content); !loaded) return loaded.error;
    if (auto loaded = Sounds::Load(content); !loaded) return loaded.error;
    if (auto loaded = ItemDatabase::Load(content); !loaded) return loaded.error;
    if (auto loaded = EquipmentArt::Load(content); !loaded) return loaded.error;
    // The skins name items of the catalogue.
    if (auto loaded = SkinCatalogue::Load(content); !loaded) return loaded.error;
    // The chapters and enemies name figures, effects and items, so they come after them.
    if (auto loaded = StageLibrary::Load(content); !loaded) return loaded.error;
    if (auto loaded = DungeonEnemyLibrary::Load(content); !loaded) return loaded.error;
    // The pantheon's floors pay items of the catalogue, and its gods fight in dungeon bodies.
    if (auto loaded = PantheonLibrary::Load(content); !loaded) return loaded.error;
    // The dungeons name items and dungeon bodies.
    if (auto loaded = DungeonCatalogue::Load(content); !loaded) return loaded.error;
    if (auto loaded = ShopCatalogue::Load(content); !loaded) return loaded.error;
    if (auto loaded = NewcomerCheckinSystem::LoadCalendar(content); !loaded) return loaded.error;
    // The weapons' effect sets name effects, so they come after them.
    if (auto loaded = WeaponVFXSets::Load(content); !loaded) return loaded.error;
    // The weapons' swings name sounds, so they come after them.
    if (auto loaded = WeaponAttackSteps::Load(content); !loaded) return loaded.error;
    if (auto loaded = PassiveSkillTree::Load(content); !loaded) return loaded.error;
    if (auto loaded = GhostSkillLibrary::Load(content); !loaded) return loaded.error;
    // The guilds' house guilds name icons, and their gifts and shop items of the catalogue.
    if (auto loaded = GuildIconSet::Load(content); !loaded) return loaded.error;
    if (auto loaded = GuildContent::Load(content); !loaded) return loaded.error;
    return std::nullopt;
}

Result<ServerTables> ServerTablesOfContent(const std::filesystem::path& content) {
    if (auto failure = LoadContent(content)) return Failure{*failure};
    ServerTables tables;
    const StageLibrary* chapters = StageLibrary::Current();
    if (!chapters) return Failure{std::string("no chapters were read")};
    tables.bossPay = BossPayTableOf(chapters->chapters);
    tables.idlePay = IdlePayTableOf(chapters->chapters);
    const PantheonLibrary* pantheon = PantheonLibrary::Current();
    if (!pantheon) return Failure{std::string("no pantheon was read")};
    tables.pantheonPay = PantheonPayTableOf(pantheon->tower);
    const DungeonCatalogue* dungeons = DungeonCatalogue::Current();
    if (!dungeons) return Failure{std::string("no dungeons were read")};
    for (const DungeonCatalogue::DungeonRef& dungeon : dungeons->dungeons)
        if (dungeon) tables.dungeonPay.dungeons.push_back(*dungeon);
    const ShopCatalogue* shop = ShopCatalogue::Current();
    if (!shop) return Failure{std::string("no shop was read")};
    tables.shop = shop->table;
    Result<TutorialRewardTable> tutorial = TutorialRewardsOfContent(content);
    if (!tutorial) return Failure{std::move(tutorial.error)};
    tables.tutorialRewards = *std::move(tutorial);
    Result<MailGifts> gifts = LoadMailGifts(content);
    if (!gifts) return Failure{std::move(gifts.error)};
    tables.mailGifts = *std::move(gifts);
    Result<CheckinCalendar> checkin = NewcomerCheckinSystem::ReadCalendar(content);
    if (!checkin) return Failure{std::move(checkin.error)};
    tables.checkin = *std::move(checkin);
    Result<WeeklyRewardTable> weekly = LoadWeeklyRewards(content);
    if (!weekly) return Failure{std::move(weekly.error)};
    tables.weeklyRewards = *std::move(weekly);
    const GuildContent* guild = GuildContent::Current();
    if (!guild) return Failure{std::string("no guild tables were read")};
    tables.guild = guild->tables;
    return tables;
}

Result<TutorialRewardTable> TutorialRewardsOfContent(const std::filesystem::path& content) {
    Result<std::string> text = Content::ReadText(content, TUTORIAL_REWARDS_FILE);
    if (!text) return Failure{std::move(text.error)};
    Result<TutorialRewardTable> table = ParseTutorialRewards(*text);
    if (!table) return Failure{std::string(TUTORIAL_REWARDS_FILE) + ": " + table.error};
    return table;
}

std::vector<std::string_view> SoundsTheGameNames() {
    std::vector<std::string_view> names(PLAYLIST.begin(), PLAYLIST.end());
    for (const ControlSound& sound : CONTROL_SOUNDS) names.push_back(sound.clip);
    return names;
}

std::optional<std::string> LaunchGame(GameSetup setup) {
    Services::Install(std::move(setup.services));
    if (auto failure = LoadContent(setup.share / "content")) return failure;
    // A fault in the deployment's settings stops it too; the server given stands for their base address.
    Result<GameSettings> settings = GameSettings::Load(setup.share / "content" / "settings.json");
    if (!settings) return settings.error;
    if (!setup.serverAddress.empty()) settings->baseAddress = std::move(setup.serverAddress);
    log::Info("[Game] Playing on {}", settings->baseAddress.empty() ? "no server" : settings->baseAddress);
    GameSettings::Use(*std::move(settings));
    if (!setup.dataFolder.empty()) {
        CirrelSessionStore::UseFolder(setup.dataFolder);
        UseDataFolder(setup.dataFolder);
    }
    SoundSettings::ApplyOnBoot();
    Ui::Launch(setup.share);
    RegisterScene(BOOT_SCENE, BuildBootScene);
    RegisterScene(LOGIN_SCENE, BuildLoginScene);
    RegisterScene(PLAY_SCENE, BuildPlayScene);
    RegisterScene(PANTHEON_SCENE, BuildPantheonScene);
    RegisterScene(ArenaBattleManager::SCENE, BuildArenaScene);
    RegisterScene(DungeonGameManager::SCENE, BuildDungeonScene);
    RegisterScene(GuildBossGameManager::SCENE, BuildGuildBossScene);
    World::LoadScene(std::string(BOOT_SCENE));
    return std::nullopt;
}

} // namespace ostras
