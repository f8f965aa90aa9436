/*
 * Lays out the two pantheon screens from kit widgets and hands the live parts to the objects that
 * drive them. Members of `PantheonUI` and `PantheonResultUI` go straight into the kit calls, which
 * bind each one as its widget is made, so a reference is usable only after its builder has run.
 * The overlay's root, stick and combat buttons come back in a `PantheonOverlay` instead. The
 * result panel gets an empty reward row and a template that makes one card per call.
 */
#include "scenes/screens/modes/PantheonScreens.h"

#include "game/modes/pantheon/PantheonResultUI.h"
#include "game/modes/pantheon/PantheonUI.h"
#include "scenes/kit/Kit.h"
#include "scenes/screens/hero/CombatControls.h"

namespace ostras::screens {

using namespace kit;

namespace {

// All four widths count in grid steps, so they scale together when the theme's grid changes.
constexpr float GOD_BAR_WIDTH = 56 * theme::GRID;
constexpr float CLOCK_WIDTH = 24 * theme::GRID;
constexpr float PANTHEON_RESULT_WIDTH = 60 * theme::GRID;
constexpr float QUESTION_WIDTH = 50 * theme::GRID;

/// The god at the top middle: its name over its health.
Widget GodBar(PantheonUI& overlay) {
    // The whole group, name and bar together, goes into `bossHPGroup` and starts hidden, so
    // showing that one object brings up both. The bar starts full at 1.0.
    return Column(Row(Icon("crowned-skull", theme::ICON, theme::BAD),
                      Label(overlay.bossNameText, "", theme::STRONG).Named("God name").Grow())
                      .Gap(theme::GAP),
                  Bar(overlay.bossHPFill, overlay.bossHPText, 1.0f, "", theme::BAD).Named("God health"))
        .Gap(theme::GRID / 2)
        .Named("God bar")
        .Into(overlay.bossHPGroup)
        .Hidden()
        .Place({0.5f, 0.0f}, {GOD_BAR_WIDTH, 9 * theme::GRID}, {0.5f, 0.0f}, {0.0f, theme::GAP_WIDE});
}

/// The tower's clock at the top left, clear of the god.
Widget TowerClock(PantheonUI& overlay) {
    // The same wide gap serves as x and y offset, so the card sits equally far from the top and
    // the left edge.
    return Card(Column(Row(Icon("hourglass", 20.0f, theme::GOLD),
                           Label(overlay.timerText, "", theme::NUMBER).Named("Timer").Grow())
                           .Gap(theme::GAP),
                       Bar(overlay.timerFill, 1.0f, theme::GOLD).Named("Time left"))
                    .Gap(theme::GRID / 2))
        .Named("Clock")
        .Place({0.0f, 0.0f}, {CLOCK_WIDTH, 10 * theme::GRID}, {0.0f, 0.0f}, {theme::GAP_WIDE, theme::GAP_WIDE});
}

// Anchored to the top right corner, so the x offset is negative to move it inwards. `Fit` takes no
// size, unlike `Place`, because the button is as large as its caption needs.
Widget RetreatButton(PantheonUI& overlay) {
    return SecondaryButton(overlay.retreatButton, "Retreat", "exit-door")
        .Named("Retreat")
        .BindKey(Key::Escape)
        .Fit({1.0f, 0.0f}, {1.0f, 0.0f}, {-theme::GAP_WIDE, theme::GAP_WIDE});
}

/// The question before a retreat, which counts as a loss.
void RetreatQuestion(PantheonUI& overlay) {
    // The confirming button is named "ConfirmRetreat" since "Retreat" already names the button on
    // the overlay, and a lookup by name has to tell them apart.
    Popup(overlay.retreatConfirmPanel, QUESTION_WIDTH,
          Row(Icon("exit-door", theme::TITLE_ICON, theme::GOLD), Label("Retreat?", theme::POPUP_TITLE)).Gap(theme::GAP),
          Paragraph("Leaving now counts as a defeat. The floor stays uncleared.", theme::BODY),
          Row(SecondaryButton(overlay.retreatCancelButton, "Stay", "crossed-swords").Named("Stay").Grow(),
              DangerButton(overlay.retreatConfirmButton, "Retreat", "exit-door").Named("ConfirmRetreat").Grow())
              .Gap(theme::GAP))
        .Named("Retreat question");
}

/// One paid item: its icon over its amount, on a card.
Object& PaidRow(Object& container) {
    // No reference is kept to the icon or the amount, so whoever fills the row reaches them by the
    // names "Icon" and "Amount". Renaming either breaks that link.
    Widget row = Card(Column(Icon("present", theme::TITLE_ICON, theme::GOLD).Named("Icon"),
                             Label("", theme::NUMBER).Named("Amount").AlignText(TextAlign::Center).Tint(theme::GOLD))
                          .Gap(theme::GRID / 2)
                          .AlignItems(Align::Center))
                     .Width(12 * theme::GRID)
                     .Named("Reward");
    // Added hidden, so an unfilled card with an empty amount does not show.
    return AddTo(container, row.Hidden());
}

} // namespace

PantheonOverlay BuildPantheonOverlay(PantheonUI& overlay) {
    PantheonOverlay screen;
    Layer(screen.root, theme::LAYER_SCREEN, GodBar(overlay), TowerClock(overlay), RetreatButton(overlay),
          MovementStick(screen.stick), CombatButtons(screen.combat))
        .Named("Pantheon screen");
    RetreatQuestion(overlay);
    return screen;
}

void BuildPantheonResult(PantheonResultUI& result) {
    // Empty until `Into` binds it while the panel is being built, which is why it is copied to
    // `result` only afterwards.
    Ref<Object> rewards;
    Popup(result.panel, PANTHEON_RESULT_WIDTH,
          Column(Label(result.titleText, "VICTORY", theme::TITLE).AlignText(TextAlign::Center).Named("Title"),
                 Label(result.bossNameText, "", theme::MUTED_TEXT).AlignText(TextAlign::Center).Named("God"))
              .Gap(theme::GRID / 2)
              .AlignItems(Align::Center),
          Row().Named("Rewards").Into(rewards).Gap(theme::GAP).Justify(Align::Center),
          Row(SecondaryButton(result.retryButton, "Retry", "clockwise-rotation").Named("Retry").Grow(),
              PrimaryButton(result.exitButton, "Exit", "exit-door").Named("Exit").Grow())
              .Gap(theme::GAP))
        .Named("Pantheon result");
    result.rewardsContent = rewards;
    result.rewardTemplate = PaidRow;
}

} // namespace ostras::screens
