/*
 * Builds what the player sees during a dungeon run and when it ends. BuildDungeonOverlay puts the
 * run's status block and the retreat button on a screen layer and adds a pop-up that asks before
 * leaving; BuildDungeonResult makes the closing pop-up and gives it a maker for reward rows. Both
 * only lay things out and store references, so the countdown, the bars, the counts and the choice
 * of which group to show belong to the classes they fill.
 */
#include "scenes/screens/modes/DungeonScreens.h"

#include "game/modes/dungeon/DungeonResultUI.h"
#include "game/modes/dungeon/DungeonUI.h"
#include "scenes/kit/Kit.h"

namespace ostras::screens {

using namespace kit;

namespace {

constexpr float DUNGEON_OVERLAY_WIDTH = 40 * theme::GRID;
constexpr float DUNGEON_RESULT_WIDTH = 60 * theme::GRID;

/// A counter on a card: its icon, what it counts, and the figure.
Widget RunCounter(Ref<Text>& figure, std::string_view icon, std::string_view what, std::string_view shown,
                  Color color) {
    // Only the figure is handed out by reference. The label grows, so the figure stays at the
    // right edge as its digits change.
    return Card(Row(Icon(icon, theme::ICON, color), Label(what, theme::MUTED_TEXT).Grow(),
                    Label(figure, shown, theme::NUMBER).AlignText(TextAlign::Right).Tint(color).Named("Count"))
                    .Gap(theme::GAP));
}

/// The dungeon, its floor, the time left, and what the kind fights: the boss's bar, the kills or the damage.
Widget RunBlock(DungeonUI& overlay) {
    // The bar starts full and the text at "30", both placeholders until the run sets them. The
    // text has a fixed width of 5 of the 40 grid steps, so the bar does not change length when the
    // count drops from two digits to one.
    Widget timer = Row(Icon("hourglass", theme::ICON, theme::INFO), Bar(overlay.timerFill, 1.0f, theme::INFO).Grow(),
                       Label(overlay.timerText, "30", theme::NUMBER).AlignText(TextAlign::Right).Width(5 * theme::GRID))
                       .Gap(theme::GAP)
                       .Width(DUNGEON_OVERLAY_WIDTH)
                       .Named("Timer");
    // The boss, kills and damage blocks all start hidden, each with its own group reference. The
    // one that suits the dungeon has to be shown, or the overlay has only the name, floor and
    // timer.
    Widget boss = Column(Row(Icon("crowned-skull", theme::ICON, theme::BAD),
                             Label(overlay.bossNameText, "Boss", theme::STRONG).Grow().Named("Boss name")),
                         Bar(overlay.bossHPFill, overlay.bossHPText, 1.0f, "", theme::BAD).Named("Boss HP"))
                      .Gap(theme::GRID / 2)
                      .Width(DUNGEON_OVERLAY_WIDTH)
                      .Named("Boss bar")
                      .Into(overlay.bossHPGroup)
                      .Hidden();
    Widget kills = RunCounter(overlay.killCountText, "skull-crossed-bones", "Kills", "0/100", theme::GOLD)
                       .Width(DUNGEON_OVERLAY_WIDTH)
                       .Named("Kills")
                       .Into(overlay.killCountGroup)
                       .Hidden();
    Widget damage = RunCounter(overlay.damageCountText, "sword-wound", "Damage", "0", theme::GOLD)
                        .Width(DUNGEON_OVERLAY_WIDTH)
                        .Named("Damage")
                        .Into(overlay.damageCountGroup)
                        .Hidden();
    // Anchored to the middle of the top edge and moved down by one gap. Hidden blocks are still
    // children of this column, so showing one needs no rebuilding.
    return Column(Label(overlay.dungeonNameText, "", theme::TITLE).AlignText(TextAlign::Center).Named("Dungeon"),
                  Label(overlay.floorText, "", theme::MUTED_TEXT).AlignText(TextAlign::Center).Named("Floor"), timer,
                  boss, kills, damage)
        .Gap(theme::GAP)
        .AlignItems(Align::Center)
        .Named("Run")
        .Fit({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, theme::GAP});
}

/// One reward or milestone: its icon, what it is and how much, on a card. The icon shows once the screen gives it
/// a picture.
Object& ResultRewardRow(Object& container) {
    Ref<Image> icon;
    Widget row = Card(Row(Icon(icon, "cut-diamond", theme::TITLE_ICON).Named("Icon"),
                          Label("", theme::STRONG).Named("Name").Grow(),
                          Label("", theme::NUMBER).Named("Amount").AlignText(TextAlign::Right).Tint(theme::GOLD))
                          .Gap(theme::CARD_PADDING))
                     .Named("Reward");
    // Two switches are off at the end: the picture here and the whole row below. Showing the row
    // alone leaves it without its icon, so code that fills a row has to turn on both.
    if (icon) icon->SetEnabled(false);
    return AddTo(container, row.Hidden());
}

} // namespace

void BuildDungeonOverlay(DungeonUI& overlay) {
    Ref<Object> screen;
    // Escape is bound to this button and again to "Fight on" in the question below, so the key can
    // ask to retreat and can back out. The button that confirms the retreat has no key, which
    // means leaving takes a deliberate press.
    Layer(screen, theme::LAYER_SCREEN, RunBlock(overlay),
          SecondaryButton(overlay.retreatButton, "Retreat", "exit-door")
              .Named("Retreat")
              .BindKey(Key::Escape)
              .Fit({1.0f, 0.0f}, {1.0f, 0.0f}, {-theme::GAP_WIDE, theme::GAP_WIDE}));
    screen->name = "Dungeon overlay";

    // The question is left blank for the overlay to word through retreatConfirmText.
    Popup(overlay.retreatConfirmPanel, theme::DIALOG_WIDTH,
          Row(Icon("exit-door", theme::TITLE_ICON, theme::GOLD), Label("Retreat", theme::POPUP_TITLE)).Gap(theme::GAP),
          Paragraph(overlay.retreatConfirmText, "", theme::BODY).Named("Question"),
          Row(SecondaryButton(overlay.retreatCancelButton, "Fight on", "crossed-swords")
                  .Named("Fight on")
                  .BindKey(Key::Escape)
                  .Grow(),
              DangerButton(overlay.retreatConfirmButton, "Retreat", "exit-door").Named("ConfirmRetreat").Grow()))
        .Named("Retreat question");
    overlay.retreatConfirmPanel->name = "Retreat popup";
    // Popup must have set the reference by now. The question stays inactive until a retreat is
    // asked for.
    overlay.retreatConfirmPanel->SetActive(false);
}

void BuildDungeonResult(DungeonResultUI& result) {
    // "VICTORY" is only the starting text; resultTitleText lets the outcome replace it. The reward
    // area holds both the list and a hidden line for when there is nothing to list, so hiding
    // rewardGroup removes the two together. Escape is bound to "Exit", not to "Next Floor".
    Popup(result.resultPanel, DUNGEON_RESULT_WIDTH,
          Row(Icon("crossed-swords", theme::TITLE_ICON, theme::GOLD),
              Label(result.resultTitleText, "VICTORY", theme::TITLE).Named("Outcome"))
              .Gap(theme::GAP),
          Paragraph(result.resultDescText, "", theme::BODY).Named("Detail"),
          Row(Label(result.killCountText, "", theme::MUTED_TEXT).Grow().Named("Kill line"),
              Label(result.totalDamageText, "", theme::MUTED_TEXT)
                  .AlignText(TextAlign::Right)
                  .Grow()
                  .Named("Damage line")),
          Column(Label("Rewards", theme::STRONG), Column().Named("Rewards").Into(result.rewardParent).Gap(theme::GAP),
                 Paragraph(result.rewardEmptyText, "", theme::MUTED_TEXT).Named("No reward").Hidden())
              .Gap(theme::GAP)
              .Named("Reward area")
              .Into(result.rewardGroup),
          Row(SecondaryButton(result.exitButton, "Exit", "exit-door").Named("Exit").BindKey(Key::Escape).Grow(),
              PrimaryButton(result.nextFloorButton, "Next Floor", "play-button").Named("Next floor").Grow()))
        .Named("Dungeon result");
    result.resultPanel->name = "Result popup";
    result.resultPanel->SetActive(false);
    // Stored for later calls, one for each reward, with rewardParent as the container made for
    // them.
    result.rewardItemTemplate = ResultRewardRow;
    // This is an icon's name, not a picture; the result screen has to look it up itself.
    result.diamondIcon = "cut-diamond";
}

} // namespace ostras::screens
