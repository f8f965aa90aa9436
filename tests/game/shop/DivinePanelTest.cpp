/*
 * Drives the Divine window and badge by clicking their buttons, then compares the words,
 * visibility and button states on screen. Standing feeds a ladder state to DivineSystem as JSON
 * and runs a frame; from there the window and the badge have to follow the ladder without being
 * told. The last test signs in instead and claims a tier through the local server. Ladder, window
 * and badge come from SetUp and are shared by the helpers, so a ladder state has to be in place
 * before a test reads the widgets.
 */
#include "scenes/screens/shop/DivinePanel.h"

#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/services/Device.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/GameSettings.h"
#include "game/shop/DivinePackageSlotUI.h"
#include "game/shop/DivinePanelUI.h"
#include "game/shop/DivineSystem.h"
#include "game/stage/DivinePowerFeedback.h"
#include "game/stage/HUDManager.h"
#include "scenes/screens/stage/PlayScreen.h"
#include "tests/game/liveops/LiveOpsFixture.h"

namespace ostras {
namespace {

constexpr const char* MEMBERSHIP_PAGE = "https://members.test/care";

/// The play screen with the ladder's badge and window as the play scene lays them out, over a hero, against the real
/// local server. A ladder state is put in by hand unless the test signs in.
class DivineWindow : public LiveOpsFixture {
protected:
    // The membership address goes into the settings before the launch, so whatever reads the
    // settings from then on sees the test's page.
    void SetUp() override {
        LiveOpsFixture::SetUp();
        GameSettings settings = GameSettings::Current();
        settings.membershipUrl = MEMBERSHIP_PAGE;
        GameSettings::Use(settings);
        LaunchOnScreen();
        ladder = &Object::Create("Divine").Add<DivineSystem>();
        Object& panels = Object::Create("Panels");
        // The panels' object stays inactive while components are added and wired, and is switched
        // on once the window and badge have their widgets. The window is built before the badge,
        // because the badge is given the window and the screen's side column.
        panels.SetActive(false);
        hud = &panels.Add<HUDManager>();
        const screens::PlayScreen screen = screens::BuildPlayScreen(*hud, panels.Add<DivinePowerFeedback>());
        window = &panels.Add<DivinePanelUI>();
        screens::BuildDivinePanel(*window);
        badge = &panels.Add<DivineBadgeUI>();
        screens::BuildDivineBadge(*badge, *window, *screen.sideColumn);
        panels.SetActive(true);
        Step();
    }

    /// A ladder with `claimed` tiers claimed, the next one needing its own threshold.
    void Standing(int64_t points, int32_t claimed, std::vector<int32_t> bought = {}) {
        // Tier 10 is the top, so a claimed 10 gives next 0, threshold 0 and claimable false.
        // Standing(2500, 2) gives next 3 and threshold 3,000, and as 2,500 is less, claimable is
        // false too.
        const int32_t next = claimed < 10 ? claimed + 1 : 0;
        const int64_t threshold = next > 0 ? ladder->ThresholdFor(next) : 0;
        // Doubled braces are literal JSON braces to fmt. The bool prints as true or false, and an
        // empty bought list leaves "[]", so the text stays valid JSON in each case.
        ladder->ApplyStateJson(fmt::format(
            R"({{"points":{},"claimedTier":{},"tierCount":10,"nextTier":{},"nextThreshold":{},"claimable":{},
                "purchasedTiers":[{}]}})",
            points, claimed, next, threshold, next > 0 && points >= threshold, fmt::join(bought, ",")));
        Step();
    }

    // Looked up afresh on each call, so a test that has paged reads the slot the container holds
    // now. With no slot, at(0) throws after the failed expectation instead of reading past the
    // end.
    DivinePackageSlotUI& Slot() {
        std::vector<DivinePackageSlotUI*> slots = window->packageSlotContainer->GetAllInChildren<DivinePackageSlotUI>();
        EXPECT_EQ(slots.size(), 1u);
        return *slots.at(0);
    }

    // An unset text gives "(none)", so a widget that was not wired fails its comparison with a
    // readable word instead of a null access.
    static std::string Words(const Ref<Text>& text) { return text ? std::string(text->Get()) : "(none)"; }

    std::vector<std::string> Benefits() const {
        std::vector<std::string> lines;
        // Rows already marked for destruction can still be found under the container; skipping
        // them keeps the previous page's lines out of the list.
        for (Text* text : window->benefitRowContainer->GetAllInChildren<Text>())
            if (!text->Owner().IsDoomed()) lines.emplace_back(text->Get());
        return lines;
    }

    // Asks for the whole hierarchy, so a claim button under a hidden parent counts as not shown.
    bool ClaimShown() const { return window->claimButton->Owner().ActiveInHierarchy(); }

    Ref<DivineSystem> ladder;
    Ref<HUDManager> hud;
    Ref<DivinePanelUI> window;
    Ref<DivineBadgeUI> badge;
};

TEST_F(DivineWindow, OpensOnTheNextTierAndShowsItsThresholdBenefitsAndClaim) {
    // Two tiers are claimed and the third needs 3,000, so 2,500 points leave the claim button
    // visible but disabled, with the missing threshold as its label.
    Standing(2500, 2);
    badge->badgeButton->Click();
    Step();
    EXPECT_TRUE(window->IsOpen());
    EXPECT_EQ(window->ViewedTier(), 3);
    EXPECT_EQ(Words(window->currentTierText), "Divine 2");
    EXPECT_EQ(Words(window->pointsText), "2,500 / 3,000 Divine Points");
    EXPECT_EQ(Words(window->viewedTierText), "Divine 3");
    EXPECT_EQ(Words(window->viewedTierStateText), "Requires 3,000 Divine Points");
    EXPECT_EQ(Benefits(),
              std::vector<std::string>{"Gain +1 additional free purchase for all Challenge Tickets in the Shop."});
    EXPECT_TRUE(ClaimShown());
    EXPECT_FALSE(window->claimButton->IsInteractable());
    EXPECT_EQ(Words(window->claimButtonLabel), "Need 3,000 DP");

    // Back a page: a claimed tier, its package still to be bought, and no claim.
    window->prevButton->Click();
    Step();
    EXPECT_EQ(window->ViewedTier(), 2);
    EXPECT_EQ(Words(window->viewedTierStateText), "Unlocked");
    // On a claimed tier the claim button is hidden, not merely disabled, while the package beneath
    // it can still be bought.
    EXPECT_FALSE(ClaimShown());
    EXPECT_EQ(Words(Slot().packageNameText), "Adept's Cache");
    EXPECT_EQ(Words(Slot().priceText), "600");
    EXPECT_EQ(Words(Slot().buyButtonLabel), "Buy");
    EXPECT_TRUE(Slot().buyButton->IsInteractable());
}

TEST_F(DivineWindow, ShowsEachPackageAsLockedBuyableOrPurchased) {
    // Tier 3 is claimed and only package 2 is bought. Tier 7 is therefore locked with its one
    // purchase left, 2 is used up (0/1), and 3 can be bought (1/1).
    Standing(3000, 3, {2});
    window->Open();
    struct Case {
        int32_t tier;
        const char* state;
        const char* button;
        const char* availability;
        bool buyable;
    };
    // The order 7, 2, 3 moves the pager both ways. The loops rely on a click changing the viewed
    // tier at once, since no frame runs between clicks.
    for (auto [tier, state, button, availability, buyable] :
         {Case{7, "Requires 100,000 Divine Points", "Locked", "1/1", false},
          {2, "Unlocked", "Purchased", "0/1", false},
          {3, "Unlocked", "Buy", "1/1", true}}) {
        while (window->ViewedTier() > tier) window->prevButton->Click();
        while (window->ViewedTier() < tier) window->nextButton->Click();
        Step();
        EXPECT_EQ(Words(window->viewedTierStateText), state) << tier;
        EXPECT_EQ(Words(Slot().buyButtonLabel), button) << tier;
        EXPECT_EQ(Words(Slot().availabilityText), availability) << tier;
        EXPECT_EQ(Slot().buyButton->IsInteractable(), buyable) << tier;
    }
}

TEST_F(DivineWindow, AtTheTopOfTheLadderNoPageOffersAClaim) {
    Standing(1000000, 10);
    window->Open();
    Step();
    EXPECT_EQ(window->ViewedTier(), 10);
    // With no next tier there is no threshold to print, so the points stand alone, in the short
    // form for millions.
    EXPECT_EQ(Words(window->pointsText), "1.000M Divine Points");
    EXPECT_FALSE(window->nextButton->IsInteractable());
    // Ten clicks for ten tiers: the last falls on tier 1, where the pager has nowhere to go, so
    // the check after the loop still reads 1.
    for (int32_t tier = 10; tier >= 1; --tier) {
        EXPECT_EQ(window->ViewedTier(), tier);
        EXPECT_FALSE(ClaimShown()) << tier;
        window->prevButton->Click();
        Step();
    }
    EXPECT_EQ(window->ViewedTier(), 1) << "the pager stops at the first tier";
    EXPECT_FALSE(window->prevButton->IsInteractable());
}

TEST_F(DivineWindow, TheBadgeShowsTheLastTierAndTheMembershipFromTierNine) {
    EXPECT_EQ(Words(badge->badgeLabel), "Divine 0");
    // The points are 0 throughout, so the label and the membership button can follow only the
    // claimed tier; 8 and 9 are the two sides of the limit.
    for (auto [tier, membership] : {std::pair{8, false}, {9, true}, {10, true}}) {
        Standing(0, tier);
        EXPECT_EQ(Words(badge->badgeLabel), fmt::format("Divine {}", tier));
        EXPECT_EQ(badge->membershipButton->Owner().ActiveInHierarchy(), membership) << tier;
    }
    badge->membershipButton->Click();
    // The cast to a reference throws if the device is not the fixed one. An exact list also proves
    // that the click opened one page and not several.
    EXPECT_EQ(dynamic_cast<FixedDevice&>(Services::Device()).Opened(), std::vector<std::string>{MEMBERSHIP_PAGE});

    // A new scene's ladder before its first reply: the badge keeps the tier of the last one.
    Destroy(ladder->Owner());
    // The step lets the old ladder go before its successor is made. The new one has loaded
    // nothing, so the 10 must come from something that outlived the component.
    Step();
    ladder = &Object::Create("Divine of the next scene").Add<DivineSystem>();
    badge->Refresh();
    EXPECT_FALSE(ladder->Loaded());
    EXPECT_EQ(Words(badge->badgeLabel), "Divine 10");
}

TEST_F(DivineWindow, ClaimsTheNextTierOneAtATimeAgainstTheServer) {
    SignInGuest();
    partners->record = "{}";
    ASSERT_TRUE(server.Operator().Pack(auth->ServerUID(), "crystal1000"));
    window->Open();
    // The ladder's state arrives over several frames. The recorded pack is worth 1,000 points,
    // enough for tier 1 at 100, so the claim opens once the state is in.
    PlayUntil([this] { return ladder->Claimable(); }, 10);
    EXPECT_EQ(window->ViewedTier(), 1);
    EXPECT_EQ(Words(window->claimButtonLabel), "Claim Divine 1");
    ASSERT_TRUE(window->claimButton->IsInteractable());

    window->claimButton->Click();
    EXPECT_TRUE(window->Busy());
    EXPECT_FALSE(window->claimButton->IsInteractable()) << "one claim at a time";
    // Calls the handler directly, past the disabled button, to show that the window itself refuses
    // a second claim while busy. The request count of 1 below proves it.
    window->OnClaimPressed();
    PlayUntil([this] { return !window->Busy(); }, 10);
    EXPECT_EQ(server.Count(std::string(DivineSystem::CLAIM_PATH)), 1);
    EXPECT_EQ(ladder->ClaimedTier(), 1);
    EXPECT_EQ(Words(window->currentTierText), "Divine 1");
    EXPECT_EQ(Words(window->viewedTierStateText), "Unlocked");
    EXPECT_EQ(Words(Slot().buyButtonLabel), "Buy");
    EXPECT_EQ(Words(badge->badgeLabel), "Divine 1");
}

} // namespace
} // namespace ostras
