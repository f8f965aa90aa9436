/*
 * Checks which titles a hero owns, wears and displays as three sources are combined: the built-in
 * list, the awakening rank with the save, and the server's reply. The first fixture feeds replies
 * straight into the title system, so ownership and fallback rules are tested without a network.
 * The account fixture at the end makes the same system fetch its list from a server, including
 * failed and malformed answers. The server's entries and season are read through static calls,
 * while ownership and the worn title belong to the instance.
 */
#include "game/progression/TitleSystem.h"

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/services/Services.h"
#include "engine/ui/paint/TextMarkup.h"
#include "game/frame/account/CirrelAuthManager.h"
#include "game/progression/AwakeningSystem.h"
#include "server/progression/TitlePaths.h"
#include "tests/game/frame/AccountFixture.h"

namespace ostras {
namespace {

struct Titles : testing::Test {
    TitleSystem* titles = nullptr;
    int changes = 0;

    void SetUp() override {
        Services::Install({.seed = 1});
        titles = &Object::Create("Titles").Add<TitleSystem>();
        Engine::Step(1.0 / 60.0);
        // Subscribed after the first step, so changes counts only what the tests cause.
        titles->OnTitleChanged.SubscribeForever([this] { ++changes; });
    }
    void TearDown() override { Engine::Shutdown(); }

    // The catalog defines titles and the held list grants them; the tests vary the two separately.
    // The season values are fixed so they can be compared exactly.
    static TitleListResponse Reply(std::vector<ServerTitle> catalog, std::vector<ServerTitle> held) {
        return {.catalog = std::move(catalog),
                .titles = std::move(held),
                .seasonKey = "2026-12",
                .seasonEndsAtUnix = 1798761600};
    }
};

// The colour is six hex digits without a leading hash, the form the system is expected to parse.
const ServerTitle CHAMPION{.titleId = "arena_champion",
                           .displayName = "Arena Champion",
                           .color = "FFD700",
                           .description = "First of the season.",
                           .rank = 1};

TEST_F(Titles, AFreshHeroOwnsOnlyMortalAndWearsItInWhite) {
    EXPECT_EQ(titles->ActiveTitleId(), "mortal");
    EXPECT_EQ(titles->ActiveTitleName(), "Mortal");
    EXPECT_EQ(titles->ActiveTitleColor(), WHITE);
    EXPECT_EQ(titles->ActiveTitleMarkup(), "<color=#FFFFFF>Mortal</color>");
    // Walks the whole built-in list, so a title added there must also start out unowned for this
    // to pass.
    for (const TitleEntry& entry : TitleSystem::AllTitles())
        EXPECT_EQ(titles->IsOwned(entry.id), entry.id == "mortal") << entry.id;
    EXPECT_EQ(titles->ToSaveData().ownedTitles, std::vector<std::string>{"mortal"});
}

TEST_F(Titles, EquipsOnlyAnOwnedTitleThatIsNotAlreadyWorn) {
    EXPECT_FALSE(titles->EquipTitle("demigod")) << "not owned";
    EXPECT_FALSE(titles->EquipTitle("mortal")) << "already worn";
    EXPECT_EQ(changes, 0);
    titles->UnlockTitle("demigod");
    EXPECT_EQ(changes, 0) << "unlocking is quiet";
    EXPECT_TRUE(titles->EquipTitle("demigod"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(titles->ActiveTitleName(), "Demigod");
    // The expected hex comes from the same colour conversion, so the check does not depend on how
    // the fractions are rounded to bytes.
    EXPECT_EQ(titles->ActiveTitleMarkup(), "<color=#" + Color(0.7f, 0.3f, 0.9f).ToHex() + ">Demigod</color>");
    EXPECT_FALSE(titles->EquipTitle("demigod"));
    EXPECT_EQ(changes, 1);
}

TEST_F(Titles, RestoreOwnsTheRanksTitlesAndReadsAnEmptyActiveAsMortal) {
    auto& awakening = Object::Create("Awakening").Add<AwakeningSystem>();
    Engine::Step(1.0 / 60.0);
    AwakeningSaveData rank4;
    // The save below names only awakened, so owning demigod and godlike must come from this rank.
    // Divine stays unowned, which shows that the grant stops at the rank.
    rank4.rankIndex = 4;
    awakening.FromSaveData(&rank4);
    titles->FromSaveData(TitleSaveData{.ownedTitles = std::vector<std::string>{"awakened", "", "awakened"},
                                       .activeTitle = std::string()});
    EXPECT_EQ(titles->ActiveTitleId(), "mortal");
    for (const char* id : {"mortal", "awakened", "demigod", "godlike"}) EXPECT_TRUE(titles->IsOwned(id)) << id;
    EXPECT_FALSE(titles->IsOwned("divine"));
    // The save held awakened twice and an empty id. The repeat collapses into one, the empty id is
    // dropped, and mortal leads although the save never listed it.
    EXPECT_EQ(titles->ToSaveData().ownedTitles, (std::vector<std::string>{"mortal", "awakened", "demigod", "godlike"}))
        << "each once, in the order won";
    EXPECT_GE(changes, 1);

    // A saved active title is taken as it stands, owned or not; no record leaves it alone.
    titles->FromSaveData(TitleSaveData{.ownedTitles = std::nullopt, .activeTitle = "divine"});
    EXPECT_EQ(titles->ActiveTitleId(), "divine");
    titles->FromSaveData(std::nullopt);
    EXPECT_EQ(titles->ActiveTitleId(), "divine");
}

TEST_F(Titles, TheServersTitlesOverrideAndFollowTheBuiltInOnes) {
    ServerTitle bad = CHAMPION;
    bad.titleId = "arena_gladiator";
    bad.color = "not a colour";
    ServerTitle mortal{.titleId = "mortal", .displayName = "Server Mortal", .color = "FF0000"};
    // The four catalogue entries try a good title, an unreadable colour, the id of a built-in
    // title and an empty id. The held list is empty, so nothing here becomes owned.
    titles->ApplyServerTitles(Reply({CHAMPION, bad, mortal, ServerTitle{}}, {}));
    EXPECT_EQ(TitleSystem::CurrentSeasonKey(), "2026-12");
    EXPECT_EQ(TitleSystem::SeasonEndsAtUnix(), 1798761600);
    EXPECT_EQ(TitleSystem::GetEntry("arena_champion")->color, Color::Hex(0xFFD700));
    EXPECT_EQ(TitleSystem::GetEntry("arena_gladiator")->color, WHITE) << "an unreadable colour is white";
    // Lookup by id prefers the server's entry over the built-in one, although the display list
    // keeps both.
    EXPECT_EQ(TitleSystem::GetEntry("mortal")->displayName, "Server Mortal");
    EXPECT_FALSE(TitleSystem::GetEntry(""));
    EXPECT_FALSE(TitleSystem::GetEntry("nobody"));
    const std::vector<TitleEntry> shown = TitleSystem::DisplayTitles();
    ASSERT_EQ(shown.size(), 8u) << "five built in, then three of the server, the empty id passed over";
    // The built-in titles fill indexes 0 to 4, so the server's entries start at 5 and keep the
    // order of the reply.
    EXPECT_EQ(shown[5].id, "arena_champion");
    EXPECT_EQ(shown[7].id, "mortal") << "a server entry of a built-in id lists twice";
    EXPECT_FALSE(titles->IsOwned("arena_champion")) << "defined is not held";
}

TEST_F(Titles, AnArenaTitleNoLongerHeldIsTakenOffAndOthersStay) {
    titles->ApplyServerTitles(Reply({CHAMPION}, {CHAMPION}));
    EXPECT_TRUE(titles->IsOwned("arena_champion"));
    ASSERT_TRUE(titles->EquipTitle("arena_champion"));
    EXPECT_EQ(titles->ActiveTitleName(), "Arena Champion");
    const int before = changes;
    // The title is still defined but no longer held. Losing it while worn raises exactly one
    // change and falls back to mortal, and the save follows.
    titles->ApplyServerTitles(Reply({CHAMPION}, {}));
    EXPECT_EQ(changes, before + 1);
    EXPECT_EQ(titles->ActiveTitleId(), "mortal");
    EXPECT_EQ(titles->ToSaveData().activeTitle, "mortal");

    // A server title of another kind stays worn when the server stops listing it.
    ServerTitle guild{.titleId = "guild_founder", .displayName = "Founder", .color = "6FD3FF"};
    titles->ApplyServerTitles(Reply({guild}, {guild}));
    ASSERT_TRUE(titles->EquipTitle("guild_founder"));
    // With both lists empty the title loses its entry and its ownership, yet the worn id is kept.
    // The name shown falls back to Mortal because the id no longer finds an entry.
    titles->ApplyServerTitles(Reply({}, {}));
    EXPECT_EQ(titles->ActiveTitleId(), "guild_founder");
    EXPECT_FALSE(titles->IsOwned("guild_founder"));
    EXPECT_EQ(titles->ActiveTitleName(), "Mortal") << "without an entry";
}

TEST_F(Titles, NamesAreEscapedInMarkupAndTheServersTitlesGoAtSignOut) {
    ServerTitle sly{.titleId = "arena_sly", .displayName = "<b>Sly</b>", .color = "FFFFFF"};
    titles->ApplyServerTitles(Reply({sly}, {sly}));
    ASSERT_TRUE(titles->EquipTitle("arena_sly"));
    std::string plain;
    std::vector<MarkupRun> runs;
    // The markup is parsed back into plain text: had the name gone in unescaped, its bold tags
    // would have been read as formatting and vanished from the result.
    ParseMarkup(titles->ActiveTitleMarkup(), plain, runs);
    EXPECT_EQ(plain, "<b>Sly</b>") << "shown as the server wrote it";
    // Raised directly, with no account behind it; the handler has to drop the held titles, the
    // catalogue and the season together.
    CirrelAuthManager::SignedOut().Raise();
    EXPECT_FALSE(titles->IsOwned("arena_sly"));
    EXPECT_FALSE(TitleSystem::GetEntry("arena_sly"));
    EXPECT_EQ(TitleSystem::CurrentSeasonKey(), "");
}

using TitlesFromTheServer = AccountFixture;

TEST_F(TitlesFromTheServer, ARestoreAsksTheServerWhichTitlesArePlayersAndAFailureKeepsTheLastAnswer) {
    Launch();
    SignInGuest();
    auto& titles = Object::Create("Titles").Add<TitleSystem>();
    Step();
    // Even an empty save starts the fetch. The season key is empty until a reply has been applied,
    // so it serves as the signal to wait for.
    titles.FromSaveData(TitleSaveData{});
    PlayUntil([] { return !TitleSystem::CurrentSeasonKey().empty(); }, 5);
    EXPECT_EQ(server.Count("/title/list"), 1);
    EXPECT_FALSE(server.RequestsTo("/title/list").front().Header("Authorization").empty());
    // Holds because the display list is the built-in titles followed by the server's, with no
    // merging of equal ids.
    EXPECT_EQ(TitleSystem::DisplayTitles().size(), TitleSystem::AllTitles().size() + server::TitleCatalog().size());
    EXPECT_FALSE(titles.IsOwned("arena_champion"));

    server.Answer("/title/list", 500, R"({"error": "down"})");
    titles.RefreshServerTitles();
    PlayUntil([this] { return server.Count("/title/list") == 2; }, 5);
    // The count rises when the request reaches the server, which is before the system has dealt
    // with the answer, so some time is played for the reply to be handled.
    Play(0.5);
    EXPECT_TRUE(TitleSystem::GetEntry("arena_champion")) << "the catalogue of the last answer stays";
    // Valid JSON with a success status but an array at the top, so this one fails in parsing and
    // not in fetching. That is why each of the two messages is logged once.
    server.Answer("/title/list", 200, "[1, 2]");
    titles.RefreshServerTitles();
    PlayUntil([this] { return server.Count("/title/list") == 3; }, 5);
    Play(0.5);
    EXPECT_TRUE(TitleSystem::GetEntry("arena_champion"));
    EXPECT_EQ(logged.Count("[TitleSystem] title fetch failed: "), 1);
    EXPECT_EQ(logged.Count("[TitleSystem] title parse failed: "), 1);
}

} // namespace
} // namespace ostras
