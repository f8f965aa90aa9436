/*
 * Lays out the arena battle's overlay and its result panel and connects them to the objects that
 * run them. The builders pass Ref fields of the battle or result object to the kit's calls, which
 * fill them while the layout is being made, so no look-up by name is needed afterwards. Parts that
 * the battle does not take itself come back to the caller in ArenaBattleOverlay. The texts given
 * here are what shows until the game writes its own.
 */
#include "scenes/screens/arena/ArenaBattleScreens.h"

#include "game/arena/ArenaBattleManager.h"
#include "game/arena/ArenaResultUI.h"
#include "scenes/kit/Kit.h"
#include "scenes/screens/hero/CombatControls.h"
#include "scenes/screens/hero/RageGauge.h"

namespace ostras::screens {

using namespace kit;

namespace {

constexpr float FIGHTER_CARD_WIDTH = 46 * theme::GRID;
// Shared by both fighter cards and the clock so that the three line up, and used again to set the
// gauge below the hero's card.
constexpr float FIGHTER_CARD_HEIGHT = 9 * theme::GRID;
constexpr float ARENA_CLOCK_WIDTH = 14 * theme::GRID;
constexpr float ARENA_RESULT_WIDTH = 60 * theme::GRID;
constexpr float CLOCK_TEXT_SIZE = 28.0f;

/// The hero's side at the top left: its name over its health.
Widget DuelHeroCard(ArenaBattleManager& battle) {
    // Anchor and pivot are both the top-left corner, so the offset is the margin from the screen's
    // edges.
    return Card(Column(Row(Icon("crossed-swords", theme::ICON, theme::GOOD),
                           Label(battle.playerNameText, "", theme::STRONG).Named("Hero name").Grow())
                           .Gap(theme::GAP),
                       Bar(battle.playerHPBar, 1.0f, theme::GOOD).Named("Hero health"))
                    .Gap(theme::GRID))
        .Named("Hero card")
        .Place({0.0f, 0.0f}, {FIGHTER_CARD_WIDTH, FIGHTER_CARD_HEIGHT}, {0.0f, 0.0f},
               {theme::GAP_WIDE, theme::GAP_WIDE});
}

/// The opponent's side at the top right, mirrored: its name, its health with the figures on it.
Widget OpponentCard(ArenaBattleManager& battle) {
    // The pivot is the card's top-right corner, so the x offset has to be negative to bring the
    // card inwards.
    return Card(Column(Row(Label(battle.opponentNameText, "", theme::STRONG)
                               .AlignText(TextAlign::Right)
                               .Named("Opponent name")
                               .Grow(),
                           Icon("hooded-assassin", theme::ICON, theme::BAD))
                           .Gap(theme::GAP),
                       Bar(battle.opponentHPBar, battle.opponentHPText, 1.0f, "", theme::BAD).Named("Opponent health"))
                    .Gap(theme::GRID))
        .Named("Opponent card")
        .Place({1.0f, 0.0f}, {FIGHTER_CARD_WIDTH, FIGHTER_CARD_HEIGHT}, {1.0f, 0.0f},
               {-theme::GAP_WIDE, theme::GAP_WIDE});
}

/// The seconds left, between the two cards.
Widget BattleClock(ArenaBattleManager& battle) {
    // A copy, so the larger size stays with the clock. Label takes what it needs from the look at
    // once, and the local can go when this returns.
    theme::TextLook look = theme::NUMBER;
    look.size = CLOCK_TEXT_SIZE;
    return Card(Row(Icon("hourglass", 20.0f, theme::GOLD),
                    Label(battle.timerText, "", look).AlignText(TextAlign::Center).Named("Timer").Grow())
                    .Gap(theme::GRID / 2)
                    .AlignItems(Align::Center))
        .Named("Clock")
        .Place({0.5f, 0.0f}, {ARENA_CLOCK_WIDTH, FIGHTER_CARD_HEIGHT}, {0.5f, 0.0f}, {0.0f, theme::GAP_WIDE});
}

/// The rage gauge under the hero's card; its god-form button shows only for a hero awakened far enough.
Widget HeroGauge(ArenaBattleOverlay& screen) {
    // Clears the margin above the hero's card, the card and one more gap: with a grid unit of 4
    // and a wide gap of 12, the gauge starts at 36 + 24 = 60.
    return RageGauge(screen.rage, screen.godFormButton)
        .Named("Rage")
        .Fit({0.0f, 0.0f}, {0.0f, 0.0f}, {theme::GAP_WIDE, FIGHTER_CARD_HEIGHT + 2 * theme::GAP_WIDE});
}

/// The wait for the server's verdict, in the middle once the fight is over.
Widget VerdictWait(ArenaBattleManager& battle) {
    // The Ref is to the same object that is hidden, so turning that object on shows the whole
    // card. Its centre lies 28% of the way down the screen, at 280 on a canvas 1000 high.
    return Card(Row(WaitIndicator(), Label("Waiting for the result…", theme::BODY))
                    .Gap(theme::GAP)
                    .AlignItems(Align::Center))
        .Named("Result wait")
        .Into(battle.resultWait)
        .Hidden()
        .Fit({0.5f, 0.28f}, {0.5f, 0.5f});
}

} // namespace

ArenaBattleOverlay BuildArenaBattleOverlay(ArenaBattleManager& battle) {
    ArenaBattleOverlay screen;
    Layer(screen.root, theme::LAYER_SCREEN, DuelHeroCard(battle), BattleClock(battle), OpponentCard(battle),
          HeroGauge(screen), MovementStick(screen.stick), CombatButtons(screen.combat), VerdictWait(battle))
        .Named("Arena screen");
    // Copied only after the Layer statement, because the Ref is filled while that call's arguments
    // are made.
    battle.godTransformButton = screen.godFormButton;
    return screen;
}

void BuildArenaResult(ArenaResultUI& result) {
    // Popup returns the frame, so the name at the end goes to the frame and not to result.panel,
    // which is the root with the scrim. The rating text reads markup and may wrap, unlike the
    // medal line below it. Popup wakes the panel, and this function does not turn it off again.
    Popup(result.panel, ARENA_RESULT_WIDTH,
          Label(result.resultTitle, "VICTORY", theme::TITLE).AlignText(TextAlign::Center).Named("Result"),
          Card(Column(Row(Icon("laurel-crown", theme::ICON, theme::GOLD),
                          Label(result.ratingChangeText, "", theme::NUMBER).Markup().Wrap().Named("Rating").Grow())
                          .Gap(theme::GAP),
                      Row(Icon("medal", theme::ICON, theme::GOLD),
                          Label(result.medalRewardText, "", theme::NUMBER).Tint(theme::GOLD).Named("Medals").Grow())
                          .Gap(theme::GAP))
                   .Gap(theme::GAP)),
          Column(Label(result.playerDamageText, "", theme::BODY).Named("Your damage"),
                 Label(result.opponentDamageText, "", theme::MUTED_TEXT).Named("Opponent damage"))
              .Gap(theme::GRID / 2),
          Row(Label(result.exitTimerText, "", theme::SMALL).Named("Exit timer").Grow(),
              PrimaryButton(result.exitButton, "Exit", "exit-door").Named("Exit").Width(20 * theme::GRID))
              .Gap(theme::GAP)
              .AlignItems(Align::Center))
        .Named("Arena result");
}

} // namespace ostras::screens
