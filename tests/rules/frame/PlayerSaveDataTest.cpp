/*
 * Pins down the JSON form of a player's save record: which keys it writes and in what order, which
 * defaults it holds, and what survives reading it back. FullRecord builds one record from extreme
 * values; the round-trip test writes it, reads it through ReadOrFail and writes it again. Other
 * tests work from default records or short hand-written JSON, covering missing keys, unknown keys,
 * nulls and values of the wrong type. The last one leaves JSON aside and checks the times that
 * CreateNew and MarkUpdated stamp.
 */
#include "rules/frame/PlayerSaveData.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace ostras {
namespace {

// The ends of both integer ranges. Fields set to them show up a number that is narrowed or wraps
// on its way through JSON.
constexpr int64_t MIN_LONG = std::numeric_limits<int64_t>::min();
constexpr int64_t MAX_LONG = std::numeric_limits<int64_t>::max();
constexpr int32_t MIN_INT = std::numeric_limits<int32_t>::min();
constexpr int32_t MAX_INT = std::numeric_limits<int32_t>::max();

/// A record in which every field differs from its default and every nested record is there and filled.
PlayerSaveData FullRecord() {
    // Starts from the defaults and overwrites field by field, so a field added to the record later
    // keeps its default here until it gets a line of its own, and the round trip proves little
    // about it until then.
    PlayerSaveData record;
    record.saveVersion = 3;
    record.lastSaveTime = "2026-12-28T09:00:00.1234567Z";
    record.playerId = "9b2f6c1e-3d4a-4f0b-8e21-5a7c9d0e1f23";
    // Letters outside ASCII, quotes and a line break: the writer has to escape the quotes and the
    // newline, and the reader has to undo that without harming the other bytes.
    record.heroName = "Véra \"Ω\"\n#7";
    record.uid = "P-77";
    record.chapter = 4;
    record.stage = 9;
    record.tutorialCompleted = true;
    record.autoAttack = true;
    record.autoTutorialDone = true;
    record.level = MAX_INT;
    record.combatPower = MAX_LONG;
    record.currentExp = MIN_LONG;
    record.gold = 9'007'199'254'740'993; // 2^53 + 1: lost by anything that passes through a double
    record.diamond = -1;
    record.crystal = MAX_LONG - 1;
    record.crucibleBestDamage = MIN_LONG + 1;
    // 0.1 and 1/3 have no exact binary form, so they come back equal only if the text carries
    // enough digits; nine significant ones are enough for a float.
    record.attack = 0.1f;
    record.attackSpeed = 1.0f / 3.0f;
    // 1e-38 already lies below the smallest normal float, about 1.18e-38, and expBonusPercent
    // further down takes the smallest float above zero. Flushing such numbers to zero would change
    // the record.
    record.critChance = 1e-38f;
    record.maxHP = std::numeric_limits<float>::max();
    record.moveSpeed = -0.0f;
    record.godslayerScytheDmgIncrease = 123'456.79f;
    record.expBonusPercent = std::numeric_limits<float>::denorm_min();
    record.skillSystemLevel = 12;
    record.skillPoints = MIN_INT;
    record.breakthroughBooks = 5;
    record.activeSkillLevels = std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7};
    // An empty list, not an absent one: this is written as [], while a list left unset is written
    // as null.
    record.staffSkillLevels = std::vector<int32_t>{};
    record.swordEquippedSkills = std::vector<int32_t>{0, -1, 3, 5};
    record.ownedTitles = std::vector<std::string>{"mortal", "demigod"};
    // Set but empty, which differs from the unset default that is written as null.
    record.activeTitle = "";
    record.equippedSkinId = "god_form";
    record.attributePoints = 2;
    record.attributeLevels = std::vector<int32_t>{MAX_INT, MIN_INT};
    record.characterUpgradeLevels = std::vector<int32_t>{10, 20, 30, 40, 50, 60};
    record.passiveRanks = std::vector<int32_t>(12, 1);
    record.questData = QuestSaveData{.dailyResetDate = "2026-12-28",
                                     .weeklyResetDate = "2026-12-28",
                                     .progressKeys = {"d_kill", "w_kill"},
                                     .progressValues = {50, 999},
                                     .claimedQuests = {"d_login"},
                                     .claimedMilestones = {"d_ms_20", "w_ms_100"},
                                     .dailyPoints = 40,
                                     .weeklyPoints = 110};
    // These lists are shorter than the six entries of a default record, and weaponType has just
    // one, so the reader must take each length from the text instead of filling a fixed six.
    record.equippedData = EquipmentSaveData{
        .hasItem = {true, false, true},
        .gradeIndex = {27, 0, 13},
        .enhanceLevel = {50, 0, 7},
        .affinity = {WeaponAffinity::Divine, WeaponAffinity::None, WeaponAffinity::Godslayer},
        .weaponType = {WeaponType::Scythe},
    };
    record.inventoryData = InventorySaveData{.reforgeStones = MAX_LONG,
                                             .slots = {EquipSlot::Weapon, EquipSlot::Ring},
                                             .grades = {13, 23},
                                             .quantities = {3, 0},
                                             .enhanceLevels = {1, 40},
                                             .affinities = {WeaponAffinity::Divine, WeaponAffinity::Godslayer},
                                             .weaponTypes = {WeaponType::Staff, WeaponType::Sword},
                                             .failKeys = {"0_1_1_13"},
                                             .failValues = {4},
                                             .attemptKeys = {"0_1_1_13", "5_2_0_23"},
                                             .attemptValues = {9, MAX_INT}};
    record.gachaData = GachaSaveData{.freeSummonDateKey = "2026-12-28",
                                     .freeSummonsUsed = 2,
                                     .summonLevel = 11,
                                     .summonExp = 60'000,
                                     .buffBonus = 2,
                                     .hasLifetimePass = true,
                                     .monthlyPassExpiry = 1'798'761'600,
                                     .typeKeys = {SummonType::All, SummonType::Boots},
                                     .typeSummons = {12'000, 7},
                                     .typeBonusLevels = {9, 0},
                                     .typeRepeatCounters = {5999, 0}};
    record.itemInventoryData = ItemInventorySaveData{.itemIds = {"divine_soul", "sigil_ticket", "zero"},
                                                     .quantities = {MAX_LONG, MIN_LONG, 0}};
    record.awakeningData = AwakeningSaveData{
        .statLevels = {200, 1, 2, 3, 4}, .rankIndex = 5, .backSlotHidden = true, .headSlotHidden = true};
    record.awakeningPath = 1;
    record.dungeonProgress =
        DungeonProgressSaveData{.dungeonIds = {"gold_vault", "crucible"}, .highestFloors = {120, 1}};
    // Preset 3 gets only slot2, and in it opt0 and opt3, so the gap between them is tested too:
    // opt1 and opt2 must come back absent. Of the legacy slots, slot5 is set and the others stay
    // absent.
    EquipOptionSaveData options{.activePreset = 3};
    EquipOptionPreset preset;
    preset.slot2.opt0 =
        OptionSaveEntry{.rolled = true, .attribute = OptionAttribute::Block, .tier = OptionTier::SSS, .locked = true};
    // Present although not rolled: an entry whose rolled is false must not be taken for an absent
    // line.
    preset.slot2.opt3 = OptionSaveEntry{.attribute = OptionAttribute::MoveSpeed, .tier = OptionTier::C};
    // Comes after both option lines are filled in, because preset is a separate object and later
    // changes to it would not reach options.
    options.SetPreset(3, preset);
    options.slot5 = SlotOptionsSaveData{.opt1 = OptionSaveEntry{.rolled = true, .attribute = OptionAttribute::Evasion}};
    record.equipOptions = options;
    record.runeData =
        RuneSaveData{.runes = {{.type = RuneType::Vital, .rarity = RuneRarity::Legend, .level = 200, .shards = MAX_INT},
                               {.type = RuneType::CritDamage, .rarity = RuneRarity::Common, .level = 1, .shards = 0}},
                     .slot0 = "24_3",
                     .slot5 = "1_0"};
    record.sigilGachaData = SigilGachaSaveData{.pinnedTypes = {RuneType::AttackPower, RuneType::GodslayerStaff},
                                               .lockedType = RuneType::GodslayerStaff,
                                               .pityCounter = 9};
    record.soulStoneData = SoulStoneSaveData{.level = 500, .currentExp = 241, .totalRolls = MAX_LONG};
    record.shopData = ShopSaveData{.itemIds = {"old_entry"}, .counts = {3}};
    // Ticks at the top of the calendar and just below zero. Both must pass as plain 64-bit
    // numbers, with no check against the range of real dates.
    record.shrineData = ShrineSaveData{
        .level = 1000, .currentExp = 99, .lastActivatedTicks = DateTime::MAX_TICKS, .lastExpClaimTicks = -1};
    record.checkinData = CheckinSaveData{.claimed = {true, false, true}, .firstLoginDate = "2026-12-21"};
    record.idleRewardData = IdleRewardSaveData{.lastClaimTicks = MIN_LONG};
    record.pantheonHighestCleared = 30;
    record.tutorialQuestIndex = 28;
    record.tutorialQuestCompleted = true;
    record.tutorialCounter = MAX_LONG;
    record.createdAt = MIN_LONG;
    record.updatedAt = MAX_LONG;
    return record;
}

// Reports a failed read with EXPECT, because ASSERT works only in functions that return void. It
// then hands back a default record, so the calling test goes on and its later checks may fail too;
// the first message names the cause.
PlayerSaveData ReadOrFail(const std::string& text) {
    Result<PlayerSaveData> record = json::Read<PlayerSaveData>(text);
    EXPECT_TRUE(record) << record.error;
    return record ? *record : PlayerSaveData{};
}

} // namespace

// Adding a field in the middle of the record moves the index of every later key, so both the count
// and the places below have to follow.
TEST(PlayerSaveData, DefaultRecordWritesEveryKeyInDeclarationOrder) {
    Result<std::string> text = json::Write(PlayerSaveData{});
    ASSERT_TRUE(text) << text.error;
    Result<json::Value> document = json::Parse(*text);
    ASSERT_TRUE(document) << document.error;
    auto keys = document->Keys();
    // Has to stop the test on failure: the loop below indexes keys up to 100 and would read past
    // the end of a shorter list.
    ASSERT_EQ(keys.size(), 101u);

    struct Place {
        size_t index;
        const char* key;
    };
    // The first element names its type so that the compiler can deduce the list; the rest can then
    // be bare braces.
    for (auto [index, key] : {Place{0, "saveVersion"},
                              {1, "lastSaveTime"},
                              {2, "playerId"},
                              {3, "heroName"},
                              {4, "uid"},
                              {16, "crucibleBestDamage"},
                              {17, "attack"},
                              {35, "godslayerScytheDmgIncrease"},
                              {58, "expBonusPercent"},
                              {59, "skillSystemLevel"},
                              {66, "activeSkillLevels"},
                              {78, "questData"},
                              {84, "awakeningData"},
                              {85, "awakeningPath"},
                              {95, "pantheonHighestCleared"},
                              {96, "tutorialQuestIndex"},
                              {97, "tutorialQuestCompleted"},
                              {98, "tutorialCounter"},
                              {99, "createdAt"},
                              {100, "updatedAt"}})
        EXPECT_EQ(keys[index], key) << "at " << index;

    // The three texts that start as null, the ten lists and the fifteen nested records: nothing else.
    size_t nulls = 0;
    for (const json::Value& value : document->Items()) nulls += value.IsNull() ? 1 : 0;
    // 3 + 10 + 15 = 28. A new optional field that starts unset raises this number.
    EXPECT_EQ(nulls, 28u);
    const json::Value& record = *document;
    EXPECT_EQ(record["saveVersion"].AsInt64(), 1);
    EXPECT_EQ(record["heroName"].AsString(), "Zorvane#1");
    // uid and equippedSkinId start as empty text, activeTitle as null. The two kinds of default
    // look different in the text and are not interchangeable.
    EXPECT_EQ(record["uid"].AsString(), "");
    EXPECT_EQ(record["equippedSkinId"].AsString(), "");
    EXPECT_EQ(record["level"].AsInt64(), 1);
    EXPECT_EQ(record["skillSystemLevel"].AsInt64(), 1);
    EXPECT_EQ(record["critChance"].AsFloat(), 0.05f);
    EXPECT_EQ(record["maxHP"].AsFloat(), 3000.0f);
    EXPECT_TRUE(record["activeTitle"].IsNull());
    EXPECT_TRUE(record["idleRewardData"].IsNull());
}

// Writes the nested records on their own, since a default save has null in their places and would
// not show their keys. Comparing whole texts fixes key order, defaults and the lack of spaces at
// once.
TEST(PlayerSaveData, NestedRecordsWriteTheirOwnKeysAndDefaults) {
    struct Case {
        Result<std::string> written;
        const char* expected;
    };
    // The writes run while this array is built, so a failed one is kept as a Result and reported
    // when the loop reaches it. Enum values are expected as numbers, not names: Bleed as 22, Epic
    // as 2, MoveSpeed as 31.
    Case cases[] = {
        {json::Write(EquipmentSaveData{}),
         R"({"hasItem":[false,false,false,false,false,false],"gradeIndex":[0,0,0,0,0,0],)"
         R"("enhanceLevel":[0,0,0,0,0,0],"affinity":[0,0,0,0,0,0],"weaponType":[0,0,0,0,0,0]})"},
        {json::Write(InventorySaveData{}),
         R"({"reforgeStones":0,"slots":[],"grades":[],"quantities":[],"enhanceLevels":[],"affinities":[],)"
         R"("weaponTypes":[],"failKeys":[],"failValues":[],"attemptKeys":[],"attemptValues":[]})"},
        {json::Write(GachaSaveData{}),
         R"({"freeSummonDateKey":"","freeSummonsUsed":0,"summonLevel":1,"summonExp":0,"buffBonus":0,)"
         R"("hasLifetimePass":false,"monthlyPassExpiry":0,"typeKeys":[],"typeSummons":[],"typeBonusLevels":[],)"
         R"("typeRepeatCounters":[]})"},
        {json::Write(QuestSaveData{}),
         R"({"dailyResetDate":"","weeklyResetDate":"","progressKeys":[],"progressValues":[],"claimedQuests":[],)"
         R"("claimedMilestones":[],"dailyPoints":0,"weeklyPoints":0})"},
        {json::Write(AwakeningSaveData{}),
         R"({"statLevels":[0,0,0,0,0,0],"rankIndex":0,"backSlotHidden":false,"headSlotHidden":false})"},
        {json::Write(RuneSaveData{.runes = {{.type = RuneType::Bleed, .rarity = RuneRarity::Epic}}}),
         R"({"runes":[{"type":22,"rarity":2,"level":0,"shards":0}],"slot0":"","slot1":"","slot2":"","slot3":"",)"
         R"("slot4":"","slot5":""})"},
        {json::Write(SlotOptionsSaveData{.opt2 = OptionSaveEntry{.attribute = OptionAttribute::MoveSpeed}}),
         R"({"opt0":null,"opt1":null,"opt2":{"rolled":false,"attribute":31,"tier":0,"locked":false},"opt3":null})"},
        {json::Write(SoulStoneSaveData{}), R"({"level":1,"currentExp":0,"totalRolls":0})"},
        {json::Write(ShrineSaveData{}), R"({"level":0,"currentExp":0,"lastActivatedTicks":0,"lastExpClaimTicks":0})"},
        {json::Write(SigilGachaSaveData{}), R"({"pinnedTypes":[],"lockedType":0,"pityCounter":0})"},
        {json::Write(CheckinSaveData{}), R"({"claimed":[],"firstLoginDate":""})"},
        {json::Write(DungeonProgressSaveData{}), R"({"dungeonIds":[],"highestFloors":[]})"},
        {json::Write(ItemInventorySaveData{}), R"({"itemIds":[],"quantities":[]})"},
        {json::Write(ShopSaveData{}), R"({"itemIds":[],"counts":[]})"},
        {json::Write(IdleRewardSaveData{}), R"({"lastClaimTicks":0})"},
    };
    for (const auto& [written, expected] : cases) {
        ASSERT_TRUE(written) << written.error;
        EXPECT_EQ(*written, expected);
    }

    // Built in loops because five presets of six slots repeat the same empty slot thirty times. A
    // preset holds its slots directly, so an untouched one is written as an object of four nulls,
    // while the legacy slots after the presets can be absent and are written as null.
    Result<std::string> options = json::Write(EquipOptionSaveData{});
    ASSERT_TRUE(options) << options.error;
    std::string emptySlot = R"({"opt0":null,"opt1":null,"opt2":null,"opt3":null})";
    std::string emptyPreset = "{";
    // Slot 0 goes without a comma and slots 1 to 5 put one in front, so none is left over before
    // the closing brace.
    for (int slot = 0; slot < 6; ++slot)
        emptyPreset += (slot ? ",\"slot" : "\"slot") + std::to_string(slot) + "\":" + emptySlot;
    emptyPreset += "}";
    std::string expected = R"({"activePreset":0)";
    // Here each part can begin with a comma, since activePreset already stands before them.
    for (int preset = 0; preset < 5; ++preset) expected += ",\"preset" + std::to_string(preset) + "\":" + emptyPreset;
    for (int slot = 0; slot < 6; ++slot) expected += ",\"slot" + std::to_string(slot) + "\":null";
    EXPECT_EQ(*options, expected + "}");
}

TEST(PlayerSaveData, FullRecordReadsBackIdentical) {
    PlayerSaveData original = FullRecord();
    Result<std::string> text = json::Write(original);
    ASSERT_TRUE(text) << text.error;
    // Looks at the digits in the text itself: a round trip alone would not tell plain decimals
    // from quoted numbers or another notation that the reader also understands.
    EXPECT_NE(text->find(R"("combatPower":9223372036854775807,"currentExp":-9223372036854775808,)"
                         R"("gold":9007199254740993,)"),
              std::string::npos)
        << *text;

    PlayerSaveData copy = ReadOrFail(*text);
    EXPECT_EQ(copy, original);
    // -0.0 == 0.0 is true, so the comparison above would pass even with the minus sign lost.
    EXPECT_TRUE(std::signbit(copy.moveSpeed));
    EXPECT_EQ(copy.expBonusPercent, std::numeric_limits<float>::denorm_min());
    // Present but empty stays present, and an absent option line stays absent.
    ASSERT_TRUE(copy.staffSkillLevels);
    EXPECT_TRUE(copy.staffSkillLevels->empty());
    EXPECT_FALSE(copy.scytheSkillLevels);
    EXPECT_FALSE(copy.equipOptions->GetPreset(3)->GetSlot(2)->opt1);
    EXPECT_TRUE(copy.equipOptions->GetLegacySlot(5));
    EXPECT_FALSE(copy.equipOptions->GetLegacySlot(4));

    // A second write must give the same text byte for byte, which also catches differences that ==
    // lets through.
    Result<std::string> again = json::Write(copy);
    ASSERT_TRUE(again) << again.error;
    EXPECT_EQ(*again, *text);
}

TEST(PlayerSaveData, UnknownKeysAreSkippedAndMissingOnesKeepTheirDefaults) {
    // An empty object is a valid save, so one that lacks keys added since it was written still
    // loads.
    EXPECT_EQ(ReadOrFail("{}"), PlayerSaveData{});

    // Null has two effects here: heroName keeps its default name, while activeTitle and runeData,
    // which may be absent, become absent. The unknown addedLater holds a list with an object
    // inside, so skipping it means passing over the whole value and still finding uid after it.
    PlayerSaveData record = ReadOrFail(R"({"saveVersion":7,"addedLater":{"deep":[1,{"x":null}]},"uid":"P-1",)"
                                       R"("heroName":null,"ownedTitles":[],"activeTitle":null,"attack":3,)"
                                       R"("equippedData":{"hasItem":[true],"skin":"x"},"soulStoneData":{},)"
                                       R"("gachaData":{"summonExp":40,"typeKeys":[6,0]},"runeData":null})");
    EXPECT_EQ(record.saveVersion, 7);
    EXPECT_EQ(record.uid, "P-1");
    EXPECT_EQ(record.heroName, "Zorvane#1");
    EXPECT_EQ(record.attack, 3.0f);
    EXPECT_EQ(record.attackSpeed, 1.0f);
    EXPECT_EQ(record.level, 1);
    EXPECT_FALSE(record.playerId);
    EXPECT_EQ(record.ownedTitles, std::vector<std::string>{});
    EXPECT_FALSE(record.activeTitle);
    EXPECT_FALSE(record.runeData);
    EXPECT_FALSE(record.questData);

    ASSERT_TRUE(record.equippedData);
    // A list in the text replaces the default one whole: one entry in, one entry out, not one
    // entry laid over six defaults. gradeIndex is missing from the text and keeps its six zeros.
    EXPECT_EQ(record.equippedData->hasItem, std::vector<bool>{true});
    EXPECT_EQ(record.equippedData->gradeIndex, std::vector<int32_t>(6, 0));
    // An empty object makes the nested record present with its defaults, while a missing key, as
    // with questData, leaves it absent.
    ASSERT_TRUE(record.soulStoneData);
    EXPECT_EQ(*record.soulStoneData, SoulStoneSaveData{});
    ASSERT_TRUE(record.gachaData);
    EXPECT_EQ(record.gachaData->summonLevel, 1);
    EXPECT_EQ(record.gachaData->summonExp, 40);
    // Numbers turn back into enum values in the order given, 6 to Boots and 0 to All. The extra
    // parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(record.gachaData->typeKeys, (std::vector<SummonType>{SummonType::Boots, SummonType::All}));
}

// One bad value refuses the whole save. The error begins with the way from the root to that value:
// keys joined by dots, list positions counted from 0 in brackets.
TEST(PlayerSaveData, AWrongTypeInANestedRecordFailsNamingItsPath) {
    struct Case {
        const char* text;
        const char* path;
    };
    // "SS" fails because an enum must be a number, 3000000000 because it is above the 32-bit limit
    // of 2147483647, and the 1 in claimed because it is no substitute for true. In the last text
    // the null at position 1 is let through, so the path names position 2.
    for (auto [text, path] : {
             Case{R"({"equipOptions":{"preset2":{"slot4":{"opt1":{"tier":"SS"}}}}})",
                  "equipOptions.preset2.slot4.opt1.tier: "},
             {R"({"runeData":{"runes":[{},{"level":1.5}]}})", "runeData.runes[1].level: "},
             {R"({"itemInventoryData":{"quantities":[1,"2"]}})", "itemInventoryData.quantities[1]: "},
             {R"({"awakeningData":{"statLevels":[0,3000000000]}})", "awakeningData.statLevels[1]: "},
             {R"({"questData":{"claimedQuests":"d_login"}})", "questData.claimedQuests: "},
             {R"({"checkinData":{"claimed":[true,1]}})", "checkinData.claimed[1]: "},
             {R"({"shrineData":[]})", "shrineData: "},
             {R"({"activeSkillLevels":[1,null,"3"]})", "activeSkillLevels[2]: "},
         }) {
        Result<PlayerSaveData> record = json::Read<PlayerSaveData>(text);
        ASSERT_FALSE(record) << text;
        // Only the start is compared, so the wording after the path may change. The colon and
        // space at the end of path make sure the reported path stops there instead of going
        // deeper.
        EXPECT_TRUE(record.error.starts_with(path)) << record.error;
    }
}

TEST(PlayerSaveData, CreateNewAndMarkUpdatedStampTheGivenTime) {
    // A tick is 100 nanoseconds: 123 ms are 1,230,000 ticks, and 4,567 more give the seven
    // decimals .1234567 expected below.
    DateTime created = DateTime::FromCalendar(2026, 1, 2, 3, 4, 5, 123)->AddTicks(4567);
    Guid id = *Guid::Parse("9B2F6C1E-3D4A-4F0B-8E21-5A7C9D0E1F23");
    PlayerSaveData record = PlayerSaveData::CreateNew(created, id);
    // The id was parsed from capitals and is stored in lower case.
    EXPECT_EQ(record.playerId, "9b2f6c1e-3d4a-4f0b-8e21-5a7c9d0e1f23");
    EXPECT_EQ(record.lastSaveTime, "2026-01-02T03:04:05.1234567Z");
    // Whole seconds since 1970 in UTC: 1,767,225,600 for the start of 2026, 86,400 for one day and
    // 11,045 for 03:04:05. The fraction is dropped.
    EXPECT_EQ(record.createdAt, 1'767'323'045);
    EXPECT_EQ(record.updatedAt, 1'767'323'045);

    // With the four stamped fields cleared, a copy must equal a default record, so CreateNew may
    // set nothing else. The original is still needed for the update below.
    PlayerSaveData rest = record;
    rest.playerId.reset();
    rest.lastSaveTime.reset();
    rest.createdAt = rest.updatedAt = 0;
    EXPECT_EQ(rest, PlayerSaveData{}) << "everything else keeps its default";

    // An update moves updatedAt and lastSaveTime together and leaves createdAt and playerId alone.
    // A time without a fraction still gets seven decimals.
    record.MarkUpdated(*DateTime::FromCalendar(2026, 3, 1));
    EXPECT_EQ(record.updatedAt, 1'772'323'200);
    EXPECT_EQ(record.lastSaveTime, "2026-03-01T00:00:00.0000000Z");
    EXPECT_EQ(record.createdAt, 1'767'323'045);
    EXPECT_EQ(record.playerId, "9b2f6c1e-3d4a-4f0b-8e21-5a7c9d0e1f23");
}

} // namespace ostras
