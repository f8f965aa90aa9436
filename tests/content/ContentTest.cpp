#include "engine/content/Content.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include "base/Json.h"
#include "base/Log.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/animation/FigureModel.h"
#include "engine/audio/Sounds.h"
#include "engine/effects/Effects.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "game/arena/WeeklyRewardsContent.h"
#include "game/guild/GuildContent.h"
#include "game/guild/GuildCreatePanelUI.h"
#include "game/guild/GuildIconSet.h"
#include "game/guild/GuildNoticeEditPanelUI.h"
#include "game/hero/PlayerStats.h"
#include "game/items/EquipmentItem.h"
#include "game/items/EquipmentVisualConfig.h"
#include "game/items/ItemDatabase.h"
#include "game/liveops/MailGifts.h"
#include "game/liveops/NewcomerCheckinSystem.h"
#include "game/modes/dungeon/DungeonCatalogue.h"
#include "game/modes/pantheon/PantheonLibrary.h"
#include "game/progression/SkinSystem.h"
#include "game/shop/DivinePanelUI.h"
#include "game/shop/ShopCatalogue.h"
#include "game/skills/PassiveSkillTree.h"
#include "game/skills/SkillSystem.h"
#include "game/stage/DungeonEnemyLibrary.h"
#include "game/stage/StageLibrary.h"
#include "rules/liveops/TutorialRewards.h"
#include "rules/shop/DivineLadder.h"
#include "scenes/Game.h"
#include "scenes/actors/AttackSteps.h"
#include "server/arena/WeeklyPayouts.h"
#include "tests/host/services/TemporaryFolder.h"

namespace ostras {
namespace {

/// The names of content/icons.txt, whose icons the build extracts.
std::set<std::string> IconsTheBuildExtracts() {
    std::set<std::string> names;
    std::ifstream file(Content::Root() / "icons.txt");
    for (std::string line; std::getline(file, line);)
        if (!line.empty() && !line.starts_with('#')) names.insert(line);
    return names;
}

/// The items that the game's systems, rewards, quests, passes and shops ask for by id.
constexpr std::string_view ITEMS_THE_GAME_NAMES[] = {
    "gold",
    "diamond",
    "crystal",
    "exp",
    "arena_medal",
    "skill_fragment",
    "skill_book",
    "reforge_stone",
    "refined_stone",
    "reroll_stone",
    "awakening_stone",
    "divine_soul",
    "universal_dungeon_ticket",
    "skill_ticket",
    "awakening_ticket",
    "reforge_ticket",
    "gold_ticket",
    "arena_ticket",
    "summon_ticket",
    "targeted_gacha",
    "sigil_ticket",
    "divine_ticket",
    "gacha_monthly_pass",
    "blessing_monthly_pass",
    "gacha_lifetime_pass",
    "dungeon_lifetime_pass",
    "arena_lifetime_pass",
    "soul_lifetime_pass",
    "shrine_lifetimepass",
    "skin_godform",
    "divinesword_b1",
    "divinesword_a1",
};

/// The tables whose rewards the client delivers with GrantItem, the one grant that makes a piece of equipment; any
/// other grant would leave the piece as junk in the item stock.
constexpr std::string_view GRANTED_AS_CATALOGUE_ITEMS[] = {"liveops/tutorial.json", "liveops/mail.json",
                                                           "liveops/checkin.json", "shop/shop.json"};
/// The tables whose "exp" the client hands to the hero as experience.
constexpr std::string_view PAYING_EXPERIENCE[] = {"liveops/tutorial.json", "liveops/idle.json"};

void CollectStrings(const json::Value& value, std::vector<std::string_view>& out) {
    if (auto text = value.AsString()) out.push_back(*text);
    for (const json::Value& item : value.Items()) CollectStrings(item, out);
}

/// Every place under `root`, outside the catalogue itself, that pays a piece of equipment or "exp" where nothing
/// would deliver it, as "FILE: ID"; a file that cannot be read is named too.
std::vector<std::string> MisplacedRewards(const std::filesystem::path& root, const ItemDatabase& catalogue) {
    std::vector<std::string> misplaced;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        const std::string file = entry.path().lexically_relative(root).generic_string();
        if (file.starts_with("items/")) continue;
        std::ifstream stream(entry.path());
        const std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
        Result<json::Value> document = json::Parse(text);
        if (!document) {
            misplaced.push_back(file + ": " + document.error);
            continue;
        }
        std::vector<std::string_view> strings;
        CollectStrings(*document, strings);
        const bool grants = std::ranges::find(GRANTED_AS_CATALOGUE_ITEMS, file) != std::end(GRANTED_AS_CATALOGUE_ITEMS);
        const bool paysExp = std::ranges::find(PAYING_EXPERIENCE, file) != std::end(PAYING_EXPERIENCE);
        for (std::string_view id : strings) {
            const ItemSO* item = catalogue.Get(id);
            const bool equipment = item && item->category == ItemCategory::Equipment;
            if ((id == "exp" && !paysExp) || (equipment && !grants)) misplaced.push_back(file + ": " + std::string(id));
        }
    }
    std::ranges::sort(misplaced);
    return misplaced;
}

class ContentTest : public testing::Test {
protected:
    void TearDown() override { Engine::Shutdown(); }
};

// Everything the game ships, read as start-up reads it, from the folder found beside the program: each loader checks
// the references within its own kind; the rest are checked here.
TEST_F(ContentTest, EverythingShippedLoadsAndEveryNameItUsesIsThere) {
    log::Recording log;
    ASSERT_EQ(LoadContent(Content::Root()), std::nullopt);
    const AnimationLibrary* library = Animation::Library();
    ASSERT_TRUE(library);
    EXPECT_GE(library->Figures().size(), 5u);
    EXPECT_FALSE(Effects::Names().empty());
    EXPECT_FALSE(Sounds::Names().empty());

    // Every figure comes to life with its controller, which may only play clips made for it.
    for (const auto& [name, model] : library->Figures()) {
        if (!model->controller.empty()) {
            const AnimatorController* controller = library->FindController(model->controller);
            EXPECT_TRUE(controller) << name << " names the controller " << model->controller;
        }
        Object& body = Object::Create(name);
        EXPECT_TRUE(Animation::AddFigure(body, name)) << name;
    }
    // The game asks for its music and control sounds by name.
    for (std::string_view sound : SoundsTheGameNames()) EXPECT_TRUE(Sounds::Find(sound)) << sound;
    // The fight's sparks are asked for by name too.
    EXPECT_TRUE(Effects::Find("hit_sparks"));

    // Every item the game names is in the catalogue once, with a name of its own and an icon that the build extracts.
    std::shared_ptr<const ItemDatabase> catalogue = ItemDatabase::Shipped();
    const std::set<std::string> icons = IconsTheBuildExtracts();
    std::set<std::string> ids;
    for (const ItemSO& item : catalogue->GetAll()) {
        EXPECT_TRUE(ids.insert(item.itemId).second) << item.itemId << " is in the catalogue twice";
        EXPECT_FALSE(item.itemId.empty()) << item.itemName;
        EXPECT_NE(item.itemName, ItemSO{}.itemName) << item.itemId;
        EXPECT_TRUE(icons.contains(item.icon)) << item.itemId << " draws \"" << item.icon << "\"";
    }
    for (std::string_view id : ITEMS_THE_GAME_NAMES) EXPECT_TRUE(catalogue->Get(id)) << id;
    EXPECT_EQ(log.Count(log::Level::Error), 0);
    EXPECT_EQ(log.Count(log::Level::Warning), 0);
}

// Every skill row and passive node draws an icon that the build extracts, and no two skills of a weapon look alike.
TEST_F(ContentTest, TheSkillsAndThePassiveTreeDrawIconsTheBuildExtracts) {
    ASSERT_EQ(LoadContent(Content::Root()), std::nullopt);
    const std::set<std::string> icons = IconsTheBuildExtracts();
    for (const WeaponSkillSet& set : SkillSystem::BuiltInWeaponSets()) {
        EXPECT_TRUE(icons.contains(set.weaponIcon)) << set.weaponName;
        std::set<std::string> drawn;
        for (const SkillSlotData& row : set.skills) {
            EXPECT_TRUE(icons.contains(row.icon)) << row.skillName << " draws \"" << row.icon << "\"";
            EXPECT_TRUE(drawn.insert(row.icon).second)
                << row.skillName << " looks like another " << set.weaponName << " skill";
        }
    }
    int nodes = 0;
    for (const PassiveBranch& branch : PassiveSkillTree::ShippedBranches())
        for (const auto& node : branch.nodes) {
            ASSERT_TRUE(node) << branch.branchName;
            ++nodes;
            EXPECT_TRUE(icons.contains(node->icon)) << node->skillName << " draws \"" << node->icon << "\"";
        }
    EXPECT_EQ(nodes, 36);
}

// Equipment is delivered only where the client grants catalogue items, and experience only where it turns "exp"
// into it; elsewhere both would sit in the item stock as junk. The tutorial's pay reads, and names only catalogue
// items.
TEST_F(ContentTest, EquipmentAndExperienceArePaidOnlyWhereTheClientCanDeliverThem) {
    ASSERT_EQ(LoadContent(Content::Root()), std::nullopt);
    std::shared_ptr<const ItemDatabase> catalogue = ItemDatabase::Shipped();
    EXPECT_EQ(MisplacedRewards(Content::Root(), *catalogue), std::vector<std::string>{});

    Result<TutorialRewardTable> tutorial = TutorialRewardsOfContent(Content::Root());
    ASSERT_TRUE(tutorial) << tutorial.error;
    EXPECT_EQ(tutorial->quests.size(), 39u);
    for (const TutorialQuestPay& quest : tutorial->quests)
        for (const TutorialRewardEntry& reward : quest.rewards)
            EXPECT_TRUE(catalogue->Get(reward.itemId)) << "quest " << quest.id << " pays " << reward.itemId;

    // The check finds what it is for: a quest table paying a sword and experience, a stage paying a sword.
    TemporaryFolder folder;
    std::filesystem::create_directories(folder / "liveops");
    std::filesystem::create_directories(folder / "chapters");
    std::ofstream(folder / "liveops" / "quests.json")
        << R"({"quests": [{"id": "d_kill", "itemRewardId": "exp"}, {"id": "w_kill", "reward": "divinesword_b1"}]})";
    std::ofstream(folder / "liveops" / "idle.json") << R"({"rates": [{"itemId": "exp"}]})";
    std::ofstream(folder / "liveops" / "mail.json") << R"({"daily": [{"itemId": "divinesword_b1"}]})";
    std::ofstream(folder / "chapters" / "one.json") << R"({"drops": [{"itemId": "divinesword_b1"}]})";
    EXPECT_EQ(MisplacedRewards(folder.Path(), *catalogue),
              (std::vector<std::string>{"chapters/one.json: divinesword_b1", "liveops/quests.json: divinesword_b1",
                                        "liveops/quests.json: exp"}));
}

// The newcomer's week: seven days, the first paying an A-tier weapon (the tutorial sends the player there for one),
// each an item of the catalogue drawn with an icon the build extracts, and never experience, which the check-in
// cannot deliver.
TEST_F(ContentTest, TheCheckinCalendarPaysAWeekOfCatalogueItems) {
    ASSERT_EQ(LoadContent(Content::Root()), std::nullopt);
    const std::shared_ptr<const CheckinCalendar> calendar = NewcomerCheckinSystem::ShippedCalendar();
    ASSERT_EQ(calendar->TotalDays(), 7);
    const std::shared_ptr<const ItemDatabase> catalogue = ItemDatabase::Shipped();
    const ItemSO* first = catalogue->Get(calendar->days.front().itemId);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->category, ItemCategory::Equipment);
    EXPECT_EQ(first->equipSlot, EquipSlot::Weapon);
    EXPECT_EQ(first->equipTier, EquipTier::A);
    EXPECT_EQ(calendar->days.front().quantity, 1);
    const std::set<std::string> icons = IconsTheBuildExtracts();
    for (const CheckinReward& day : calendar->days) {
        const ItemSO* item = catalogue->Get(day.itemId);
        EXPECT_TRUE(item) << day.itemId;
        EXPECT_NE(day.itemId, "exp");
        EXPECT_TRUE(icons.contains(day.icon.empty() && item ? item->icon : day.icon)) << day.itemId;
    }

    // A calendar that would pay nothing, or is no calendar, stops the load with its place.
    for (auto [text, said] : {std::pair{R"({"days": [{"itemId": "gold", "displayName": "Gold", "quantity": 0}]})",
                                        "liveops/checkin.json: days[0].quantity"},
                              {R"({"days": []})", "liveops/checkin.json: days"},
                              {R"({"dyas": []})", "liveops/checkin.json: dyas"}}) {
        TemporaryFolder content;
        std::filesystem::create_directories(content / "liveops");
        WriteFile(content / "liveops/checkin.json", text);
        Result<CheckinCalendar> read = NewcomerCheckinSystem::ReadCalendar(content.Path());
        ASSERT_FALSE(read) << text;
        EXPECT_NE(read.error.find(said), std::string::npos) << read.error;
    }
}

// The pantheon climbs through all six gods from floor 1, each god drawn with an icon the build extracts, and every
// floor pays what the stock or the wallet holds, as the server pays it.
TEST_F(ContentTest, ThePantheonClimbsThroughAllSixGods) {
    ASSERT_EQ(LoadContent(Content::Root()), std::nullopt);
    const PantheonLibrary* pantheon = PantheonLibrary::Current();
    ASSERT_TRUE(pantheon);
    const std::set<std::string> icons = IconsTheBuildExtracts();
    std::set<std::string> met;
    for (const PantheonFloorData& floor : pantheon->tower.floors) {
        met.insert(floor.boss);
        EXPECT_FALSE(floor.rewards.empty()) << "floor " << floor.floor;
        EXPECT_FALSE(floor.mechanics.empty()) << "floor " << floor.floor;
        for (const PantheonReward& reward : floor.rewards)
            EXPECT_TRUE(reward.icon.empty() || icons.contains(reward.icon)) << "floor " << floor.floor;
    }
    EXPECT_EQ(met, (std::set<std::string>{"ares", "freyja", "persephone", "themis", "hermes", "skadi"}));
    EXPECT_EQ(pantheon->tower.floors.front().floor, 1);
    for (const PantheonBossDataSO& god : pantheon->gods)
        EXPECT_TRUE(icons.contains(god.avatar)) << god.id << " draws \"" << god.avatar << "\"";
    // The server's table is read afresh, and so is the library it comes from.
    const int32_t top = pantheon->tower.MaxFloor();
    Result<ServerTables> tables = ServerTablesOfContent(Content::Root());
    ASSERT_TRUE(tables) << tables.error;
    ASSERT_FALSE(tables->pantheonPay.floors.empty());
    EXPECT_EQ(tables->pantheonPay.floors.back().floor, top);
}

// What the server mails each day is of the catalogue's items, each pass's gift comes to a pass the stock knows, and
// a gift of experience, which mail cannot deliver, stops the load.
TEST_F(ContentTest, TheDailyMailGiftsAreItemsOfTheCatalogue) {
    ASSERT_EQ(LoadContent(Content::Root()), std::nullopt);
    Result<MailGifts> gifts = LoadMailGifts(Content::Root());
    ASSERT_TRUE(gifts) << gifts.error;
    std::shared_ptr<const ItemDatabase> catalogue = ItemDatabase::Shipped();
    EXPECT_FALSE(gifts->everyone.empty()) << "the daily dungeon tickets";
    for (const auto* list : {&gifts->lifetimePasses, &gifts->monthlyPasses, &gifts->everyone}) {
        for (const MailGift& gift : *list) {
            EXPECT_TRUE(catalogue->Get(gift.itemId)) << gift.name << " mails " << gift.itemId;
            if (!gift.passId.empty()) EXPECT_TRUE(catalogue->Get(gift.passId)) << gift.name << " needs " << gift.passId;
        }
    }

    TemporaryFolder folder;
    std::filesystem::create_directories(folder / "liveops");
    std::ofstream(folder / "liveops" / "mail.json")
        << R"({"everyone":[{"name":"xp","title":"Experience","itemId":"exp","quantity":10}]})";
    Result<MailGifts> refused = LoadMailGifts(folder.Path());
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error, "liveops/mail.json: everyone[0] attaches experience, which mail cannot deliver");
}

// The weekly board rewards that the server mails and the leaderboard window lists are items of the catalogue, in
// places and titles the server can pay; a reward no item is stops the load.
TEST_F(ContentTest, TheWeeklyBoardRewardsAreItemsAndTitlesTheServerCanPay) {
    ASSERT_EQ(LoadContent(Content::Root()), std::nullopt);
    Result<WeeklyRewardTable> table = LoadWeeklyRewards(Content::Root());
    ASSERT_TRUE(table) << table.error;
    EXPECT_FALSE(table->arena.empty());
    EXPECT_FALSE(table->crucible.empty());
    EXPECT_EQ(server::WeeklyRewardProblem(*table), std::nullopt);
    EXPECT_TRUE(std::ranges::any_of(table->arena, [](const WeeklyRewardTier& tier) { return !tier.titleId.empty(); }));

    TemporaryFolder folder;
    std::filesystem::create_directories(folder / "arena");
    std::ofstream(folder / "arena" / "weekly_rewards.json")
        << R"({"arena":[{"rankLabel":"#1","firstRank":1,"lastRank":1,"rewardId":"diamonds","quantity":5}],)"
           R"("crucible":[]})";
    Result<WeeklyRewardTable> refused = LoadWeeklyRewards(folder.Path());
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error, "arena/weekly_rewards.json: arena[0] pays \"diamonds\", which no item is");
}

// The membership ladder's ten packages are sold as its window shows them: once each, for the crystals it names, each
// line an item of the catalogue with an icon the build extracts, and the god-form skin in the last.
TEST_F(ContentTest, TheMembershipPackagesAreSoldAsTheLadderShowsThem) {
    ASSERT_EQ(LoadContent(Content::Root()), std::nullopt);
    const ShopCatalogue* shop = ShopCatalogue::Current();
    ASSERT_TRUE(shop);
    const std::vector<TierDisplay> shown = DivinePanelUI::DefaultTiers();
    ASSERT_EQ(shown.size(), static_cast<size_t>(DIVINE_TIER_COUNT));
    std::shared_ptr<const ItemDatabase> catalogue = ItemDatabase::Shipped();
    const std::set<std::string> icons = IconsTheBuildExtracts();
    for (int32_t tier = 1; tier <= DIVINE_TIER_COUNT; ++tier) {
        const ShopItemSO* package = shop->table.Find(DivinePackageId(tier));
        ASSERT_TRUE(package) << tier;
        EXPECT_EQ(package->itemType, ItemType::Package) << tier;
        EXPECT_EQ(package->currency, CurrencyType::Crystal) << tier;
        EXPECT_EQ(package->price, shown[static_cast<size_t>(tier - 1)].crystalPrice) << tier;
        EXPECT_EQ(package->itemName, shown[static_cast<size_t>(tier - 1)].packageName) << tier;
        EXPECT_EQ(package->maxPurchases, 1) << tier;
        EXPECT_EQ(package->refreshPeriod, RefreshPeriod::None) << tier;
        for (const PackageItem& line : package->packageItems) {
            EXPECT_TRUE(catalogue->Get(line.itemId)) << tier << " packs " << line.itemId;
            EXPECT_TRUE(icons.contains(line.icon)) << tier << " draws " << line.icon;
        }
    }
    const ShopItemSO* last = shop->table.Find(DivinePackageId(DIVINE_TIER_COUNT));
    ASSERT_TRUE(last);
    EXPECT_TRUE(std::ranges::any_of(last->packageItems, [](const PackageItem& line) {
        return line.itemId == "skin_godform" && line.quantity == 1;
    }));
}

// The ladder is ten places over twelve tiers, and its enemies are families and bosses that look apart and between
// them fight in every way the game knows.
TEST_F(ContentTest, TheLadderHasTwelveTiersOfTenPlacesAndEnemiesThatFightInEveryWay) {
    ASSERT_EQ(LoadContent(Content::Root()), std::nullopt);
    const StageLibrary& stages = *StageLibrary::Current();
    ASSERT_EQ(stages.chapters.size(), 120u);
    for (size_t index = 0; index < stages.chapters.size(); ++index) {
        const ChapterDataSO& chapter = stages.chapters[index];
        EXPECT_EQ(chapter.tierIndex, static_cast<int>(index / 10));
        EXPECT_EQ(chapter.chapterIndex % 10, static_cast<int>(index % 10));
        EXPECT_EQ(chapter.chapterName, stages.chapters[index % 10].chapterName) << "the same place in every tier";
        EXPECT_EQ(chapter.totalStages, 10);
        EXPECT_TRUE(chapter.BossTemplate()) << chapter.chapterName;
    }
    EXPECT_EQ(stages.chapters.front().chapterName, "Ashen Causeway");
    int twoBossStages = 0, ownPools = 0;
    std::set<std::string> places, bossFigures, familyFigures;
    for (size_t index = 0; index < 10; ++index) {
        const ChapterDataSO& chapter = stages.chapters[index];
        places.insert(chapter.chapterName);
        for (int stage = 0; stage < chapter.totalStages; ++stage) {
            twoBossStages += chapter.GetBossCount(stage) == 2 ? 1 : 0;
            ownPools += &chapter.GetEnemyPool(stage) != &chapter.normalEnemyPool ? 1 : 0;
        }
    }
    EXPECT_EQ(places.size(), 10u);
    EXPECT_GE(twoBossStages, 2);
    EXPECT_GE(ownPools, 10);

    std::set<std::string> ways;
    for (const auto& [id, kind] : stages.enemies) {
        const EnemyPrefab& body = kind->prefab;
        (kind->isBoss ? bossFigures : familyFigures).insert(body.figure);
        EXPECT_GE(body.colliderRadius, 0.6f) << id;
        if (kind->isBoss) {
            EXPECT_TRUE(kind->HasMechanicNotes()) << id;
            ASSERT_TRUE(kind->bossRewards) << id;
            EXPECT_EQ(kind->bossRewards->size(), 1u) << id;
            // The server pays a boss its gold and experience besides the drop.
            EXPECT_GT(kind->baseGoldReward, 0) << id;
            EXPECT_GT(kind->baseExpReward, 0) << id;
            // What a boss drops goes into the stock: an item of the catalogue that is neither currency nor a piece.
            for (const BossRewardEntry& reward : *kind->bossRewards) {
                const ItemSO* item = ItemDatabase::Shipped()->Get(reward.itemId);
                ASSERT_TRUE(item) << id << " drops " << reward.itemId;
                EXPECT_NE(item->category, ItemCategory::Currency) << id;
                EXPECT_NE(item->category, ItemCategory::Equipment) << id;
            }
            // The arena's markers stand 10 m apart: the boss sees the hero from its own.
            EXPECT_GE(kind->detectRange, 10.0f) << id;
        }
        for (const BossAttackConfig& row : body.bossAttacks)
            EXPECT_GT(row.GetRange(kind->attackRange), kind->StoppingDistance()) << id << " " << row.triggerName;
        bool melee = body.normalDamageTag.IsMelee() && body.bossAttacks.empty();
        bool homing = !body.normalDamageTag.IsMelee() && body.projectileMode == ProjectileMode::Homing;
        bool straight = !body.normalDamageTag.IsMelee() && body.projectileMode == ProjectileMode::Straight;
        for (const BossAttackConfig& row : body.bossAttacks) {
            melee |= !row.useProjectile;
            homing |= row.useProjectile && row.projectileMode == ProjectileMode::Homing;
            straight |= row.useProjectile && row.projectileMode == ProjectileMode::Straight;
        }
        if (melee) ways.insert("melee");
        if (homing) ways.insert("homing");
        if (straight) ways.insert("straight");
        if (body.projectileSlowPercent > 0.0f) ways.insert("slow");
        if (body.onHitBleed.Enabled()) ways.insert("bleed");
        if (body.onHitCurse.Enabled()) ways.insert("curse");
        if (kind->lifeSteal > 0.0f) ways.insert("life steal");
        if (kind->HasDeathExplosion()) ways.insert("death explosion");
        if (kind->evasionChance > 0.0f) ways.insert("evasion");
        if (kind->resistances) ways.insert("resistances");
    }
    EXPECT_GE(familyFigures.size(), 8u) << "families that look apart";
    EXPECT_GE(bossFigures.size(), 10u) << "bosses that look apart";
    EXPECT_EQ(ways, (std::set<std::string>{"bleed", "curse", "death explosion", "evasion", "homing", "life steal",
                                           "melee", "resistances", "slow", "straight"}));
}

// Every kind of piece has its art: a name and an icon the build extracts for each tier, and a frame for each tier. No
// piece of the catalogue is a Divine scythe, which no art and no collection set knows.
TEST_F(ContentTest, EveryKindOfPieceIsNamedAndDrawnInEveryTier) {
    ASSERT_EQ(LoadContent(Content::Root()), std::nullopt);
    const EquipmentArt& art = EquipmentArt::Shipped();
    EXPECT_EQ(art.visuals.size(), 15u);
    const std::set<std::string> icons = IconsTheBuildExtracts();
    std::set<std::string> names;
    for (const auto& visual : art.visuals) {
        for (int tier = 0; tier < 7; ++tier) {
            const auto t = static_cast<EquipTier>(tier);
            EXPECT_TRUE(names.insert(visual->GetName(t)).second) << visual->GetName(t) << " names two pieces";
            EXPECT_TRUE(icons.contains(visual->GetIcon(t)))
                << visual->name << " draws \"" << visual->GetIcon(t) << "\"";
        }
    }
    Object& holder = Object::Create("Visuals");
    auto& config = holder.Add<EquipmentVisualConfig>();
    for (const auto* visual : {&config.divineWeaponVisual, &config.godslayerWeaponVisual, &config.divineStaffVisual,
                               &config.godslayerStaffVisual, &config.godslayerScytheVisual, &config.divineHelmetVisual,
                               &config.godslayerHelmetVisual, &config.divineArmorVisual, &config.godslayerArmorVisual,
                               &config.divineBootsVisual, &config.godslayerBootsVisual, &config.divineBraceletVisual,
                               &config.godslayerBraceletVisual, &config.divineRingVisual, &config.godslayerRingVisual})
        EXPECT_TRUE(*visual);
    for (int slot = 0; slot < EQUIP_SLOT_COUNT; ++slot)
        for (auto affinity : {WeaponAffinity::Divine, WeaponAffinity::Godslayer}) {
            const auto visual = config.GetVisual(static_cast<EquipSlot>(slot), affinity, WeaponType::Sword);
            ASSERT_TRUE(visual);
            EXPECT_EQ(visual->slot, static_cast<EquipSlot>(slot));
            EXPECT_EQ(visual->affinity, affinity) << visual->name;
        }
    ASSERT_TRUE(art.tierFrames);
    for (int tier = 0; tier < 7; ++tier) {
        const auto frame = art.tierFrames->GetFrame(static_cast<EquipTier>(tier));
        ASSERT_TRUE(frame) << tier;
        EXPECT_EQ(frame->edge, EquipTierColor::Get(static_cast<EquipTier>(tier)));
        EXPECT_TRUE(frame->ornament.empty() || icons.contains(frame->ornament)) << frame->ornament;
    }
    for (const ItemSO* item : ItemDatabase::Shipped()->GetByCategory(ItemCategory::Equipment))
        EXPECT_FALSE(item->equipSlot == EquipSlot::Weapon && item->weaponType == WeaponType::Scythe &&
                     item->weaponAffinity == WeaponAffinity::Divine)
            << item->itemId;
}

// Each stage boss pays once. The first chapter's bosses drop the divine souls that the soul stone's first feeding
// asks for (20), since nothing else pays them yet; the later chapters' bosses drop refined stones for the highest
// merges.
TEST_F(ContentTest, EverySkinIsAnItemOfTheCatalogueWithAPictureTheBuildExtracts) {
    ASSERT_EQ(LoadContent(Content::Root()), std::nullopt);
    const std::set<std::string> icons = IconsTheBuildExtracts();
    ASSERT_FALSE(SkinCatalogue::Shipped().empty());
    for (const SkinDefinitionRef& skin : SkinCatalogue::Shipped()) {
        EXPECT_TRUE(ItemDatabase::Shipped()->Get(skin->itemId)) << skin->itemId;
        EXPECT_TRUE(skin->previewImage.empty() || icons.contains(skin->previewImage)) << skin->itemId;
        EXPECT_NE(skin->displayName, SkinDefinition{}.displayName) << skin->itemId;
    }
}

TEST_F(ContentTest, TheFirstBossesPayTheSoulsAndTheLaterOnesTheRefinedStones) {
    Result<ServerTables> tables = ServerTablesOfContent(Content::Root());
    ASSERT_TRUE(tables) << tables.error;
    const BossPayTable* table = &tables->bossPay;
    ASSERT_GE(table->chapters.size(), 10u);
    const auto paid = [&](size_t chapter, std::string_view itemId) {
        int64_t total = 0;
        for (const BossPayBasis& stage : table->chapters[chapter]) {
            const BossPay pay = BossPayFor(stage);
            if (pay.itemId == itemId) total += pay.amount;
        }
        return total;
    };
    EXPECT_GE(paid(0, "divine_soul"), 20);
    int64_t laterSouls = 0, laterRefined = 0;
    // The ladder's first tier; each later tier walks the same places again.
    for (size_t chapter = 1; chapter < 10; ++chapter) {
        laterSouls += paid(chapter, "divine_soul");
        laterRefined += paid(chapter, "refined_stone");
    }
    EXPECT_EQ(laterSouls, 0);
    EXPECT_GT(laterRefined, 0);
}

// Each kind's dungeon costs its own ticket, one a run, and pays what its kind is for, from items of the stock or the
// wallet; the Crucible costs none and has no floors. The Vault's mobs fall fast enough for a hundred kills, and the
// Forge's and the Crucible's targets are plain bodies, since a boss brain neither heals itself nor stands still.
TEST_F(ContentTest, TheDungeonsCostTheirTicketsPayTheirKindsRewardsAndFightWithFittingBodies) {
    ASSERT_EQ(LoadContent(Content::Root()), std::nullopt);
    const DungeonCatalogue& catalogue = *DungeonCatalogue::Current();
    const DungeonEnemyLibrary& bodies = *DungeonEnemyLibrary::Current();
    const std::set<std::string> icons = IconsTheBuildExtracts();
    struct Case {
        const char* id;
        const char* ticket;
        std::vector<std::string> pays;
    };
    for (const auto& [id, ticket, pays] : {Case{"gold_vault", "gold_ticket", {"gold"}},
                                           {"hollow_archives", "skill_ticket", {"skill_fragment", "skill_book"}},
                                           {"ostra_sanctum", "awakening_ticket", {"awakening_stone"}},
                                           {"abyssal_forge", "reforge_ticket", {"reforge_stone"}},
                                           {"crucible", "", {"diamond"}}}) {
        SCOPED_TRACE(id);
        const DungeonCatalogue::DungeonRef dungeon = catalogue.Find(id);
        ASSERT_TRUE(dungeon);
        EXPECT_EQ(dungeon->ticketItemId, ticket);
        EXPECT_EQ(dungeon->ticketCost, 1);
        EXPECT_EQ(dungeon->hasFloors, dungeon->dungeonType != DungeonType::Crucible);
        std::vector<std::string> paid;
        for (const DungeonReward& reward : dungeon->rewards) {
            paid.push_back(reward.itemId);
            EXPECT_TRUE(icons.contains(reward.icon)) << reward.itemId << " draws \"" << reward.icon << "\"";
            EXPECT_NE(ItemDatabase::Shipped()->Get(reward.itemId)->category, ItemCategory::Equipment);
        }
        EXPECT_EQ(paid, pays);
        for (const std::string* picture : {&dungeon->icon, &dungeon->backgroundImage})
            EXPECT_TRUE(icons.contains(*picture)) << "draws \"" << *picture << "\"";
        EXPECT_FALSE(dungeon->title.empty());
        EXPECT_FALSE(dungeon->bossDescription.empty());
    }
    const DungeonCatalogue::DungeonRef vault = catalogue.Find("gold_vault");
    EXPECT_EQ(vault->killTarget, 100);
    EXPECT_LT(vault->baseEnemyHP, DungeonSO{}.baseEnemyHP);
    EXPECT_FALSE(vault->enemyTemplates.empty());
    EXPECT_FALSE(catalogue.Find("crucible")->customFloorText.empty());
    for (const char* boss : {"hollow_archives", "ostra_sanctum"})
        EXPECT_TRUE(bodies.Find(catalogue.Find(boss)->enemyTemplate)->IsBossBrain()) << boss;
    const DungeonEnemyLibrary::BodyRef forge = bodies.Find(catalogue.Find("abyssal_forge")->enemyTemplate);
    EXPECT_TRUE(forge->isStationary);
    EXPECT_FALSE(forge->IsBossBrain());
    EXPECT_FALSE(bodies.Find(catalogue.Find("crucible")->enemyTemplate)->IsBossBrain());
}

// Every kind of special attack is cast by some boss a player meets: a boss of the ladder's chapters, a dungeon's
// boss or a god. Hermes and Skadi carry their mechanics from their bodies, and each boss dungeon has a boss of its own.
TEST_F(ContentTest, EveryKindOfSpecialSitsOnABossAPlayerMeets) {
    ASSERT_EQ(LoadContent(Content::Root()), std::nullopt);
    std::set<SpecialAttackType> cast;
    // Only what is cast counts: a manual special when something forces it (Persephone's detonation, Themis' strike,
    // a trickster step's follow-up), and nothing of Hermes, who takes every frame on the arena's mesh.
    const auto collect = [&cast](const BossSpecialSettings& specials, const GodMechanics& mechanics) {
        if (!specials.useSpecialAttacks || mechanics.hermes) return;
        std::set<SpecialAttackType> forced;
        if (mechanics.persephone) forced.insert(SpecialAttackType::Detonation);
        if (mechanics.themis) forced.insert(SpecialAttackType::JudgmentStrike);
        for (const BossSpecialAttackConfig& record : specials.specialAttacks)
            if (record.active && record.type == SpecialAttackType::TricksterStep)
                forced.insert(record.tricksterFollowUp);
        for (const BossSpecialAttackConfig& record : specials.specialAttacks)
            if (record.active && (!record.manualOnly || forced.contains(record.type))) cast.insert(record.type);
    };
    for (const ChapterDataSO& chapter : StageLibrary::Current()->chapters) {
        for (int stage = 0; stage < chapter.totalStages; ++stage)
            for (const EnemyRef& boss : chapter.GetBossTemplates(stage).value_or(std::vector<EnemyRef>{}))
                collect(boss->prefab.specials, {});
    }
    const DungeonEnemyLibrary& bodies = *DungeonEnemyLibrary::Current();
    std::set<std::string> dungeonBosses;
    for (const DungeonCatalogue::DungeonRef& dungeon : DungeonCatalogue::Current()->dungeons) {
        const DungeonEnemyLibrary::BodyRef body = bodies.Find(dungeon->enemyTemplate);
        ASSERT_TRUE(body) << dungeon->enemyTemplate;
        if (!body->IsBossBrain()) continue;
        dungeonBosses.insert(body->id);
        collect(body->specials, body->mechanics);
    }
    EXPECT_EQ(dungeonBosses, (std::set<std::string>{"archive_keeper", "sanctum_keeper"}));
    for (const PantheonBossDataSO& god : PantheonLibrary::Current()->gods) {
        if (god.bossTemplate.empty()) continue;
        const DungeonEnemyLibrary::BodyRef body = bodies.Find(god.bossTemplate);
        ASSERT_TRUE(body) << god.id << " fights in " << god.bossTemplate;
        collect(body->specials, body->mechanics);
        if (god.id == "hermes") {
            EXPECT_TRUE(body->mechanics.hermes);
            EXPECT_LT(god.moveSpeed, PlayerStats{}.moveSpeed) << "the hero can catch him";
        }
        if (god.id == "skadi") {
            ASSERT_TRUE(body->mechanics.skadi);
            EXPECT_EQ(body->mechanics.skadi->dashAnimTrigger, "Dash");
            EXPECT_FALSE(body->damageTag.IsMelee());
        }
    }
    std::vector<std::string> missing;
    for (int kind = 0; kind < SPECIAL_ATTACK_TYPE_COUNT; ++kind)
        if (!cast.contains(static_cast<SpecialAttackType>(kind)))
            missing.emplace_back(SpecialAttackTypeName(static_cast<SpecialAttackType>(kind)));
    EXPECT_TRUE(missing.empty()) << "no boss casts " << fmt::format("{}", fmt::join(missing, ", "));
}

// A bad file of any kind stops the load with its name under content/ and the fault; a good kind before it does not
// hide it, and one after it is not reached.
TEST_F(ContentTest, ABadFileOfAnyKindStopsTheLoadWithItsNameAndTheFault) {
    struct Case {
        const char* file;
        const char* text;
        const char* said;
    };
    const Case cases[] = {
        {"figures/broken.json", R"({"parts": {"head": {"size": "big"}}})", "figures/broken.json: parts.head.size"},
        {"figures/typo.json", R"({"prats": {}})", "figures/typo.json: prats"},
        {"clips/controllers/broken.json", R"({"states": [{"name": "Idle", "clip": "nobody/idle"}]})",
         "clips/controllers/broken.json"},
        {"effects/broken.json", R"({"puff": {"particles": [{"lifetime": [-1, -1]}]}})", "effects/broken.json"},
        {"effects/bad.json", "{not json", "effects/bad.json"},
        {"sounds/broken.json", R"({"music": {"dirge": {"tempo": 0, "tracks": []}}})",
         "sounds/broken.json: music.dirge.tempo"},
        {"enemies/nobody.json", R"({"prefab": {"figure": "nobody"}})", "enemies/nobody.json: prefab.figure"},
        {"items/broken.json", R"({"items": [{"itemId": "ember", "category": "Gem"}]})",
         "items/broken.json: items[0].category"},
        {"equipment/visuals.json", R"({"visuals": [{"asset": "ringVisual", "slot": "Belt"}]})",
         "equipment/visuals.json: visuals[0].slot"},
        {"skins/broken.json", R"({"skins": [{"itemId": "skin_godform", "effect": "wings"}]})",
         "skins/broken.json: skin 'skin_godform' has the unknown effect 'wings'"},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.file);
        TemporaryFolder content;
        for (const char* kind : {"figures", "clips", "effects", "sounds", "items"})
            std::filesystem::create_directories(content / kind);
        std::filesystem::create_directories((content / bad.file).parent_path());
        WriteFile(content / bad.file, bad.text);
        const std::optional<std::string> failure = LoadContent(content.Path());
        ASSERT_TRUE(failure);
        EXPECT_NE(failure->find(bad.said), std::string::npos) << *failure;
        Engine::Shutdown();
    }

    // The weapons' swings: three steps each, with sounds that exist.
    for (const auto& [text, said] :
         {std::pair{R"({"sword": [{"damageMultiplier": 1}], "staff": [], "scythe": []})", "sword: expected 3 steps"},
          {R"({"sword": [{}, {}, {}], "staff": [{}, {}, {}], "scythe": [{}, {}, {"attackSFX": "kazoo"}]})",
           "no sound \"kazoo\""},
          {R"({"sword": [{}, {}, {"hitCount": 0}], "staff": [{}, {}, {}], "scythe": [{}, {}, {}]})", "sword[2]"}}) {
        TemporaryFolder content;
        std::filesystem::create_directories(content / "weapons");
        WriteFile(content / WeaponAttackSteps::FILE, text);
        const Result<int> loaded = WeaponAttackSteps::Load(content.Path());
        ASSERT_FALSE(loaded) << text;
        EXPECT_NE(loaded.error.find(said), std::string::npos) << loaded.error;
        EXPECT_NE(loaded.error.find(WeaponAttackSteps::FILE), std::string::npos) << loaded.error;
    }
}

// The guild icons are drawn by their names on every guild view, each one its own: a guild's icon id indexes them.
TEST_F(ContentTest, TheGuildIconsAreDistinctIconsTheBuildExtracts) {
    ASSERT_EQ(LoadContent(Content::Root()), std::nullopt);
    const GuildIconSet* set = GuildIconSet::Current();
    ASSERT_NE(set, nullptr);
    const std::set<std::string> icons = IconsTheBuildExtracts();
    std::set<std::string> seen;
    for (const std::string& icon : set->list.icons) {
        EXPECT_TRUE(icons.contains(icon)) << "the guild icons name \"" << icon << "\"";
        EXPECT_TRUE(seen.insert(icon).second) << icon << " stands for two guild icons";
    }
}

// The create panel and the notice editor hold a player to what the server takes, so that no refusal of a length
// reaches one who kept within the inputs.
TEST_F(ContentTest, TheGuildInputsAllowWhatTheServerTakes) {
    ASSERT_EQ(LoadContent(Content::Root()), std::nullopt);
    const GuildContent* guild = GuildContent::Current();
    ASSERT_NE(guild, nullptr);
    const GuildRules& rules = guild->tables.rules;
    EXPECT_EQ(rules.nameMinLength, GuildCreatePanelUI::NAME_MIN_LENGTH);
    EXPECT_EQ(rules.nameMaxLength, GuildCreatePanelUI::NAME_MAX_LENGTH);
    EXPECT_EQ(rules.noticeTitleMaxLength, GuildNoticeEditPanelUI::TITLE_MAX);
    EXPECT_EQ(rules.noticeBodyMaxLength, GuildNoticeEditPanelUI::BODY_MAX);
}

} // namespace
} // namespace ostras
