/*
 * Sets up the check-in calendar's panel over a four-day reward system and the local server, then
 * reads the outcome back from the widgets: slot parts, frame colours, the HUD tile and its dot.
 * Saved claims and a first login date put the system in a given state, and a step of the clock
 * lets the panel redraw before anything is checked. Claims go through the real buttons, so a click
 * runs from the panel to the system, on to the server and back into the slots. Failures are
 * scripted on the server between two claims, which makes the order of waiting and scripting
 * matter.
 */
#include "game/liveops/NewcomerCheckinUI.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/hero/PlayerController.h"
#include "game/items/ItemManager.h"
#include "game/liveops/NewcomerCheckinSystem.h"
#include "scenes/screens/liveops/CheckinPanel.h"
#include "tests/game/liveops/LiveOpsFixture.h"

namespace ostras {
namespace {

/// The calendar as the play screen lays it out, over the system of four days and the real local server.
class CheckinPanel : public LiveOpsFixture {
protected:
    void SetUp() override {
        LiveOpsFixture::SetUp();
        LaunchOnScreen();
        Object& object = Object::Create("Checkin");
        // The holder stays inactive until the rewards are filled in, so the system first becomes
        // active with its four days in place.
        object.SetActive(false);
        checkin = &object.Add<NewcomerCheckinSystem>();
        checkin->rewards = {{"diamond", "Diamonds", 100, ""},
                            {"gold", "Gold", 5000, ""},
                            {"reforge_stone", "Reforge Stones", 10, ""},
                            {"crystal", "Crystals", 30, ""}};
        object.SetActive(true);

        Object& menus = Object::Create("Menus");
        Object& panels = Object::Create("Panels");
        // The same order for the panel: the builder fills in its widget references before the
        // component becomes active.
        panels.SetActive(false);
        ui = &panels.Add<NewcomerCheckinUI>();
        screens::BuildCheckinPanel(*ui, menus);
        panels.SetActive(true);
        Play(0.2);
    }

    // The wallet starts with 40 diamonds and no gold or crystals, so day 0's 100 diamonds bring it
    // to 140.
    void SignIn() {
        SignInGuest();
        SetWallet(0, 40, 0);
    }

    // The child index is the day, so the grid must hold its slots in calendar order and nothing
    // else.
    Object& Slot(int day) const { return ui->gridContainer->Child(day); }
    // Looks at the whole chain of parents, so a part inside a hidden parent counts as not shown,
    // and so does a part the slot lacks.
    bool Shows(const Object& slot, std::string_view part) const {
        const Object* found = slot.FindDeep(part);
        return found && found->ActiveInHierarchy();
    }
    Color Edge(int day) const { return Slot(day).FindDeep("Frame")->Get<Image>()->borderColor; }
    bool TileShown() const { return ui->hudButtonObj->ActiveSelf(); }
    bool DotShown() const { return ui->notificationDot->ActiveSelf(); }

    Ref<NewcomerCheckinSystem> checkin;
    Ref<NewcomerCheckinUI> ui;
};

TEST_F(CheckinPanel, EachDayShowsWhetherItIsClaimedOpenOrStillToCome) {
    // First login on 1 March with the clock on game day 2 March makes day 1 the last open one. Day
    // 0 is claimed, which leaves one day to claim and two locked.
    checkin->FromSaveData(CheckinSaveData{.claimed = {true}, .firstLoginDate = "2026-03-01"});
    Step();
    EXPECT_TRUE(TileShown());
    EXPECT_TRUE(DotShown());
    ui->OpenPanel();
    Step();
    ASSERT_EQ(ui->gridContainer->ChildCount(), 4);
    struct Case {
        int day;
        bool claimed, open;
        Color edge;
    };
    for (auto [day, claimed, open, edge] : {Case{0, true, false, ui->claimedFrameColor},
                                            {1, false, true, ui->claimableFrameColor},
                                            {2, false, false, ui->lockedFrameColor},
                                            {3, false, false, ui->lockedFrameColor}}) {
        const Object& slot = Slot(day);
        EXPECT_EQ(slot.FindDeep("DayText")->Get<Text>()->Get(), "Day " + std::to_string(day + 1));
        EXPECT_EQ(Shows(slot, "ClaimedText"), claimed) << day;
        EXPECT_EQ(Shows(slot, "ClaimedOverlay"), claimed) << day;
        EXPECT_EQ(Shows(slot, "ClaimButton"), open) << day;
        EXPECT_EQ(Shows(slot, "LockedText"), !claimed && !open) << day;
        EXPECT_EQ(Edge(day), edge) << day;
    }
    // The slot groups thousands: the gold day's 5000 reads as 5,000.
    EXPECT_EQ(Slot(1).FindDeep("Quantity")->Get<Text>()->Get(), "×5,000");

    // Every day claimed, the tile goes.
    checkin->FromSaveData(CheckinSaveData{.claimed = {true, true, true, true}, .firstLoginDate = "2026-03-01"});
    Step();
    EXPECT_FALSE(TileShown());
    EXPECT_FALSE(DotShown());
}

TEST_F(CheckinPanel, ClaimingAllTakesTheOpenDaysOneByOneAndStopsAtAFailure) {
    SignIn();
    checkin->FromSaveData(CheckinSaveData{.firstLoginDate = "2026-03-02"});
    // Two game days on: days 0 to 2 are open.
    Step(2 * 86400.0);
    ui->OpenPanel();
    // Opening the calendar brings the server's window, and the claims below need it: a day beyond
    // it would be refused.
    PlayUntil([this] { return checkin->ServerEligibleDay() == 2; }, 5);
    ASSERT_TRUE(ui->claimAllButton->interactable);

    ui->claimAllButton->Click();
    Step();
    EXPECT_FALSE(ui->claimAllButton->interactable) << "claiming";
    // Stopping as soon as day 0 is paid lets the scripted 500 meet day 1's claim. It is served
    // once, so the second run further down is answered normally.
    PlayUntil([this] { return checkin->IsClaimed(0); }, 10);
    ASSERT_TRUE(checkin->IsClaimed(0));
    server.Answer("/checkin/claim", 500, R"({"error":"down"})");
    PlayUntil([this] { return ui->claimAllButton->interactable; }, 10);
    // A further second of play would show a day 2 claim sent late. The count of two is day 0's
    // claim and day 1's failed one.
    Play(1);
    EXPECT_FALSE(checkin->IsClaimed(1));
    EXPECT_FALSE(checkin->IsClaimed(2));
    EXPECT_EQ(server.Count("/checkin/claim"), 2) << "the failure ends the run";
    EXPECT_EQ(hero->stats.diamond, 140);
    EXPECT_TRUE(DotShown());

    ui->claimAllButton->Click();
    PlayUntil([this] { return checkin->IsClaimed(2); }, 10);
    EXPECT_TRUE(checkin->IsClaimed(1));
    Play(0.5);
    EXPECT_FALSE(ui->claimAllButton->interactable) << "nothing left to claim today";
    EXPECT_FALSE(DotShown());
    EXPECT_TRUE(TileShown()) << "day 3 is still to come";

    // A day's own button gives itself back when its claim fails.
    // The server's window holds until the calendar is opened again the next day.
    Step(86400.0);
    ui->OpenPanel();
    PlayUntil([this] { return checkin->ServerEligibleDay() == 3; }, 5);
    // The same button is watched from the click until it can be pressed again, so the slot has to
    // outlive the claim.
    Button* own = Slot(3).FindDeep("ClaimButton")->Get<Button>();
    ASSERT_TRUE(own && own->Owner().ActiveInHierarchy());
    server.Answer("/checkin/claim", 500, R"({"error":"down"})");
    own->Click();
    // No step lies between the click and this check: the button locks within the click itself,
    // which keeps a second press from sending another claim.
    EXPECT_FALSE(own->interactable);
    PlayUntil([own] { return own->interactable; }, 10);
    EXPECT_TRUE(own->interactable);
    EXPECT_FALSE(checkin->IsClaimed(3));
}

} // namespace
} // namespace ostras
