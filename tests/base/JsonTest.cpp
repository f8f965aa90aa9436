/*
 * Checks that structs survive the trip to JSON and back, and that what cannot be carried
 * faithfully is refused with an error naming the field. The structs below list their fields with
 * JSON_FIELDS, and that one list serves both json::Write and json::Read. Reading starts from the
 * defaults of the struct and replaces what the text supplies, so many expectations below rest on
 * the initial values given here. json::Value stands in where no struct describes the body.
 */
#include "base/Json.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

namespace ostras {
namespace {

enum class Weapon { Sword, Staff, Scythe };
// The listed names are what the JSON holds, so Weapon travels as text. Rarity has no such list and
// travels as its number: Epic is 2.
JSON_ENUM(Weapon, Sword, Staff, Scythe)

enum class Rarity : uint8_t { Common, Rare, Epic };

struct HeroStats {
    int level = 1;
    int64_t gold = 0;
    float attack = 10.0f;
    double critDamage = 1.5;
    JSON_FIELDS(level, gold, attack, critDamage)
    bool operator==(const HeroStats&) const = default;
};

struct OwnedItem {
    std::string id;
    Rarity rarity = Rarity::Common;
    std::optional<int> slot;
    JSON_FIELDS(id, rarity, slot)
    bool operator==(const OwnedItem&) const = default;
};

struct HeroSave {
    std::string heroName = "Zorvane";
    Weapon weapon = Weapon::Sword;
    HeroStats stats;
    std::vector<OwnedItem> items;
    std::map<std::string, int> upgrades;
    std::optional<std::string> title;
    // A default that is not empty lets the tests tell a missing key, which keeps 5, from an
    // explicit null, which empties the field.
    std::optional<int> bonus = 5;
    std::vector<uint64_t> ids;
    bool tutorialCompleted = false;
    JSON_FIELDS(heroName, weapon, stats, items, upgrades, title, bonus, ids, tutorialCompleted)
    bool operator==(const HeroSave&) const = default;
};

struct Extremes {
    int64_t smallest = 0;
    int64_t largest = 0;
    uint64_t unsignedLargest = 0;
    std::vector<double> doubles;
    std::vector<float> floats;
    JSON_FIELDS(smallest, largest, unsignedLargest, doubles, floats)
};

struct Nest {
    json::Value inner;
    JSON_FIELDS(inner)
};

// Compares bytes, because == calls 0.0 and -0.0 equal and would miss a lost sign.
template <class Number>
bool SameBits(const std::vector<Number>& a, const std::vector<Number>& b) {
    // Without this check a shorter b would be read past its end.
    if (a.size() != b.size()) return false;
    for (size_t index = 0; index < a.size(); ++index)
        if (std::memcmp(&a[index], &b[index], sizeof(Number)) != 0) return false;
    return true;
}

} // namespace

TEST(Json, WritesKeysInDeclarationOrder) {
    HeroSave save;
    // A whole float is written as 10.0, with its decimal point, while integers have none. Empty
    // lists and maps are written out, not left out.
    EXPECT_EQ(*json::Write(save),
              R"({"heroName":"Zorvane","weapon":"Sword","stats":{"level":1,"gold":0,"attack":10.0,"critDamage":1.5},)"
              R"("items":[],"upgrades":{},"title":null,"bonus":5,"ids":[],"tutorialCompleted":false})");

    save.weapon = Weapon::Scythe;
    save.items = {{"sword_01", Rarity::Epic, 2}, {"ring", Rarity::Common, std::nullopt}};
    // std::map sorts its keys, so "atk" is written before "hp" although it is given second.
    save.upgrades = {{"hp", 3}, {"atk", 12}};
    save.title = "Godslayer";
    // An empty optional has to be written as null: were the key left out, reading would bring back
    // the default 5 and the comparison at the end would fail.
    save.bonus.reset();
    EXPECT_EQ(*json::Write(save),
              R"({"heroName":"Zorvane","weapon":"Scythe","stats":{"level":1,"gold":0,"attack":10.0,"critDamage":1.5},)"
              R"("items":[{"id":"sword_01","rarity":2,"slot":2},{"id":"ring","rarity":0,"slot":null}],)"
              R"("upgrades":{"atk":12,"hp":3},"title":"Godslayer","bonus":null,"ids":[],"tutorialCompleted":false})");
    auto back = json::Read<HeroSave>(*json::Write(save));
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(*back, save);
}

TEST(Json, NumbersReadBackExactly) {
    Extremes extremes{
        .smallest = std::numeric_limits<int64_t>::lowest(),
        .largest = std::numeric_limits<int64_t>::max(),
        .unsignedLargest = std::numeric_limits<uint64_t>::max(),
        .doubles = {0.1, 1.0 / 3.0, -0.0, 5e-324, 1e-300, std::numeric_limits<double>::max(), 1e21, 123456789.125},
        // The last float lands one step off when read through a double.
        .floats = {0.1f, -0.0f, 1.0f, std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(),
                   16777217.0f, std::bit_cast<float>(0x15AE43FDu)},
    };
    auto text = json::Write(extremes);
    ASSERT_TRUE(text) << text.error;
    // Numbers are written with the few digits needed to give back the same value in their own
    // type, so 0.1f is 0.1 and not 0.10000000149. 16777217 is 2^24 + 1, which no float can hold;
    // the list already contains 16777216.
    EXPECT_EQ(
        *text,
        R"({"smallest":-9223372036854775808,"largest":9223372036854775807,"unsignedLargest":18446744073709551615,)"
        R"("doubles":[0.1,0.3333333333333333,-0.0,5e-324,1e-300,1.7976931348623157e+308,1e+21,123456789.125],)"
        R"("floats":[0.1,-0.0,1.0,3.4028235e+38,1e-45,16777216.0,7.038531e-26]})");
    auto back = json::Read<Extremes>(*text);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(back->smallest, extremes.smallest);
    EXPECT_EQ(back->largest, extremes.largest);
    EXPECT_EQ(back->unsignedLargest, extremes.unsignedLargest);
    // Plain equality would accept a -0.0 that came back as 0.0.
    EXPECT_TRUE(SameBits(back->doubles, extremes.doubles));
    EXPECT_TRUE(SameBits(back->floats, extremes.floats));
}

TEST(Json, ReadsLenientlyWhereRepliesDiffer) {
    // The text mixes unknown keys, nulls, a repeated key and a whole number written as 3.0, and
    // all of these are accepted. The gold is 2^53 + 1, which a double cannot hold, so it comes out
    // right only if it is read as an integer.
    auto save = json::Read<HeroSave>(R"({
        "tutorialCompleted": true, "unknown": {"deep": [1, 2, {"x": null}]},
        "stats": {"gold": 9007199254740993, "level": 3.0, "critDamage": null},
        "items": [{"id": "a", "slot": 4}, null, {"id": "b", "slot": null, "extra": 1}],
        "title": null, "bonus": null, "weapon": "Staff", "upgrades": {"hp": 1, "hp": 2},
        "ids": [18446744073709551615, 0]
    })");
    ASSERT_TRUE(save) << save.error;
    EXPECT_EQ(save->heroName, "Zorvane");
    EXPECT_EQ(save->weapon, Weapon::Staff);
    // critDamage was null and attack was missing; both keep their defaults, 1.5 and 10.
    EXPECT_EQ(save->stats, (HeroStats{.level = 3, .gold = 9007199254740993}));
    // The null entry becomes an item with default values rather than being skipped, so the later
    // entries keep their positions.
    EXPECT_EQ(save->items, (std::vector<OwnedItem>{{"a", Rarity::Common, 4}, {}, {"b", Rarity::Common, {}}}));
    // When a key is repeated, its last value wins.
    EXPECT_EQ(save->upgrades, (std::map<std::string, int>{{"hp", 2}}));
    EXPECT_EQ(save->title, std::nullopt);
    EXPECT_EQ(save->bonus, std::nullopt);
    EXPECT_EQ(save->ids, (std::vector<uint64_t>{18446744073709551615u, 0}));
    EXPECT_TRUE(save->tutorialCompleted);

    auto defaults = json::Read<HeroSave>("{}");
    ASSERT_TRUE(defaults);
    EXPECT_EQ(*defaults, HeroSave{});
    // A null in place of the whole object also leaves the defaults standing.
    EXPECT_EQ(json::Read<HeroSave>("null")->bonus, 5);
}

TEST(Json, RefusesWhatItCannotReadFaithfully) {
    struct Case {
        std::string text;
        const char* error;
    };
    for (const auto& [text, error] : {
             // The error begins with the path to the value, with keys joined by dots and list
             // positions in brackets; at the root there is no path, as the "[]" case shows.
             // Integer errors name the range of the field's type, but 2^64, too large even for an
             // unsigned 64-bit integer, gets a message without one. In the last case 64 lists
             // inside the object make 65 levels, one too many.
             Case{R"({"stats":{"level":"ten"}})", "stats.level: expected an integer, got a string"},
             {R"({"stats":{"level":2.5}})", "stats.level: expected an integer, got 2.5"},
             {R"({"stats":{"level":3000000000}})",
              "stats.level: integer 3000000000 is out of range -2147483648..2147483647"},
             {R"({"stats":{"level":9223372036854775808}})",
              "stats.level: integer 9223372036854775808 is out of range -2147483648..2147483647"},
             {R"({"stats":{"gold":1e20}})", "stats.gold: integer 1e20 is too large to be exact"},
             {R"({"stats":{"attack":1e39}})", "stats.attack: 1e39 is out of range for a float"},
             {R"({"stats":{"critDamage":"1.5"}})", "stats.critDamage: expected a number, got a string"},
             {R"({"stats":[]})", "stats: expected an object, got a list"},
             {R"({"items":[{"id":"a"},{"id":7}]})", "items[1].id: expected a string, got 7"},
             {R"({"items":[{"rarity":300}]})", "items[0].rarity: integer 300 is out of range 0..255"},
             {R"({"items":{"id":"a"}})", "items: expected a list, got an object"},
             {R"({"weapon":"Axe"})", R"(weapon: expected one of Sword, Staff, Scythe, got "Axe")"},
             {R"({"weapon":1})", "weapon: expected one of Sword, Staff, Scythe, got 1"},
             {R"({"ids":[-1]})", "ids[0]: integer -1 is out of range 0..18446744073709551615"},
             {R"({"ids":[18446744073709551616]})", "ids[0]: integer 18446744073709551616 is out of range"},
             {R"({"tutorialCompleted":1})", "tutorialCompleted: expected true or false, got 1"},
             {R"({"upgrades":{"a":"x"}})", "upgrades.a: expected an integer, got a string"},
             {R"({"upgrades":[]})", "upgrades: expected an object, got a list"},
             {R"({"title":false})", "title: expected a string, got false"},
             {"[]", "expected an object, got a list"},
             {R"({"heroName":)" + std::string(64, '[') + std::string(64, ']') + "}",
              "malformed JSON: nested deeper than 64 levels"},
         }) {
        auto save = json::Read<HeroSave>(text);
        EXPECT_FALSE(save) << text;
        EXPECT_EQ(save.error, error) << text;
    }
    // These fail as text, before any field matters: broken syntax, a byte that is not valid UTF-8,
    // a number beyond the range of a double. The 100,000 open brackets must end in an error and
    // not in an exhausted stack.
    for (const std::string& malformed : std::vector<std::string>{
             "", "nul", R"({"heroName":})", R"({"a":1,})", "{'a':1}", R"({"a":1} x)", "{\"heroName\":\"\xFF\"}",
             R"({"stats":{"critDamage":1e999}})", "[1, 2", std::string(100'000, '[')}) {
        auto save = json::Read<HeroSave>(malformed);
        // Cut to 40 characters, since one input is 100,000 long.
        EXPECT_FALSE(save) << malformed.substr(0, 40);
        EXPECT_TRUE(save.error.starts_with("malformed JSON")) << save.error;
    }
    // The counterpart of the nesting case above: exactly 64 levels are still accepted.
    EXPECT_TRUE(json::Parse(std::string(64, '[') + std::string(64, ']')));
}

TEST(Json, NeverWritesWhatCannotBeRead) {
    HeroSave save;
    // JSON has no way to write NaN or infinity, so the whole write fails and the error gives the
    // path, in the same form as when reading.
    save.stats.attack = NAN;
    EXPECT_EQ(json::Write(save).error, "stats.attack: NaN cannot be written");
    Extremes extremes{.doubles = {1.0, 2.0, -INFINITY}};
    EXPECT_EQ(json::Write(extremes).error, "doubles[2]: infinity cannot be written");
    save = {};
    // 7 lies outside the three listed names, so there is nothing to write that could be read back.
    save.weapon = static_cast<Weapon>(7);
    EXPECT_EQ(json::Write(save).error, "weapon: 7 is none of Sword, Staff, Scythe");
    EXPECT_EQ(json::Write(std::vector<double>{NAN}).error, "[0]: NaN cannot be written");

    // Text is escaped, and a damaged byte becomes U+FFFD rather than invalid JSON.
    save = {};
    save.heroName = "\"Zor\\vane\"\n\t\x01 名前 \xFF";
    auto text = json::Write(save);
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->starts_with(R"({"heroName":"\"Zor\\vane\"\n\t\u0001 名前 )"
                                  "\xEF\xBF\xBD\","))
        << *text;
    // The damaged byte stays U+FFFD after reading; the rest of the name is back as it was.
    EXPECT_EQ(json::Read<HeroSave>(*text)->heroName, "\"Zor\\vane\"\n\t\x01 名前 \uFFFD");
}

TEST(Json, ValuesHoldAdHocBodies) {
    auto document = json::Parse(R"({"b":{"c":-3,"list":[1,2.5,"x",true,null]},"a":18446744073709551615,"b":[7]})");
    ASSERT_TRUE(document) << document.error;
    const json::Value& root = *document;
    // "b" occurs twice: the later value replaces the earlier one but keeps its place, so "b" is
    // still the first key.
    EXPECT_EQ(root.Keys().size(), 2u);
    EXPECT_EQ(root.Keys()[0], "b");
    EXPECT_EQ(root["b"][0].AsInt64(), 7);
    EXPECT_EQ(root["a"].AsUInt64(), UINT64_MAX);
    // UINT64_MAX does not fit a signed integer, and the answer is nothing rather than a wrapped
    // -1.
    EXPECT_EQ(root["a"].AsInt64(), std::nullopt);
    // Looking up a missing key or index gives a null value that can be looked into again, so a
    // chain needs no check at each step.
    EXPECT_TRUE(root["missing"]["deeper"][3].IsNull());
    EXPECT_EQ(*json::Write(root), R"({"b":[7],"a":18446744073709551615})");

    json::Value body;
    // The first Set makes the empty value an object, as the first Push below makes one a list.
    // Setting "count" again replaces its value in place.
    body.Set("claimId", "d_kill");
    body.Set("count", 3);
    body.Set("count", 4);
    json::Value list;
    list.Push(1.5);
    list.Push(nullptr);
    body.Set("list", std::move(list));
    EXPECT_EQ(*json::Write(body), R"({"claimId":"d_kill","count":4,"list":[1.5,null]})");

    // A json::Value field takes whatever stands under its key, unchecked against any type, and
    // writes it back unchanged.
    auto nest = json::Read<Nest>(R"({"inner":{"x":[1,{"y":2}]}})");
    ASSERT_TRUE(nest);
    EXPECT_EQ(nest->inner["x"][1]["y"].AsInt64(), 2);
    EXPECT_EQ(*json::Write(*nest), R"({"inner":{"x":[1,{"y":2}]}})");
}

} // namespace ostras
