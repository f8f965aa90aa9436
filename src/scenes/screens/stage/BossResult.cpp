/*
 * Builds the two pop-ups that close a boss fight and fills BossStageUI with their panels, texts
 * and buttons. The victory has an empty column for rewards, and RewardRow is handed over to make
 * its rows; the defeat offers a retry instead.
 */
#include "scenes/screens/stage/BossResult.h"

#include "game/stage/BossStageUI.h"
#include "scenes/kit/Kit.h"

namespace ostras::screens {

using namespace kit;

namespace {

constexpr float WIDTH = 56 * theme::GRID;

/// One reward: its icon, its name and how many, on a card.
Object& RewardRow(Object& container) {
    // The parts get names and no references, so "Icon", "Name" and "Amount" are what code filling
    // a row can find them by.
    Widget row = Card(Row(Icon("two-coins", theme::TITLE_ICON, theme::GOLD).Named("Icon"),
                          Label("", theme::STRONG).Named("Name").Grow(),
                          Label("", theme::NUMBER).Named("Amount").AlignText(TextAlign::Right).Tint(theme::GOLD))
                          .Gap(theme::CARD_PADDING))
                     .Named("Reward");
    // The row is added hidden, so whoever calls this has to show it once it is filled.
    return AddTo(container, row.Hidden());
}

// Keeps the label of a finished button in `label`, so that its caption can be rewritten, and
// passes the widget through. The button must be made first; without a look, `label` stays as it
// was.
Widget Countdown(Ref<ostras::Button>& button, Ref<Text>& label, Widget made) {
    if (ControlLook* look = LookOf(button)) label = look->label;
    return made;
}

} // namespace

void BuildBossResult(BossStageUI& popup) {
    Ref<Object> rewards;
    Widget exit = SecondaryButton(popup.victoryExitButton, "Exit", "exit-door").Named("Exit").BindKey(Key::Escape);
    Widget next = PrimaryButton(popup.nextStageButton, "Next Stage", "play-button").Named("Next").Grow();
    Popup(popup.victoryPanel, WIDTH,
          Row(Icon("trophy", theme::TITLE_ICON, theme::GOLD), Label(popup.victoryTitle, "Victory", theme::TITLE))
              .Gap(theme::GAP),
          Column().Named("Rewards").Into(rewards).Gap(theme::GAP),
          Paragraph(popup.victoryWarningText, "", theme::BODY).Tint(theme::BAD).Named("Warning"),
          Row(Countdown(popup.victoryExitButton, popup.victoryExitText, exit),
              Countdown(popup.nextStageButton, popup.nextStageText, next)))
        .Named("Victory");
    // `rewards` is filled while the pop-up is built, so it can be handed over only here.
    popup.rewardContainer = rewards;
    popup.rewardItemPrefab = RewardRow;
    popup.victoryPanel->name = "Victory popup";

    Widget leave = PrimaryButton(popup.defeatExitButton, "Exit", "exit-door").Named("Exit").BindKey(Key::Escape).Grow();
    Popup(popup.defeatPanel, WIDTH,
          Row(Icon("skull-crossed-bones", theme::TITLE_ICON, theme::BAD),
              Label(popup.defeatTitle, "Defeated", theme::TITLE))
              .Gap(theme::GAP),
          Paragraph("The boss still stands. Grow stronger, and face it again.", theme::BODY),
          Row(SecondaryButton(popup.retryButton, "Retry", "clockwise-rotation").Named("Retry"),
              Countdown(popup.defeatExitButton, popup.defeatExitText, leave)))
        .Named("Defeat");
    popup.defeatPanel->name = "Defeat popup";
    // These are icon names, not images; "two-coins" is also the icon a reward row starts with.
    popup.goldIcon = "two-coins";
    popup.expIcon = "upgrade";
}

} // namespace ostras::screens
