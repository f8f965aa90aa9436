#include "scenes/PlayScene.h"

#include <fmt/format.h>

#include "game/frame/BanKickHandler.h"
#include "game/frame/LoadingPanel.h"
#include "game/frame/SaveSystem.h"
#include "scenes/kit/Kit.h"
#include "scenes/screens/frame/Title.h"

namespace ostras {

using namespace kit;

void BuildPlayScene() {
    const PlayerSaveData* record = SaveSystem::Instance ? SaveSystem::Instance->CurrentData() : nullptr;
    const PlayerSaveData fresh;
    const PlayerSaveData& hero = record ? *record : fresh;
    Ref<Object> screen;
    Layer(
        screen, theme::LAYER_SCREEN, screens::TitleBackdrop(),
        Card(Row(Icon("visored-helm", theme::TITLE_ICON, theme::GOLD),
                 Column(Label(hero.heroName, theme::STRONG).Named("Hero name"),
                        Label(fmt::format("Lv.{}", hero.level), theme::SMALL).Named("Level"))
                     .Gap(theme::GRID / 2))
                 .Gap(theme::CARD_PADDING))
            .Named("Hero card")
            .Fit({0.0f, 0.0f}, {0.0f, 0.0f}, {theme::GAP_WIDE, theme::GAP_WIDE}),
        Label("The road ahead is still being laid.", theme::MUTED_TEXT).Named("Road").Fit({0.5f, 0.5f}, {0.5f, 0.5f}));
    screen->name = "Map";
    screen->Add<BanKickHandler>();
    // The login put the loading overlay up for this scene's load; the map is here.
    if (auto overlay = LoadingPanel::Instance) overlay->Hide();
}

} // namespace ostras
