/*
 * Assembles the main map scene and joins its parts by reference. The order carries the design: the
 * map comes first because the stage, the boss arena and the hero take markers from it; the hero,
 * which brings the item, growth and skill systems, comes before the panels. The panels all sit on
 * one inactive object while they are laid out and linked to the HUD, the guide hub and one
 * another, and are activated together. The game manager, the initializer and the idle rewards are
 * created last, when the rest of the scene stands.
 */
#include "scenes/PlayScene.h"

#include <algorithm>

#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "game/arena/ArenaPanelUI.h"
#include "game/arena/RankingPanelUI.h"
#include "game/frame/GameInitializer.h"
#include "game/frame/GameManager.h"
#include "game/frame/SaveSystem.h"
#include "game/frame/SettingsPanelUI.h"
#include "game/guild/GuildPanelUI.h"
#include "game/hero/PlayerController.h"
#include "game/hero/view/AwakeningRewards.h"
#include "game/hero/view/PlayerNamePlate.h"
#include "game/items/AffinityConvertPanelUI.h"
#include "game/items/CollectionPanelUI.h"
#include "game/items/InventoryPanelUI.h"
#include "game/liveops/IdleRewardSystem.h"
#include "game/liveops/IdleRewardUI.h"
#include "game/liveops/MailPanelUI.h"
#include "game/liveops/MailSystem.h"
#include "game/liveops/NewcomerCheckinSystem.h"
#include "game/liveops/NewcomerCheckinUI.h"
#include "game/liveops/QuestPanelUI.h"
#include "game/liveops/RewardFeedbackUI.h"
#include "game/modes/dungeon/DungeonCatalogue.h"
#include "game/modes/dungeon/DungeonDetailUI.h"
#include "game/modes/dungeon/DungeonListUI.h"
#include "game/modes/pantheon/PantheonPanelUI.h"
#include "game/progression/CharacterPanelUI.h"
#include "game/progression/DivineSoulStoneUI.h"
#include "game/progression/ShrinePanelUI.h"
#include "game/progression/TitlePanelUI.h"
#include "game/shop/BattlePassPanelUI.h"
#include "game/shop/BattlePassSystem.h"
#include "game/shop/DivinePanelUI.h"
#include "game/shop/DivineSystem.h"
#include "game/shop/GachaBulkPanelUI.h"
#include "game/shop/GachaSystem.h"
#include "game/shop/GachaTabUI.h"
#include "game/shop/ShopCatalogue.h"
#include "game/shop/ShopPanelUI.h"
#include "game/shop/SigilGachaSystem.h"
#include "game/shop/SigilGachaTabUI.h"
#include "game/skills/SkillEquipPanelUI.h"
#include "game/skills/SkillPanelUI.h"
#include "game/stage/BossArena.h"
#include "game/stage/BossStageManager.h"
#include "game/stage/BossStageUI.h"
#include "game/stage/DivinePowerFeedback.h"
#include "game/stage/EnemySpawner.h"
#include "game/stage/HUDManager.h"
#include "game/stage/HelperPanelUI.h"
#include "game/stage/StageLibrary.h"
#include "game/stage/StageManager.h"
#include "scenes/actors/HeroRig.h"
#include "scenes/actors/MainMap.h"
#include "scenes/kit/Widget.h"
#include "scenes/screens/arena/ArenaPanel.h"
#include "scenes/screens/arena/RankingPanel.h"
#include "scenes/screens/frame/SettingsScreen.h"
#include "scenes/screens/guild/GuildScreens.h"
#include "scenes/screens/hero/NamePlate.h"
#include "scenes/screens/items/CollectionPanel.h"
#include "scenes/screens/items/InventoryPanel.h"
#include "scenes/screens/liveops/CheckinPanel.h"
#include "scenes/screens/liveops/IdleReward.h"
#include "scenes/screens/liveops/MailPanel.h"
#include "scenes/screens/liveops/QuestPanel.h"
#include "scenes/screens/liveops/RewardToasts.h"
#include "scenes/screens/modes/DungeonPanels.h"
#include "scenes/screens/modes/PantheonPanel.h"
#include "scenes/screens/progression/CharacterPanel.h"
#include "scenes/screens/progression/ShrinePanel.h"
#include "scenes/screens/progression/SoulStonePanel.h"
#include "scenes/screens/shop/BattlePassPanel.h"
#include "scenes/screens/shop/DivinePanel.h"
#include "scenes/screens/shop/ShopPanel.h"
#include "scenes/screens/skills/SkillPanel.h"
#include "scenes/screens/stage/BossResult.h"
#include "scenes/screens/stage/GuideHub.h"
#include "scenes/screens/stage/PlayScreen.h"

namespace ostras {
namespace {

/// The place the map first shows: the saved chapter's, before the stage manager loads it.
const ChapterLook* FirstLook() {
    const StageLibrary* library = StageLibrary::Current();
    // An empty chapter list has to leave here: last would be -1 below, and std::clamp needs its
    // lower bound not to exceed its upper one.
    if (!library || library->chapters.empty()) return nullptr;
    const PlayerSaveData* record = SaveSystem::Instance ? SaveSystem::Instance->CurrentData() : nullptr;
    const int last = static_cast<int>(library->chapters.size()) - 1;
    // A saved chapter outside the library is pulled to the nearest one that exists. With five
    // chapters last is 4, so a saved 7 shows chapter 4 and a saved -1 shows chapter 0; without a
    // record the map opens on chapter 0.
    const int chapter = record ? std::clamp(record->chapter, 0, last) : 0;
    // The pointer leads into the library's own vector, so it holds only while that vector is left
    // unchanged. The one caller uses it at once and does not keep it.
    return &library->chapters[static_cast<size_t>(chapter)].look;
}

} // namespace

void BuildPlayScene() {
    Layers::Define("Player");
    Layers::Define("Enemy");
    Physics::SetGroundLevel(0.0f);

    // Stands in when FirstLook returns null, so the map can be built in a default look without any
    // chapters.
    const ChapterLook fallback;
    const ChapterLook* look = FirstLook();
    MainMap map = BuildMainMap(look ? *look : fallback);

    Object& stage = Object::Create("StageManager");
    auto& stages = stage.Add<StageManager>();
    stages.directionalLight = map.sun;
    auto& spawner = Object::Create("EnemySpawner").Add<EnemySpawner>();
    // The spawner's middle and half width are the map's own constants, so a change to the road's
    // size reaches both.
    spawner.mapCenterX = MainMap::CENTER_X;
    spawner.mapHalfWidth = MainMap::HALF_WIDTH;
    auto& arena = Object::Create("BossArena").Add<BossArena>();
    arena.playerMarker = map.playerMarker;
    arena.bossMarker = map.bossMarker;
    arena.wallFront = map.wallFront;
    arena.wallBack = map.wallBack;
    auto& fight = Object::Create("BossStageManager").Add<BossStageManager>();
    Object::Create("NewcomerCheckinSystem").Add<NewcomerCheckinSystem>().rewards =
        NewcomerCheckinSystem::ShippedCalendar()->days;

    // The yaw turns the hero about the up axis, so 180 degrees faces it along -Z, where the battle
    // arenas use 0 and face it along +Z. The same marker then serves as the start and the respawn
    // point.
    const HeroRig hero = BuildHeroRig(map.spawnPoint->Position(), 180.0f);
    hero.controller->respawnPoint = map.spawnPoint;
    map.camera->SetTarget(hero.root);

    screens::BuildWorldLabels();

    // The shop's services, each on an object of its own, since a second instance destroys its whole object.
    Object::Create("GachaSystem").Add<GachaSystem>();
    Object::Create("SigilGachaSystem").Add<SigilGachaSystem>();
    Object::Create("BattlePassSystem").Add<BattlePassSystem>();
    Object::Create("DivineSystem").Add<DivineSystem>();

    // The panels first, inactive, so that each wakes with the references its layout gives it.
    Object& panels = Object::Create("Play screen panels");
    panels.SetActive(false);
    panels.Add<MailSystem>();
    auto& hud = panels.Add<HUDManager>();
    const screens::PlayScreen screen = screens::BuildPlayScreen(hud, panels.Add<DivinePowerFeedback>());
    // The button belongs to the play screen and the rewards to the hero, so they can only be
    // joined once both are built. A rig without rewards simply goes without the button.
    if (hero.rewards) hero.rewards->godFormButtonObj = screen.godFormButton;
    screens::BuildSettingsScreen(panels.Add<SettingsPanelUI>());
    screens::BuildBossResult(panels.Add<BossStageUI>());
    auto& hub = panels.Add<HelperPanelUI>();
    screens::BuildGuideHub(hub);
    screens::BuildRewardToasts(panels.Add<RewardFeedbackUI>());
    auto& checkin = panels.Add<NewcomerCheckinUI>();
    // This layout needs the play screen's menus. Without them the component is still added, but it
    // gets no layout.
    if (screen.menus) screens::BuildCheckinPanel(checkin, *screen.menus);
    auto& quests = panels.Add<QuestPanelUI>();
    screens::BuildQuestPanel(quests);
    // The dot is read from the HUD, so this has to stay below BuildPlayScreen, which is handed the
    // HUD to lay out.
    quests.openButtonDot = hud.tabQuestsDot;
    hud.questPanel = quests;
    auto& idle = panels.Add<IdleRewardUI>();
    screens::BuildIdleReward(idle);
    screens::BuildMailPanel(panels.Add<MailPanelUI>());
    auto& pantheon = panels.Add<PantheonPanelUI>();
    screens::BuildPantheonPanel(pantheon);
    hud.pantheonPanelUI = pantheon;
    auto& skills = panels.Add<SkillPanelUI>();
    screens::BuildSkillPanel(skills, panels.Add<SkillEquipPanelUI>());
    hud.skillPanelRef = skills;
    hub.skillPanel = skills;
    auto& shrine = panels.Add<ShrinePanelUI>();
    screens::BuildShrinePanel(shrine);
    hub.shrinePanel = shrine;
    // The hero panel hosts the attribute, awakening, option, rune and skin tabs and the title list.
    screens::BuildCharacterPanel(panels.Add<CharacterPanelUI>(), panels.Add<TitlePanelUI>());
    auto& inventory = panels.Add<InventoryPanelUI>();
    screens::BuildInventoryPanel(inventory, panels.Add<AffinityConvertPanelUI>());
    auto& collection = panels.Add<CollectionPanelUI>();
    screens::BuildCollectionPanel(collection);
    inventory.collectionPanel = collection;
    hud.inventoryPanelRef = inventory;
    hub.inventoryPanel = inventory;
    auto& dungeons = panels.Add<DungeonListUI>();
    // The entries are copied in before the layout receives the panel. Without a catalogue the list
    // gets none and the panel is built all the same.
    if (const DungeonCatalogue* catalogue = DungeonCatalogue::Current())
        dungeons.dungeons.assign(catalogue->dungeons.begin(), catalogue->dungeons.end());
    screens::BuildDungeonList(dungeons);
    auto& dungeonDetail = panels.Add<DungeonDetailUI>();
    screens::BuildDungeonDetail(dungeonDetail);
    dungeons.detailPanel = dungeonDetail;
    hud.dungeonListRef = dungeons;
    auto& stone = panels.Add<DivineSoulStoneUI>();
    // The stone panel and the divine badge both go into the play screen's side column, and each is
    // left without its layout when there is no column. The hub gets its reference to the stone
    // panel either way.
    if (screen.sideColumn) screens::BuildSoulStonePanel(stone, *screen.sideColumn);
    hub.soulStonePanel = stone;
    auto& shop = panels.Add<ShopPanelUI>();
    if (const ShopCatalogue* catalogue = ShopCatalogue::Current()) shop.shopTabs = catalogue->table.tabs;
    auto& gacha = panels.Add<GachaTabUI>();
    shop.gachaTab = gacha;
    // C++ does not fix the order in which the two Add calls in this argument list run, so nothing
    // may rest on which of those components was added first. The shop and gacha tab are added
    // beforehand because they are linked to each other above.
    screens::BuildShopPanel(shop, gacha, panels.Add<GachaBulkPanelUI>(), panels.Add<SigilGachaTabUI>());
    hud.shopPanelRef = shop;
    // The tab bar's "Shop" shows once the tutorial opens the shop, with a red dot while something in it is free.
    if (hud.tabShop) {
        // The tab belongs to the HUD, so the shop gets the tab's object by reference and a dot
        // made on that same object. Without the tab neither field is set here.
        shop.shopButtonRoot = hud.tabShop->Owner();
        shop.shopButtonDot = kit::RedDot(hud.tabShop->Owner());
    }
    auto& passes = panels.Add<BattlePassPanelUI>();
    screens::BuildBattlePassPanel(passes, panels.Add<BattlePassPreviewPanelUI>());
    hud.battlePassPanelUI = passes;
    auto& divine = panels.Add<DivinePanelUI>();
    screens::BuildDivinePanel(divine);
    if (screen.sideColumn) screens::BuildDivineBadge(panels.Add<DivineBadgeUI>(), divine, *screen.sideColumn);
    // One ranking panel serves the HUD, the dungeon detail and the arena panel. The dungeon detail
    // was laid out earlier and gets its reference only now, which is in time because the whole
    // group is still inactive.
    auto& ranking = panels.Add<RankingPanelUI>();
    screens::BuildRankingPanel(ranking);
    hud.rankingPanelUI = ranking;
    dungeonDetail.rankingPanelUI = ranking;
    auto& arenaPanel = panels.Add<ArenaPanelUI>();
    // The arena and guild buttons are part of the play screen, not of the panels they open, so
    // each is handed over before its panel's layout is built.
    arenaPanel.openArenaButton = screen.arenaButton;
    arenaPanel.rankingPanelUI = ranking;
    screens::BuildArenaPanel(arenaPanel);
    auto& guild = panels.Add<GuildPanelUI>();
    guild.openButton = screen.guildButton;
    screens::BuildGuildPanel(guild);
    // Every way out of the scene goes while a boss fight runs.
    for (const Ref<Button>& way :
         {hud.tabSettings, hud.tabQuests, hud.tabSkills, hud.menuButton, hud.helperPanelButton, hud.tabCharacter,
          hud.tabInventory, hud.shrineButton, hud.dungeonButton, hud.pantheonButton, hud.tabShop, hud.battlePassButton,
          screen.arenaButton, hud.menuRankingButton, screen.guildButton, stone.hudOpenButton, checkin.hudButton,
          idle.hudButton})
        if (way) fight.hideOnBossFight.emplace_back(way->Owner());
    // Wakes every panel at once, so any reference between panels has to be set above this line.
    panels.SetActive(true);

    // Created after the panels are awake, so the start-up code of these three can find the screens
    // and services it may need.
    Object::Create("GameManager").Add<GameManager>();
    Object::Create("GameInitializer").Add<GameInitializer>();
    Object::Create("IdleRewardSystem").Add<IdleRewardSystem>();
}

} // namespace ostras
