/*
 * Lays out the newcomer check-in and hands its parts to a NewcomerCheckinUI. BuildCheckinPanel
 * sets the state colours and the slot template, adds the menu tile, then builds the calendar
 * window. Day slots are not created here: DaySlot is passed on as a function that makes one in the
 * grid it is given.
 */
#include "scenes/screens/liveops/CheckinPanel.h"

#include "engine/ui/Image.h"
#include "game/liveops/NewcomerCheckinUI.h"
#include "scenes/kit/Kit.h"

namespace ostras::screens {

using namespace kit;

namespace {

constexpr Vec2 SLOT{17 * theme::GRID, 31 * theme::GRID};
constexpr int DAYS_A_ROW = 7;
// Seven slots of 17 GRID make 119, and with the 2 GRID to spare 121; six gaps, the ring's reach
// and the window's padding on both sides come on top. Derived from DAYS_A_ROW and SLOT, so it
// follows when either changes.
constexpr float WINDOW_WIDTH = DAYS_A_ROW * SLOT.x + (DAYS_A_ROW - 1) * theme::GAP + 2 * theme::RING_REACH +
                               2 * theme::WINDOW_PADDING + 2 * theme::GRID;
constexpr float WINDOW_HEIGHT = 58 * theme::GRID;
constexpr float REWARD_ICON = 6 * theme::GRID;

/// One day: its number, the reward's picture, name and count, and its claim button, or the word that it is
/// claimed or still to come. The edge of its card shows which.
Object& DaySlot(Object& grid) {
    // Local, because the slot is found again by its parts' names: the button itself stays in the
    // card as "ClaimButton".
    Ref<ostras::Button> claim;
    Widget picture = Blank("Picture").Size({10 * theme::GRID, 10 * theme::GRID});
    Image& well = picture.Get().Add<Image>();
    well.color = theme::WELL;
    well.radius = theme::CONTROL_RADIUS;
    well.touchable = false;
    AddTo(picture.Get(),
          Icon("coins", REWARD_ICON, theme::TEXT).Named("Icon").Place({0.5f, 0.5f}, {REWARD_ICON, REWARD_ICON}));
    // The claim button, "Claimed" and "Not yet" are all built into every slot, and it is left to
    // the user of the slot to show the one that fits the day. The spacer above them pushes them to
    // the bottom of the card.
    Widget card =
        Card(Label("Day", theme::STRONG).AlignText(TextAlign::Center).Tint(theme::GOLD).Named("DayText"),
             Row(picture).Justify(Align::Center), Label("", theme::SMALL).AlignText(TextAlign::Center).Named("Name"),
             Label("", theme::NUMBER).AlignText(TextAlign::Center).Named("Quantity"), Spacer(),
             SecondaryButton(claim, "Claim").Named("ClaimButton"),
             Label("Claimed", theme::STRONG).AlignText(TextAlign::Center).Tint(theme::GOOD).Named("ClaimedText"),
             Label("Not yet", theme::MUTED_TEXT).AlignText(TextAlign::Center).Named("LockedText"))
            .Gap(theme::GAP)
            .Named("Frame")
            .Fill();
    // The card's edge carries the day's state by colour, so its width is set here explicitly.
    if (Image* edge = card.Get().Get<Image>()) edge->borderWidth = 2.0f;
    // A plain holder lets the card and the overlay both fill the same area, one on top of the
    // other.
    Widget slot = Blank("Day");
    AddTo(slot.Get(), card);
    // Over the card but under nothing a finger needs: a claimed day dims.
    Widget overlay = Surface(theme::BACKDROP.WithAlpha(0.35f), theme::CONTROL_RADIUS).Named("ClaimedOverlay").Fill();
    // The overlay covers the claim button, so it has to let touches through.
    if (Image* dim = overlay.Get().Get<Image>()) dim->touchable = false;
    AddTo(slot.Get(), overlay);
    return AddTo(grid, slot);
}

} // namespace

void BuildCheckinPanel(NewcomerCheckinUI& checkin, Object& menus) {
    checkin.claimableFrameColor = theme::GOLD;
    checkin.claimedFrameColor = theme::LINE;
    checkin.lockedFrameColor = theme::CARD;
    checkin.slotTemplate = DaySlot;

    Widget tile = TileButton(checkin.hudButton, "Check-in", "calendar").Named("Check-in").Dot(checkin.notificationDot);
    // The tile's object is kept beside its button, so the whole tile can be shown or hidden, dot
    // included.
    checkin.hudButtonObj = tile.Get();
    if (checkin.notificationDot) checkin.notificationDot->name = "CheckinDot";
    AddTo(menus, tile);

    Window(checkin.panel, "Daily Check-in", "calendar", checkin.closeButton,
           Paragraph("A gift for every day since you arrived. A missed day waits for you.").Wrap(),
           CellGrid(checkin.gridContainer, DAYS_A_ROW, SLOT).Named("Calendar"),
           Row(Spacer(), PrimaryButton(checkin.claimAllButton, "Claim all", "check-mark")),
           Busy(checkin.waitVeil, "Claiming…"))
        .Place({0.5f, 0.5f}, {WINDOW_WIDTH, WINDOW_HEIGHT});
    // Window has to run first, as it is what fills checkin.panel.
    checkin.panel->name = "Check-in window";
}

} // namespace ostras::screens
