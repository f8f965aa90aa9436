/*
 * Loads a stage library from a scratch content folder and checks what a good folder yields and how
 * a spoiled one is refused. The fixture writes two enemies, a ladder and two places that load
 * together. The refusal table overwrites one file at a time, expects an error that names the file
 * and the path inside it, and puts the good set back before the next row. Figures and effects come
 * from the shipped content, so the figure, trigger and effect names in the enemy records are held
 * against real data.
 */
#include "game/stage/StageLibrary.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/content/Content.h"
#include "engine/effects/Effects.h"
#include "engine/scene/Engine.h"
#include "tests/host/services/TemporaryFolder.h"

namespace ostras {
namespace {

// No isBoss here, and the cases rely on it: a grunt may stand in normalEnemyPool and summonPool
// but is refused as a boss template.
constexpr const char* GRUNT = R"({"prefab": {"figure": "goblin"}, "attackRange": 2})";
// A boss without specials of its own. Cases that need some replace the whole file.
constexpr const char* CHIEF = R"({"isBoss": true, "prefab": {"figure": "goblin_warchief"}, "attackRange": 2})";
// Three tiers over two places make six chapters, numbered tier by tier: road 0, wood 1, road 2,
// wood 3, road 4, wood 5.
constexpr const char* LADDER = R"({"tiers": 3, "places": ["road", "wood"]})";
// Stage 0 has an override with an empty list, which falls back to the default chief. Stage 1 names
// the chief twice, so its count of two comes from a repeat and not from two different enemies.
constexpr const char* ROAD = R"({"chapterName": "Road", "normalEnemyPool": ["grunt"], "defaultBossTemplate": "chief",
    "stageBossOverrides": [{"bossTemplates": []}, {"bossTemplates": ["chief", "chief"]}]})";
// Names no boss at all, which still loads; the chapter then answers null for its boss template.
constexpr const char* WOOD = R"({"chapterName": "Wood", "normalEnemyPool": ["grunt"]})";

/// The shipped figures and effects, and a scratch folder of chapters and enemies that each case spoils.
class StageLibraryTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Animation::Load(Content::Root()));
        ASSERT_TRUE(Effects::Load(Content::Root()));
        // SetUp also runs in the middle of a test to undo a spoiled file, so its steps must bear
        // repeating: folders that exist already are accepted and all five files are written again.
        std::filesystem::create_directories(content / "enemies");
        std::filesystem::create_directories(content / "chapters/places");
        Write("enemies/grunt.json", GRUNT);
        Write("enemies/chief.json", CHIEF);
        Write("chapters/ladder.json", LADDER);
        Write("chapters/places/road.json", ROAD);
        Write("chapters/places/wood.json", WOOD);
    }
    void TearDown() override { Engine::Shutdown(); }

    void Write(const char* file, std::string_view text) const { WriteFile(content / file, text); }

    // gtest builds a new fixture for each test, so a file spoiled in one test is not seen by
    // another.
    TemporaryFolder content;
};

TEST_F(StageLibraryTest, RepeatsThePlacesOverTheTiersInTheLaddersOrder) {
    Result<const StageLibrary*> loaded = StageLibrary::Load(content.Path());
    ASSERT_TRUE(loaded) << loaded.error;
    // The first star opens the Result, the second follows the pointer it holds.
    const StageLibrary& library = **loaded;
    ASSERT_EQ(library.chapters.size(), 6u);
    // Chapter 3 is tier 1 × 2 places + place 1, the second round's wood.
    EXPECT_EQ(library.chapters[3].chapterName, "Wood");
    EXPECT_EQ(library.chapters[3].tierIndex, 1);
    EXPECT_EQ(library.chapters[3].chapterIndex, 3);
    EXPECT_EQ(library.chapters[4].place, "road");
    EXPECT_EQ(library.chapters[4].GetBossCount(1), 2);
    // Compares identity: the chapter must refer to the very enemy that the library finds by its
    // id.
    EXPECT_EQ(library.chapters[4].GetBossTemplate(0), library.FindEnemy("chief"));
    EXPECT_EQ(library.chapters[1].BossTemplate(), nullptr);
    // A load that succeeds also makes its library the current one.
    EXPECT_EQ(StageLibrary::Current(), &library);
}

TEST_F(StageLibraryTest, RefusesWhatWouldFailInPlayWithTheFileAndThePlace) {
    struct Case {
        const char* file;
        const char* text;
        // A fragment looked for anywhere in the error, so a row fixes the file, the path and
        // sometimes the start of the reason, but not the full wording.
        const char* said;
    };
    // Each row spoils a single file and leaves the rest good. List places in the paths count from
    // zero, so specialAttacks.1.type is the type of the second record and places.1 is the "lake"
    // that has no file.
    const Case cases[] = {
        {"enemies/grunt.json", R"({"prefab": {"figure": "goblin", "colliderRadius": 0.4}})",
         "enemies/grunt.json: prefab.colliderRadius"},
        {"enemies/grunt.json",
         R"({"prefab": {"figure": "goblin", "bossAttacks": [{"attackRange": 1.7}]}, "attackRange": 2})",
         "enemies/grunt.json: prefab.bossAttacks.0.attackRange"},
        {"enemies/grunt.json", R"({"prefab": {"figure": "goblin", "normalDamageTag": {"range": "Ranged"}}})",
         "enemies/grunt.json: prefab.projectilePrefab"},
        {"enemies/grunt.json",
         R"({"prefab": {"figure": "goblin", "onHitBleed": {"chance": 1, "statusVFX": "nothing"}}})",
         "enemies/grunt.json: prefab.onHitBleed.statusVFX"},
        {"enemies/chief.json", R"({"isBoss": true, "prefab": {"figure": "goblin"},
            "bossRewards": [{"itemId": "gold"}, {"itemId": "diamond"}]})",
         "enemies/chief.json: bossRewards"},
        {"enemies/grunt.json",
         R"({"prefab": {"figure": "goblin", "specials": {"useSpecialAttacks": true}}, "attackRange": 2})",
         "enemies/grunt.json: prefab.specials: only a boss"},
        {"enemies/chief.json", R"({"isBoss": true, "attackRange": 2, "prefab": {"figure": "goblin_warchief",
            "specials": {"specialAttacks": [{"type": "AOE", "animTrigger": ""}, {"type": "MirrorImage"}]}}})",
         "enemies/chief.json: prefab.specials.specialAttacks.1.type: MirrorImage needs a dungeon body"},
        {"enemies/chief.json", R"({"isBoss": true, "attackRange": 2, "prefab": {"figure": "goblin_warchief",
            "specials": {"specialAttacks": [{"type": "Slash", "animTrigger": "", "slashRange": 1.8}]}}})",
         "enemies/chief.json: prefab.specials.specialAttacks.0.slashRange: 1.8 does not reach past"},
        {"enemies/chief.json", R"({"isBoss": true, "attackRange": 2, "prefab": {"figure": "goblin_warchief",
            "specials": {"specialAttacks": [{"type": "AOE", "animTrigger": "Slam"}]}}})",
         "enemies/chief.json: prefab.specials.specialAttacks.0.animTrigger: no trigger \"Slam\""},
        // The drain holds its clip with a bool, which a trigger cannot do.
        {"enemies/chief.json", R"({"isBoss": true, "attackRange": 2, "prefab": {"figure": "goblin_warchief",
            "specials": {"specialAttacks": [{"type": "SoulDrain", "animTrigger": "",
                "soulDrainAnimTrigger": "Attack1"}]}}})",
         "enemies/chief.json: prefab.specials.specialAttacks.0.soulDrainAnimTrigger: no bool \"Attack1\""},
        {"enemies/chief.json", R"({"isBoss": true, "attackRange": 2, "prefab": {"figure": "goblin_warchief",
            "specials": {"specialAttacks": [{"type": "AOE", "animTrigger": "Attack1", "aoeCircleVFX": "nothing"}]}}})",
         "enemies/chief.json: prefab.specials.specialAttacks.0.aoeCircleVFX: no effect \"nothing\""},
        {"enemies/chief.json", R"({"isBoss": true, "attackRange": 2, "prefab": {"figure": "goblin_warchief",
            "specials": {"specialAttacks": [{"type": "AOE", "animTrigger": "", "castSFX": "nothing"}]}}})",
         "enemies/chief.json: prefab.specials.specialAttacks.0.castSFX: no sound"},
        {"enemies/chief.json", R"({"isBoss": true, "attackRange": 2, "prefab": {"figure": "goblin_warchief",
            "specials": {"specialAttacks": [{"type": "Summon", "animTrigger": "", "summonPool": ["grunt", "chief"]}]}}})",
         "enemies/chief.json: prefab.specials.specialAttacks.0.summonPool.1: no common enemy \"chief\""},
        {"chapters/ladder.json", R"({"places": ["road", "lake"]})", "chapters/ladder.json: places.1"},
        {"chapters/places/wood.json", R"({"normalEnemyPool": ["grunt", "ghost"]})",
         "chapters/places/wood.json: normalEnemyPool.1"},
        {"chapters/places/wood.json", R"({"normalEnemyPool": ["grunt"], "defaultBossTemplate": "grunt"})",
         "chapters/places/wood.json: defaultBossTemplate.0: \"grunt\" is not a boss"},
        {"chapters/places/wood.json",
         R"({"normalEnemyPool": ["grunt"], "stageBossOverrides": [{"bossTemplates": ["chief", "chief", "chief"]}]})",
         "chapters/places/wood.json: stageBossOverrides.0.bossTemplates"},
        {"chapters/places/wood.json", R"({"normalEnemyPool": []})", "chapters/places/wood.json: normalEnemyPool"},
        {"chapters/places/wood.json", R"({"normalEnemyPool": ["grunt"], "look": {"props": [{"spacing": 7}]}})",
         "chapters/places/wood.json: look.props.0.spacing"},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.file);
        Write(bad.file, bad.text);
        Result<const StageLibrary*> loaded = StageLibrary::Load(content.Path());
        // An assertion that stops the test, because the next line reads an error that only a
        // refused load has.
        ASSERT_FALSE(loaded);
        EXPECT_NE(loaded.error.find(bad.said), std::string::npos) << loaded.error;
        // Puts the good files back. Without this the next row would load with two spoiled files
        // and might be told of the earlier one.
        SetUp();
    }

    // An inactive record is never cast, so nothing of it is held against the boss.
    Write("enemies/chief.json", R"({"isBoss": true, "attackRange": 2, "prefab": {"figure": "goblin_warchief",
        "specials": {"useSpecialAttacks": true, "specialAttacks": [{"type": "AOE", "animTrigger": "Attack2"},
            {"type": "MirrorImage", "active": false, "animTrigger": "Vanish"},
            {"type": "Summon", "animTrigger": "", "summonPool": ["grunt"]},
            {"type": "SoulDrain", "animTrigger": "SpecialSoulDrain"}]}}})");
    // The counterpart of the table: triggers the figure has, a pool of common enemies only, and a
    // MirrorImage that was refused above while active but passes here because it is switched off.
    Result<const StageLibrary*> loaded = StageLibrary::Load(content.Path());
    ASSERT_TRUE(loaded) << loaded.error;
    // The inactive record is kept in the list, so the records after it do not move up.
    EXPECT_EQ((*loaded)->FindEnemy("chief")->prefab.specials.specialAttacks.size(), 4u);
}

} // namespace
} // namespace ostras
