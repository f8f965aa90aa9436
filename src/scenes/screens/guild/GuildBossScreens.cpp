/*
 * Builds the guild boss run's two views, the overlay seen during the fight and the result pop-up
 * after it, and wires them to the run's manager. Both components are added to the manager's own
 * object first, because the widgets are then built straight into their fields. The overlay shares
 * a layer with the movement stick and the combat buttons, while the result is a separate pop-up
 * that starts inactive. No figures are worked out here: the texts are only starting values.
 */
#include <string>

#include "game/guild/GuildBossGameManager.h"
#include "game/guild/GuildBossResultUI.h"
#include "game/guild/GuildBossUI.h"
#include "scenes/kit/Kit.h"
#include "scenes/screens/guild/GuildScreens.h"
#include "scenes/screens/hero/CombatControls.h"

namespace ostras::screens {

using namespace kit;

namespace {

constexpr float GUILD_RUN_CARD_WIDTH = 44 * theme::GRID;
constexpr float GUILD_RUN_CLOCK_WIDTH = 5 * theme::GRID;
constexpr float GUILD_RUN_RESULT_WIDTH = 56 * theme::GRID;
constexpr float GUILD_RUN_CLOCK_TEXT_SIZE = 28.0f;

/// The boss's name over the seconds left and the damage dealt, at the top in the middle.
Widget GuildRunBlock(GuildBossUI& overlay) {
    // A copy, so the larger size stays with this clock and the shared number look is untouched.
    theme::TextLook clock = theme::NUMBER;
    clock.size = GUILD_RUN_CLOCK_TEXT_SIZE;
    // The text has a fixed width and the bar takes the rest, so the bar keeps its length when the
    // seconds go from two digits to one.
    Widget timer = Row(Icon("hourglass", theme::ICON, theme::INFO), Bar(overlay.timerFill, 1.0f, theme::INFO).Grow(),
                       Label(overlay.timerText, "30", clock)
                           .AlignText(TextAlign::Right)
                           .Width(GUILD_RUN_CLOCK_WIDTH)
                           .Named("Timer"))
                       .Gap(theme::GAP)
                       .AlignItems(Align::Center);
    Widget damage =
        Row(Icon("sword-wound", theme::ICON, theme::GOLD), Label("Damage", theme::MUTED_TEXT).Grow(),
            Label(overlay.damageText, "0", theme::NUMBER).AlignText(TextAlign::Right).Tint(theme::GOLD).Named("Damage"))
            .Gap(theme::GAP);
    // Anchor and pivot are both the top middle, so the card hangs centred, one gap below the edge.
    return Card(Column(Row(Icon("crowned-skull", theme::TITLE_ICON, theme::BAD),
                           Label(overlay.bossNameText, "Guild Boss", theme::TITLE).Grow().Named("Boss name"))
                           .Gap(theme::GAP)
                           .AlignItems(Align::Center),
                       timer, damage)
                    .Gap(theme::GAP))
        .Width(GUILD_RUN_CARD_WIDTH)
        .Named("Boss run")
        .Fit({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, theme::GAP});
}

/// One line of the result: its icon, what it is, and the figure.
Widget GuildRunResultLine(Ref<Text>& figure, std::string_view icon, std::string_view what, Color color,
                          std::string_view name) {
    // The name serves twice: "Damage" names the figure itself and, with the suffix, "Damage line"
    // names the row. The figure starts empty and is reached through the caller's reference.
    return Row(Icon(icon, theme::ICON, color), Label(what, theme::MUTED_TEXT).Grow(),
               Label(figure, "", theme::NUMBER).AlignText(TextAlign::Right).Tint(color).Named(std::string(name)))
        .Gap(theme::GAP)
        .Named(std::string(name) + " line");
}

} // namespace

void BuildGuildBossScreens(GuildBossGameManager& run) {
    Object& owner = run.Owner();
    auto& overlay = owner.Add<GuildBossUI>();
    auto& result = owner.Add<GuildBossResultUI>();
    overlay.normalColor = theme::TEXT;
    // The links run both ways: the manager reaches its two views, and the result reaches the
    // manager.
    run.bossUI = overlay;
    run.resultUI = result;
    result.gameManager = run;

    Ref<Object> screen;
    Ref<MobileJoystick> stick;
    Ref<MobileActionButtons> buttons;
    Layer(screen, theme::LAYER_SCREEN, GuildRunBlock(overlay), MovementStick(stick), CombatButtons(buttons))
        .Named("Guild boss overlay");

    // The outcome starts with the component's own titleNormal, so that wording is not repeated
    // here. The warning row is built hidden and kept in notRecordedWarning, ready to be shown
    // without a rebuild.
    Popup(
        result.panel, GUILD_RUN_RESULT_WIDTH,
        Row(Icon("crowned-skull", theme::TITLE_ICON, theme::GOLD),
            Label(result.titleText, result.titleNormal, theme::TITLE).Named("Outcome").Grow())
            .Gap(theme::GAP)
            .AlignItems(Align::Center),
        Card(Column(GuildRunResultLine(result.damageText, "sword-wound", "Damage dealt", theme::GOLD, "Damage"),
                    GuildRunResultLine(result.contributionText, "laurels", "Contribution", theme::GOOD, "Contribution"),
                    GuildRunResultLine(result.bossHpText, "broken-skull", "Guild boss HP", theme::TEXT, "Boss HP"))
                 .Gap(theme::GAP)),
        Row(Icon("cross-mark", theme::ICON, theme::BAD),
            Paragraph("The server did not record this run: its damage was lost.", theme::BODY).Tint(theme::BAD).Grow())
            .Gap(theme::GAP)
            .Named("Not recorded")
            .Into(result.notRecordedWarning)
            .Hidden(),
        Row(Spacer(), PrimaryButton(result.exitButton, "Exit", "exit-door")
                          .Named("Exit")
                          .BindKey(Key::Escape)
                          .Width(20 * theme::GRID)))
        .Named("Guild boss result");
    // Popup fills result.panel, so naming and hiding it must come after the call.
    result.panel->name = "Guild boss result popup";
    result.panel->SetActive(false);
}

} // namespace ostras::screens
