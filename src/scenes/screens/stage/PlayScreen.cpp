/*
 * Builds the play screen's HUD as a single layer and fills HUDManager, DivinePowerFeedback and the
 * returned PlayScreen with references to its parts. BuildPlayScreen calls one helper for each
 * block, and each block pins itself to a corner, an edge or the middle of the screen. Nothing
 * lines the blocks up with each other, so their offsets have to leave room for their neighbours:
 * moving or resizing one means checking those beside it. Texts and bar values set here are
 * starting values, to be replaced through the references.
 */
#include "scenes/screens/stage/PlayScreen.h"

#include "game/stage/DivinePowerFeedback.h"
#include "game/stage/HUDManager.h"
#include "scenes/kit/Kit.h"
#include "scenes/screens/hero/CombatControls.h"
#include "scenes/screens/hero/RageGauge.h"

namespace ostras::screens {

using namespace kit;

namespace {

constexpr float HERO_CARD_WIDTH = 44 * theme::GRID;
constexpr float BOSS_BAR_WIDTH = 40 * theme::GRID;
// Shared by the clock and the boss notes, so that their edges line up in the left column.
constexpr float NOTES_WIDTH = 35 * theme::GRID;
constexpr Color HP_GREEN = Color::Hex(0x3fae5a);
constexpr Color EXP_BLUE = Color::Hex(0x3b78d8);

// The hero's card in the top left corner: the portrait beside the name, level and combat power,
// over the health and experience bars. Health starts full and experience empty.
Widget HeroCard(HUDManager& hud) {
    Widget avatar = Icon(hud.heroAvatar, "visored-helm", 5 * theme::GRID, theme::GOLD);
    Widget portrait = Blank("Portrait").Size({8 * theme::GRID, 8 * theme::GRID});
    // The radius of 4 grid units is half the portrait's side of 8, which turns the square into a
    // circle. The avatar of 5 is centred in it, with 1.5 left free on each side.
    Image& ring = portrait.Get().Add<Image>();
    ring.color = theme::WELL;
    ring.radius = 4 * theme::GRID;
    ring.borderWidth = 2.0f;
    ring.borderColor = theme::GOLD.WithAlpha(0.8f);
    AddTo(portrait.Get(), avatar.Place({0.5f, 0.5f}, {5 * theme::GRID, 5 * theme::GRID}));

    Ref<Text> name;
    Widget heading = Row(Label(name, "", theme::STRONG).Grow(), Label(hud.levelText, "Lv.1", theme::SMALL),
                         Icon("crossed-swords", 20.0f, theme::GOLD),
                         Label(hud.combatPowerText, "0", theme::NUMBER).Tint(theme::GOLD))
                         .Gap(theme::GRID / 2);
    // Handed over after the heading is made, since the label fills `name` first.
    hud.nameText = name;
    Widget bars = Column(heading, Bar(hud.hpSlider, hud.hpText, 1.0f, "", HP_GREEN),
                         Bar(hud.expSlider, hud.expText, 0.0f, "0.00%", EXP_BLUE))
                      .Gap(6.0f)
                      .Grow();
    // The card starts one wide gap from the top and is 13 grid units high. The left column starts
    // at 16, so it clears the card while the wide gap stays under 3 units; a taller card needs
    // that column moved down.
    return Card(Row(portrait, bars).Gap(theme::CARD_PADDING))
        .Named("Hero card")
        .Width(HERO_CARD_WIDTH)
        .Place({0.0f, 0.0f}, {HERO_CARD_WIDTH, 13 * theme::GRID}, {0.0f, 0.0f}, {theme::GAP_WIDE, theme::GAP_WIDE});
}

/// The chapter's name, the stage, and the way to its boss, with the fight's bar and timer once it starts.
Widget StageBlock(HUDManager& hud) {
    Widget boss = DangerButton(hud.bossButton, "Boss", "crowned-skull").Named("Boss").Width(14 * theme::GRID);
    // The boss's name, the timer and the health bar share one panel, so showing or hiding
    // bossHpPanel covers all three.
    Widget fight = Column(Row(Label(hud.bossNameText, "Boss", theme::STRONG).Grow(),
                              Label(hud.bossTimerText, "", theme::NUMBER).AlignText(TextAlign::Right).Named("Timer")),
                          Bar(hud.bossHpSlider, 1.0f, theme::BAD))
                       .Gap(theme::GRID / 2)
                       .Width(BOSS_BAR_WIDTH)
                       .Named("Boss bar")
                       .Into(hud.bossHpPanel);
    // Anchored by its top middle, so the block grows downwards and stays centred when the
    // chapter's name changes length.
    return Column(Label(hud.chapterNameLabel, "", theme::TITLE).AlignText(TextAlign::Center).Named("Chapter"),
                  Label(hud.stageNumberLabel, "", theme::MUTED_TEXT).AlignText(TextAlign::Center).Named("Stage"),
                  Row(boss).Justify(Align::Center), fight)
        .Gap(theme::GRID / 2)
        .AlignItems(Align::Center)
        .Named("Stage block")
        .Fit({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, theme::GAP});
}

// Gold and diamonds at the top right. The offset from the right edge skips the menu column: its
// margin, the width of one tile, and a wide gap between the two.
Widget Wallet(HUDManager& hud) {
    return Row(WalletChip(hud.goldText, "two-coins", "0"), WalletChip(hud.diamondText, "cut-diamond", "0", theme::INFO))
        .Named("Wallet")
        .Fit({1.0f, 0.0f}, {1.0f, 0.0f}, {-(theme::GAP_WIDE + theme::TILE_WIDTH + theme::GAP_WIDE), theme::GAP_WIDE});
}

/// The tiles down the right edge: the guide to where the hero can grow, the mailbox and the shrine; and beside them,
/// under the wallet, a row of the battle passes, the arena, the leaderboards and the guild.
Widget PassRow(HUDManager& hud, PlayScreen& screen) {
    // Like the wallet, the row keeps clear of the menu column by a tile's width and the gaps
    // around it. It hangs 16 grid units from the top, below the wallet, and being anchored by its
    // right end it grows to the left.
    return Row(TileButton(hud.battlePassButton, "Pass", "laurels").Named("Pass").Dot(hud.battlePassNotificationDot),
               TileButton(screen.arenaButton, "Arena", "crossed-swords").Named("Arena"),
               TileButton(hud.menuRankingButton, "Ranks", "laurels-trophy").Named("Ranks"),
               TileButton(screen.guildButton, "Guild", "castle").Named("Guild"))
        .Gap(theme::GAP)
        .Named("Passes")
        .Fit({1.0f, 0.0f}, {1.0f, 0.0f}, {-(theme::GAP_WIDE + theme::TILE_WIDTH + theme::GAP), 16 * theme::GRID});
}

// `menus` receives the whole column, so the caller can show or hide its tiles together.
Widget MenuColumn(HUDManager& hud, Ref<Object>& menus) {
    return Column(TileButton(hud.helperPanelButton, "Guide", "compass"),
                  TileButton(hud.tabMailButton, "Mail", "envelope").Named("Mail").Dot(hud.mailDot),
                  TileButton(hud.shrineButton, "Shrine", "crystal-shrine").Named("Shrine"))
        .Gap(theme::GAP)
        .Named("Menus")
        .Into(menus)
        .Fit({1.0f, 0.0f}, {1.0f, 0.0f}, {-theme::GAP_WIDE, theme::GAP_WIDE});
}

// The switch for fighting automatically, with its hint above it and the camera button below,
// halfway down the right edge.
Widget Switches(HUDManager& hud) {
    Widget automatic = FacedButton(hud.autoToggleButton, theme::SECONDARY_FACE, "AUTO", "clockwise-rotation")
                           .Named("Auto")
                           .Width(15 * theme::GRID);
    if (ControlLook* look = LookOf(hud.autoToggleButton)) {
        hud.autoToggleLabel = look->label;
        // The icon is copied to the HUD before the look's own reference is cleared. The other
        // order would leave the HUD with an empty one.
        hud.autoToggleIcon = look->icon;
        // The switch's colours, not the face's, tell whether it is on.
        look->icon.Reset();
    }
    Widget hint =
        Card(Label("Tap AUTO to fight on your own", theme::SMALL)).Named("Auto hint").Into(hud.autoTutorialPanel);
    Widget camera = SecondaryButton(hud.cameraPresetButton, "Cam 1", "video-camera").Named("Camera");
    // The caption "Cam 1" is kept so that it can be rewritten when the preset changes.
    if (ControlLook* look = LookOf(hud.cameraPresetButton)) hud.cameraPresetLabel = look->label;
    hud.autoOnColor = theme::GOOD;
    hud.autoOffColor = theme::MUTED;
    // Aligned to the end, so the three keep a common right edge though their widths differ.
    return Column(hint, automatic, camera)
        .Gap(theme::GAP)
        .AlignItems(Align::End)
        .Named("Switches")
        .Fit({1.0f, 0.5f}, {1.0f, 0.5f}, {-theme::GAP_WIDE, 0.0f});
}

/// Under the hero's card: the rage gauge, the clock or the server's word, and the notes on how the boss fights.
Widget LeftColumn(HUDManager& hud, PlayScreen& screen) {
    // The heading stands outside bossMechanicContainer, so the notes can be cleared and made again
    // without losing it.
    Widget notes =
        Card(Label("How it fights", theme::STRONG), Column().Named("Notes").Into(hud.bossMechanicContainer).Gap(4.0f))
            .Named("Boss notes")
            .Width(NOTES_WIDTH)
            .Into(hud.bossMechanicPanel);
    // Makes one note for each call. The return type must be spelled out: left to deduction, the
    // lambda would return an Object by value instead of a reference to the one just added.
    hud.bossMechanicLine = [](Object& container) -> Object& {
        return AddTo(container, Paragraph("", theme::SMALL).Named("Note"));
    };
    Widget clock = Row(Icon("hourglass", 18.0f, theme::MUTED), Paragraph(hud.serverTimeText, "", theme::SMALL).Grow())
                       .Named("Clock")
                       .Width(NOTES_WIDTH)
                       .Pad({theme::GAP, 4.0f, theme::GAP, 4.0f});
    // A row draws no background itself, so an image is added to the row's own object to make the
    // text readable over the game.
    Image& backing = clock.Get().Add<Image>();
    backing.color = theme::WELL.WithAlpha(0.8f);
    backing.radius = theme::CONTROL_RADIUS;
    // Anchored by its top left corner, the column grows downwards, so notes that appear at its end
    // do not move the gauge or the clock.
    return Column(RageGauge(screen.rage, screen.godFormButton), clock, notes)
        .Gap(theme::GAP)
        .Named("Left column")
        .Into(screen.sideColumn)
        .Fit({0.0f, 0.0f}, {0.0f, 0.0f}, {theme::GAP_WIDE, 16 * theme::GRID});
}

/// The tabs along the bottom, between the thumbs, with the way into the pantheon before the settings.
Widget Tabs(HUDManager& hud) {
    return Row(TileButton(hud.tabCharacter, "Hero", "knight-banner"),
               TileButton(hud.tabInventory, "Inventory", "knapsack").Named("Inventory"),
               TileButton(hud.tabSkills, "Skills", "skills"), TileButton(hud.tabShop, "Shop", "shop").Named("Shop"),
               TileButton(hud.tabQuests, "Quests", "scroll-unfurled").Dot(hud.tabQuestsDot),
               TileButton(hud.dungeonButton, "Dungeons", "dungeon-gate").Named("Dungeons"),
               TileButton(hud.pantheonButton, "Pantheon", "greek-temple").Named("Pantheon"),
               TileButton(hud.tabSettings, "Setup", "cog"))
        .Named("Tabs")
        // Left of the middle, so that the row clears the dash button.
        .Fit({0.5f, 1.0f}, {0.5f, 1.0f}, {-5 * theme::GRID, -theme::GAP});
}

// The notice for a hero with no further boss to reach, centred at 35 percent of the screen's
// height. maxStagePopup holds the card, through which it is shown or hidden.
Widget MaxStage(HUDManager& hud) {
    return Card(Label("The last stage: no boss lies beyond it yet", theme::STRONG))
        .Named("Max stage")
        .Into(hud.maxStagePopup)
        .Fit({0.5f, 0.35f}, {0.5f, 0.5f});
}

/// The change of the hero's power after its stats were composed again, under the stage.
Widget PowerToast(DivinePowerFeedback& power) {
    // The colours for a rise and a fall of power; the label itself starts blank and untinted.
    power.gainColor = theme::GOOD;
    power.lossColor = theme::BAD;
    // feedbackPopup refers to this row with its icon, text and padding. It hangs 22 grid units
    // from the top, which the stage block above must not outgrow.
    Widget toast = Row(Icon("muscle-up", theme::ICON, theme::GOLD), Label(power.feedbackText, "", theme::STRONG))
                       .Named("Power")
                       .Gap(theme::GAP)
                       .Pad({theme::GAP_WIDE, theme::GAP, theme::GAP_WIDE, theme::GAP})
                       .Into(power.feedbackPopup)
                       .Fit({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 22 * theme::GRID});
    return ToastCard(toast);
}

} // namespace

// `hud` and `power` are filled in place, while the references with no field there, such as the
// arena and guild buttons and the side column, travel back in the returned PlayScreen.
PlayScreen BuildPlayScreen(HUDManager& hud, DivinePowerFeedback& power) {
    PlayScreen screen;
    // C++ does not fix the order in which arguments are made, so the helpers defined here must not
    // depend on one another: each fills fields of its own and reads none that another has set.
    // Keep to that when adding a block.
    Layer(screen.root, theme::LAYER_SCREEN, HeroCard(hud), LeftColumn(hud, screen), StageBlock(hud), Wallet(hud),
          MenuColumn(hud, screen.menus), PassRow(hud, screen), Switches(hud), Tabs(hud), MaxStage(hud),
          PowerToast(power), MovementStick(screen.stick), CombatButtons(screen.combat))
        .Named("Play screen");
    return screen;
}

} // namespace ostras::screens
