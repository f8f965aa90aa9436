/*
 * Opens the battle pass window as the screen builder lays it out, presses its buttons and compares
 * what it shows with the state the local server returns. Input goes from a button through the
 * window to the pass system and the server, and the reply repaints the slots, labels and price.
 * The fixture builds the system, the window and the preview on one inactive object and then
 * activates it. Tests sign in with a chosen stored record, since the balances and points that the
 * server works from are in it.
 */
#include "scenes/screens/shop/BattlePassPanel.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shop/BattlePassPanelUI.h"
#include "game/shop/BattlePassSystem.h"
#include "tests/game/liveops/LiveOpsFixture.h"

namespace ostras {
namespace {

/// The battle pass window as the play scene lays it out, against the real local server.
class BattlePassWindow : public LiveOpsFixture {
protected:
    void SetUp() override {
        LiveOpsFixture::SetUp();
        LaunchOnScreen();
        Object& panels = Object::Create("Panels");
        // Kept inactive until the builder has filled in the references of both panels, so neither
        // starts half wired.
        panels.SetActive(false);
        passes = &panels.Add<BattlePassSystem>();
        window = &panels.Add<BattlePassPanelUI>();
        preview = &panels.Add<BattlePassPreviewPanelUI>();
        screens::BuildBattlePassPanel(*window, *preview);
        panels.SetActive(true);
        Step();
    }

    // Takes the stored record as JSON and returns once the first state has arrived. A failed
    // assertion in here ends only this helper, so the calling test would run on.
    void SignIn(const std::string& record) {
        SignInGuest();
        partners->record = record;
        PlayUntil([this] { return passes->HasState(); }, 5);
        ASSERT_TRUE(passes->HasState());
    }

    // A missing reference yields a marker text, which makes a comparison fail with a readable
    // value where a null dereference would end the run.
    std::string Shown(const Ref<Text>& text) const { return text ? text->Get() : "(none)"; }

    // Asks about the whole hierarchy, so an object under a hidden parent counts as hidden even if
    // its own flag is on.
    static bool Active(const Ref<Object>& object) { return object && object->ActiveInHierarchy(); }

    Ref<BattlePassSystem> passes;
    Ref<BattlePassPanelUI> window;
    Ref<BattlePassPreviewPanelUI> preview;
};

TEST_F(BattlePassWindow, OpenedBeforeAnyStateShowsEverythingLockedUntilTheReplyRepaintsIt) {
    window->TogglePanel();
    Step();
    ASSERT_TRUE(Active(window->panel));
    EXPECT_EQ(window->SelectedPass(), "daily_attendance");
    EXPECT_EQ(Shown(window->titleText), "Daily Attendance");
    EXPECT_EQ(Shown(window->objectiveText), "Log in daily");
    EXPECT_EQ(Shown(window->progressText), "0/20");
    // The days left come from the server's state, so with none received the line is hidden.
    EXPECT_FALSE(window->seasonText->Owner().ActiveSelf());
    ASSERT_EQ(window->freeSlots.size(), 20u);
    ASSERT_EQ(window->premiumSlots.size(), 20u);
    for (const auto& slots : {window->freeSlots, window->premiumSlots})
        for (const Ref<BattlePassRewardSlotUI>& slot : slots) {
            EXPECT_FALSE(slot->claimButton->interactable);
            // Only alpha is compared, so the icon's own colour does not matter to the check.
            EXPECT_FLOAT_EQ(slot->icon->color.a, slot->lockedTint.a);
        }
    EXPECT_TRUE(window->premiumSlots[0]->lockedPanel->ActiveSelf());
    EXPECT_FALSE(window->freeSlots[0]->lockedPanel->ActiveSelf());

    SignIn(R"({"gold":0,"diamond":0,"crystal":0})");
    Step();
    // Signing in triggers the attendance check-in, worth one point. One point opens node 0 and
    // leaves node 1 locked, as the two buttons below show.
    EXPECT_EQ(Shown(window->progressText), "1/20");
    EXPECT_TRUE(window->seasonText->Owner().ActiveSelf());
    EXPECT_EQ(Shown(window->seasonText), "30d left");
    EXPECT_TRUE(window->freeSlots[0]->claimButton->interactable);
    EXPECT_FLOAT_EQ(window->freeSlots[0]->icon->color.a, window->freeSlots[0]->readyTint.a);
    EXPECT_FALSE(window->freeSlots[1]->claimButton->interactable);
}

TEST_F(BattlePassWindow, AsksBeforeBuyingAndShowsTheOwnedPremium) {
    SignIn(R"({"gold":0,"diamond":0,"crystal":1500})");
    // The hero's wallet is set to the same 1500 as the stored record, so both sides agree before
    // the purchase: 1500 less the price of 1,000 leaves the 500 checked below.
    hero->stats.crystal = 1500;
    // Keyed by currency. This pass is priced in crystal, so the second icon must be the one
    // chosen.
    window->priceIcons = {{"diamond", "cut-diamond"}, {"crystal", "crystal-growth"}};
    window->OpenPanel();
    Step();
    EXPECT_EQ(Shown(window->buyLabel), "Active Premium Pass");
    EXPECT_EQ(Shown(window->priceText), "1,000");
    EXPECT_TRUE(window->priceIcon->Owner().ActiveInHierarchy());
    EXPECT_EQ(window->priceIcon->IconName(), "crystal-growth");
    EXPECT_FALSE(window->premiumOwnedBadge->ActiveSelf());

    // The first click only raises the question; the request count stays at zero until Yes is
    // pressed.
    window->buyButton->Click();
    EXPECT_TRUE(window->confirmPanel->ActiveSelf());
    EXPECT_EQ(Shown(window->confirmMessageText), "Confirm active Daily Attendance with 1,000 crystal?");
    EXPECT_EQ(server.Count("/battlepass/buy-premium"), 0);
    window->confirmYesButton->Click();
    EXPECT_FALSE(window->confirmPanel->ActiveSelf());
    PlayUntil([this] { return passes->HasPremium(BattlePassSystem::PASS_ATTENDANCE); }, 15);
    Step();
    EXPECT_EQ(hero->stats.crystal, 500);
    EXPECT_TRUE(window->premiumOwnedBadge->ActiveSelf());
    EXPECT_FALSE(window->buyButton->interactable);
    EXPECT_EQ(Shown(window->buyLabel), "Premium Pass Activated");
    EXPECT_FALSE(window->priceText->Owner().ActiveSelf());
    // Buying removes the lock from the whole premium track, but a node is claimable only if its
    // points are reached; node 0 needs the one point already earned.
    EXPECT_FALSE(window->premiumSlots[0]->lockedPanel->ActiveSelf());
    EXPECT_TRUE(window->premiumSlots[0]->claimButton->interactable);

    // A claim from its node's button: paid, ticked and no longer claimable.
    window->premiumSlots[0]->claimButton->Click();
    PlayUntil([this] { return passes->IsClaimed(BattlePassSystem::PASS_ATTENDANCE, BattlePassTrack::Premium, 0); }, 15);
    Step();
    // The wallet held no diamonds, so the balance is exactly this node's reward.
    EXPECT_EQ(hero->stats.diamond, 10000);
    EXPECT_TRUE(window->premiumSlots[0]->claimedOverlay->ActiveSelf());
    EXPECT_FALSE(window->premiumSlots[0]->claimButton->interactable);
}

TEST_F(BattlePassWindow, TheGrowthTabHasNoSeasonAndItsPreviewSumsEachTrack) {
    SignIn(R"({"gold":0,"diamond":0,"crystal":0})");
    window->OpenPanel();
    window->SelectPass(BattlePassSystem::PASS_GROWTH);
    Step();
    EXPECT_EQ(Shown(window->titleText), "Growth Pass");
    // The record names no chapter, so the growth pass stands at 0 of its 400 points.
    EXPECT_EQ(Shown(window->progressText), "0/400");
    // State has arrived by now, so the line is hidden because this pass has no season, not for
    // want of data.
    EXPECT_FALSE(window->seasonText->Owner().ActiveSelf());
    // Index 19 is the last of the twenty nodes, so its milestone equals the pass's full 400
    // points.
    const Ref<BattlePassRewardSlotUI>& last = window->freeSlots[19];
    EXPECT_EQ(Shown(last->milestoneText), "400");
    EXPECT_EQ(Shown(last->quantityText), "1,800");
    EXPECT_EQ(Shown(window->premiumSlots[19]->quantityText), "300");
    EXPECT_EQ(Shown(window->priceText), "4,000");

    window->previewButton->Click();
    ASSERT_TRUE(preview->panel->ActiveSelf());
    EXPECT_EQ(Shown(preview->titleText), "Growth Pass");
    EXPECT_EQ(Shown(preview->premiumRowLabel), "Premium Rewards");
    std::vector<std::string> shown;
    // The preview keeps spare cells and switches them off, so inactive ones are skipped. Four
    // totals remain for the premium track.
    for (const Ref<BattlePassPreviewSlotUI>& cell : preview->premiumCells)
        if (cell->Owner().ActiveSelf()) shown.push_back(Shown(cell->quantityText));
    EXPECT_EQ(shown, (std::vector<std::string>{"400,000", "150", "1,020", "300"}));
    int freeShown = 0;
    // Each active cell adds 1; the free track comes down to a single total.
    for (const Ref<BattlePassPreviewSlotUI>& cell : preview->freeCells) freeShown += cell->Owner().ActiveSelf();
    EXPECT_EQ(freeShown, 1);
    preview->closeButton->Click();
    EXPECT_FALSE(preview->panel->ActiveSelf());
}

} // namespace
} // namespace ostras
