/*
 * Lays out the idle reward in three places: a button on the screen layer, a note on the toast
 * layer and a claim pop-up. BuildIdleReward creates them in turn, and the helpers fill the
 * references of the IdleRewardUI as they go. The button and the note share the same offsets, so
 * they move together when those change.
 */
#include "scenes/screens/liveops/IdleReward.h"

#include <string>

#include "game/liveops/IdleRewardUI.h"
#include "scenes/kit/Kit.h"

namespace ostras::screens {

using namespace kit;

namespace {

constexpr float IDLE_POPUP_WIDTH = 52 * theme::GRID;
constexpr float IDLE_AMOUNT_ICON = 20.0f;
/// Under the wallet, whose right edge leaves room for the column of menu tiles.
constexpr float IDLE_RIGHT = theme::GAP_WIDE + theme::TILE_WIDTH + theme::GAP_WIDE;
constexpr float IDLE_TOP = theme::GAP_WIDE + theme::CONTROL_HEIGHT + theme::GAP;

/// The button: a chest, the time idle, and the gold it has earned.
Widget IdleHudButton(IdleRewardUI& ui) {
    // Fills ui.hudButton, which LookOf reads next, so the two cannot trade places. The zero time
    // is a placeholder that keeps the label's shape until a real one is set.
    Widget button =
        FacedButton(ui.hudButton, theme::SECONDARY_FACE, "00:00:00", "open-treasure-chest").Named("IdleLoot");
    if (ControlLook* look = LookOf(ui.hudButton)) {
        ui.hudTimerText = look->label;
        // Coloured before the reference is dropped; after the reset, the look no longer reaches
        // the icon.
        if (look->icon) look->icon->color = theme::GOLD;
        // The chest stays gold, whatever the face does.
        look->icon.Reset();
    }
    AddTo(button.Get(), Row(Icon("two-coins", IDLE_AMOUNT_ICON, theme::GOLD),
                            Label(ui.hudGoldPreview, "0", theme::NUMBER).Tint(theme::GOLD).Named("Gold preview"))
                            .Gap(4.0f));
    // Pinned by its top right corner to that of the screen: the negative x moves it left, past the
    // menu tiles, and the positive y moves it down.
    return button.Fit({1.0f, 0.0f}, {1.0f, 0.0f}, {-IDLE_RIGHT, IDLE_TOP});
}

/// One line of what waits: an icon and its words.
Widget IdleAmountLine(Ref<Text>& text, std::string_view icon, Color tint, std::string_view name) {
    // Fills `text` with the label, which starts empty and takes the width the icon leaves.
    return Row(Icon(icon, theme::ICON, tint), Label(text, "", theme::STRONG).Grow())
        .Gap(theme::GAP)
        .Named(std::string(name));
}

/// What the claim paid, for a moment, under the button.
Widget IdleFeedback(IdleRewardUI& ui) {
    // Sits one control height and one GAP below the button's top, at GAP_WIDE + 2 × CONTROL_HEIGHT
    // + 2 × GAP from the top of the screen, with the same right edge as the button.
    Widget toast = Row(Icon("open-treasure-chest", theme::ICON, theme::GOLD),
                       Label(ui.claimedGoldText, "", theme::STRONG).Tint(theme::GOLD).Named("Claimed gold"),
                       Label(ui.claimedExpText, "", theme::STRONG).Tint(theme::INFO).Named("Claimed EXP"))
                       .Gap(theme::GAP)
                       .Pad({theme::GAP_WIDE, theme::GAP, theme::GAP_WIDE, theme::GAP})
                       .Named("Idle claimed")
                       .Into(ui.claimedFeedback)
                       .Fit({1.0f, 0.0f}, {1.0f, 0.0f}, {-IDLE_RIGHT, IDLE_TOP + theme::CONTROL_HEIGHT + theme::GAP});
    return ToastCard(toast);
}

} // namespace

void BuildIdleReward(IdleRewardUI& ui) {
    // Layer needs a reference to fill, but `ui` has no use for the layers themselves, so both stay
    // local.
    Ref<Object> screen;
    Layer(screen, theme::LAYER_SCREEN, IdleHudButton(ui)).Named("Idle reward");
    Ref<Object> toasts;
    Layer(toasts, theme::LAYER_TOAST, IdleFeedback(ui)).Named("Idle reward note");

    Popup(ui.claimPopup, IDLE_POPUP_WIDTH,
          Row(Icon("open-treasure-chest", theme::TITLE_ICON, theme::GOLD),
              Label("Idle Loot", theme::POPUP_TITLE).Grow(), CloseButton(ui.closeButton))
              .Gap(theme::GAP),
          Paragraph("Your hero fights on while you are away. Loot gathers for up to 24 hours at the rates of the "
                    "stage you have reached."),
          Card(IdleAmountLine(ui.popupTimerText, "hourglass", theme::MUTED, "Idle time"),
               IdleAmountLine(ui.popupGoldText, "two-coins", theme::GOLD, "Gold"),
               IdleAmountLine(ui.popupExpText, "upgrade", theme::INFO, "EXP"))
              .Gap(theme::GAP),
          PrimaryButton(ui.claimButton, "Claim", "open-treasure-chest").Named("Claim"),
          Busy(ui.busyVeil, "Claiming your loot…"))
        .Named("Idle popup");
    // Set after Popup has filled claimPopup, and so the name this object ends up with.
    ui.claimPopup->name = "Idle loot popup";
}

} // namespace ostras::screens
