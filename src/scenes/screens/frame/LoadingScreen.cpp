#include "scenes/screens/frame/LoadingScreen.h"

#include "engine/ui/Canvas.h"
#include "game/frame/LoadingPanel.h"
#include "scenes/kit/Kit.h"
#include "scenes/screens/frame/Title.h"

namespace ostras::screens {

using namespace kit;

namespace {

/// Over every window and dialog, so that nothing shows through a load, and its backdrop keeps fingers from them;
/// under toasts, which may still speak.
constexpr int LOADING_LAYER = theme::LAYER_TOAST - 1;

} // namespace

void BuildLoadingScreen(LoadingPanel& panel) {
    Ref<Image> bar;
    Ref<Text> status;
    Widget screen = Blank("Loading screen");
    screen.Get().Add<Canvas>().sortOrder = LOADING_LAYER;
    AddTo(screen.Get(), TitleBackdrop());
    AddTo(screen.Get(),
          Column(Emblem(), GameName(), Ornament(), Spacer(theme::WINDOW_PADDING),
                 Row(WaitIndicator(theme::ICON), Label(status, "Loading...", theme::STRONG))
                     .Gap(theme::CARD_PADDING)
                     .Named("Status"),
                 Bar(bar, 0.0f, theme::PRIMARY_TOP).Width(theme::ORNAMENT_WIDTH + 2 * theme::WINDOW_PADDING))
              .AlignItems(Align::Center)
              .Gap(theme::GAP_WIDE)
              .Fit({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -theme::WINDOW_PADDING})
              .Named("Progress"));
    AddTo(screen.Get(), VersionLine());
    screen.Hidden();
    panel.panel = screen.Get();
    panel.progressBar = bar;
    panel.statusText = status;
    AddTo(panel.Owner(), screen);
}

} // namespace ostras::screens
