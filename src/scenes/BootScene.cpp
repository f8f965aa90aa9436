/*
 * Shows the title with the version line, and puts on the same object the loader, told which scene
 * is the login and how to make the holder.
 */
#include "scenes/BootScene.h"

#include "game/frame/BootLoader.h"
#include "scenes/Holder.h"
#include "scenes/LoginScene.h"
#include "scenes/kit/Kit.h"
#include "scenes/screens/frame/Title.h"

namespace ostras {

using namespace kit;

void BuildBootScene() {
    Ref<Object> screen;
    Layer(screen, theme::LAYER_SCREEN, screens::TitleBackdrop(),
          Column(screens::Emblem(), screens::GameName(), screens::Ornament())
              .AlignItems(Align::Center)
              .Gap(theme::GAP_WIDE)
              .Fit({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -3 * theme::GRID})
              .Named("Title"),
          screens::VersionLine());
    screen->name = "Boot";
    auto& loader = screen->Add<BootLoader>();
    loader.loginScene = LOGIN_SCENE;
    // Handed over as a function, not called, so no holder is made here.
    loader.holderTemplate = MakeHolder;
}

} // namespace ostras
