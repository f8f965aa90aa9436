/*
 * Clicks through the mail window as a player would and checks what the list, the detail side, the
 * buttons and the play screen's mail dot show. SetUp puts the mail system, the play screen and the
 * window on one object, then signs a guest in. Tests send mail through the server's operator, call
 * Open to press the mail tab and wait for the list, then read the widgets. The window and the dot
 * both follow the mail system, so a test waits on that system's state and steps a frame before it
 * looks at them.
 */
#include "scenes/screens/liveops/MailPanel.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/hero/PlayerController.h"
#include "game/items/ItemManager.h"
#include "game/liveops/MailPanelUI.h"
#include "game/liveops/MailSystem.h"
#include "game/stage/DivinePowerFeedback.h"
#include "game/stage/HUDManager.h"
#include "scenes/screens/stage/PlayScreen.h"
#include "tests/game/liveops/LiveOpsFixture.h"

namespace ostras {
namespace {

/// The play screen's overlay and the mail window as the play scene lays them out, over a signed-in guest's hero,
/// against the real local server.
class MailWindow : public LiveOpsFixture {
protected:
    // The panel object is inactive until the system, the play screen and the window are all on it
    // and laid out, so none of them turns active before the others exist. The record is set last;
    // the deletion test reads it to build an upload, so it must hold a value.
    void SetUp() override {
        LiveOpsFixture::SetUp();
        LaunchOnScreen();
        Object& panels = Object::Create("Panels");
        panels.SetActive(false);
        mail = &panels.Add<MailSystem>();
        hud = &panels.Add<HUDManager>();
        screens::BuildPlayScreen(*hud, panels.Add<DivinePowerFeedback>());
        window = &panels.Add<MailPanelUI>();
        screens::BuildMailPanel(*window);
        panels.SetActive(true);
        Step();
        SignInGuest();
        partners->record = "{}";
    }

    /// Opens the window from the play screen, and waits for the list.
    void Open() {
        // The play screen polls the inbox too, so an earlier load may be in the count. Waiting for
        // one more request and for the loading to end makes sure the list is the one this click
        // asked for.
        const int loads = server.Count(MailSystem::INBOX_PATH);
        hud->tabMailButton->Click();
        PlayUntil([&] { return server.Count(MailSystem::INBOX_PATH) > loads && !mail->IsLoading(); }, 5);
        Step();
    }

    // The mail exists on the server from here on, but the game learns of it at its next inbox
    // load.
    void Send(std::string_view itemId, int64_t count) {
        ASSERT_TRUE(server.Operator().Mail(auth->ServerUID(), itemId, count));
    }

    // The container can still hold rows that are marked for destruction after a redraw. They are
    // skipped, so the result has just the rows that stay.
    std::vector<Object*> Rows() const {
        std::vector<Object*> rows;
        for (int i = 0; i < window->mailListContainer->ChildCount(); ++i)
            if (!window->mailListContainer->Child(i).IsDoomed()) rows.push_back(&window->mailListContainer->Child(i));
        return rows;
    }

    // Gives null both when no descendant has the name and when the one found carries no text.
    static Text* Named(Object& row, std::string_view name) {
        Object* found = row.FindDeep(name);
        return found ? found->Get<Text>() : nullptr;
    }

    // The list is judged by its opacity and not by its active state, so a list that is active but
    // faded does not count as showing.
    bool ListShows() const { return window->mailListContainer->Get<OpacityGroup>()->opacity == 1.0f; }

    // Plain pointers to components on the panel object; the fixture does not own them.
    MailSystem* mail = nullptr;
    HUDManager* hud = nullptr;
    MailPanelUI* window = nullptr;
};

TEST_F(MailWindow, AnEmptyMailboxSaysSoAndTheDotStaysDark) {
    // Three seconds pass the two-second wait before the first load, so the dot stays dark after
    // the mailbox was asked and not just before it.
    Play(3);
    EXPECT_FALSE(hud->mailDot->ActiveSelf());
    Open();
    EXPECT_TRUE(window->IsOpen());
    EXPECT_TRUE(ListShows());
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(window->emptyNote->ActiveSelf());
    EXPECT_EQ(window->detailBody->Get(), "No mail selected.");
    EXPECT_FALSE(window->detailHead->ActiveSelf()) << "no empty title over a line";
    EXPECT_FALSE(window->claimButton->Owner().ActiveSelf());
    EXPECT_FALSE(window->claimAllButton->interactable);
    EXPECT_FALSE(window->deleteAllReadButton->interactable);
}

TEST_F(MailWindow, ThePollLightsTheDotAndTheWindowShowsTheFirstMail) {
    Send("arena_medal", 2);
    Play(1);
    EXPECT_EQ(server.Count(MailSystem::INBOX_PATH), 0) << "the first load waits two seconds";
    // Three seconds in total: the first load has run. One poll interval later there is a second,
    // which makes the two counted below.
    Play(2);
    EXPECT_TRUE(hud->mailDot->ActiveSelf());
    Play(HUDManager::MAIL_POLL_SECONDS);
    EXPECT_EQ(server.Count(MailSystem::INBOX_PATH), 2);

    Open();
    std::vector<Object*> rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Named(*rows[0], "MailTitle")->Get(), "A gift from the team");
    EXPECT_TRUE(window->detailHead->ActiveSelf());
    EXPECT_EQ(Named(*rows[0], "ClaimableTag")->Get(), "Claimable Item");
    EXPECT_EQ(rows[0]->Get<Image>()->color, window->selectedColor) << "the first mail is chosen at once";
    EXPECT_EQ(window->rewardName->Get(), "arena_medal") << "an id the name table lacks shows as it is";
    EXPECT_EQ(window->rewardQuantity->Get(), "x2");
    // A small part of the first day has gone, so what is left of 90 days is rounded down to 89.
    // The claimed line further down does the same with seven days and shows 6.
    EXPECT_EQ(window->expiryText->Get(), "Expires: 89d");

    // Choosing the first mail also reports it as read, and this leaves time for the server's
    // answer.
    Play(1);
    EXPECT_FALSE(Rows()[0]->Find("UnreadDot")->ActiveSelf()) << "read once the server has it";
    EXPECT_EQ(mail->UnreadCount(), 0);
    EXPECT_TRUE(hud->mailDot->ActiveSelf()) << "the medal is still to claim";

    window->claimButton->Click();
    // Checked before another frame runs, so the click itself has to lock the button; a second
    // click cannot start a second claim.
    EXPECT_FALSE(window->claimButton->interactable) << "while its claim runs";
    PlayUntil([&] { return mail->Mails().front().is_claimed; }, 5);
    Step();
    EXPECT_EQ(window->claimButtonText->Get(), "Claimed");
    EXPECT_FALSE(window->claimButton->interactable);
    EXPECT_EQ(window->expiryText->Get(), "Claimed. Auto-delete in 6d.");
    EXPECT_FALSE(hud->mailDot->ActiveSelf());
    EXPECT_FALSE(Named(*Rows()[0], "ClaimableTag")->Owner().ActiveSelf());
}

TEST_F(MailWindow, AChosenMailIsMarkedAtOnceButItsDotWaitsForTheServer) {
    Send("gold", 1);
    Send("gold", 2);
    Open();
    // The first mail is chosen on opening and reported as read. That has to finish before the hold
    // below, or its reply would be held back as well.
    Play(1);
    server.Hold(std::string(MailSystem::READ_PATH));
    std::vector<Object*> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    // The newest mail is on top, so the second row is the one sent first, with a quantity of 1.
    rows[1]->Get<Button>()->Click();
    Step();
    EXPECT_EQ(rows[1]->Get<Image>()->color, window->selectedColor);
    EXPECT_EQ(rows[0]->Get<Image>()->color, window->readColor);
    EXPECT_TRUE(rows[1]->Find("UnreadDot")->ActiveSelf());
    EXPECT_EQ(window->rewardQuantity->Get(), "x1");
    server.Release();
    Play(0.5);
    // The row pointers were taken before the click and are still used here, so choosing and
    // reading a mail must update the rows in place and not rebuild them.
    EXPECT_FALSE(rows[1]->Find("UnreadDot")->ActiveSelf());
    EXPECT_EQ(mail->UnreadCount(), 0);
}

TEST_F(MailWindow, AMailsWordsAreDrawnAsWritten) {
    // The answer is set before the window opens, so the load that Open starts is the one that gets
    // it.
    server.Answer(std::string(MailSystem::INBOX_PATH), 200,
                  R"({"mails":[{"id":4,"mail_type":"news","title":"<color=red>Free</color> gems","body":"<b>now</b>",)"
                  R"("reward_item_id":"","created_at":"2026-03-02T09:00:00Z"}],"unreadCount":1,"claimableCount":0})");
    Open();
    Text* title = Named(*Rows()[0], "MailTitle");
    // Both the flag and the text are checked: the tags must arrive unchanged, and the style must
    // not interpret them.
    EXPECT_FALSE(title->style.markup);
    EXPECT_EQ(title->Get(), "<color=red>Free</color> gems");
    EXPECT_FALSE(window->detailTitle->style.markup);
    EXPECT_EQ(window->detailTitle->Get(), "<color=red>Free</color> gems");
    EXPECT_FALSE(window->detailBody->style.markup);
    EXPECT_EQ(window->detailBody->Get(), "<b>now</b>");
    EXPECT_FALSE(window->rewardGroup->ActiveSelf());
    EXPECT_FALSE(window->claimButton->Owner().ActiveSelf());
}

TEST_F(MailWindow, AWindowDisabledAndEnabledAgainStillDrawsTheMailbox) {
    Send("gold", 5);
    Open();
    window->SetEnabled(false);
    window->SetEnabled(true);
    // The labels below change only if the window still hears the mailbox after it was switched off
    // and on.
    window->claimButton->Click();
    PlayUntil([&] { return !mail->HasClaimable(); }, 5);
    Step();
    EXPECT_EQ(window->claimButtonText->Get(), "Claimed");
    EXPECT_FALSE(Named(*Rows()[0], "ClaimableTag")->Owner().ActiveSelf());
}

TEST_F(MailWindow, DeletingTheChosenMailClearsTheDetail) {
    Send("gold", 5);
    Open();
    window->claimAllButton->Click();
    PlayUntil([&] { return !mail->HasClaimable(); }, 5);
    // Uploads the record after the claim, signed with the guest's token, before the deletion is
    // asked for.
    ASSERT_EQ(server.Call("POST", "/player/save", FakePartners::UploadBody(*partners->record), auth->IdToken()).status,
              200);
    Step();
    EXPECT_TRUE(window->deleteAllReadButton->interactable);
    window->deleteAllReadButton->Click();
    // Locked by the click itself, while the mail is still listed and the deletion is on its way.
    EXPECT_FALSE(window->deleteAllReadButton->interactable);
    PlayUntil([&] { return mail->Mails().empty(); }, 15);
    Step();
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(window->detailBody->Get(), "No mail selected.");
    EXPECT_FALSE(window->deleteAllReadButton->interactable);
}

} // namespace
} // namespace ostras
