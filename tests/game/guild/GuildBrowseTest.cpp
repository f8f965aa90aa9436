/*
 * Checks how a player without a guild searches, creates and asks to join. The first tests call the
 * rules directly, with no scene: the pause before a search, whether creation is open, and which
 * fault of a name is told. The fixture then builds the browse view and its create panel in a
 * window and steps real frames, but starts no server. Its tests draw lists by hand, click the
 * buttons, and read the widgets and the recorded log.
 */
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/DateTime.h"
#include "base/Log.h"
#include "engine/content/Content.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Ui.h"
#include "game/guild/GuildBrowsePanelUI.h"
#include "game/guild/GuildCreatePanelUI.h"
#include "game/guild/GuildIconSet.h"
#include "game/guild/GuildJson.h"
#include "game/guild/GuildListRowUI.h"
#include "game/guild/GuildManager.h"
#include "game/guild/GuildPanelUI.h"
#include "scenes/kit/Kit.h"
#include "scenes/screens/guild/GuildScreens.h"

namespace ostras {
namespace {

constexpr double BROWSE_FRAME = 1.0 / 60.0;

TEST(GuildSearchDebounce, SearchesOnceThePlayerPausesForTheWholeText) {
    struct Step {
        const char* typed;  // null: no keystroke this step
        float seconds;      // real time that passes after it
        const char* search; // null: no search yet
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // A step types first and then lets its time pass, and each keystroke starts the wait again:
    // the first four letters take 0.4 seconds together and search nothing. After "drago" 0.39
    // seconds are too short, and 0.02 more bring the search. The 5 seconds that follow give
    // nothing, so a text is searched once. A pause of exactly 0.4 is enough, as "ab" shows.
    const std::vector<Case> cases{
        {"five quick keystrokes",
         {{"d", 0.1f, nullptr},
          {"dr", 0.1f, nullptr},
          {"dra", 0.1f, nullptr},
          {"drag", 0.1f, nullptr},
          {"drago", 0.39f, nullptr},
          {nullptr, 0.02f, "drago"},
          {nullptr, 5.0f, nullptr}}},
        {"a pause between two words", {{"ab", 0.4f, "ab"}, {"abc", 0.3f, nullptr}, {nullptr, 0.1f, "abc"}}},
        {"nothing typed", {{nullptr, 10.0f, nullptr}}},
    };
    for (const Case& c : cases) {
        // Each case gets its own debounce, so no text or waiting time is carried over from the
        // case before.
        GuildSearchDebounce debounce{.seconds = GuildBrowsePanelUI::SEARCH_DEBOUNCE_SECONDS};
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            if (step.typed) debounce.Typed(step.typed);
            const std::optional<std::string> searched = debounce.Tick(step.seconds);
            // The expected text is wrapped in an optional string so that characters are compared,
            // not pointers, and so that "no search" differs from a search for an empty text.
            if (step.search)
                EXPECT_EQ(searched, std::optional<std::string>(step.search)) << c.name << ", step " << i;
            else
                EXPECT_EQ(searched, std::nullopt) << c.name << ", step " << i;
        }
    }
}

TEST(GuildCreateGate, TheLevelComesFirstAndTheDiamondsAreTheServers) {
    GuildStateResponse low;
    low.playerLevel = 19;
    low.minLevel = 20;
    GuildCreateGate gate = GuildBrowsePanelUI::CreateGateOf(low, DateTime::FromUnixSeconds(1772445600));
    EXPECT_FALSE(gate.usable);
    EXPECT_EQ(gate.hint, "Reach level 20 to create or join a guild.");

    GuildStateResponse ready;
    ready.playerLevel = 20;
    ready.createCostDiamond = 5000;
    // No diamond balance is set and creation is still open. The gate only quotes the price;
    // whether the player can pay is decided by the server.
    gate = GuildBrowsePanelUI::CreateGateOf(ready, DateTime::FromUnixSeconds(1772445600));
    EXPECT_TRUE(gate.usable);
    EXPECT_EQ(gate.hint, "5,000 diamonds");
}

TEST(GuildCreateGate, ACoolDownClosesCreationWithTheTimeLeft) {
    const DateTime now = DateTime::FromUnixSeconds(1772445600);
    if (!GuildJson::ToUtc(now.ToIso8601())) GTEST_SKIP() << "the guild service's time reader is not in this build";
    GuildStateResponse left;
    left.playerLevel = 30;
    // Left ten minutes ago, with an hour to wait.
    left.rejoinAt = now.AddSeconds(50 * 60).ToIso8601();
    GuildCreateGate gate = GuildBrowsePanelUI::CreateGateOf(left, now);
    EXPECT_FALSE(gate.usable);
    EXPECT_EQ(gate.hint, "Available in 50m.");

    // A rejoin time one second in the past no longer closes the gate, so an old value does not
    // have to be cleared by the server.
    left.rejoinAt = now.AddSeconds(-1).ToIso8601();
    EXPECT_TRUE(GuildBrowsePanelUI::CreateGateOf(left, now).usable);
}

TEST(GuildCreateName, TheFirstFaultIsToldCountingCharacters) {
    struct Case {
        const char* name;
        const char* fault;
    };
    // The name is trimmed, then checked for length, spaces and plain letters or digits, in that
    // order. "Iron Wolves" is told about its space although a space is no letter either. The
    // alphabet up to "t" has 20 characters and passes; with "u" it has 21. Two accented letters
    // take four bytes but count as two characters, so they are too short. An empty fault means the
    // name is good.
    for (auto [name, fault] : {Case{"ab", "At least 3 characters."},
                               {"   ab   ", "At least 3 characters."},
                               {"abcdefghijklmnopqrstu", "At most 20 characters."},
                               {"Iron Wolves", "No spaces allowed."},
                               {"Iron\tWolves", "No spaces allowed."},
                               {"Iron_Wolves", "Letters and numbers only."},
                               // Three characters, six bytes: long enough, but not plain letters.
                               {"\xC3\xA9\xC3\xA9\xC3\xA9", "Letters and numbers only."},
                               {"\xC3\xA9\xC3\xA9", "At least 3 characters."},
                               {"abc", ""},
                               {"  IronWolves7  ", ""},
                               {"abcdefghijklmnopqrst", ""}})
        EXPECT_EQ(GuildCreatePanelUI::CheckName(name), fault) << '"' << name << '"';
}

/// The browse view in a window of its own, as the guild window places it, with the guild service on the holder.
struct GuildBrowse : testing::Test {
    void SetUp() override {
        // The screen size is set before the UI is launched, so the layout has its dimensions from
        // the start.
        Input::SetScreenSize({1280.0f, 720.0f});
        Ui::Launch({});
        ASSERT_TRUE(GuildIconSet::Load(Content::Root()));
        Object& holder = Object::Create("Managers");
        GuildManager::Instance = &holder.Add<GuildManager>();
        Object& panels = Object::Create("Panels");
        // The panels stay inactive until the view has been built into the window component, and
        // the two frames at the end let everything settle before a test looks.
        panels.SetActive(false);
        window = &panels.Add<GuildPanelUI>();
        Ref<Object> root;
        Ref<Button> close;
        kit::Window(root, "Guild", "knight-banner", close, screens::GuildBrowseView(*window));
        panels.SetActive(true);
        browse = root->GetInChildren<GuildBrowsePanelUI>(true);
        create = root->GetInChildren<GuildCreatePanelUI>(true);
        ASSERT_TRUE(browse && create);
        Step(2);
    }
    // Takes the whole scene down after each test, since the objects live in the engine and not in
    // the fixture.
    void TearDown() override { Engine::Shutdown(); }

    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Step(BROWSE_FRAME);
    }

    // Leaves out pooled rows that are switched off. Call it again after each Draw, because an
    // earlier result does not follow what is shown now.
    std::vector<GuildListRowUI*> ShownRows() const {
        std::vector<GuildListRowUI*> shown;
        for (const Ref<GuildListRowUI>& row : browse->Rows())
            if (row && row->Owner().ActiveSelf()) shown.push_back(row.Get());
        return shown;
    }

    // The level is left at its default, which is why a row drawn from such an entry reads "Lv.1".
    static GuildListEntry Entry(std::string id, std::string name, int members, int cap, bool sent = false) {
        return {.id = std::move(id),
                .name = std::move(name),
                .memberCount = members,
                .memberCap = cap,
                .requestSent = sent};
    }

    // These point at components that belong to scene objects. They must not be deleted here and
    // are of no use once the engine has shut down.
    GuildPanelUI* window = nullptr;
    GuildBrowsePanelUI* browse = nullptr;
    GuildCreatePanelUI* create = nullptr;
};

TEST_F(GuildBrowse, RowsArePooledAndAnEmptyListSaysSo) {
    browse->Draw({Entry("g1", "Ironhold", 20, 20), Entry("g2", "<color=red>Ash</color>", 4, 20, true),
                  Entry("g3", "Dawn", 1, 25)});
    std::vector<GuildListRowUI*> rows = ShownRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_FALSE(browse->emptyLabel->ActiveSelf());
    // Another player's name is drawn as typed, tags and all.
    EXPECT_EQ(rows[1]->nameText->Get(), "<color=red>Ash</color>");
    // With markup off, the tags in the name stay plain characters, so a player cannot colour a
    // guild's name in someone else's list.
    EXPECT_FALSE(rows[1]->nameText->style.markup);
    EXPECT_EQ(rows[0]->levelText->Get(), "Lv.1");
    // A full guild's seats show in red, and its join button still works: the server tells it is full.
    EXPECT_EQ(rows[0]->memberText->Get(), "20/20");
    EXPECT_EQ(rows[0]->memberText->color, (Color{1.0f, 0.45f, 0.4f, 1.0f}));
    EXPECT_EQ(rows[2]->memberText->color, WHITE);
    EXPECT_TRUE(rows[0]->joinButton->Owner().ActiveSelf());
    EXPECT_TRUE(rows[0]->joinButton->IsInteractable());
    EXPECT_FALSE(rows[0]->cancelButton->Owner().ActiveSelf());
    // A pending request shows its mark and the way to take it back instead of join.
    EXPECT_FALSE(rows[1]->joinButton->Owner().ActiveSelf());
    EXPECT_TRUE(rows[1]->sentLabel->ActiveSelf());
    EXPECT_TRUE(rows[1]->cancelButton->Owner().ActiveSelf());

    browse->Draw({});
    EXPECT_TRUE(browse->emptyLabel->ActiveSelf());
    EXPECT_TRUE(ShownRows().empty());
    // An empty list hides the three rows and keeps them. The single guild drawn next uses the
    // first of them, so the pool does not grow.
    EXPECT_EQ(browse->Rows().size(), 3u);

    browse->Draw({Entry("g4", "Frost", 2, 20)});
    rows = ShownRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(browse->Rows().size(), 3u);
    EXPECT_EQ(rows[0]->nameText->Get(), "Frost");
    // A row reused from a pending guild shows the new guild's own state.
    browse->Draw({Entry("g5", "Ember", 2, 20), Entry("g6", "Gale", 2, 20)});
    // The second row last carried "Ash", whose request was pending; the one-guild list in between
    // did not use it. Binding must switch join back on and not just fill in the new name.
    EXPECT_TRUE(ShownRows()[1]->joinButton->Owner().ActiveSelf());
}

TEST_F(GuildBrowse, AnIconOutOfTheSetDrawsTheFirst) {
    GuildIconSet four;
    four.list.icons = {"castle", "crown", "shield", "sunbeams"};
    browse->Draw({Entry("g1", "Ironhold", 3, 20)});
    GuildListRowUI& row = *ShownRows().front();
    // With a set of four icons the valid ids are 0 to 3, whatever the loaded set holds. So 2 draws
    // its own icon, while 7 and -1 fall back to the first, "castle".
    row.iconSet = &four;
    for (auto [iconId, icon] : {std::pair{2, "shield"}, {7, "castle"}, {-1, "castle"}}) {
        GuildListEntry entry = Entry("g1", "Ironhold", 3, 20);
        entry.iconId = iconId;
        row.Bind(&entry, browse);
        EXPECT_EQ(row.iconImage->IconName(), icon) << iconId;
        // The entry lives only for this pass of the loop, so the row is released from it before it
        // goes away.
        row.Bind(nullptr, browse);
    }
}

TEST_F(GuildBrowse, APlayerBelowTheLevelCannotCreateAndIsToldWhyAJoinWaits) {
    // The state of a player who has not been told otherwise: level 1 of the 20 a guild needs.
    EXPECT_FALSE(browse->createButton->IsInteractable());
    EXPECT_EQ(browse->createHintText->Get(), "Reach level 20 to create or join a guild.");

    browse->root = nullptr;
    browse->Draw({Entry("g1", "Ironhold", 3, 20)});
    GuildListRowUI& row = *ShownRows().front();
    // The recording has to exist before the click, as the refusal is read from the log. The join
    // button itself can be pressed; the level is checked in the click.
    log::Recording logged;
    row.joinButton->Click();
    EXPECT_TRUE(logged.Contains("[Guild] Reach level 20 to join a guild."));
    // No request went: the row still offers to join.
    EXPECT_TRUE(row.joinButton->Owner().ActiveSelf());
    EXPECT_FALSE(row.sentLabel->ActiveSelf());
}

TEST_F(GuildBrowse, TheCreatePanelOpensFreshAndChecksTheNameBeforeAsking) {
    // The panel needs one toggle for each icon of the loaded set, since the position of a toggle
    // is the icon number it selects.
    ASSERT_EQ(create->iconToggles.size(), static_cast<size_t>(GuildIconSet::Current()->Count()));
    create->Open();
    Step();
    EXPECT_TRUE(create->panel->ActiveInHierarchy());
    EXPECT_EQ(create->costText->Get(), "5,000");
    EXPECT_EQ(create->charCountText->Get(), "0/20");
    EXPECT_EQ(create->nameInput->characterLimit, 20);
    EXPECT_EQ(create->SelectedIcon(), 0);

    // The count is of what will be sent: trimmed, in characters.
    create->nameInput->SetText("  Iron_Wolves ");
    EXPECT_EQ(create->charCountText->Get(), "11/20");
    // The toggles exclude each other, so choosing the fourth switches the first one off.
    create->iconToggles[3]->SetIsOn(true);
    EXPECT_EQ(create->SelectedIcon(), 3);
    EXPECT_FALSE(create->iconToggles[0]->IsOn());

    log::Recording logged;
    // The press is logged with the trimmed name before the name is checked. The fault then stops
    // the click, so no request is started and the panel is not left submitting.
    create->confirmButton->Click();
    EXPECT_TRUE(logged.Contains("[Guild] Create pressed: \"Iron_Wolves\" icon 3"));
    EXPECT_TRUE(logged.Contains("[Guild] create: Letters and numbers only."));
    EXPECT_EQ(create->errorText->Get(), "Letters and numbers only.");
    EXPECT_TRUE(create->errorText->Owner().ActiveSelf());
    EXPECT_EQ(create->errorText->color, create->errorColor);
    EXPECT_FALSE(create->IsSubmitting());
    // Typing again clears the fault.
    create->nameInput->SetText("IronWolves");
    EXPECT_FALSE(create->errorText->Owner().ActiveSelf());
    EXPECT_TRUE(create->confirmButton->IsInteractable());

    // Opened again, it forgets the name and the fault and goes back to the first icon.
    create->Close();
    create->Open();
    EXPECT_EQ(create->nameInput->Get(), "");
    EXPECT_EQ(create->SelectedIcon(), 0);
    EXPECT_FALSE(create->errorText->Owner().ActiveSelf());
}

TEST_F(GuildBrowse, WithoutTheGuildServiceTheCreatePanelSaysSo) {
    // The service is removed only after SetUp has built the window with it. The name typed below
    // is a valid one, so the click gets past the name check and reaches the missing service.
    GuildManager::Instance = nullptr;
    create->Open();
    create->nameInput->SetText("IronWolves");
    log::Recording logged;
    create->confirmButton->Click();
    EXPECT_EQ(create->errorText->Get(), "Guild service unavailable.");
    // Exactly one error is expected: the failure has to be logged, and logged only once.
    EXPECT_EQ(logged.Count(log::Level::Error), 1);
}

} // namespace
} // namespace ostras
