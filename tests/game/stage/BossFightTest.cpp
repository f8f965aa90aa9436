/*
 * Plays whole boss fights through the stage components and checks what a win, a refusal or a late
 * reply does to gold, stage and popup. The fixture builds the scene in code; a test starts a
 * fight, kills the bosses by direct damage, then plays frames so the claim can reach the local
 * server and its reply can come back. A claim needs SignIn first. The server's request count runs
 * on through a test, so Win measures against the count it saw last.
 */
#include <memory>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/ui/Text.h"
#include "game/hero/PlayerController.h"
#include "game/items/ItemManager.h"
#include "game/stage/BossArena.h"
#include "game/stage/BossStageManager.h"
#include "game/stage/BossStageUI.h"
#include "game/stage/EnemyAI.h"
#include "game/stage/EnemySpawner.h"
#include "game/stage/StageManager.h"
#include "tests/game/frame/AccountFixture.h"

namespace ostras {
namespace {

/// The main map's boss fight against the real local server: a hero, ground along the strip, one chapter whose
/// second stage has two bosses, the spawner, the arena, the fight and its popup.
class BossFight : public AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        Launch();

        Object& body = Object::Create("Hero");
        body.tag = "Player";
        body.localPosition = {100.0f, 0.0f, 0.0f};
        body.Add<Animator>();
        hero = &body.Add<PlayerController>();

        // The hero at z 0 and the two marks at z -10 and -16 share the slab's centre line, x 100,
        // so they stand on walkable ground.
        auto& ground = Object::Create("Ground").Add<NavMeshSurface>();
        ground.AddWalkable({100.0f, -0.05f, -20.0f}, {12.0f, 0.1f, 80.0f});
        ASSERT_TRUE(ground.Build());

        auto boss = std::make_shared<EnemyDataSO>();
        boss->enemyName = "Warden";
        boss->isBoss = true;
        boss->prefab.figure = "knight";
        auto twin = std::make_shared<EnemyDataSO>(*boss);
        twin->enemyName = "Twin";
        ChapterDataSO chapter{.chapterName = "Causeway", .defaultBossTemplate = boss};
        // Stage 0 keeps an empty override and falls back to defaultBossTemplate, one boss; stage 1
        // lists two, so a fight there ends when both are dead.
        chapter.stageBossOverrides.resize(2);
        chapter.stageBossOverrides[1].bossTemplates = {boss, twin};
        Object& stage = Object::Create("Stage");
        stages = &stage.Add<StageManager>();
        stages->allChapters = {chapter};
        spawner = &stage.Add<EnemySpawner>();
        arena = &stage.Add<BossArena>();
        Object& heroMark = Object::Create("Hero mark");
        heroMark.localPosition = {100.0f, 0.0f, -10.0f};
        Object& bossMark = Object::Create("Boss mark");
        bossMark.localPosition = {100.0f, 0.0f, -16.0f};
        arena->playerMarker = heroMark;
        arena->bossMarker = bossMark;
        fight = &stage.Add<BossStageManager>();
        items = &stage.Add<ItemManager>();

        Object& popupRoot = Object::Create("Popup");
        popup = &popupRoot.Add<BossStageUI>();
        Object& panel = Object::Create("Victory", &popupRoot);
        popup->victoryPanel = panel;
        popup->victoryWarningText = &Object::Create("Warning", &panel).Add<Text>();
        popup->defeatPanel = Object::Create("Defeat", &popupRoot);
        Step();
        // Set after the first step, so a component that fills in stats as it starts cannot
        // overwrite the values.
        hero->stats.maxHP = hero->stats.currentHP = 10000.0f;
    }

    /// A guest whose record the settlements upload.
    void SignIn() {
        SignInGuest();
        partners->record = "{}";
    }

    // Skips bosses already dead or gone, so it can follow a single kill. Callers step or play
    // frames before they check the outcome, which gives the fight time to notice the deaths.
    void KillTheBosses() {
        for (const Ref<EnemyAI>& boss : spawner->Enemies())
            if (boss && !boss->IsDead()) boss->TakeDamage(1.0e9f, false, true);
    }

    /// A won fight of the first stage, played until its claim is over.
    void Win(int stage = 0) {
        fight->StartBossFight(0, stage);
        ASSERT_TRUE(fight->IsBossActive());
        KillTheBosses();
        // The claim may go out some frames after the kill, so this waits for the count to pass the
        // last one seen; the further play gives the reply time to be applied.
        PlayUntil([this] { return server.Count("/stage/boss-clear") > _claims; }, 5);
        _claims = server.Count("/stage/boss-clear");
        Play(0.5);
    }

    bool WarningShows() const {
        return popup->victoryWarningText && popup->victoryWarningText->Owner().ActiveInHierarchy();
    }

    Ref<PlayerController> hero;
    Ref<StageManager> stages;
    Ref<EnemySpawner> spawner;
    Ref<BossArena> arena;
    Ref<BossStageManager> fight;
    Ref<BossStageUI> popup;
    Ref<ItemManager> items;

private:
    int _claims = 0;
};

TEST_F(BossFight, NoFightStartsWhileTheHeroIsDownAndNothingButItsEndClearsItsBosses) {
    log::Recording log;
    hero->stats.currentHP = 0.0f;
    fight->StartBossFight(0, 1);
    EXPECT_FALSE(fight->IsBossActive());
    EXPECT_EQ(spawner->AliveCount(), 0);
    EXPECT_FALSE(stages->IsBossFight());

    hero->stats.currentHP = hero->stats.maxHP;
    fight->StartBossFight(0, 1);
    ASSERT_TRUE(fight->IsBossActive());
    ASSERT_EQ(spawner->AliveCount(), 2);
    EXPECT_TRUE(arena->IsActive());
    EXPECT_NEAR(Distance(hero->Owner().Position(), arena->PlayerPosition()), 0.0f, 0.2f);
    // A respawn's reset and the boundary's clearing would hand over a victory nobody fought for.
    spawner->ResetPath();
    spawner->ClearAll();
    Step();
    EXPECT_TRUE(fight->IsBossActive());
    EXPECT_EQ(spawner->AliveCount(), 2);

    spawner->Enemies().front()->TakeDamage(1.0e9f, false, true);
    Step();
    EXPECT_TRUE(fight->IsBossActive()) << "both bosses must fall";
    KillTheBosses();
    Step();
    EXPECT_EQ(fight->Outcome(), BossStageManager::BossOutcome::Victory);
    EXPECT_TRUE(BossStageManager::DamageLocked());
}

TEST_F(BossFight, WithoutAFightControllerTheBossIsFoughtInPlaceButNotByAHeroWhoIsDown) {
    // Without the controller, ChallengeBoss takes its other path: StageManager runs the fight
    // itself and IsBossFight tells of it. The step lets the destruction take effect first.
    Destroy(*fight);
    Step();
    int defeated = 0;
    // The handler holds a reference to a local, so the event must not fire once this body has
    // returned.
    stages->OnBossDefeated.SubscribeForever([&defeated] { ++defeated; });
    hero->stats.currentHP = 0.0f;
    stages->ChallengeBoss();
    EXPECT_FALSE(stages->IsBossFight());
    EXPECT_EQ(spawner->AliveCount(), 0);

    // One point is enough to count as alive, and makes the heal to 10000 plain to see.
    hero->stats.currentHP = 1.0f;
    stages->ChallengeBoss();
    ASSERT_TRUE(stages->IsBossFight());
    ASSERT_EQ(spawner->AliveCount(), 1);
    EXPECT_FLOAT_EQ(hero->stats.currentHP, hero->stats.maxHP) << "the challenge heals the hero";
    KillTheBosses();
    Step();
    EXPECT_FALSE(stages->IsBossFight());
    EXPECT_EQ(defeated, 1);
    EXPECT_EQ(stages->CurrentStage(), 1);
}

TEST_F(BossFight, AClaimThatCannotBeginStillTellsThePopupAndTheNextFightIsTheSameBoss) {
    log::Recording log;
    fight->StartBossFight(0, 0);
    KillTheBosses();
    Play(2.5);
    EXPECT_EQ(log.Count("[BossStage] no auth token"), 1);
    EXPECT_TRUE(WarningShows()) << "the popup shows first, so the failure reaches it";
    EXPECT_FALSE(fight->RewardSettled());

    // With the reward unsettled this fights stage 0 again instead of going on to stage 1, so an
    // unpaid win is not skipped. The new fight also clears the DamageLocked state that a victory
    // sets.
    fight->OnNextStage();
    EXPECT_EQ(log.Count("boss reward never settled"), 1);
    EXPECT_TRUE(fight->IsBossActive());
    EXPECT_EQ(fight->BossStage(), 0);
    EXPECT_FALSE(BossStageManager::DamageLocked());
}

TEST_F(BossFight, APaidClaimAddsWhatTheServerPaysAndTheNextStageFollows) {
    SignIn();
    const int64_t gold = hero->stats.gold;
    Win();
    EXPECT_TRUE(fight->RewardSettled());
    EXPECT_EQ(hero->stats.gold - gold, 100) << "an amount to add, not a balance";
    EXPECT_EQ(items->GetQuantity("skill_book"), 3);
    EXPECT_FALSE(WarningShows());

    fight->OnNextStage();
    EXPECT_EQ(stages->CurrentStage(), 1);
    EXPECT_EQ(fight->BossStage(), 1);
    EXPECT_EQ(spawner->AliveCount(), 2);

    // The same boss again, once paid: settled, with nothing more.
    fight->OnExitToMap();
    // OnNextStage had moved on to stage 1, so the stage is set back before the first boss is
    // fought again.
    stages->SetStage(0, 0);
    Win();
    EXPECT_TRUE(fight->RewardSettled());
    EXPECT_EQ(hero->stats.gold - gold, 100);
}

TEST_F(BossFight, ARefusalOrAReplyThatPaysNothingNewLeavesTheVictoryUnrecorded) {
    SignIn();
    struct Case {
        int status;
        const char* body;
        const char* logged;
    };
    // Naming Case once fixes the list's type for the other entries. A refusal, a body that is not
    // an object, and an unpaid reply whose pointer of -1 lies below stage 0 must leave the reward
    // unsettled.
    for (auto [status, body, logged] : {
             Case{409, R"({"error":"this settlement id was used already"})", "boss reward request failed"},
             {200, "[1, 2]", "unreadable boss-clear response"},
             {200, R"({"paid":false,"bossCleared":-1})", "server owes nothing for stage 0 but its pointer is -1"},
         }) {
        log::Recording log;
        server.Answer("/stage/boss-clear", status, body);
        Win();
        EXPECT_FALSE(fight->RewardSettled()) << body;
        EXPECT_EQ(log.Count(logged), 1) << body;
        EXPECT_TRUE(WarningShows()) << body;
        fight->OnExitToMap();
        EXPECT_EQ(stages->CurrentStage(), 0) << body;
    }
    // Nothing is paid here either, but the pointer of 3 covers stage 0, so this boss counts as
    // paid before and the claim settles.
    server.Answer("/stage/boss-clear", 200, R"({"paid":false,"bossCleared":3})");
    Win();
    EXPECT_TRUE(fight->RewardSettled()) << "paid before";
}

TEST_F(BossFight, ALateReplyPaysButSettlesOnlyTheVictoryItWasFor) {
    SignIn();
    log::Recording log;
    const int64_t gold = hero->stats.gold;
    // Holding the replies keeps the first claim open while a second fight is won. The first reply
    // then adds 100 gold for the older victory; the second adds nothing but settles the current
    // one.
    server.Hold("/stage/boss-clear");
    Win();
    EXPECT_FALSE(fight->RewardSettled());
    fight->OnNextStage();
    ASSERT_TRUE(fight->IsBossActive()) << "unsettled: the same boss again";
    KillTheBosses();
    Play(2.5);

    server.Release();
    // Stops once the gold moves, because the next check must fall between the two replies; after
    // the second, the reward would already be settled.
    PlayUntil([&] { return hero->stats.gold != gold; }, 5);
    EXPECT_EQ(hero->stats.gold - gold, 100) << "the first win was paid";
    EXPECT_FALSE(fight->RewardSettled()) << "but its reply settles only its own victory";
    PlayUntil([&] { return fight->RewardSettled(); }, 5);
    EXPECT_TRUE(fight->RewardSettled()) << "the second claim finds the boss paid";
    EXPECT_EQ(hero->stats.gold - gold, 100);
    EXPECT_EQ(server.Count("/stage/boss-clear"), 2);
    EXPECT_FALSE(WarningShows());
}

} // namespace
} // namespace ostras
