// The guild window's Shop and Treasury tabs.

#include <string>
#include <string_view>

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/guild/GuildPanelUI.h"
#include "game/guild/GuildShopTabUI.h"
#include "game/guild/GuildTreasuryHelperUI.h"
#include "game/guild/GuildTreasuryNodeUI.h"
#include "game/guild/GuildTreasuryTabUI.h"
#include "game/shop/ShopSlotUI.h"
#include "scenes/kit/Kit.h"
#include "scenes/screens/guild/GuildScreens.h"
#include "scenes/screens/shop/ShopPanel.h"

namespace ostras::screens {

using namespace kit;

namespace {

/// As many gift slots as the largest node of the tables holds.
constexpr int TREASURY_GIFT_SLOTS = 4;
constexpr float TREASURY_GIFT_ICON = 5 * theme::GRID;
constexpr float TREASURY_GIFT_WIDTH = 10 * theme::GRID;
constexpr float TREASURY_THRESHOLD_WIDTH = 13 * theme::GRID;
constexpr float TREASURY_MARK_ICON = 20.0f;
constexpr float TREASURY_NOT_YOURS_WIDTH = 20 * theme::GRID;
constexpr float TREASURY_CLAIM_WIDTH = 16 * theme::GRID;
constexpr float TREASURY_SIDE_WIDTH = 44 * theme::GRID;
constexpr Vec2 TREASURY_HELP{80 * theme::GRID, 56 * theme::GRID};

/// A shop tile without the info button: a guild entry has no detail to open.
ShopSlotUI& GuildShopTile(Object& grid) {
    ShopSlotUI& slot = ShopTile(grid);
    // The button is hidden through the slot's own reference, so the reference is cleared only
    // afterwards. From then on, code that tests it, as this line does, passes the info button
    // over.
    if (slot.infoButton) slot.infoButton->Owner().SetActive(false);
    slot.infoButton = nullptr;
    return slot;
}

/// One gift of a node: its item's picture over its amount.
Widget TreasuryGift(GuildTreasuryNodeUI::GiftSlot& slot) {
    // The builders fill the slot's references as they run, so the slot is complete on return and
    // can then be copied. Its root is the whole column, so picture and amount show or hide
    // together.
    return Column(Icon(slot.icon, "", TREASURY_GIFT_ICON).Named("GiftIcon"),
                  Label(slot.quantityText, "", theme::NUMBER).AlignText(TextAlign::Center).Named("GiftQuantity"))
        .Gap(2.0f)
        .AlignItems(Align::Center)
        .Width(TREASURY_GIFT_WIDTH)
        .Named("Gift")
        .Into(slot.root);
}

/// One reward node: the points that reach it with its state under them, its gifts, why it is not the player's when
/// it is not, and its claim. A gold edge glows round it while it waits to be claimed. Each row is named by its place
/// ("TreasuryNode1" first), so that a script can tell one claim from the next.
GuildTreasuryNodeUI& TreasuryNodeRow(Object& container) {
    GuildTreasuryNodeUI::GiftSlot gifts[TREASURY_GIFT_SLOTS];
    Ref<Text> threshold;
    Ref<Object> locked;
    Ref<Object> claimed;
    Ref<Object> notYours;
    Ref<Text> notYoursText;
    Ref<ostras::Button> claim;
    Ref<Object> glow;
    Widget state = Column(Label(threshold, "0 pts", theme::STRONG).Tint(theme::GOLD).Named("Threshold"),
                          Row(Icon("padlock", TREASURY_MARK_ICON, theme::MUTED), Label("Locked", theme::SMALL))
                              .Gap(theme::GAP / 2)
                              .Named("Locked")
                              .Into(locked),
                          Row(Icon("check-mark", TREASURY_MARK_ICON, theme::GOOD),
                              Label("Claimed", theme::SMALL).Tint(theme::GOOD))
                              .Gap(theme::GAP / 2)
                              .Named("Claimed")
                              .Into(claimed))
                       .Gap(2.0f)
                       .Width(TREASURY_THRESHOLD_WIDTH);
    // The four calls are written out by hand, so TREASURY_GIFT_SLOTS and this row must change
    // together. With the constant at 5, gifts[4] would still be copied into the node, but with no
    // picture, text or root bound.
    Widget giftRow = Row(TreasuryGift(gifts[0]), TreasuryGift(gifts[1]), TreasuryGift(gifts[2]), TreasuryGift(gifts[3]))
                         .Gap(theme::GAP)
                         .Grow()
                         .Named("Gifts");
    Widget notYoursNote = Row(Icon("cancel", TREASURY_MARK_ICON, theme::MUTED),
                              Paragraph(notYoursText, "", theme::SMALL).Named("NotYoursText").Grow())
                              .Gap(theme::GAP / 2)
                              .Width(TREASURY_NOT_YOURS_WIDTH)
                              .Named("NotYours")
                              .Into(notYours);
    Widget button = SecondaryButton(claim, "Claim", "present")
                        .Named("ClaimNode")
                        .Width(TREASURY_CLAIM_WIDTH)
                        .Sound(UISoundType::Claim);
    Widget edge = Blank("ClaimableGlow").Fill().Into(glow);
    // The card lays its children out in a row. Left in that layout, the edge would be placed as
    // one more item after the button; out of it, the edge can lie over the whole card.
    edge.Rect().ignoreLayout = true;
    Image& ring = edge.Get().Add<Image>();
    ring.color = CLEAR;
    ring.borderColor = theme::GOLD;
    ring.borderWidth = 2.0f;
    ring.radius = theme::CONTROL_RADIUS;
    // The ring covers the claim button too, so it has to let touches through or the button could
    // not be pressed while it glows.
    ring.touchable = false;
    // The place is read before the row is added: with two rows in the container, this one becomes
    // "TreasuryNode3". Every child counts, so the container must hold nothing but node rows for
    // the numbers to follow their order.
    Widget row = CardOf(Stack::Direction::Row, {state, giftRow, notYoursNote, button, edge})
                     .Gap(theme::GAP_WIDE)
                     .Named("TreasuryNode" + std::to_string(container.ChildCount() + 1));
    auto& node = row.Get().Add<GuildTreasuryNodeUI>();
    node.dimGroup = row.Get().Add<OpacityGroup>();
    node.thresholdText = threshold;
    // The slots are copied from left to right once TreasuryGift has bound them; copied any
    // earlier, they would be empty.
    for (const GuildTreasuryNodeUI::GiftSlot& slot : gifts) node.giftSlots.push_back(slot);
    node.lockedMarker = locked;
    node.claimedMarker = claimed;
    node.notYoursMarker = notYours;
    node.notYoursText = notYoursText;
    node.claimButton = claim;
    node.claimableGlow = glow;
    AddTo(container, row);
    return node;
}

/// One pack of the feed; a member's name is drawn as they wrote it.
Object& TreasuryEventRow(Object& container) {
    // Unlike the help page's body, this paragraph has no Markup call. Adding one would let
    // characters in a member's name act as formatting.
    return AddTo(container, Row(Icon("crystal-growth", theme::ICON, theme::INFO),
                                Paragraph("", theme::BODY).Named("EventText").Grow())
                                .Gap(theme::GAP)
                                .Named("Treasury event"));
}

// The row is one bare label, so the object handed back is the label itself and not a frame round
// it.
Object& TreasuryContributorRow(Object& container) {
    return AddTo(container, Label("", theme::BODY).Named("Contributor"));
}

/// The page of rules over the tab, with its own way out.
Widget TreasuryHelp(GuildTreasuryHelperUI& helper) {
    // The helper must already exist, since the title, body and close button are bound straight
    // into its fields. Only the body scrolls, so the close button stays in reach however long the
    // rules are.
    Widget page = Card(Row(Label(helper.titleText, "", theme::POPUP_TITLE).Named("HelpTitle").Grow(),
                           CloseButton(helper.closeButton).Named("CloseHelp")),
                       Scroll(Paragraph(helper.bodyText, "", theme::BODY).Markup().Named("HelpBody")).Grow())
                      .Gap(theme::GAP)
                      .Place({0.5f, 0.5f}, TREASURY_HELP);
    // The helper's panel is the scrim and the page is its child, so both show or hide at once.
    // Ignoring the layout keeps the scrim from taking a share of the tab's column.
    Widget cover = Surface(theme::SCRIM, theme::CONTROL_RADIUS).Named("TreasuryHelp").Into(helper.panel);
    cover.Rect().ignoreLayout = true;
    AddTo(cover.Get(), page);
    return cover;
}

} // namespace

// The tab is made without tiles. Its component gets the grid and GuildShopTile, the function that
// makes one tile in it, so tiles made through it have no info button. The "0" is only the
// balance's first text.
kit::Widget GuildShopTab(GuildPanelUI& window) {
    Ref<Object> grid;
    Ref<Text> balance;
    Widget head = Row(Icon("shop", theme::TITLE_ICON, theme::GOLD), Label("Guild Shop", theme::HEADING).Grow(),
                      Label("Contribution", theme::MUTED_TEXT),
                      WalletChip(balance, GUILD_CONTRIBUTION_ICON, "0").Named("GuildContribution"))
                      .Gap(theme::GAP)
                      .Named("GuildShopHead");
    Widget tab = Column(head, Scroll(CellGrid(grid, 0, SHOP_TILE_SIZE).Named("GuildShopEntries")).Grow())
                     .Gap(theme::GAP)
                     .Grow()
                     .Named("GuildShopTab");
    auto& shop = tab.Get().Add<GuildShopTabUI>();
    shop.root = window;
    shop.slotContent = grid;
    shop.slotTemplate = GuildShopTile;
    shop.balanceText = balance;
    return tab;
}

// The window is taken to match the other tab builders and is not read. The content is built first
// and fills the local handles, then come the help page and the waiting veil, and last the
// component that receives the handles.
kit::Widget GuildTreasuryTab(GuildPanelUI& /*window*/) {
    Ref<Object> nodes;
    Ref<Object> events;
    Ref<Object> contributors;
    Ref<Object> emptyFeed;
    Ref<Object> veil;
    Ref<Text> message;
    Ref<Image> fill;
    Ref<Text> points;
    Ref<Text> unlocked;
    Ref<ostras::Button> openHelp;

    Widget head =
        Row(Icon("open-treasure-chest", theme::TITLE_ICON, theme::GOLD),
            Column(Label("Treasury", theme::HEADING), Label("Crystal packs members buy fill the bar.", theme::SMALL))
                .Gap(2.0f)
                .Grow(),
            Label("Rewards", theme::MUTED_TEXT), Label(unlocked, "0 / 0", theme::NUMBER).Named("Unlocked"),
            IconButton(openHelp, "help").Named("TreasuryHelpButton"))
            .Gap(theme::GAP)
            .Named("TreasuryHead");
    Widget bar = Bar(fill, points, 0.0f, "0 / 0", theme::GOLD).Named("TreasuryPoints");
    Widget nodeColumn = Column(head, bar, Scroll(nodes).Grow().Named("TreasuryNodes")).Gap(theme::GAP).Grow();
    // The note starts hidden so that a feed not yet filled does not say that nobody has bought a
    // pack.
    Widget feed = Card(Label("Recent packs", theme::LABEL),
                       EmptyNote(emptyFeed, "No packs bought this week yet.", "crystal-growth").Hidden(),
                       Scroll(events).Grow().Named("TreasuryFeed"))
                      .Gap(theme::GAP)
                      .Grow();
    Widget ranking = Card(Label("Contributors", theme::LABEL), Scroll(contributors).Grow().Named("Contributors"))
                         .Gap(theme::GAP)
                         .Grow();
    Widget side = Column(feed, ranking).Gap(theme::GAP).Width(TREASURY_SIDE_WIDTH);
    Widget words = Paragraph(message, "", theme::SMALL).Tint(theme::BAD).Named("TreasuryMessage");

    // The side column's width is fixed and the node column takes the rest. Stretch gives both the
    // row's full height for their scrolls to fill, and the message sits below, across both.
    Widget tab = Column(Row(nodeColumn, side).Gap(theme::GAP_WIDE).AlignItems(Align::Stretch).Grow(), words)
                     .Gap(theme::GAP)
                     .Grow()
                     .Named("GuildTreasuryTab");
    // The helper is added before TreasuryHelp, which writes into it, and before the tab's
    // component, which is given it below.
    auto& helper = tab.Get().Add<GuildTreasuryHelperUI>();
    helper.openButton = openHelp;
    AddTo(tab.Get(), TreasuryHelp(helper));
    AddTo(tab.Get(), Busy(veil, "Waiting for the server…"));

    auto& treasury = tab.Get().Add<GuildTreasuryTabUI>();
    treasury.pointsFill = fill;
    treasury.pointsText = points;
    treasury.unlockedText = unlocked;
    treasury.nodeContent = nodes;
    // The templates are functions that take the container to add to. This one returns the node's
    // component with its parts bound, while the feed's and the contributors' return a plain
    // object.
    treasury.nodeTemplate = TreasuryNodeRow;
    treasury.eventContent = events;
    treasury.eventTemplate = TreasuryEventRow;
    treasury.emptyFeedMarker = emptyFeed;
    treasury.contributorContent = contributors;
    treasury.contributorTemplate = TreasuryContributorRow;
    treasury.helper = helper;
    treasury.loadingOverlay = veil;
    treasury.messageText = message;
    return tab;
}

} // namespace ostras::screens
