/*
 * Shows the guild browse view in a window of its own, filled with made-up guilds. The build
 * function assembles the parts on an inactive object, hands the driver its references and then
 * activates it. From there the driver looks every frame whether the sample rows are still the ones
 * on the list and draws them again if not, while its button opens the founding form.
 */
#include "tools/playtest/GuildBrowseCheck.h"

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/frame/LoadingPanel.h"
#include "game/guild/GuildBrowsePanelUI.h"
#include "game/guild/GuildCreatePanelUI.h"
#include "game/guild/GuildListRowUI.h"
#include "game/guild/GuildManager.h"
#include "game/guild/GuildPanelUI.h"
#include "scenes/kit/Kit.h"
#include "scenes/screens/guild/GuildScreens.h"

namespace ostras::playtest {
namespace {

using namespace kit;

constexpr Vec2 GUILD_CHECK_WINDOW{112 * theme::GRID, 72 * theme::GRID};

std::vector<GuildListEntry> SampleGuilds() {
    return {
        {.id = "g1", .name = "Ironhold", .iconId = 1, .level = 7, .memberCount = 24, .memberCap = 24},
        {.id = "g2",
         .name = "<b>Ashen</b>Vow",
         .iconId = 4,
         .level = 3,
         .memberCount = 11,
         .memberCap = 22,
         .requestSent = true},
        {.id = "g3", .name = "DawnWardens", .iconId = 2, .level = 5, .memberCount = 17, .memberCap = 24},
        {.id = "g4", .name = "Frostmarch", .iconId = 7, .level = 1, .memberCount = 3, .memberCap = 20},
        {.id = "g5", .name = "Unknown", .iconId = 42, .level = 2, .memberCount = 9, .memberCap = 21},
    };
}

/// Keeps the sample guilds on the list, whatever the server lists, and the wait off it: the scene shows the rows.
class GuildBrowseDriver : public Component {
public:
    Ref<GuildBrowsePanelUI> browse;
    /// Opens the founding form whatever the player's level, which keeps the view's own button shut.
    Ref<ostras::Button> formButton;

private:
    void OnStart() override {
        if (formButton)
            formButton->OnClick.Subscribe(this, [this] {
                if (browse && browse->createPanel) browse->createPanel->Open();
            });
    }

    // Works late in the frame, so that it corrects what the frame's updates have done to the list
    // and the loading overlay.
    void LateUpdate() override {
        if (!browse) return;
        SetShown(browse->loadingOverlay, false);
        // The first row speaks for the whole list: id "g1" means the samples are up. An empty
        // list, a null row or a row without an entry counts as not shown. Drawing only in those
        // cases leaves the rows alone in the frames between.
        const auto& rows = browse->Rows();
        const bool samplesShown =
            !rows.empty() && rows.front() && rows.front()->Entry() && rows.front()->Entry()->id == "g1";
        if (!samplesShown) browse->Draw(SampleGuilds());
    }
};

} // namespace

void BuildGuildBrowseCheck() {
    // The manager's Instance is filled from the world if nothing has set it yet, before the guild
    // widgets are made.
    if (!GuildManager::Instance) GuildManager::Instance = World::FindFirst<GuildManager>(true);
    Object& widgets = Object::Create("Guild browse widgets");
    widgets.SetActive(false);
    auto& window = widgets.Add<GuildPanelUI>();
    Ref<Object> root;
    Ref<ostras::Button> close;
    Window(root, "Guild", "knight-banner", close, screens::GuildBrowseView(window))
        .Place({0.5f, 0.5f}, GUILD_CHECK_WINDOW);
    auto& driver = widgets.Add<GuildBrowseDriver>();
    // The browse panel is made inside the view, so it can be fetched only after the Window call
    // has filled `root`.
    driver.browse = root->GetInChildren<GuildBrowsePanelUI>(true);
    Ref<Object> checks;
    // Over the window's scrim, above its frame.
    Layer(checks, theme::LAYER_DIALOG,
          SecondaryButton(driver.formButton, "Open the founding form")
              .Named("OpenForm")
              .Fit({0.0f, 0.0f}, {0.0f, 0.0f}, {theme::GAP_WIDE, theme::GAP_WIDE}))
        .Named("Checks");
    widgets.SetActive(true);
    if (auto loading = LoadingPanel::Instance) loading->Hide();
}

} // namespace ostras::playtest
