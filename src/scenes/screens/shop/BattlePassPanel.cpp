/*
 * Builds the battle pass window, its purchase confirmation and the pop-up of reward totals, all
 * hidden. Tabs, reward nodes and total cells are not made here: the panels get templates (PassTab,
 * PassRewardSlot through two closures, PreviewCell) and empty containers to put the results in.
 * The free and premium tracks share the same builders and differ in icon, colour, name and the
 * fields they fill. BuildBattlePassPanel also loads the price icons and links the window to its
 * preview.
 */
#include "scenes/screens/shop/BattlePassPanel.h"

#include <string>
#include <utility>

#include "engine/ui/ScrollView.h"
#include "engine/ui/UiRect.h"
#include "game/items/ItemDatabase.h"
#include "game/shop/BattlePassPanelUI.h"
#include "scenes/kit/Kit.h"

namespace ostras::screens {

using namespace kit;

namespace {

constexpr float PASS_SIDE_WIDTH = 30 * theme::GRID;
constexpr float PASS_TRACK_LABEL = 13 * theme::GRID;
constexpr float PASS_SLOT_WIDTH = 14 * theme::GRID;
constexpr float PASS_SLOT_FACE = 10 * theme::GRID;
constexpr float PASS_SLOT_ICON = 5 * theme::GRID;
constexpr float PASS_SLOT_MARK = 4 * theme::GRID;
constexpr float PASS_TRACK_HEIGHT = 22 * theme::GRID;
constexpr float PASS_CONFIRM_WIDTH = 64 * theme::GRID;
constexpr float PASS_PREVIEW_WIDTH = 96 * theme::GRID;
constexpr float PASS_PREVIEW_CELL = 16 * theme::GRID;
constexpr float PASS_PREVIEW_ICON = 6 * theme::GRID;
constexpr float PASS_PREVIEW_LABEL = 20 * theme::GRID;

// Turns off touches on the widget's own image and hands the widget back for chaining. Its children
// are not visited, and a widget without an image passes through unchanged.
Widget PassUntouchable(Widget widget) {
    if (auto* image = widget.Get().Get<Image>()) image->touchable = false;
    return widget;
}

/// A tab of the side column: the panel paints its words gold while its pass is the one shown.
Object& PassTab(Object& container) {
    Ref<ostras::Button> button;
    Widget tab = SecondaryButton(button, "", "ticket").Named("Pass tab");
    // The words are the panel's to colour, not the button's.
    if (ControlLook* look = LookOf(button)) look->label = {};
    return AddTo(container, tab);
}

/// One node of a track: the points it needs over its reward, with a lock while the track is not bought and a tick
/// once claimed, and the claim button under them.
Object& PassRewardSlot(Object& container, std::string name, Color readyTint, Color lockedTint) {
    Ref<ostras::Button> claim;
    Ref<Image> icon;
    Ref<Text> quantity;
    Ref<Text> milestone;
    Ref<Object> locked;
    Ref<Object> claimed;
    // The face gets its layers in this order: the well, the reward with its count, the scrim with
    // the lock, and the tick.
    Widget face = Blank("Reward").Size({PASS_SLOT_WIDTH, PASS_SLOT_FACE});
    AddTo(face.Get(), PassUntouchable(Surface(theme::WELL, theme::CONTROL_RADIUS).Named("Face")));
    AddTo(face.Get(), Column(Icon(icon, "present", PASS_SLOT_ICON, theme::TEXT),
                             Label(quantity, "0", theme::NUMBER).AlignText(TextAlign::Center).Named("Quantity"))
                          .Gap(2.0f)
                          .AlignItems(Align::Center)
                          .Justify(Align::Center)
                          .Fill(theme::GAP));
    AddTo(face.Get(), PassUntouchable(Surface(theme::SCRIM, theme::CONTROL_RADIUS).Named("Locked").Into(locked)));
    // The padlock is a child of the scrim, so switching that one object shows or hides both. The
    // face is the fallback parent should the reference be empty.
    AddTo(locked.Get() ? *locked : face.Get(),
          Icon("padlock", PASS_SLOT_MARK, theme::MUTED).Place({0.5f, 0.5f}, {PASS_SLOT_MARK, PASS_SLOT_MARK}));
    // Neither the tick nor the scrim is hidden here, so a new node has both on until its state is
    // set.
    AddTo(face.Get(), Icon("check-mark", PASS_SLOT_MARK, theme::GOOD)
                          .Place({1.0f, 0.0f}, {PASS_SLOT_MARK, PASS_SLOT_MARK}, {1.0f, 0.0f}, {-4.0f, 4.0f})
                          .Named("Claimed")
                          .Into(claimed));
    Widget slot = Column(Label(milestone, "0", theme::SMALL).AlignText(TextAlign::Center).Named("Milestone"), face,
                         SecondaryButton(claim, "Claim").Named("Claim").Sound(UISoundType::Claim))
                      .Gap(4.0f)
                      .Width(PASS_SLOT_WIDTH)
                      .Named(std::move(name));
    auto& ui = slot.Get().Add<BattlePassRewardSlotUI>();
    ui.icon = icon;
    ui.quantityText = quantity;
    ui.claimButton = claim;
    ui.claimedOverlay = claimed;
    ui.lockedPanel = locked;
    ui.milestoneText = milestone;
    ui.readyTint = readyTint;
    ui.lockedTint = lockedTint;
    return AddTo(container, slot);
}

/// A strip of nodes that a finger drags sideways.
Widget NodeStrip(Ref<Object>& content, Ref<ScrollView>& view, std::string name) {
    Widget strip = Row().Gap(theme::GAP).Named("Nodes").Into(content);
    Widget scroll = Scroll(strip).Grow().Named(std::move(name));
    // The strip hangs from the left edge at the full height of its viewport and takes its width
    // from its nodes. Ten nodes of 14 grid units make it 140 wide plus nine gaps, and what exceeds
    // the view is reached by scrolling.
    UiRect& rect = strip.Rect();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {0.0f, 1.0f};
    rect.pivot = {0.0f, 0.5f};
    rect.fitHeight = false;
    rect.fitWidth = true;
    // `view` is used at once, so Scroll must return an object that carries a ScrollView. Movement
    // is sideways alone: the strip is as tall as the view, which leaves nothing to reach up or
    // down.
    view = scroll.Get().Get<ScrollView>();
    view->vertical = false;
    view->horizontal = true;
    return scroll;
}

// The label column has a fixed 13 grid units so that both strips begin at the same place, and the
// fixed height of 22 keeps the tracks equal whatever their nodes hold.
Widget TrackRow(std::string_view label, std::string_view icon, Color color, Widget track) {
    return Card(Row(Column(Icon(icon, theme::TITLE_ICON, color),
                           Label(label, theme::STRONG).AlignText(TextAlign::Center))
                        .Gap(4.0f)
                        .AlignItems(Align::Center)
                        .Width(PASS_TRACK_LABEL),
                    track)
                    .Gap(theme::GAP)
                    .AlignItems(Align::Stretch)
                    .Grow())
        .Height(PASS_TRACK_HEIGHT);
}

/// The tabs, what the shown pass asks and how far the player is, and the way to its totals.
Widget PassSide(BattlePassPanelUI& pass) {
    Widget tabs = Column().Gap(theme::GAP).Named("Pass tabs").Into(pass.tabContainer);
    Widget about = Card(Label(pass.titleText, "", theme::HEADING).Tint(theme::GOLD).Named("PassTitle"),
                        Label(pass.objectiveText, "", theme::MUTED_TEXT).Named("Objective"),
                        StatRow("Points", pass.progressText, "0/0"),
                        Label(pass.seasonText, "", theme::SMALL).Tint(theme::INFO).Named("Season"))
                       .Gap(theme::GAP);
    return Column(tabs, about, Spacer(),
                  SecondaryButton(pass.previewButton, "All rewards", "open-treasure-chest").Named("Preview"))
        .Gap(theme::GAP_WIDE)
        .Width(PASS_SIDE_WIDTH)
        .Named("Pass side");
}

// Owned badge, price and buy button all sit in the row from the start and none is hidden here, so
// which of them to show is decided later. No reference to the price chip itself is kept, just to
// its icon and text.
Widget PurchaseArea(BattlePassPanelUI& pass) {
    Widget badge =
        Row(Icon("laurel-crown", theme::ICON, theme::GOLD), Label("Premium owned", theme::STRONG).Tint(theme::GOLD))
            .Gap(theme::GAP)
            .Named("PremiumOwned")
            .Into(pass.premiumOwnedBadge);
    Widget price = Row(Icon(pass.priceIcon, "crystal-growth", theme::ICON, theme::INFO),
                       Label(pass.priceText, "0", theme::NUMBER).Named("Price"))
                       .Gap(4.0f)
                       .Named("PriceChip");
    Widget buy = PrimaryButton(pass.buyButton, "Active Premium Pass", "crown")
                     .Width(40 * theme::GRID)
                     .Named("BuyPremium")
                     .Sound(UISoundType::Purchase);
    pass.buyLabel = LabelOf(pass.buyButton);
    return Row(badge, Spacer(), price, buy).Gap(theme::GAP_WIDE).Named("Purchase");
}

// Escape is bound to Cancel and Enter to Confirm, so the question can be answered from the
// keyboard. The message starts empty and must be written before the panel is shown.
void ConfirmPopup(BattlePassPanelUI& pass) {
    Popup(pass.confirmPanel, PASS_CONFIRM_WIDTH, Label("Premium Pass", theme::POPUP_TITLE),
          Paragraph(pass.confirmMessageText, "", theme::BODY).Named("ConfirmMessage"),
          Row(Spacer(), SecondaryButton(pass.confirmNoButton, "Cancel").BindKey(Key::Escape).Sound(UISoundType::Cancel),
              PrimaryButton(pass.confirmYesButton, "Confirm", "check-mark").BindKey(Key::Enter))
              .Gap(theme::GAP));
    pass.confirmPanel->name = "PremiumConfirm";
    pass.confirmPanel->SetActive(false);
}

Object& PreviewCell(Object& container) {
    Ref<Image> icon;
    Ref<Text> quantity;
    Ref<Text> name;
    // The name gets the cell's 16 grid units less the card's padding on both sides. That fixed
    // width is what makes a long name wrap or shrink instead of widening the cell.
    Widget cell = Card(Icon(icon, "present", PASS_PREVIEW_ICON, theme::TEXT),
                       Label(quantity, "0", theme::NUMBER).AlignText(TextAlign::Center).Named("Quantity"),
                       Paragraph(name, "", theme::SMALL)
                           .AlignText(TextAlign::Center)
                           .Width(PASS_PREVIEW_CELL - 2 * theme::CARD_PADDING)
                           .Named("ItemName"))
                      .Gap(4.0f)
                      .AlignItems(Align::Center)
                      .Width(PASS_PREVIEW_CELL)
                      .Named("Total");
    // A long item name takes a second line, and shrinks, rather than run over the cell's edges.
    name->style.overflow = TextOverflow::Shrink;
    auto& ui = cell.Get().Add<BattlePassPreviewSlotUI>();
    ui.icon = icon;
    ui.quantityText = quantity;
    ui.nameText = name;
    return AddTo(container, cell);
}

// Fills two references for the caller, the label and the container for cells. The fixed label
// width of 20 grid units makes the free and premium cells start at the same place.
Widget PreviewRow(Ref<Text>& label, Ref<Object>& content, std::string name) {
    return Row(Label(label, "", theme::STRONG).Width(PASS_PREVIEW_LABEL), Row().Gap(theme::GAP).Into(content))
        .Gap(theme::GAP)
        .Named(std::move(name));
}

void PreviewPopup(BattlePassPreviewPanelUI& preview) {
    preview.rewardCellTemplate = PreviewCell;
    Popup(preview.panel, PASS_PREVIEW_WIDTH,
          Row(Label(preview.titleText, "", theme::POPUP_TITLE).Named("PreviewTitle").Grow(),
              CloseButton(preview.closeButton))
              .Gap(theme::GAP),
          Divider(), PreviewRow(preview.freeRowLabel, preview.freeRowContent, "FreeTotals"),
          PreviewRow(preview.premiumRowLabel, preview.premiumRowContent, "PremiumTotals"));
    preview.panel->name = "PassRewards";
    preview.panel->SetActive(false);
}

} // namespace

void BuildBattlePassPanel(BattlePassPanelUI& pass, BattlePassPreviewPanelUI& preview) {
    // Gives the panel an id and icon pair for each item in the database, so a price can be shown
    // with the icon of the item it is paid in. Entries are appended, so building the same panel
    // twice would double the list.
    for (const ItemSO& item : ItemDatabase::Shipped()->GetAll()) pass.priceIcons.push_back({item.itemId, item.icon});
    pass.tabSelectedColor = theme::GOLD;
    pass.tabNormalColor = theme::MUTED;
    pass.tabButtonTemplate = PassTab;
    const Color ready = theme::TEXT;
    // The same colour at 0.45 opacity, so a locked reward fades without changing hue.
    const Color locked = theme::TEXT.WithAlpha(0.45f);
    // The nodes are made once, in order, and named for it: "Free1" is the first node of the free track.
    for (auto [slotTemplate, track] :
         {std::pair{&pass.freeSlotTemplate, "Free"}, {&pass.premiumSlotTemplate, "Premium"}})
        *slotTemplate = [ready, locked, track, made = 0](Object& container) mutable -> Object& {
            // Each closure owns its counter, so the tracks number their nodes apart: the third
            // call on the premium template names its node "Premium3". It counts calls and not
            // living nodes, so removing one does not free its number, and a copy of the closure
            // counts on by itself.
            return PassRewardSlot(container, track + std::to_string(++made), ready, locked);
        };
    Widget tracks = Column(TrackRow("Free", "present", theme::TEXT,
                                    NodeStrip(pass.freeTrackContent, pass.freeScrollRect, "FreeTrack")),
                           TrackRow("Premium", "crown", theme::GOLD,
                                    NodeStrip(pass.premiumTrackContent, pass.premiumScrollRect, "PremiumTrack")),
                           Spacer(), PurchaseArea(pass))
                        .Gap(theme::GAP)
                        .Grow()
                        .Named("Tracks");
    Window(pass.panel, "Battle Pass", "laurel-crown", pass.closeButton,
           Row(PassSide(pass), tracks).Gap(theme::GAP_WIDE).AlignItems(Align::Stretch).Grow());
    pass.panel->name = "BattlePassWindow";
    pass.panel->SetActive(false);
    ConfirmPopup(pass);
    PreviewPopup(preview);
    // Lets the window reach the preview, which is a separate component with its own panel.
    pass.previewPanel = preview;
}

} // namespace ostras::screens
