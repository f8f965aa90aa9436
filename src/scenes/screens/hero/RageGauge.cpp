#include "scenes/screens/hero/RageGauge.h"

#include "engine/ui/Graphic.h"
#include "game/hero/view/RageUI.h"
#include "scenes/kit/Kit.h"

namespace ostras::screens {

using namespace kit;

namespace {

constexpr float GAUGE_WIDTH = 35 * theme::GRID;
constexpr float GOD_BUTTON = 6 * theme::GRID;
constexpr float GAUGE_HEIGHT = GOD_BUTTON + theme::GRID;
constexpr float GLOW = GOD_BUTTON + 3 * theme::GRID;
/// From embers to a white-hot gold as the gauge fills.
constexpr Color RAGE_LOW = Color::Hex(0xb8432a);
constexpr Color RAGE_HIGH = Color::Hex(0xe5484d);
constexpr Color RAGE_FULL = Color::Hex(0xf0cf7a);

/// What the layout hands the gauge's component once it is made.
struct GaugeParts {
    Ref<Image> rageBarFill;
    Ref<Text> rageText;
    Ref<Button> godFormButton;
    Ref<Image> godFormButtonIcon;
    Ref<Object> godFormGlow;
    Ref<OpacityGroup> godFormButtonGroup;
    Ref<Object> timerPanel;
    Ref<Image> timerFill;
    Ref<Text> timerText;
    Ref<Object> godFormButtonObject;
};

/// The round button that buys the god form, in a soft gold glow while it may.
Widget GodFormButton(GaugeParts& parts) {
    Widget holder = Blank("God form").Size({GOD_BUTTON, GOD_BUTTON});
    parts.godFormButtonGroup = holder.Get().Add<OpacityGroup>();
    Widget glow = Blank("Glow").Place({0.5f, 0.5f}, {GLOW, GLOW});
    Image& halo = glow.Get().Add<Image>();
    halo.color = theme::GOLD.WithAlpha(0.55f);
    halo.radius = GLOW / 2;
    halo.softness = 2 * theme::GRID;
    halo.touchable = false;
    AddTo(holder.Get(), glow.Into(parts.godFormGlow));
    AddTo(holder.Get(), RoundButton(parts.godFormButton, parts.godFormButtonIcon, "angel-wings", GOD_BUTTON)
                            .Named("GodFormButton")
                            .Fill());
    // The awakening grants the button; until then the gauge fills for nothing the player can press.
    return holder.Hidden().Into(parts.godFormButtonObject);
}

} // namespace

Widget RageGauge(Ref<RageUI>& out, Ref<Object>& godFormButton) {
    GaugeParts parts;
    // The god form's seconds run down in the rage bar's place, over it and as big, with the sun on their left.
    Widget timer = Bar(parts.timerFill, parts.timerText, 1.0f, "10.0s", theme::GOLD).Named("GodFormTimer");
    AddTo(timer.Get(), Icon("sunbeams", theme::LABELLED_BAR_HEIGHT - 4.0f, theme::TRACK)
                           .Place({0.0f, 0.5f}, Vec2(theme::LABELLED_BAR_HEIGHT - 4.0f), {0.0f, 0.5f}, {6.0f, 0.0f}));
    Widget bars = Blank("Bars").Height(theme::LABELLED_BAR_HEIGHT);
    AddTo(bars.Get(), Bar(parts.rageBarFill, parts.rageText, 0.0f, "0/100", RAGE_LOW).Named("Rage bar").Fill());
    AddTo(bars.Get(), timer.Into(parts.timerPanel).Fill());
    // A bar as slim as the hero card's, centred down the row rather than stretched to the button's height.
    Widget middle = Column(bars).Justify(Align::Center).Grow();
    Widget gauge = Row(Icon("enrage", theme::ICON, RAGE_HIGH), middle, GodFormButton(parts))
                       .Gap(theme::GAP)
                       .AlignItems(Align::Center)
                       .Named("Rage")
                       .Pad({theme::GAP, 4.0f, theme::GAP, 4.0f});
    Image& backing = gauge.Get().Add<Image>();
    backing.color = theme::WELL.WithAlpha(0.8f);
    backing.radius = theme::CONTROL_RADIUS;

    RageUI& ui = gauge.Get().Add<RageUI>();
    ui.rageBarFill = parts.rageBarFill;
    ui.rageText = parts.rageText;
    ui.rageGradient = ColorGradient({{0.0f, RAGE_LOW}, {0.85f, RAGE_HIGH}, {1.0f, RAGE_FULL}});
    ui.godFormButton = parts.godFormButton;
    ui.godFormButtonIcon = parts.godFormButtonIcon;
    ui.godFormGlow = parts.godFormGlow;
    ui.godFormButtonGroup = parts.godFormButtonGroup;
    ui.timerPanel = parts.timerPanel;
    ui.timerFill = parts.timerFill;
    ui.timerText = parts.timerText;
    out = ui;
    godFormButton = parts.godFormButtonObject;
    return gauge.Size({GAUGE_WIDTH, GAUGE_HEIGHT});
}

} // namespace ostras::screens
