/*
 * Builds the guide window, a two-column list of shortcut rows, and fills HelperPanelUI with the
 * window, its close button and one button for each row. The rows say where they lead but open
 * nothing by themselves.
 */
#include "scenes/screens/stage/GuideHub.h"

#include "game/stage/HelperPanelUI.h"
#include "scenes/kit/Kit.h"

namespace ostras::screens {

using namespace kit;

// Works from the inside out: the two columns, the scroll view around them, then the window, whose
// panel reference is set only by the last step.
void BuildGuideHub(HelperPanelUI& hub) {
    // The hero panel's doors on the left, the other panels on the right; they scroll once more of them come than
    // the window holds.
    Widget heroDoors =
        Column(ListRow(hub.characterButton, "knight-banner", "Hero", "Gear worn, gold upgrades, titles and skins"),
               ListRow(hub.attributeButton, "histogram", "Attributes", "Spend level-up points on attributes"),
               ListRow(hub.awakeningButton, "spiked-halo", "Awakening", "Raise your stats and break through ranks"),
               ListRow(hub.equipmentOptionsButton, "lightning-helix", "Equipment Options",
                       "Reroll the option lines of your gear"),
               ListRow(hub.divineRelicsButton, "rune-stone", "Divine Relics", "Equip and upgrade your runes"))
            .Gap(theme::GAP)
            .Grow()
            .Named("Hero doors");
    // Both columns grow, so they share the width evenly whatever their texts.
    Widget panels =
        Column(ListRow(hub.inventoryButton, "knapsack", "Inventory", "Wear, reforge and merge your equipment"),
               ListRow(hub.skillButton, "skills", "Skills", "Spend skill points and raise the skill system"),
               ListRow(hub.shrineButton, "crystal-shrine", "Shrine", "Activate the shrine's blessings"),
               ListRow(hub.soulStoneButton, "floating-crystal", "Soul Stone", "Feed divine souls for relic shards"),
               ListRow(hub.equipmentGachaButton, "sparkles", "Equipment Summon", "Summon new pieces of equipment"))
            .Gap(theme::GAP)
            .Grow()
            .Named("Panels");
    // Both columns sit in one row inside a single scroll view, so they move together.
    Widget shortcuts =
        Scroll(Row(heroDoors, panels).Gap(theme::GAP_WIDE).Named("Shortcuts")).Grow().Named("Shortcuts scroll");
    // The closing line is outside the scroll view and stays in sight while the shortcuts scroll.
    // The window is centred, 120 by 70 grid units.
    Window(hub.panel, "Guide", "compass", hub.closeButton, shortcuts,
           Paragraph("More paths to grow stronger open here as your hero earns them.").AlignText(TextAlign::Center))
        .Place({0.5f, 0.5f}, {120 * theme::GRID, 70 * theme::GRID});
    hub.panel->name = "Guide window";
}

} // namespace ostras::screens
