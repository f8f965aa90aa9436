/*
 * Checks how the guild window's boss tab turns server replies into bars, texts, buttons,
 * milestones and member rows, and how it leaves for the fight. The fixture loads the content,
 * signs in a guest and holds back the server's boss answers before it builds the tab, so the tab's
 * own request cannot overwrite what a test applies. Most tests change a copy of one sample reply,
 * pass it to Apply and read the widgets. The last ones press fight and sweep and look at the
 * handed-over settings or the busy state.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/frame/NumberFormatter.h"
#include "game/guild/GuildBossGameManager.h"
#include "game/guild/GuildBossMilestoneUI.h"
#include "game/guild/GuildBossTabUI.h"
#include "game/guild/GuildContent.h"
#include "game/guild/GuildIconSet.h"
#include "game/guild/GuildManager.h"
#include "game/guild/GuildMemberRowUI.h"
#include "game/guild/GuildPanelUI.h"
#include "game/items/ItemDatabase.h"
#include "scenes/kit/Kit.h"
#include "scenes/screens/guild/GuildScreens.h"
#include "tests/game/liveops/LiveOpsFixture.h"

namespace ostras {
namespace {

/// A boss reply with the shipped table's five milestones, the first two unlocked and the first claimed.
GuildBossStateResponse GuildBossReply() {
    GuildBossStateResponse reply;
    // The remaining 2,000,000,000 of 8,000,000,000 is exactly a quarter, so the bar's fill can be
    // compared with 0.25. Both numbers are too large for 32 bits.
    reply.boss.maxHp = "8000000000";
    reply.boss.remainingHp = "2000000000";
    reply.fight = GuildBossFightInfo{.seconds = 45.0f, .hitPercentMaxHp = 0.05f, .hitIntervalSeconds = 1.5f};
    reply.attemptsUsed = 1;
    reply.myDamage = "123456789";
    reply.lastDamage = "40000";
    reply.milestones = std::vector<float>{0.1f, 0.25f, 0.5f, 0.75f, 1.0f};
    reply.milestoneReward = 1200;
    // Both lists hold positions in milestones, not fractions: 0 is the 10% step and 1 the 25%
    // step. A claimed step stays in the unlocked list too.
    reply.unlocked = std::vector<int32_t>{0, 1};
    reply.claimed = std::vector<int32_t>{0};
    reply.contribution = 300;
    return reply;
}

// The index counts from 1 while the ids and names count from 0, so the first member is index 1,
// "p0", "Member 0".
std::vector<GuildMemberInfo> GuildBoardMembers(int count) {
    std::vector<GuildMemberInfo> members;
    for (int i = 0; i < count; ++i)
        members.push_back({.index = i + 1, .playerId = "p" + std::to_string(i), .name = "Member " + std::to_string(i)});
    return members;
}

/// The boss tab as the guild window lays it out, on the screen, over the guild service of a signed-in guest. The
/// server keeps its boss answers back, so that a request stays on its way for as long as a test looks; the tests hand
/// the tab replies as the service would.
class BossTab : public LiveOpsFixture {
protected:
    void SetUp() override {
        LiveOpsFixture::SetUp();
        LaunchOnScreen();
        // The content is loaded before the tab is laid out, because the number of milestone nodes
        // comes from the loaded boss table.
        ASSERT_TRUE(ItemDatabase::Load(Content::Root()));
        ASSERT_TRUE(GuildIconSet::Load(Content::Root()));
        ASSERT_TRUE(GuildContent::Load(Content::Root()));
        auto& manager = Object::Create("Guild service").Add<GuildManager>();
        // The instance is set by hand only if adding the component has not already set it.
        if (!GuildManager::Instance) GuildManager::Instance = &manager;
        SignInGuest();
        // The holds must stand before the tab is built. The tab asks for the boss as soon as it is
        // shown, and an early answer would replace the state that the tests expect to be empty.
        for (const char* path : {"/guild/boss", "/guild/boss/sweep", "/guild/boss/claim"}) server.Hold(path, 10);
        window = &Object::Create("Guild window").Add<GuildPanelUI>();
        kit::Layer(screen, kit::theme::LAYER_WINDOW,
                   kit::Column(screens::GuildBossTab(*window)).Fill(40.0f).Named("Area"));
        tab = screen->GetInChildren<GuildBossTabUI>(true);
        ASSERT_TRUE(tab);
        // Rows as plain carriers of the row component, whatever the roster's own row draws.
        tab->memberRowTemplate = [](Object& container) -> Object& {
            Object& row = kit::AddTo(container, kit::Blank("Board row"));
            row.Add<GuildMemberRowUI>();
            return row;
        };
        // Read before the first frame is stepped, to catch the veil as it is when the tab appears.
        // The fixture has to remember it, since a test body starts only after the two frames
        // below.
        veiledAtStart = tab->loadingOverlay->ActiveSelf();
        Step();
        Step();
    }

    int ShownRows() const {
        int shown = 0;
        // The conditional operator binds more loosely than &&, so a null row counts as 0 and its
        // owner is not touched.
        for (const Ref<GuildMemberRowUI>& row : tab->Rows()) shown += row && row->Owner().ActiveSelf() ? 1 : 0;
        return shown;
    }

    int ShownNodes() const {
        int shown = 0;
        // Asks for the node's own switch, not whether its parents are shown, so the count does not
        // depend on the loading veil or the window.
        for (const Ref<GuildBossMilestoneUI>& node : tab->milestoneNodes) shown += node->Owner().ActiveSelf() ? 1 : 0;
        return shown;
    }

    bool veiledAtStart = false;
    Ref<Object> screen;
    Ref<GuildPanelUI> window;
    Ref<GuildBossTabUI> tab;
};

TEST_F(BossTab, AsksTheServerWhenShownBehindItsVeil) {
    EXPECT_TRUE(veiledAtStart);
    EXPECT_TRUE(tab->loadingOverlay->ActiveSelf()) << "the answer is still on its way";
    EXPECT_EQ(server.Count("/guild/boss"), 1);
    // No answer has come, so the tab holds no state at all, which is different from a state full
    // of zeros. State() may be dereferenced only after a reply has been applied.
    EXPECT_FALSE(tab->State());
    EXPECT_EQ(tab->milestoneNodes.size(), GuildContent::Current()->tables.boss.milestones.size());
}

TEST_F(BossTab, DrawsTheBossPoolAndThePlayersShare) {
    const GuildBossStateResponse reply = GuildBossReply();
    tab->Apply(&reply);
    EXPECT_EQ(tab->bossNameText->Get(), "Guild Boss");
    EXPECT_FLOAT_EQ(tab->bossHpFill->fillAmount, 0.25f);
    EXPECT_EQ(tab->bossHpText->Get(),
              NumberFormatter::Format(int64_t{2000000000}) + " / " + NumberFormatter::Format(int64_t{8000000000}));
    EXPECT_EQ(tab->myDamageText->Get(), NumberFormatter::Format(int64_t{123456789}));
    EXPECT_FALSE(tab->defeatedMarker->ActiveSelf());

    GuildBossStateResponse killed = reply;
    killed.boss.remainingHp = "0";
    killed.boss.killed = true;
    tab->Apply(&killed);
    EXPECT_TRUE(tab->defeatedMarker->ActiveSelf());
    EXPECT_FLOAT_EQ(tab->bossHpFill->fillAmount, 0.0f);

    // A null reply is ignored and does not clear the tab, so the killed boss from the reply before
    // is still held.
    tab->Apply(nullptr);
    EXPECT_TRUE(tab->State()->boss.killed) << "no reply changes nothing";
}

TEST_F(BossTab, TheDaysAttemptsDecideTheFightAndTheSweep) {
    struct Case {
        int32_t used;
        const char* lastDamage;
        const char* attempts;
        bool fight;
        bool sweep;
        std::string hint;
    };
    // A fight needs an attempt left; a sweep needs that and an earlier damage above zero. The hint
    // looks at the damage alone, so with 3 of 3 attempts used it still names the 5000 although the
    // sweep is closed. Damage that is not a number, such as "junk", is treated like "0".
    for (const Case& c :
         {Case{3, "5000", "Attempts today: 3/3", false, false, "Repeats " + NumberFormatter::Format(5000)},
          Case{1, "0", "Attempts today: 1/3", true, false, "Fight once to unlock"},
          Case{0, "junk", "Attempts today: 0/3", true, false, "Fight once to unlock"},
          Case{2, "1234567", "Attempts today: 2/3", true, true, "Repeats " + NumberFormatter::Format(1234567)}}) {
        GuildBossStateResponse reply = GuildBossReply();
        reply.attemptsUsed = c.used;
        reply.lastDamage = c.lastDamage;
        tab->Apply(&reply);
        EXPECT_EQ(tab->attemptsText->Get(), c.attempts);
        EXPECT_EQ(tab->fightButton->interactable, c.fight) << c.attempts;
        EXPECT_EQ(tab->sweepButton->interactable, c.sweep) << c.attempts << " " << c.lastDamage;
        EXPECT_EQ(tab->sweepHintText->Get(), c.hint);
    }
}

TEST_F(BossTab, AReplyWithoutMilestonesOrFightKeepsTheLastOnes) {
    GuildBossStateResponse first = GuildBossReply();
    tab->Apply(&first);
    GuildBossStateResponse bare = GuildBossReply();
    bare.milestones.reset();
    // The reward belongs to the milestone list. With the list missing, this 1 must be ignored and
    // the 1200 kept, while attemptsUsed from the same reply is taken over.
    bare.milestoneReward = 1;
    bare.fight.reset();
    bare.attemptsUsed = 2;
    tab->Apply(&bare);
    ASSERT_TRUE(tab->State()->milestones);
    EXPECT_EQ(tab->State()->milestones->size(), 5U);
    EXPECT_EQ(tab->State()->milestoneReward, 1200);
    ASSERT_TRUE(tab->State()->fight);
    EXPECT_FLOAT_EQ(tab->State()->fight->seconds, 45.0f);
    EXPECT_EQ(tab->State()->attemptsUsed, 2);
    EXPECT_EQ(ShownNodes(), 5);

    // An empty list is the server's word, not a missing one.
    GuildBossStateResponse none = GuildBossReply();
    // The optional is set but holds nothing, so it replaces the five kept steps and hides the
    // nodes. After reset() the old ones would have stayed.
    none.milestones = std::vector<float>{};
    tab->Apply(&none);
    EXPECT_EQ(ShownNodes(), 0);
}

// The smaller count decides. Two steps light two of the five nodes; seven steps light five, and
// the last node shows the fifth step, 50%, rather than the last one of the reply. Going from two
// to five also shows that hidden nodes come back.
TEST_F(BossTab, ShowsAsManyMilestonesAsBothTheReplyAndTheNodesHave) {
    GuildBossStateResponse fewer = GuildBossReply();
    fewer.milestones = std::vector<float>{0.5f, 1.0f};
    tab->Apply(&fewer);
    EXPECT_EQ(ShownNodes(), 2);
    EXPECT_EQ(tab->milestoneNodes[1]->percentText->Get(), "100%");

    GuildBossStateResponse more = GuildBossReply();
    more.milestones = std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f};
    tab->Apply(&more);
    EXPECT_EQ(ShownNodes(), 5);
    EXPECT_EQ(tab->milestoneNodes[4]->percentText->Get(), "50%");
}

TEST_F(BossTab, AMilestoneShowsItsShareRewardAndState) {
    const GuildBossStateResponse reply = GuildBossReply();
    tab->Apply(&reply);
    // In the sample reply step 0 is unlocked and claimed, step 1 only unlocked and step 2 neither.
    // Claimed therefore wins over ready, and only the ready step can be pressed.
    GuildBossMilestoneUI& claimed = *tab->milestoneNodes[0];
    GuildBossMilestoneUI& ready = *tab->milestoneNodes[1];
    GuildBossMilestoneUI& locked = *tab->milestoneNodes[2];
    EXPECT_EQ(claimed.rewardText->Get(), "1,200");
    EXPECT_TRUE(claimed.claimedMarker->ActiveSelf());
    EXPECT_FALSE(claimed.readyMarker->ActiveSelf());
    EXPECT_FALSE(claimed.lockedMarker->ActiveSelf());
    EXPECT_FALSE(claimed.claimButton->interactable);
    EXPECT_TRUE(ready.readyMarker->ActiveSelf());
    EXPECT_FALSE(ready.claimedMarker->ActiveSelf());
    EXPECT_TRUE(ready.claimButton->interactable);
    EXPECT_TRUE(locked.lockedMarker->ActiveSelf());
    EXPECT_FALSE(locked.readyMarker->ActiveSelf());
    EXPECT_FALSE(locked.claimButton->interactable);

    // Halves go to the even neighbour.
    for (auto [fraction, percent] : {std::pair{0.125f, "12%"}, {0.375f, "38%"}, {0.1f, "10%"}, {0.0f, "0%"}}) {
        locked.Bind(7, fraction, 5, false, false, {});
        EXPECT_EQ(locked.percentText->Get(), percent) << fraction;
    }
    int heard = -1;
    // The node is bound again as step 3 although it is the second in the row. The click must
    // report the bound index, not the node's place.
    ready.Bind(3, 0.5f, 200, true, false, [&](int32_t index) { heard = index; });
    // Being busy closes the button without forgetting that the step is ready, so it opens again
    // without another Bind.
    ready.SetBusy(true);
    EXPECT_FALSE(ready.claimButton->interactable);
    ready.SetBusy(false);
    ASSERT_TRUE(ready.claimButton->interactable);
    ready.claimButton->Click();
    EXPECT_EQ(heard, 3);
}

TEST_F(BossTab, AClaimReplyChangesOnlyTheClaimsAndContribution) {
    GuildBossStateResponse reply = GuildBossReply();
    reply.members = GuildBoardMembers(3);
    tab->Apply(&reply);
    // A claim's reply may speak of a later moment; the tab takes only what the claim changed.
    GuildBossStateResponse claim;
    claim.claimed = std::vector<int32_t>{0, 1};
    claim.contribution = 1500;
    // The attempts and the pool are deliberately different from the held state, 3 against 1 and
    // "1" against "2000000000", so that taking over the whole reply would be noticed.
    claim.attemptsUsed = 3;
    claim.boss.remainingHp = "1";
    tab->ApplyClaim(claim);
    const GuildBossStateResponse& held = *tab->State();
    EXPECT_TRUE(held.IsClaimed(1));
    EXPECT_EQ(held.contribution, 1500);
    EXPECT_EQ(held.attemptsUsed, 1);
    EXPECT_EQ(held.boss.remainingHp, "2000000000");
    EXPECT_EQ(held.members->size(), 3U);
    EXPECT_TRUE(tab->milestoneNodes[1]->claimedMarker->ActiveSelf());
    EXPECT_FALSE(tab->milestoneNodes[1]->claimButton->interactable);
}

TEST_F(BossTab, TheBoardKeepsItsRowsAndHidesThoseItNoLongerNeeds) {
    GuildBossStateResponse reply = GuildBossReply();
    reply.members = GuildBoardMembers(12);
    tab->Apply(&reply);
    EXPECT_EQ(tab->Rows().size(), 12U);
    EXPECT_EQ(ShownRows(), 12);
    reply.members = GuildBoardMembers(8);
    tab->Apply(&reply);
    // The four spare rows are switched off and kept for reuse, so the pool stays at 12 while 8 are
    // shown. Rows() is therefore not the number of members.
    EXPECT_EQ(tab->Rows().size(), 12U);
    EXPECT_EQ(ShownRows(), 8);
    for (size_t i = 8; i < 12; ++i) EXPECT_FALSE(tab->Rows()[i]->Owner().ActiveSelf()) << i;
    // A missing member list empties the board. This differs from a missing milestone list, which
    // leaves the last one in place.
    reply.members.reset();
    tab->Apply(&reply);
    EXPECT_EQ(ShownRows(), 0);
}

TEST_F(BossTab, AFightHandsTheRunOverAndLeavesForTheBossScene) {
    World::RegisterScene(std::string(GuildBossTabUI::BOSS_SCENE), [] { Object::Create("Ring"); });
    GuildBossStateResponse spent = GuildBossReply();
    spent.attemptsUsed = 3;
    tab->Apply(&spent);
    // The handler is called directly, because the button is already closed with 3 attempts used.
    // It has to check the attempts itself.
    tab->OnFight();
    Step();
    EXPECT_NE(World::CurrentScene(), GuildBossTabUI::BOSS_SCENE) << "no attempt is left";

    GuildBossStateResponse reply = GuildBossReply();
    tab->Apply(&reply);
    tab->bossDisplayName = "Frost Wyrm";
    // Time is slowed first so that the return to normal speed on leaving can be seen; otherwise
    // the boss scene would start at a quarter of its speed.
    Time::SetScale(0.25f);
    tab->fightButton->Click();
    Step();
    EXPECT_EQ(World::CurrentScene(), GuildBossTabUI::BOSS_SCENE);
    // The tab hands the run over through static fields, which survive the change of scene. They
    // carry the 45 seconds and 0.05 of the applied reply.
    EXPECT_FLOAT_EQ(GuildBossGameManager::FightSeconds, 45.0f);
    EXPECT_FLOAT_EQ(GuildBossGameManager::HitPercentMaxHp, 0.05f);
    EXPECT_EQ(GuildBossGameManager::BossDisplayName, "Frost Wyrm");
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
}

TEST_F(BossTab, ASweepWithoutTheWindowsBoxGoesAtOnceAndWaits) {
    GuildBossStateResponse unswept = GuildBossReply();
    unswept.lastDamage = "0";
    tab->Apply(&unswept);
    // As with the fight, the handler is called past its closed button and must refuse by itself
    // when the last damage is "0".
    tab->OnSweep();
    EXPECT_FALSE(tab->IsBusy()) << "nothing to repeat";

    GuildBossStateResponse reply = GuildBossReply();
    tab->Apply(&reply);
    tab->sweepButton->Click();
    // The server holds the sweep's answer back, so the request is still under way here and the tab
    // keeps both buttons closed.
    EXPECT_TRUE(tab->IsBusy());
    EXPECT_FALSE(tab->fightButton->interactable);
    EXPECT_FALSE(tab->sweepButton->interactable);
}

} // namespace
} // namespace ostras
