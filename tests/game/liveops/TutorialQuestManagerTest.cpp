/*
 * Checks the tutorial chain from saved record to paid reward: which features and skills are open
 * at an index, how a restore merges with live progress, which reports count, and how a claim ends.
 * A quest becomes satisfied through a counter, a measure or a predicate; ClaimCurrent then asks
 * the local server, and a granted claim pays the hero and the item stock, shows toasts and moves
 * the index on. The tests restore a record first, because reports are ignored and the gates stand
 * open until then. Helpers act on the manager made last, so a call to MakeManager redirects
 * Restore and Claim.
 */
#include "game/liveops/TutorialQuestManager.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hero/PlayerController.h"
#include "game/hero/view/MobileActionButtons.h"
#include "game/items/ItemManager.h"
#include "game/liveops/RewardFeedbackUI.h"
#include "rules/frame/PlayerSaveData.h"
#include "tests/game/liveops/LiveOpsFixture.h"

namespace ostras {
namespace {

using Guide = TutorialQuestManager::GuideAction;

/// A hero, the item stock, the toasts and a tutorial of five quests (turn auto on, three kills, two runs of one
/// dungeon, a measure of 5, a state), against the real local server, whose table pays the first quest gold and
/// experience and the second books and an id the catalogue lacks.
class TutorialChain : public LiveOpsFixture {
protected:
    void SetUp() override {
        LiveOpsFixture::SetUp();
        LaunchWithHero();
        auto catalogue = std::make_shared<ItemDatabase>();
        // The catalogue knows this one item, so the old_token paid by the second quest has no name
        // or icon to look up.
        catalogue->items = {ItemSO{.itemId = "skill_book", .itemName = "Skill Book", .icon = "book-cover"}};
        items->database = catalogue;

        Object& toastRoot = Object::Create("Toasts");
        toasts = &toastRoot.Add<RewardFeedbackUI>();
        toasts->rowContainer = Object::Create("Rows", &toastRoot);
        // The three parts hang directly under the row here, where Toasts looks them up with Find.
        toasts->rowTemplate = [](Object& container) -> Object& {
            Object& row = Object::Create("Row", &container);
            Object::Create("Icon", &row).Add<Image>();
            Object::Create("NameText", &row).Add<Text>();
            Object::Create("AmountText", &row).Add<Text>();
            return row;
        };

        MakeManager();
        Step();
    }

    /// A new manager of the chain, which becomes the instance and the one restored.
    TutorialQuestManager* MakeManager() {
        Object& holder = Object::Create("Tutorial");
        // The holder is inactive while the component is added and filled, so the manager is not
        // activated before it has its quests.
        holder.SetActive(false);
        auto* made = &holder.Add<TutorialQuestManager>();
        made->quests = {
            TutorialQuestManager::CounterQuest(1, "Turn on Auto Mode", 1, TutorialEvent::AutoToggledOn, Guide::None),
            TutorialQuestManager::CounterQuest(2, "Defeat 3 monsters", 3, TutorialEvent::EnemyKilled, Guide::None),
            TutorialQuestManager::CounterQuest(3, "Challenge Hollow Archives 2 times", 2,
                                               TutorialEvent::DungeonChallenge, Guide::DungeonHollowArchives,
                                               "hollow_archives"),
            TutorialQuestManager::MeasuredQuest(
                4, "Reach 5", 5, [this] { return measure; }, Guide::CharacterPanel),
            TutorialQuestManager::StateQuest(
                5, "Hold on", [this] { return holding; }, Guide::None),
        };
        // The first quest gets a predicate on top of its counter, and either one satisfies it: a
        // counted switch-on still holds after auto attack goes off, and auto attack that is
        // already on needs no report.
        made->quests[0].condition = [] { return PlayerController::Instance && PlayerController::Instance->autoAttack; };
        holder.SetActive(true);
        // Managers made in one test all add to the same count, so tests that compare it start from
        // a known value.
        made->OnTutorialStateChanged.SubscribeForever([this] { ++changes; });
        tutorial = made;
        return made;
    }

    // Builds a record with the given progress and hands it to the current manager. What comes of
    // it depends on the progress that manager already has, since a restore merges rather than
    // overwrites.
    void Restore(int32_t index, int64_t counter = 0, bool completed = false) {
        PlayerSaveData record;
        record.tutorialQuestIndex = index;
        record.tutorialCounter = counter;
        record.tutorialQuestCompleted = completed;
        tutorial->FromSaveData(&record);
    }

    // Needed before a claim can reach the server; without it a claim calls back false.
    void SignIn() {
        SignInGuest();
        partners->record = "{}";
    }

    /// Claims the current quest and plays until the claim has ended; what it called back.
    std::optional<bool> Claim() {
        // Empty until the callback runs, so a claim that never answers within the limit returns
        // nothing and matches neither true nor false in an expectation.
        std::optional<bool> done;
        tutorial->ClaimCurrent([&done](bool advanced) { done = advanced; });
        PlayUntil([&done] { return done.has_value(); }, 15);
        return done;
    }

    /// Each toast showing, as "name amount", with "(no icon)" where its icon is hidden.
    std::vector<std::string> Toasts() const {
        std::vector<std::string> shown;
        for (const Ref<Object>& row : toasts->ActiveRows()) {
            std::string line =
                row->Find("NameText")->Get<Text>()->Get() + " " + row->Find("AmountText")->Get<Text>()->Get();
            // The mark makes a hidden icon visible in a plain string comparison, as in "old_token
            // x2 (no icon)".
            if (!row->Find("Icon")->ActiveSelf()) line += " (no icon)";
            shown.push_back(line);
        }
        return shown;
    }

    Ref<RewardFeedbackUI> toasts;
    Ref<TutorialQuestManager> tutorial;
    int64_t measure = 0;
    bool holding = false;
    int changes = 0;
};

TEST_F(TutorialChain, EveryGateOpensOnceTheQuestBeforeItIsClaimed) {
    for (int32_t skill = -1; skill <= 6; ++skill) EXPECT_TRUE(tutorial->IsSkillUnlocked(skill)) << "not loaded yet";
    EXPECT_TRUE(tutorial->IsFeatureUnlocked(TutorialFeature::Shop)) << "not loaded yet";

    struct Case {
        int32_t index;
        TutorialFeature feature;
        bool open;
    };
    // The first row has to spell out its type, since the list's element type is deduced from it;
    // the rows after it can then be bare braces. A gate tied to quest 7 is shut while 7 is current
    // and open from index 8. The indices run far past the five quests of the fixture, so the gates
    // depend on the stored index and not on the length of the chain.
    for (const Case& c : {
             Case{7, TutorialFeature::Skill0, false},
             {8, TutorialFeature::Skill0, true},
             {8, TutorialFeature::Shrine, false},
             {9, TutorialFeature::Shrine, true},
             {12, TutorialFeature::Skill1, false},
             {20, TutorialFeature::Skill2, false},
             {21, TutorialFeature::AwakeningTab, false},
             {22, TutorialFeature::SoulStone, false},
             {23, TutorialFeature::SoulStone, true},
             {23, TutorialFeature::RuneTab, false},
             {24, TutorialFeature::AttributeTab, false},
             {27, TutorialFeature::Skill3, false},
             {28, TutorialFeature::EquipOptionTab, true},
             {28, TutorialFeature::Skill45, false},
             {28, TutorialFeature::Arena, false},
             {29, TutorialFeature::Arena, true},
             {36, TutorialFeature::NewcomerCheckin, false},
             {37, TutorialFeature::Shop, false},
             {38, TutorialFeature::Shop, true},
             {1, static_cast<TutorialFeature>(99), true},
         }) {
        // A new manager for each row, because a restore does not move a chain back: after the row
        // at 38, the row at 1 would otherwise still be judged at 38.
        TutorialQuestManager* manager = MakeManager();
        Restore(c.index);
        EXPECT_EQ(manager->IsFeatureUnlocked(c.feature), c.open) << static_cast<int>(c.feature) << " at " << c.index;
    }
    struct SkillCase {
        int32_t index, skill;
        bool open;
    };
    // Skills 4 and 5 share one gate and open together at 29. Numbers outside 0 to 5, here 6 and
    // -1, have no gate and are open even at index 1.
    for (const SkillCase& c : {SkillCase{7, 0, false},
                               {8, 0, true},
                               {12, 1, false},
                               {13, 1, true},
                               {20, 2, false},
                               {27, 3, false},
                               {28, 3, true},
                               {28, 4, false},
                               {28, 5, false},
                               {29, 4, true},
                               {29, 5, true},
                               {1, 6, true},
                               {1, -1, true}}) {
        TutorialQuestManager* manager = MakeManager();
        Restore(c.index);
        EXPECT_EQ(manager->IsSkillUnlocked(c.skill), c.open) << "skill " << c.skill << " at " << c.index;
    }
    TutorialQuestManager* finished = MakeManager();
    // The completed flag overrides the index: at 3 skill 0 would still be shut, but a finished
    // tutorial opens it.
    Restore(3, 0, true);
    EXPECT_TRUE(finished->IsSkillUnlocked(0));
    EXPECT_TRUE(finished->IsFeatureUnlocked(TutorialFeature::Shop));
    EXPECT_FALSE(finished->CurrentQuest()) << "a finished tutorial has no quest";
}

TEST_F(TutorialChain, ARestoreNeverMovesTheChainBackAndTheRecordKeepsItsValuesUntilTheFirst) {
    PlayerSaveData record;
    record.tutorialQuestIndex = 9;
    record.tutorialCounter = 4;
    // A manager that has not been restored leaves the record alone; writing its own starting
    // values here would erase the player's saved progress.
    tutorial->WriteToSave(&record);
    EXPECT_EQ(record.tutorialQuestIndex, 9) << "nothing is written before the first restore";
    EXPECT_EQ(record.tutorialCounter, 4);
    // A null record does not count as a restore, so the manager stays unloaded and the next real
    // record is still the first.
    tutorial->FromSaveData(nullptr);
    EXPECT_FALSE(tutorial->IsLoaded());

    Restore(0);
    EXPECT_TRUE(tutorial->IsLoaded());
    EXPECT_EQ(tutorial->CurrentQuestIndex(), 1) << "index 0 restores to the first quest";
    // The single change comes from Restore(0); neither the write nor the null record notified
    // anyone.
    EXPECT_EQ(changes, 1);

    struct Restored {
        int32_t index;
        int64_t counter;
        bool completed;
        int32_t liveIndex;
        int64_t liveCounter;
        bool liveCompleted;
    };
    // The rows run in order on one manager, each building on the state left by the row before. A
    // record behind the live index is dropped whole, so the 9 at index 5 does not beat the live 5.
    // At the same index the higher counter wins, and at a later index the record's counter
    // replaces the live one even when lower, as 1 replaces 6.
    for (const Restored& step : {
             Restored{7, 5, false, 7, 5, false}, // further on: index and counter
             {5, 9, false, 7, 5, false},         // behind: ignored
             {7, 3, false, 7, 5, false},         // the same quest: the higher counter
             {7, 6, false, 7, 6, false},
             {8, 1, true, 8, 1, true},
             {2, 0, false, 8, 1, true}, // finished stays finished
         }) {
        Restore(step.index, step.counter, step.completed);
        EXPECT_EQ(tutorial->CurrentQuestIndex(), step.liveIndex) << step.index;
        EXPECT_EQ(tutorial->Counter(), step.liveCounter) << step.index;
        EXPECT_EQ(tutorial->TutorialCompleted(), step.liveCompleted) << step.index;
    }
    // The same record still holds 9 and 4 from the start of the test, so these values show that a
    // loaded manager does overwrite it.
    tutorial->WriteToSave(&record);
    EXPECT_EQ(record.tutorialQuestIndex, 8);
    EXPECT_EQ(record.tutorialCounter, 1);
    EXPECT_TRUE(record.tutorialQuestCompleted);
}

TEST_F(TutorialChain, ReportsCountOnlyForTheCurrentQuestItsEventAndItsParameterUpToTheTarget) {
    tutorial->ReportEvent(TutorialEvent::EnemyKilled, 1);
    EXPECT_EQ(changes, 0) << "nothing counts before the restore";
    Restore(2);
    // The restore itself notifies, so the count is cleared to measure the reports alone.
    changes = 0;
    // Two reports without effect: an event the quest does not wait for, and the right event with
    // an amount of 0.
    tutorial->ReportEvent(TutorialEvent::Summon, 5);
    tutorial->ReportEvent(TutorialEvent::EnemyKilled, 0);
    EXPECT_EQ(tutorial->Counter(), 0);
    EXPECT_EQ(changes, 0);
    tutorial->ReportEvent(TutorialEvent::EnemyKilled, 2);
    EXPECT_EQ(tutorial->CurrentProgress(), 2);
    EXPECT_FALSE(tutorial->IsCurrentQuestSatisfied());
    // 2 plus 1000 stops at the target of 3. This is the second report that changed the counter,
    // hence two notifications.
    tutorial->ReportEvent(TutorialEvent::EnemyKilled, 1000);
    EXPECT_EQ(tutorial->Counter(), 3) << "capped at the target";
    EXPECT_EQ(changes, 2);
    tutorial->ReportEvent(TutorialEvent::EnemyKilled, 1);
    EXPECT_EQ(changes, 2) << "a counter at its target changes nothing and tells nobody";
    EXPECT_TRUE(tutorial->IsCurrentQuestSatisfied());

    TutorialQuestManager* dungeon = MakeManager();
    Restore(3);
    dungeon->ReportEvent(TutorialEvent::DungeonChallenge, 1, "gold_vault");
    // A quest with a parameter needs a matching one; a report that names no dungeon is not taken
    // as fitting.
    dungeon->ReportEvent(TutorialEvent::DungeonChallenge, 1);
    EXPECT_EQ(dungeon->Counter(), 0) << "another dungeon, or none, does not count";
    dungeon->ReportEvent(TutorialEvent::DungeonChallenge, 1, "hollow_archives");
    EXPECT_EQ(dungeon->Counter(), 1);

    // A measured quest reads its measure, a state quest its predicate; neither counts reports.
    TutorialQuestManager* measured = MakeManager();
    Restore(4);
    measure = 3;
    measured->ReportEvent(TutorialEvent::AutoToggledOn, 1);
    EXPECT_EQ(measured->CurrentProgress(), 3);
    // The measure is read when progress is asked for, so it takes effect without a report.
    // Progress is capped at the target: a measure of 12 against 5 gives 5.
    measure = 12;
    EXPECT_EQ(measured->CurrentProgress(), 5);
    EXPECT_TRUE(measured->IsCurrentQuestSatisfied());
    TutorialQuestManager* state = MakeManager();
    Restore(5);
    EXPECT_FALSE(state->IsCurrentQuestSatisfied());
    holding = true;
    // A state quest shows 1 while its predicate holds. Nothing is latched, so it can become
    // unsatisfied again before it is claimed.
    EXPECT_EQ(state->CurrentProgress(), 1);
    holding = false;
    EXPECT_FALSE(state->IsCurrentQuestSatisfied()) << "taking it off unfinishes it";
}

TEST_F(TutorialChain, TheHeroReportsAutoBattleAndTheCombatButtonsHideLockedSkills) {
    Restore(1);
    hero->ToggleAutoAttack();
    EXPECT_EQ(tutorial->Counter(), 1);
    // Switches auto attack off again, so the predicate is false and the quest rests on its counter
    // alone.
    hero->ToggleAutoAttack();
    EXPECT_TRUE(tutorial->IsCurrentQuestSatisfied()) << "counted once it was switched on";

    // Automatic battle on already finishes the first quest without a report.
    TutorialQuestManager* fresh = MakeManager();
    Restore(1);
    // Sets the field directly instead of toggling, so no report is made and the predicate alone
    // has to satisfy the quest.
    hero->autoAttack = true;
    EXPECT_TRUE(fresh->IsCurrentQuestSatisfied());
    EXPECT_FALSE(hero->TryUseSkill(0)) << "skill 0 stays shut until quest 7 is claimed";

    Object& panel = Object::Create("Buttons");
    auto& buttons = panel.Add<MobileActionButtons>();
    buttons.skillButtons[0] = Object::Create("Skill 0", &panel).Add<Button>();
    Step();
    EXPECT_FALSE(buttons.skillButtons[0]->Owner().ActiveSelf());
    // No frame is stepped between this and the check, so the button must react to the change
    // notification itself and not wait for an update.
    Restore(8);
    EXPECT_TRUE(buttons.skillButtons[0]->Owner().ActiveSelf()) << "shown again on the tutorial's change";
}

TEST_F(TutorialChain, AClaimPaysWhatTheServerGrantsWithAToastEachAndMovesTheChainOn) {
    SignIn();
    Restore(1);
    hero->ToggleAutoAttack();
    // The balances are taken after the toggle and before the claim, so the test compares
    // differences and does not depend on the hero's starting gold or experience.
    const int64_t gold = hero->stats.gold;
    const int64_t exp = hero->stats.currentExp;
    EXPECT_EQ(Claim(), true);
    EXPECT_EQ(hero->stats.gold - gold, 100) << "amounts to add";
    EXPECT_EQ(hero->stats.currentExp - exp, 40);
    EXPECT_EQ(tutorial->CurrentQuestIndex(), 2);
    EXPECT_EQ(tutorial->Counter(), 0);
    EXPECT_FALSE(tutorial->ClaimInFlight());
    // Rows stand in the order the rewards were shown, gold before experience.
    EXPECT_EQ(Toasts(), (std::vector<std::string>{"Gold x100", "Exp x40"}));

    // Five kills against a target of three: the counter stops at 3 and starts the next quest at 0.
    for (int kill = 0; kill < 5; ++kill) tutorial->ReportEvent(TutorialEvent::EnemyKilled, 1);
    EXPECT_EQ(Claim(), true);
    EXPECT_EQ(items->GetQuantity("skill_book"), 3);
    EXPECT_EQ(items->GetQuantity("old_token"), 2) << "an id the catalogue lacks still reaches the stock";
    // The rows of the first claim are still up, so the new ones follow them. An item the catalogue
    // lacks is shown under its id and without an icon.
    EXPECT_EQ(Toasts(), (std::vector<std::string>{"Gold x100", "Exp x40", "Skill Book x3", "old_token x2 (no icon)"}));
    EXPECT_EQ(tutorial->Counter(), 0) << "kills beyond the target are not carried over";

    // Quest 3 pays nothing: the chain moves on all the same.
    for (int run = 0; run < 2; ++run) tutorial->ReportEvent(TutorialEvent::DungeonChallenge, 1, "hollow_archives");
    EXPECT_EQ(Claim(), true);
    EXPECT_EQ(tutorial->CurrentQuestIndex(), 4);
    // One request per claim, including the one for the quest that pays nothing.
    EXPECT_EQ(server.Count("/tutorial/claim"), 3);
}

TEST_F(TutorialChain, AQuestThatIsNotFinishedOrAlreadyBeingClaimedIsNotSent) {
    SignIn();
    Restore(2);
    // No kills are counted yet, so this is refused on the client. The count of one request at the
    // end shows that neither this nor the duplicate claim was sent.
    EXPECT_EQ(Claim(), false);
    for (int kill = 0; kill < 3; ++kill) tutorial->ReportEvent(TutorialEvent::EnemyKilled, 1);
    std::optional<bool> first;
    std::optional<bool> second;
    tutorial->ClaimCurrent([&first](bool advanced) { first = advanced; });
    // The flag is set within the call, before a frame runs, which is what lets the next line be
    // refused immediately.
    EXPECT_TRUE(tutorial->ClaimInFlight());
    tutorial->ClaimCurrent([&second](bool advanced) { second = advanced; });
    EXPECT_EQ(second, false) << "refused at once";
    PlayUntil([&first] { return first.has_value(); }, 15);
    EXPECT_EQ(first, true);
    EXPECT_EQ(server.Count("/tutorial/claim"), 1);
}

TEST_F(TutorialChain, AClaimThatFailsLeavesTheQuestCurrentAndA409MovesOnWithoutPaying) {
    Restore(1);
    hero->ToggleAutoAttack();
    EXPECT_EQ(Claim(), false) << "not signed in";
    EXPECT_TRUE(logged.Contains("[Tutorial] claim of quest 1 did not reach the server"));
    SignIn();

    struct Case {
        int status;
        std::string body;
        std::string logLine;
    };
    // Three answers that must leave the quest current: a server error, a success status with a
    // body that cannot be read, and a 409 for another reason. The quest stays satisfied, so the
    // next row can claim it again without new progress.
    for (const Case& c : {
             Case{500, R"({"error":"broken"})", "[Tutorial] claim of quest 1 refused, HTTP 500"},
             {200, "not json", "[Tutorial] unreadable claim response: "},
             {409, R"({"error":"another device holds this account"})", "refused, HTTP 409"},
         }) {
        server.Answer("/tutorial/claim", c.status, c.body);
        EXPECT_EQ(Claim(), false) << c.status;
        EXPECT_TRUE(logged.Contains(c.logLine)) << c.logLine;
        EXPECT_TRUE(logged.Contains("[Tutorial] claim of quest 1 refused, HTTP " + std::to_string(c.status)))
            << "every answer that moved nothing says so with its status";
        EXPECT_EQ(tutorial->CurrentQuestIndex(), 1) << c.status;
        EXPECT_TRUE(tutorial->IsCurrentQuestSatisfied()) << "ready for another try";
    }
    const int64_t gold = hero->stats.gold;
    // The same status as the last row but a different body: this 409 says the quest was paid
    // before, so the chain moves on instead of leaving the player stuck, and no gold is added.
    server.Answer("/tutorial/claim", 409, R"({"error":"this tutorial quest was paid already"})");
    EXPECT_EQ(Claim(), true);
    EXPECT_EQ(tutorial->CurrentQuestIndex(), 2);
    EXPECT_EQ(hero->stats.gold, gold);
    EXPECT_EQ(Toasts(), std::vector<std::string>{}) << "nothing granted, nothing shown";
}

TEST_F(TutorialChain, AClaimWhoseReplyIsLostPaysExactlyOnceWhenClaimedAgain) {
    SignIn();
    Restore(1);
    hero->ToggleAutoAttack();
    const int64_t gold = hero->stats.gold;
    // The reply is held back, so the claim has to end by itself with false, without paying and
    // without moving the index.
    server.Hold("/tutorial/claim");
    EXPECT_EQ(Claim(), false);
    EXPECT_EQ(tutorial->CurrentQuestIndex(), 1);
    EXPECT_EQ(hero->stats.gold, gold);

    EXPECT_EQ(Claim(), true);
    // The held claim is let go after the second one has succeeded, and a further second of play
    // gives its late reply time to arrive. Had both paid, the difference would be 200.
    server.Release();
    Play(1);
    EXPECT_EQ(hero->stats.gold - gold, 100) << "paid once: the lost claim was undone, its late reply ignored";
    EXPECT_EQ(tutorial->CurrentQuestIndex(), 2);
}

} // namespace
} // namespace ostras
