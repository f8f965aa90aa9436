#include "scenes/screens/liveops/RewardToasts.h"

#include "game/liveops/RewardFeedbackUI.h"
#include "scenes/kit/Kit.h"

namespace ostras::screens {

using namespace kit;

namespace {

/// Above the stick, whose top stands this far over the bottom edge.
constexpr float TOASTS_ABOVE_THE_STICK = theme::STICK + 4 * theme::GRID + theme::GAP_WIDE;

/// One toast: a chip of the icon, the name and "x" and the amount, which takes no finger.
Object& ToastRow(Object& container) {
    Widget row = Row(Icon("two-coins", theme::ICON, theme::GOLD).Named("Icon"),
                     Label("", theme::STRONG).Named("NameText"), Label("", theme::NUMBER).Named("AmountText"))
                     .Named("Reward toast")
                     .Height(theme::CHIP_HEIGHT)
                     .Gap(theme::GAP)
                     .Pad({theme::CARD_PADDING, 0.0f, theme::GAP_WIDE, 0.0f});
    Image& face = row.Get().Add<Image>();
    face.color = theme::WELL.WithAlpha(0.85f);
    face.radius = theme::CONTROL_RADIUS;
    face.borderWidth = theme::BORDER;
    face.borderColor = theme::LINE;
    face.touchable = false;
    return AddTo(container, row.Hidden());
}

} // namespace

void BuildRewardToasts(RewardFeedbackUI& toasts) {
    Ref<Object> root;
    Ref<Object> stack;
    Widget column = Column()
                        .Named("RewardToasts")
                        .Into(stack)
                        .Gap(theme::GRID / 2)
                        .AlignItems(Align::Start)
                        .Fit({0.0f, 1.0f}, {0.0f, 1.0f}, {theme::GAP_WIDE, -TOASTS_ABOVE_THE_STICK});
    column.Get().Add<OpacityGroup>().blocksTouches = false;
    Layer(root, theme::LAYER_TOAST, column).Named("Reward toast layer");
    toasts.rowContainer = stack;
    toasts.rowTemplate = ToastRow;
    toasts.goldIcon = "two-coins";
    toasts.expIcon = "upgrade";
}

} // namespace ostras::screens
