/*
 * Builds the shrine window: a state card with level, experience and timer, a line of explanation,
 * four blessing cards and the activate button. The changing texts are bound straight into
 * `ShrinePanelUI`, which can then update them without knowing the layout. The window is closed
 * when the builder returns.
 */
#include "scenes/screens/progression/ShrinePanel.h"

#include <string>

#include "game/progression/ShrinePanelUI.h"
#include "scenes/kit/Kit.h"

namespace ostras::screens {

using namespace kit;

namespace {

constexpr Vec2 SHRINE_WINDOW{84 * theme::GRID, 66 * theme::GRID};
constexpr float SHRINE_BLESSING_ICON = 40.0f;

/// One of the four blessings: its icon, its fixed name, and what it gives now.
Widget ShrineBlessing(Ref<Text>& text, std::string_view icon, std::string_view name, Color tint) {
    // The card is named after its blessing, such as "HP Rune", while the labels inside are "Name"
    // and "Value" in all four, so a lookup has to start from the card.
    return Card(Row(Icon(icon, SHRINE_BLESSING_ICON, tint),
                    Column(Label(name, theme::STRONG).Named("Name"), Paragraph(text, "", theme::BODY).Named("Value"))
                        .Gap(2.0f)
                        .Grow())
                    .Gap(theme::GAP_WIDE))
        .Grow()
        .Named(std::string(name));
}

} // namespace

void BuildShrinePanel(ShrinePanelUI& ui) {
    // The growing level label pushes the pass badge to the right end. `lifetimeBadge` holds its
    // icon and caption together, so both can be switched as one.
    Widget level =
        Row(Icon("crystal-shrine", theme::TITLE_ICON, theme::GOLD),
            Label(ui.levelText, "Level 0", theme::HEADING).Named("Shrine level").Grow(),
            Row(Icon("laurel-crown", theme::ICON, theme::GOLD), Label("Lifetime Pass", theme::LABEL).Tint(theme::GOLD))
                .Gap(4.0f)
                .Named("Lifetime pass")
                .Into(ui.lifetimeBadge))
            .Gap(theme::GAP_WIDE)
            .AlignItems(Align::Center);
    Widget progress = Bar(ui.expFill, ui.expText, 0.0f, "0 / 100", theme::INFO).Named("Shrine experience");
    Widget timer = Row(Icon("sands-of-time", theme::ICON, theme::MUTED),
                       Label(ui.timerText, "Inactive", theme::NUMBER).Named("Shrine timer").Grow())
                       .Gap(theme::GAP);
    // Two rows of two. Each card grows, which shares the width, and stretching gives neighbours
    // the same height when one value wraps to more lines.
    Widget blessings = Column(Row(ShrineBlessing(ui.attackText, "broadsword", "Attack Rune", theme::BAD),
                                  ShrineBlessing(ui.hpText, "heart-plus", "HP Rune", theme::GOOD))
                                  .Gap(theme::GAP)
                                  .AlignItems(Align::Stretch),
                              Row(ShrineBlessing(ui.penetrationText, "sword-wound", "Penetration Rune", theme::GOLD),
                                  ShrineBlessing(ui.defenseText, "checked-shield", "Defense Rune", theme::INFO))
                                  .Gap(theme::GAP)
                                  .AlignItems(Align::Stretch))
                           .Gap(theme::GAP)
                           .Named("Blessings");
    // The figures in the text are fixed: 4 hours at 100 a minute make 240 × 100 = 24,000
    // experience for one activation. If the shrine's rules change, this sentence has to be changed
    // by hand.
    Window(ui.panel, "Shrine", "crystal-shrine", ui.closeButton,
           Card(level, progress, timer).Gap(theme::GAP).Named("Shrine state"),
           Paragraph("Activate the shrine for 4 hours of blessings. It earns 100 experience a minute while active, "
                     "even while you are away, and its blessings grow with its level."),
           blessings.Grow(),
           Row(Spacer(), PrimaryButton(ui.activateButton, "Activate", "crystal-shrine").Named("Activate")))
        .Place({0.5f, 0.5f}, SHRINE_WINDOW);
    // `ui.panel` is bound by `Window`, so these two lines must follow it.
    ui.panel->name = "Shrine window";
    ui.panel->SetActive(false);
}

} // namespace ostras::screens
