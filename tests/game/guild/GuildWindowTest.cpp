/*
 * Checks the guild window by drawing it from hand-written server states and reading back its
 * texts, buttons and active objects. Two setups share BuildGuildWindow. In the first no guild
 * manager is made, so the window, its tab, its popup and its side panels are driven straight
 * through Draw, Open and Click. In the second a guest is signed in and a server holds its answers
 * back, so requests can be watched while they are still on their way. The tests that need frames
 * step the engine by hand, because layout, taps, requests and destruction are looked at after a
 * step.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"
#include "game/guild/GuildConfirmPopupUI.h"
#include "game/guild/GuildManager.h"
#include "game/guild/GuildMemberRowUI.h"
#include "game/guild/GuildNoticeEditPanelUI.h"
#include "game/guild/GuildPanelUI.h"
#include "game/guild/GuildRequestsPanelUI.h"
#include "game/guild/GuildTabUI.h"
#include "scenes/screens/guild/GuildScreens.h"
#include "tests/game/liveops/LiveOpsFixture.h"

namespace ostras {
namespace {

/// As the play scene does: built while its object sleeps, and woken whole.
GuildPanelUI* BuildGuildWindow() {
    // The object is switched off before the window is added and switched on again only after
    // BuildGuildPanel has filled in the window's references. Waking it earlier would start the
    // window with tab roots, buttons and popup still unset. The same object also carries the
    // requests panel and the notice editor, which is why the tests fetch both from
    // window->Owner(), and why destroying that owner takes all three away together.
    Object& panels = Object::Create("Panels");
    panels.SetActive(false);
    auto* window = &panels.Add<GuildPanelUI>();
    screens::BuildGuildPanel(*window);
    panels.SetActive(true);
    return window;
}

/// The guild window as the play scene lays it out, drawn from states the tests write.
struct GuildWindow : testing::Test {
    void SetUp() override {
        // The screen size is set before the interface starts, so the layout has a fixed 1280 by
        // 720 to work with. The two frames after the build let the fresh window settle before a
        // test reads it.
        Input::SetScreenSize({1280.0f, 720.0f});
        Ui::Launch({});
        window = BuildGuildWindow();
        Step(2);
    }
    void TearDown() override { Engine::Shutdown(); }

    static void Step(int frames = 1) {
        // Each step is a sixtieth of a second of engine time, not of real time, so a test takes
        // the same number of frames however slow the machine is.
        for (int i = 0; i < frames; ++i) Engine::Step(1.0 / 60);
    }
    static void Tap(Vec2 at) {
        // Down and up both land before the frame is stepped, so the tap is handled as a whole in
        // one frame. A test that must look while the finger is still down sends the two events
        // itself, with a step in between.
        Input::PointerDown(0, at);
        Input::PointerUp(0, at);
        Step();
    }
    static Vec2 CentreOf(const Object& object) { return object.Get<UiRect>()->ScreenArea().Center(); }

    /// A guild of three, the master first; `myRank` is the player's.
    static GuildStateResponse Joined(int32_t myRank, int32_t memberCount = 3) {
        // The member list holds the same three people whatever `memberCount` says; the parameter
        // changes only the number in the guild's own record. That lets the leave rules be tried
        // for a guild of one or five without writing other lists. Eli and Ana have the ranks 1 and
        // 0, so one state covers elder and member rows. The guild's and Ana's names carry markup
        // tags on purpose, to show that player-written text is drawn literally.
        GuildStateResponse state;
        state.guild = {.id = "g1", .name = "<b>Dawn</b>", .level = 3, .exp = 4500, .memberCount = memberCount};
        state.myRank = myRank;
        state.contribution = 12345;
        state.requestCount = 150;
        state.members = std::vector<GuildMemberInfo>{
            {.index = 1, .playerId = "m1", .name = "Mara", .level = 40, .rank = 2, .contribution = 900},
            {.index = 2, .playerId = "e1", .name = "Eli", .level = 31, .rank = 1, .contribution = 1200},
            {.index = 3, .playerId = "p1", .name = "<color=red>Ana</color>", .level = 22, .rank = 0}};
        return state;
    }

    GuildTabUI& Tab() const { return *window->guildTabRoot->Get<GuildTabUI>(); }
    GuildConfirmPopupUI& Popup() const { return *window->ConfirmPopup(); }
    /// Opens the window on its joined view and draws the guild tab from `state`.
    GuildTabUI& ShowGuild(const GuildStateResponse& state) {
        // The window and the guild tab are drawn separately, since no manager is there to hand the
        // state to both. Open comes first so that the tab is looked at in a window that is
        // showing, and the two frames give the new rows their places before their screen areas are
        // read.
        window->Open();
        window->Draw(state);
        Tab().Draw(state);
        Step(2);
        return Tab();
    }
    // The index is the zero-based place in the drawn list, not the one-based `index` a
    // GuildMemberInfo carries: Row(1) is Eli, whose own index is 2. There is no range check, so a
    // state with enough members must have been drawn before.
    GuildMemberRowUI& Row(int index) const { return *Tab().Rows()[static_cast<size_t>(index)]; }

    // Points at a component the engine owns; the shutdown in TearDown removes it, and nothing here
    // deletes it.
    GuildPanelUI* window = nullptr;
};

// A default state has no guild and must bring up the browse view; a joined one must replace it
// rather than lie over it.
TEST_F(GuildWindow, ShowsTheBrowseViewWithoutAGuildAndOnlyTheCurrentTabWithOne) {
    window->Open();
    EXPECT_TRUE(window->IsOpen()) << "it opens even without the guild service";
    window->Draw(GuildStateResponse{});
    EXPECT_TRUE(window->browseView->ActiveSelf());
    EXPECT_FALSE(window->joinedView->ActiveSelf());

    // The state is drawn a second time after the click, so the checks below also prove that a
    // redraw keeps the chosen tab instead of falling back to the guild tab.
    window->Draw(Joined(0));
    window->bossTabButton->Click();
    EXPECT_EQ(window->CurrentTab(), GuildPanelUI::Tab::Boss);
    window->Draw(Joined(0));
    EXPECT_FALSE(window->browseView->ActiveSelf());
    EXPECT_TRUE(window->joinedView->ActiveSelf());
    // The order has to match tabSelectedMarkers, because one index walks both lists: 0 guild, 1
    // boss, 2 shop, 3 treasury. With the boss tab chosen, only index 1 may be active in either.
    const std::vector<Ref<Object>> roots{window->guildTabRoot, window->bossTabRoot, window->shopTabRoot,
                                         window->treasuryTabRoot};
    ASSERT_EQ(window->tabSelectedMarkers.size(), 4u);
    for (size_t i = 0; i < roots.size(); ++i) {
        EXPECT_EQ(roots[i]->ActiveSelf(), i == 1) << "tab " << i;
        EXPECT_EQ(window->tabSelectedMarkers[i]->ActiveSelf(), i == 1) << "marker " << i;
    }
    EXPECT_EQ(window->contributionText->Get(), "12,345");
    // The chip shows contribution by its own picture, the one the guild shop prices in, not the gold coins.
    const Object& chip = *window->contributionText->Owner().Parent();
    const Image* chipIcon = nullptr;
    // The icon is a sibling of the text under the same chip, so it is looked up by name among the
    // parent's children; the loop stops at the first one found.
    for (int i = 0; i < chip.ChildCount() && !chipIcon; ++i)
        if (chip.Child(i).name == "Icon") chipIcon = chip.Child(i).Get<Image>();
    ASSERT_TRUE(chipIcon);
    EXPECT_EQ(chipIcon->IconName(), screens::GUILD_CONTRIBUTION_ICON);
    EXPECT_NE(chipIcon->IconName(), "two-coins");
    EXPECT_EQ(window->weeklyResetText->Get(), "--") << "no reset time was sent";
}

TEST_F(GuildWindow, OnlyAMasterWithOthersInTheGuildCannotLeaveAndTheLastOneIsWarnedOfTheDisbanding) {
    struct Case {
        int32_t rank;
        int32_t members;
        bool usable;
        const char* question;
    };
    // Two things decide the outcome, rank and head count. A master (2) with one member may leave,
    // and is asked the disbanding question; with two the button is off, though the question is
    // still the ordinary one. An elder alone (1, 1) gets the ordinary question too, so a count of
    // one does not by itself mean disbanding.
    for (auto [rank, members, usable, question] :
         {Case{2, 1, true, GuildPanelUI::DISBAND_TEXT}, Case{2, 2, false, GuildPanelUI::LEAVE_TEXT},
          Case{1, 1, true, GuildPanelUI::LEAVE_TEXT}, Case{0, 5, true, GuildPanelUI::LEAVE_TEXT}}) {
        window->Draw(Joined(rank, members));
        EXPECT_EQ(window->leaveButton->interactable, usable) << "rank " << rank << " of " << members;
        EXPECT_STREQ(GuildPanelUI::LeaveQuestion(Joined(rank, members)), question) << "rank " << rank;
    }
}

TEST_F(GuildWindow, TheBoxRunsItsActionOnceAndAMessageHasNoConfirmButton) {
    GuildConfirmPopupUI& popup = Popup();
    EXPECT_FALSE(popup.IsShown());
    int runs = 0;
    popup.Show("Kick <b>them</b>?", [&] { ++runs; }, "Kick");
    EXPECT_TRUE(popup.IsShown());
    EXPECT_EQ(popup.messageText->Get(), "Kick <b>them</b>?");
    EXPECT_FALSE(popup.messageText->style.markup);
    EXPECT_EQ(popup.confirmLabel->Get(), "Kick");
    EXPECT_TRUE(popup.confirmButton->Owner().ActiveSelf());
    // The click runs the action and closes the box. The direct Confirm after it finds no action
    // left, so `runs` stays at 1; a box that kept its action would kick twice on a double press.
    popup.confirmButton->Click();
    popup.Confirm();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(popup.IsShown());

    // A null action turns the box into a plain message that can only be dismissed. The next Show
    // must bring the confirm button back and return its label to the default, as "Kick" from the
    // first question would otherwise linger.
    popup.Show("Nothing to answer.", nullptr);
    EXPECT_FALSE(popup.confirmButton->Owner().ActiveSelf());
    EXPECT_TRUE(popup.cancelButton->Owner().ActiveSelf());
    popup.Show("Again?", [&] { ++runs; });
    EXPECT_EQ(popup.confirmLabel->Get(), "Confirm");
    popup.cancelButton->Click();
    popup.Confirm();
    EXPECT_EQ(runs, 1) << "a cancelled question forgets its action";

    // The recording has to exist before ShowConfirm runs in order to catch its line. Clearing the
    // reference leaves the window without a box, and then the action runs straight away: `runs`
    // goes from 1 to 2.
    log::Recording log;
    window->confirmPopup = {};
    window->ShowConfirm("Leave?", [&] { ++runs; });
    EXPECT_EQ(runs, 2) << "without a box the window acts at once";
    EXPECT_TRUE(log.Contains("[Guild] no confirm popup assigned; auto-confirming: Leave?"));
}

TEST_F(GuildWindow, TheGuildTabShowsTheMasterTheirControlsAndOthersNone) {
    // Drawn for rank 2, the tab must offer requests, notice editing and rows that can be pressed.
    // The 150 waiting requests overflow the badge, which shows "99+".
    GuildTabUI& tab = ShowGuild(Joined(2));
    EXPECT_EQ(tab.guildNameText->Get(), "<b>Dawn</b>");
    EXPECT_FALSE(tab.guildNameText->style.markup);
    EXPECT_EQ(tab.guildLevelText->Get(), "Lv.3");
    EXPECT_EQ(tab.memberCountText->Get(), "3/20");
    EXPECT_FLOAT_EQ(tab.guildExpFill->fillAmount, 0.25f);
    EXPECT_EQ(tab.noticeBodyText->Get(), "No notice yet.");
    EXPECT_TRUE(tab.requestsButtonRoot->ActiveSelf());
    EXPECT_TRUE(tab.requestsBadge->ActiveSelf());
    EXPECT_EQ(tab.requestsBadgeText->Get(), "99+");
    EXPECT_TRUE(tab.editNoticeButton->Owner().ActiveSelf());
    EXPECT_EQ(tab.checkinLabel->Get(), "Check In");
    ASSERT_EQ(tab.Rows().size(), 3u);
    EXPECT_FALSE(Row(0).rowButton->interactable) << "the master's own row";
    EXPECT_TRUE(Row(1).rowButton->interactable);
    EXPECT_TRUE(Row(2).rowButton->interactable);
    EXPECT_EQ(Row(2).nameText->Get(), "<color=red>Ana</color>");
    EXPECT_FALSE(Row(2).nameText->style.markup);
    EXPECT_EQ(Row(1).valueText->Get(), "1,200");

    // The same master with nothing waiting and today's check-in done. It is drawn onto the tab
    // that has just shown the opposite, so the badge must be hidden again and the check-in button
    // switched off, not merely left alone.
    GuildStateResponse quiet = Joined(2);
    quiet.requestCount = 0;
    quiet.checkedInToday = true;
    quiet.guild.noticeBody = "Raid at nine";
    tab.Draw(quiet);
    EXPECT_FALSE(tab.requestsBadge->ActiveSelf());
    EXPECT_EQ(tab.checkinLabel->Get(), "Checked In");
    EXPECT_FALSE(tab.checkinButton->interactable);
    EXPECT_EQ(tab.noticeBodyText->Get(), "Raid at nine");

    // The lower ranks are drawn over the master's view. Controls shown a moment ago have to
    // disappear, and the reused rows must lose their press, otherwise a demoted player would keep
    // the master's buttons until the window was rebuilt.
    for (int32_t rank : {1, 0}) {
        tab.Draw(Joined(rank));
        EXPECT_FALSE(tab.requestsButtonRoot->ActiveSelf()) << "rank " << rank;
        EXPECT_FALSE(tab.autoApproveToggle->Owner().ActiveSelf());
        EXPECT_FALSE(tab.editNoticeButton->Owner().ActiveSelf());
        for (const Ref<GuildMemberRowUI>& row : tab.Rows()) EXPECT_FALSE(row->rowButton->interactable);
    }

    // Rows are reused and not destroyed: after a draw with one member the list still has three,
    // with the last two inactive. Code that walks Rows() must therefore look at the active flag
    // and not take the size for the number of members.
    GuildStateResponse smaller = Joined(2);
    smaller.members->resize(1);
    tab.Draw(smaller);
    EXPECT_EQ(tab.Rows().size(), 3u) << "the pool keeps its rows";
    EXPECT_TRUE(Row(0).Owner().ActiveSelf());
    EXPECT_FALSE(Row(1).Owner().ActiveSelf());
    EXPECT_FALSE(Row(2).Owner().ActiveSelf());
}

TEST_F(GuildWindow, LevelProgressIsTheShareOfTheCurrentLevel) {
    struct Case {
        int32_t level, exp, perLevel;
        float fill;
    };
    // The fill is the experience gained since the current level began, divided by the cost of one
    // level. At level 3 with 4500 and 2000 per level, 2 x 2000 are already spent, leaving 500 /
    // 2000 = 0.25. Level 10 is the maximum here and is drawn full whatever the experience. A
    // negative total gives an empty bar, never a negative fill.
    for (auto [level, exp, perLevel, fill] : {Case{3, 4500, 2000, 0.25f}, Case{10, 4500, 2000, 1.0f},
                                              Case{1, 0, 2000, 0.0f}, Case{2, 7, 1, 0.0f}, Case{2, -500, 2000, 0.0f}}) {
        const GuildInfo guild{.level = level, .exp = exp, .expPerLevel = perLevel, .maxLevel = 10};
        EXPECT_FLOAT_EQ(GuildTabUI::LevelFill(guild), fill) << exp << " of " << perLevel << " at " << level;
    }
    EXPECT_EQ(GuildTabUI::BadgeText(99), "99");
    EXPECT_EQ(GuildTabUI::BadgeText(100), "99+");
}

TEST_F(GuildWindow, AMemberRowShowsTheActionsItsRankAllowsInTheRankColour) {
    GuildTabUI& tab = ShowGuild(Joined(2));
    // The three rows cover the three ranks. An elder can only be demoted and a member only
    // promoted, so exactly one of the two buttons is active on each of those rows.
    EXPECT_EQ(Row(0).rankText->color, Row(0).masterColor);
    EXPECT_EQ(Row(1).rankText->color, Row(1).elderColor);
    EXPECT_EQ(Row(2).rankText->color, Row(2).memberColor);
    EXPECT_FALSE(Row(1).promoteButton->Owner().ActiveSelf());
    EXPECT_TRUE(Row(1).demoteButton->Owner().ActiveSelf());
    EXPECT_TRUE(Row(2).promoteButton->Owner().ActiveSelf());
    EXPECT_FALSE(Row(2).demoteButton->Owner().ActiveSelf());

    // The entry is copied out of the temporary state within this statement, so it outlives that
    // state and can be changed freely. The row was pressable until now; binding it as a damage
    // entry must take that away.
    GuildMemberInfo hitter = (*Joined(2).members)[2];
    hitter.damage = "123456789";
    Row(2).BindDamage(&hitter);
    EXPECT_FALSE(Row(2).rowButton->interactable) << "the damage board manages nobody";
    (void)tab;
}

TEST_F(GuildWindow, OneActionPanelIsOpenAtATimeAndAPressElsewhereClosesIt) {
    GuildTabUI& tab = ShowGuild(Joined(2));
    // The place is noted before the row opens, to prove afterwards that opening did not move it.
    // The tap goes through real pointer input at the centre of the index text, so it also shows
    // that the text does not keep the press from the row.
    const Rect placed = Row(1).Owner().Get<UiRect>()->ScreenArea();
    Tap(Row(1).indexText->Owner().Get<UiRect>()->ScreenArea().Center());
    ASSERT_TRUE(Row(1).ActionsOpen()) << "a tap on the row opens its actions";
    Step();
    // Brought to the front: drawn over the rows after it, its action panel on top of theirs, in its place.
    EXPECT_EQ(Row(1).Owner().SiblingIndex(), 1) << "it stays in its place in the list";
    // The open row is raised by drawOrder alone. Moving it to the end of its siblings would also
    // put it on top, but the list would then lay it out last. Screen y grows downwards here, so
    // the smaller y still means the row above.
    EXPECT_GT(Row(1).Owner().Get<UiRect>()->drawOrder, Row(2).Owner().Get<UiRect>()->drawOrder);
    EXPECT_EQ(Row(1).Owner().Get<UiRect>()->ScreenArea().y, placed.y);
    EXPECT_LT(Row(1).Owner().Get<UiRect>()->ScreenArea().y, Row(2).Owner().Get<UiRect>()->ScreenArea().y);
    EXPECT_EQ(tab.OpenRow(), &Row(1));

    // Opening a second row closes the first at once, before any frame is stepped, and the tab's
    // OpenRow follows to the new one.
    Row(2).OpenActions();
    EXPECT_FALSE(Row(1).ActionsOpen());
    EXPECT_TRUE(Row(2).ActionsOpen());
    EXPECT_EQ(tab.OpenRow(), &Row(2));
    Step();

    // A finger that goes down on the panel itself leaves it open for its buttons.
    const Rect panel = Row(2).actionPanel->Get<UiRect>()->ScreenArea();
    // A point four units inside the panel's corner. Down and up are separated by a frame because a
    // press closes the panel already when the finger goes down: a check made only after the
    // release could not tell whether the panel closed too early for its buttons to get the click.
    const Vec2 onPanel{panel.x + 4.0f, panel.y + 4.0f};
    Input::PointerDown(0, onPanel);
    Step();
    EXPECT_TRUE(Row(2).ActionsOpen());
    Input::PointerUp(0, onPanel);
    Step();

    Tap(CentreOf(*tab.guildNameText->Owner().Parent()));
    EXPECT_FALSE(Row(2).ActionsOpen()) << "a press outside the row closes it";
}

TEST_F(GuildWindow, EachMemberActionIsAskedAboutInItsOwnWords) {
    GuildTabUI& tab = ShowGuild(Joined(2));
    struct Case {
        GuildMemberAction action;
        const char* message;
        const char* confirm;
    };
    // Ana is copied so that the entry stays valid through the redraws and clicks below. Her name
    // has markup in it and must appear in each question exactly as written.
    const GuildMemberInfo ana = (*Joined(2).members)[2];
    for (auto [action, message, confirm] :
         {Case{GuildMemberAction::Promote, "Make <color=red>Ana</color> an Elder?", "Promote"},
          Case{GuildMemberAction::Demote, "Return <color=red>Ana</color> to Member?", "Demote"},
          Case{GuildMemberAction::Transfer,
               "Hand leadership to <color=red>Ana</color>?\n\nYou will become a normal member. Only the new master "
               "can give it back.",
               "Hand Over"},
          Case{GuildMemberAction::Kick, "Remove <color=red>Ana</color> from the guild?", "Kick"}}) {
        tab.OnMemberAction(ana, action);
        EXPECT_TRUE(Popup().IsShown());
        EXPECT_EQ(Popup().messageText->Get(), message);
        EXPECT_EQ(Popup().confirmLabel->Get(), confirm);
        // Hidden after each case, so the IsShown check of the next one proves that its own call
        // opened the box.
        Popup().Hide();
    }

    // Through the row's own button, which closes its panel first.
    Row(2).OpenActions();
    Row(2).kickButton->Click();
    EXPECT_FALSE(Row(2).ActionsOpen());
    EXPECT_EQ(Popup().messageText->Get(), "Remove <color=red>Ana</color> from the guild?");
    Popup().Hide();

    // The tab has its own answer to a missing box, with a log line that differs from the window's.
    // The action then goes ahead unasked.
    log::Recording log;
    window->confirmPopup = {};
    tab.OnMemberAction(ana, GuildMemberAction::Kick);
    EXPECT_TRUE(log.Contains("[Guild] no confirm popup wired — acting without confirmation."));
}

TEST_F(GuildWindow, TheRequestListCountsItsApplicantsAndDrawsTheirNamesAsWritten) {
    auto& requests = *window->Owner().Get<GuildRequestsPanelUI>();
    requests.Open();
    EXPECT_TRUE(requests.IsOpen());
    const std::vector<GuildJoinRequestInfo> two{{.index = 1, .playerId = "a", .name = "<b>Ana</b>", .level = 25},
                                                {.index = 2, .playerId = "b", .name = "Bo", .level = 30}};
    struct Case {
        size_t count;
        const char* header;
    };
    // The counts go up and then down again. The last step, from 2 to 1, is the one that shows
    // leftover rows being hidden; it also leaves Ana in the first row for the checks that follow.
    for (auto [count, header] :
         {Case{0, "0 pending"}, Case{1, "1 pending"}, Case{2, "2 pending"}, Case{1, "1 pending"}}) {
        requests.Draw(std::vector<GuildJoinRequestInfo>(two.begin(), two.begin() + static_cast<long>(count)));
        EXPECT_EQ(requests.headerCountText->Get(), header);
        EXPECT_EQ(requests.emptyLabel->ActiveSelf(), count == 0) << count;
        // Visible rows are counted instead of taking Rows().size(), because the list may hold
        // inactive rows left from a longer draw.
        size_t shown = 0;
        for (const Ref<GuildRequestRowUI>& row : requests.Rows()) shown += row->Owner().ActiveSelf() ? 1 : 0;
        EXPECT_EQ(shown, count);
    }
    GuildRequestRowUI& row = *requests.Rows()[0];
    EXPECT_EQ(row.nameText->Get(), "<b>Ana</b>");
    EXPECT_FALSE(row.nameText->style.markup);
    EXPECT_EQ(row.levelText->Get(), "Lv.25");

    row.SetBusy(true);
    EXPECT_FALSE(row.acceptButton->interactable);
    EXPECT_FALSE(row.rejectButton->interactable);
    row.SetBusy(false);
}

TEST_F(GuildWindow, TheNoticeEditorCountsCharactersAndLimitsBothTexts) {
    auto& notice = *window->Owner().Get<GuildNoticeEditPanelUI>();
    // The text is 32 characters but 35 bytes in UTF-8, as the dash takes three bytes and the é
    // two. A counter that went by bytes would show 35/180. Both line breaks count, the last one
    // included.
    const std::string body = "Raid at nine.\nBring potions — é\n";
    notice.Open("Tonight", body);
    EXPECT_TRUE(notice.IsOpen());
    EXPECT_EQ(notice.titleInput->Get(), "Tonight");
    EXPECT_EQ(notice.bodyInput->Get(), body);
    EXPECT_EQ(notice.charCountText->Get(), "32/180") << "characters, not bytes";
    EXPECT_EQ(notice.titleInput->characterLimit, 40);
    EXPECT_EQ(notice.bodyInput->characterLimit, 180);
    EXPECT_TRUE(notice.bodyInput->multiLine);
    // Setting the text must refresh the counter at once; no frame is stepped between the two
    // lines.
    notice.bodyInput->SetText("Hi");
    EXPECT_EQ(notice.charCountText->Get(), "2/180");

    log::Recording log;
    // Without a manager nothing can be sent, so Save must log that and leave Submitting off.
    // Otherwise the editor would stay locked, waiting for an answer that cannot come.
    notice.Save();
    EXPECT_TRUE(log.Contains("GuildNoticeEditPanelUI: the guild manager is missing"));
    EXPECT_FALSE(notice.Submitting());
}

/// The window of a signed-in guest with the guild service, whose answers the server keeps back, so that each
/// request stays on its way for as long as a test looks.
class GuildWindowServed : public LiveOpsFixture {
protected:
    void SetUp() override {
        LiveOpsFixture::SetUp();
        LaunchOnScreen();
        // The manager must exist and be reachable through Instance before the window is built and
        // used. Instance is set by hand only if adding the component has not done it already.
        auto& manager = Object::Create("GuildManager").Add<GuildManager>();
        if (!GuildManager::Instance) GuildManager::Instance = &manager;
        SignInGuest();
        // The guild paths these tests touch are held after the sign-in and before the window is
        // built, so no guild request of the window can be answered before a test has looked at the
        // state in between.
        for (const char* path :
             {"/guild/checkin", "/guild/notice", "/guild/request/reject", "/guild/requests", "/guild/state"})
            server.Hold(path, 10);
        window = BuildGuildWindow();
        Step();
    }

    GuildPanelUI* window = nullptr;
};

TEST_F(GuildWindowServed, ARejectionIsAskedAboutAndItsRowIsBusyWhileItIsOnItsWay) {
    auto& requests = *window->Owner().Get<GuildRequestsPanelUI>();
    requests.Open();
    requests.Draw({{.index = 1, .playerId = "a", .name = "<b>Ana</b>", .level = 25}});
    GuildRequestRowUI& row = *requests.Rows()[0];
    GuildConfirmPopupUI& popup = *window->ConfirmPopup();
    row.rejectButton->Click();
    EXPECT_TRUE(popup.IsShown());
    EXPECT_EQ(popup.messageText->Get(), "Reject <b>Ana</b>'s application?");
    EXPECT_EQ(popup.confirmLabel->Get(), "Reject");
    // Asking is not sending: the row stays usable while the question is open, so cancelling needs
    // nothing undone. Its buttons go off with Confirm, in the same call and without a frame in
    // between.
    EXPECT_TRUE(row.acceptButton->interactable) << "busy only once confirmed";
    popup.Confirm();
    EXPECT_FALSE(row.acceptButton->interactable);
    EXPECT_FALSE(row.rejectButton->interactable);
    // At most one, not exactly one, because no frame has been stepped since the confirmation and
    // the request need not have reached the server yet.
    EXPECT_LE(server.Count("/guild/request/reject"), 1);
}

TEST_F(GuildWindowServed, TheNoticeEditorSendsOneSaveAtATime) {
    auto& notice = *window->Owner().Get<GuildNoticeEditPanelUI>();
    notice.Open("Tonight", "Hi");
    // Cleared after the editor has opened, so the counts below see only lines written by the
    // saves. The click sends one; the two direct Save calls, one before and one after a frame, are
    // each turned away with their own line.
    logged.Clear();
    notice.confirmButton->Click();
    EXPECT_TRUE(logged.Contains("[Guild] notice save: 2 chars"));
    EXPECT_TRUE(notice.Submitting());
    EXPECT_FALSE(notice.confirmButton->interactable);
    notice.Save();
    Step();
    notice.Save();
    EXPECT_EQ(logged.Count("[Guild] notice: a save is already in flight — ignoring."), 2);
    EXPECT_EQ(logged.Count("[Guild] notice save:"), 1);
    EXPECT_LE(server.Count("/guild/notice"), 1);
    EXPECT_TRUE(notice.IsOpen()) << "the editor waits for the answer";
}

TEST_F(GuildWindowServed, ACheckInOnItsWayTakesNoSecondPressEvenAfterARedraw) {
    GuildTabUI& tab = *window->guildTabRoot->Get<GuildTabUI>();
    GuildStateResponse state;
    // The state never says that today's check-in is done, so a plain redraw from it would switch
    // the button on again. The tab has to remember its own request and let that outweigh the
    // state.
    state.guild = {.id = "g1", .name = "Dawn", .level = 1, .memberCount = 1};
    window->Open();
    window->Draw(state);
    Step();
    tab.Draw(state);
    ASSERT_TRUE(tab.checkinButton->interactable);
    tab.checkinButton->Click();
    tab.Draw(state);
    EXPECT_FALSE(tab.checkinButton->interactable) << "a redraw while it is on its way leaves it off";
    // Even a button switched back on by something else sends no second one.
    tab.checkinButton->interactable = true;
    tab.checkinButton->Click();
    Step();
    Step();
    EXPECT_EQ(server.Count("/guild/checkin"), 1);
}

TEST_F(GuildWindowServed, RepliesThatComeAfterTheWindowHasGoneReachNothing) {
    GuildManager& manager = *GuildManager::Instance;
    window->Open();
    auto& notice = *window->Owner().Get<GuildNoticeEditPanelUI>();
    // Two kinds of reply are set waiting, one for the notice and one for the request list, and
    // both completions belong to panels that are about to be destroyed.
    notice.Open("Tonight", "Hi");
    notice.Save();
    auto& requests = *window->Owner().Get<GuildRequestsPanelUI>();
    requests.Open();
    Step();
    ASSERT_TRUE(manager.IsBusy());
    EXPECT_GT(manager.OnStateChanged.ListenerCount(), 0);

    // Hidden, the window hears no state; gone, its completions find nothing to draw on.
    window->Close();
    Step();
    EXPECT_EQ(manager.OnStateChanged.ListenerCount(), 0);
    Destroy(window->Owner());
    Step();
    // Released twice, since the first replies may lead the manager to send something further that
    // is held in turn. The request list must not have been asked for again by then.
    server.Release();
    PlayUntil([&] { return !manager.IsBusy(); }, 30);
    server.Release();
    PlayUntil([&] { return !manager.IsBusy(); }, 30);
    EXPECT_FALSE(manager.IsBusy());
    EXPECT_GE(server.Count("/guild/state"), 1);
    EXPECT_EQ(server.Count("/guild/requests"), 1);
    EXPECT_EQ(manager.OnStateChanged.ListenerCount(), 0);
    // Raised once more with nobody listening: a callback left behind would run on destroyed
    // objects here.
    manager.OnStateChanged.Raise();
}

TEST_F(GuildWindowServed, ARedrawThatSwapsTheViewsSubscribesAndUnsubscribesDuringTheChange) {
    GuildManager& manager = *GuildManager::Instance;
    // Scripts the next state, asks for it and plays until the callback has run. An empty `done`
    // means no answer came, which the ASSERT tells apart from an answer that failed. That ASSERT
    // leaves only this lambda, not the whole test.
    const auto refresh = [&](const char* state) {
        server.Answer("/guild/state", 200, state);
        std::optional<bool> done;
        manager.RefreshState([&done](bool ok) { done = ok; });
        PlayUntil([&] { return done.has_value(); }, 30);
        ASSERT_EQ(done, true);
        Step();
    };
    constexpr const char* JOINED = R"({"guild":{"id":"g1","name":"Dawn","level":2,"memberCount":1},"myRank":2,
        "members":[{"index":1,"playerId":"me","name":"Me","rank":2}],"playerLevel":30,"minLevel":20})";
    constexpr const char* GUILDLESS = R"({"guild":{"id":""},"playerLevel":30,"minLevel":20})";
    server.Answer("/guild/state", 200, JOINED);
    window->Open();
    PlayUntil([&] { return !manager.IsBusy(); }, 30);
    Step();
    ASSERT_TRUE(window->joinedView->ActiveSelf());
    // The count with the joined view up is the yardstick. Going guildless takes one listener away
    // and adds one, so the total must match at each stop. Both happen while the event is being
    // raised, and a lost or doubled listener would show as a drift; the second round catches one
    // that needs a repeat to appear.
    const int listening = manager.OnStateChanged.ListenerCount();
    for (int i = 0; i < 2; ++i) {
        // The window's redraw hides the guild tab, which stops listening, and shows the browse view, which starts.
        refresh(GUILDLESS);
        EXPECT_TRUE(window->browseView->ActiveSelf());
        EXPECT_EQ(manager.OnStateChanged.ListenerCount(), listening);
        refresh(JOINED);
        EXPECT_TRUE(window->joinedView->ActiveSelf());
        EXPECT_EQ(manager.OnStateChanged.ListenerCount(), listening);
        EXPECT_EQ(window->guildTabRoot->Get<GuildTabUI>()->guildNameText->Get(), "Dawn");
    }
}

} // namespace
} // namespace ostras
