/*
 * Draws the joined guild window from a state made by hand. The build function puts the panel and a
 * driver on one inactive object, hands the driver the window and its pop-ups, and then activates
 * it. OnStart shows the window and passes the same state to it and to its guild tab; the two
 * buttons open the join requests and the notice editor, each with sample data of its own.
 */
#include "tools/playtest/GuildWindowCheck.h"

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "game/frame/LoadingPanel.h"
#include "game/guild/GuildNoticeEditPanelUI.h"
#include "game/guild/GuildPanelUI.h"
#include "game/guild/GuildRequestsPanelUI.h"
#include "game/guild/GuildTabUI.h"
#include "scenes/kit/Kit.h"
#include "scenes/screens/guild/GuildScreens.h"

namespace ostras::playtest {
namespace {

using namespace kit;

// Makes the state of the sample guild. The guild's name and one member's name carry markup tags,
// which puts player-typed markup in front of the views.
GuildStateResponse CheckGuild() {
    GuildStateResponse state;
    state.guild = {.id = "check",
                   .name = "Wardens of the <b>Dawn</b>",
                   .iconId = 2,
                   .level = 4,
                   .exp = 7300,
                   .memberCount = 8,
                   .noticeTitle = "Boss night",
                   .noticeBody =
                       "We fight the week's boss on Friday at nine. Check in every day, and spend your "
                       "contribution in the shop before the reset."};
    // The same rank as the first member below, who stands for the player.
    state.myRank = 2;
    state.contribution = 18450;
    state.requestCount = 3;
    state.weeklyResetAt = "2026-03-09T09:00:00Z";
    // One name for each pass of the loop below. The loop's bound and memberCount above are
    // literals, so all three have to change together.
    const char* names[] = {"Mara",   "Eli the Patient", "<color=red>Ana</color>", "Brennick", "Sol",
                           "Yvaine", "Korrigan",        "Thessaly Longroad"};
    std::vector<GuildMemberInfo> members;
    // Level falls by 4 and contribution by 850 a member: the first has 60 and 9000, the last, at i
    // = 7, has 32 and 3050. Rank 2 goes to the first, rank 1 to the next two and 0 to the other
    // five.
    for (int i = 0; i < 8; ++i)
        members.push_back({.index = i + 1,
                           .playerId = "p" + std::to_string(i),
                           .name = names[i],
                           .level = 60 - i * 4,
                           .rank = i == 0  ? 2
                                   : i < 3 ? 1
                                           : 0,
                           .contribution = 9000 - i * 850});
    state.members = members;
    return state;
}

/// Draws the window as the guild service would, and the two pop-ups on request.
class GuildWindowDriver : public Component {
public:
    Ref<GuildPanelUI> window;
    Ref<GuildRequestsPanelUI> requests;
    Ref<GuildNoticeEditPanelUI> notice;
    Ref<ostras::Button> requestsButton;
    Ref<ostras::Button> noticeButton;

private:
    void OnStart() override {
        const GuildStateResponse state = CheckGuild();
        if (window) {
            SetShown(window->panel, true);
            window->Draw(state);
            // The tab is drawn separately from the window; a missing root or a root without the
            // component skips it.
            if (GuildTabUI* tab = window->guildTabRoot ? window->guildTabRoot->Get<GuildTabUI>() : nullptr)
                tab->Draw(state);
        }
        if (requestsButton) requestsButton->OnClick.Subscribe(this, [this] { ShowRequests(); });
        if (noticeButton)
            noticeButton->OnClick.Subscribe(this, [this] {
                // A text of its own with a line break in it, and not the notice from the state
                // above.
                if (notice) notice->Open("Boss night", "We fight on Friday at nine.\nBring potions.");
            });
    }

    // Activates the panel, brings it to the front and hands it three requests directly. Each press
    // passes the same three again.
    void ShowRequests() {
        if (!requests || !requests->panel) return;
        requests->panel->SetActive(true);
        requests->panel->BringToFront();
        requests->Draw({{.index = 1, .playerId = "r1", .name = "Tamsin", .level = 34},
                        {.index = 2, .playerId = "r2", .name = "<b>Odo</b>", .level = 21},
                        {.index = 3, .playerId = "r3", .name = "Quillon", .level = 27}});
    }
};

} // namespace

void BuildGuildWindowCheck() {
    Object& panels = Object::Create("Guild window check");
    panels.SetActive(false);
    auto& window = panels.Add<GuildPanelUI>();
    screens::BuildGuildPanel(window);
    auto& driver = panels.Add<GuildWindowDriver>();
    driver.window = window;
    // Both pop-ups are looked up on the object that BuildGuildPanel was given, so this has to come
    // after that call. If one is not there, its button does nothing.
    driver.requests = panels.Get<GuildRequestsPanelUI>();
    driver.notice = panels.Get<GuildNoticeEditPanelUI>();
    Ref<Object> checks;
    Layer(checks, theme::LAYER_TOAST,
          Column(IconButton(driver.requestsButton, "envelope").Named("ShowRequests"),
                 IconButton(driver.noticeButton, "scroll-unfurled").Named("ShowNotice"))
              .Gap(theme::GAP)
              .Named("Checks")
              .Fit({0.0f, 1.0f}, {0.0f, 1.0f}, {theme::GAP, -theme::GAP_WIDE}))
        .Named("Checks");
    panels.SetActive(true);
    if (auto loading = LoadingPanel::Instance) loading->Hide();
}

} // namespace ostras::playtest
