#include "scenes/screens/shop/ShopPanel.h"

#include <string>
#include <string_view>

#include "engine/ui/InputField.h"
#include "engine/ui/UiRect.h"
#include "game/shop/ShopPanelUI.h"
#include "game/shop/ShopSlotUI.h"
#include "scenes/kit/Kit.h"
#include "scenes/screens/shop/GachaTab.h"

namespace ostras::screens {

using namespace kit;

namespace {

constexpr float SHOP_TAB_WIDTH = 22 * theme::GRID;
constexpr float SHOP_DETAIL_WIDTH = 40 * theme::GRID;
constexpr float SHOP_TILE_WELL = 9 * theme::GRID;
constexpr float SHOP_TILE_ICON = 7 * theme::GRID;
constexpr float SHOP_DETAIL_ICON = 9 * theme::GRID;
constexpr float SHOP_PRICE_ICON = 20.0f;
constexpr float SHOP_COUNT_WIDTH = 10 * theme::GRID;
constexpr float SHOP_LOCK_ICON = 20.0f;

// The currencies' pictures, in the wallet and on the tiles.
constexpr std::string_view SHOP_GOLD_ICON = "two-coins";
constexpr std::string_view SHOP_DIAMOND_ICON = "cut-diamond";
constexpr std::string_view SHOP_CRYSTAL_ICON = "crystal-growth";
constexpr std::string_view SHOP_MEDAL_ICON = "medal";
constexpr std::string_view SHOP_CONTRIBUTION_ICON = "laurels";
constexpr std::string_view SHOP_TICKET_ICON = "ticket";
// Their tints, one a currency, alike in the wallet and on the tiles.
constexpr Color SHOP_GOLD_TINT = theme::GOLD;
constexpr Color SHOP_DIAMOND_TINT = theme::INFO;
constexpr Color SHOP_CRYSTAL_TINT = theme::INFO;
constexpr Color SHOP_MEDAL_TINT = theme::GOLD;
constexpr Color SHOP_CONTRIBUTION_TINT = theme::GOLD;
constexpr Color SHOP_TICKET_TINT = theme::GOLD;

/// One tab down the side: its picture and name, the gold edge while chosen, a lock while the shop is shut and a red
/// dot while something in it is free.
Object& ShopTabButton(Object& parent) {
    Ref<ostras::Button> button;
    Widget tab = SecondaryButton(button, "Tab", "shop").Named("Shop tab").Justify(Align::Start);
    if (ControlLook* look = LookOf(button)) {
        if (look->icon) look->icon->Owner().name = "Icon";
        // A long tab name shrinks to the column rather than run under its edge.
        if (look->label) look->label->style.overflow = TextOverflow::Shrink;
    }
    Ref<Object> highlight;
    AddTo(tab.Get(), SelectedEdge(highlight).Named("Highlight"));
    Widget lock = Icon("padlock", SHOP_LOCK_ICON, theme::MUTED)
                      .Named("LockedOverlay")
                      .Place({1.0f, 0.5f}, {SHOP_LOCK_ICON, SHOP_LOCK_ICON}, {1.0f, 0.5f}, {-theme::GAP, 0.0f})
                      .Hidden();
    lock.Rect().ignoreLayout = true;
    AddTo(tab.Get(), lock);
    RedDot(tab.Get())->name = "NotiDot";
    return AddTo(parent, tab);
}

} // namespace

/// One entry of the grid: its picture in a well with the sold-out mark over it, its name and count, its words, what
/// is left of its limit, its price, and the buy and info buttons.
ShopSlotUI& ShopTile(Object& grid) {
    Widget tile = Blank("Shop tile").Size(SHOP_TILE_SIZE);
    ShopSlotUI& slot = tile.Get().Add<ShopSlotUI>();
    slot.goldIcon = SHOP_GOLD_ICON;
    slot.diamondIcon = SHOP_DIAMOND_ICON;
    slot.crystalIcon = SHOP_CRYSTAL_ICON;
    slot.arenaMedalIcon = SHOP_MEDAL_ICON;
    slot.contributionIcon = SHOP_CONTRIBUTION_ICON;
    slot.goldTint = SHOP_GOLD_TINT;
    slot.diamondTint = SHOP_DIAMOND_TINT;
    slot.crystalTint = SHOP_CRYSTAL_TINT;
    slot.arenaMedalTint = SHOP_MEDAL_TINT;
    slot.contributionTint = SHOP_CONTRIBUTION_TINT;
    // The tickets the shop takes as a price are the wallet's.
    slot.itemTint = SHOP_TICKET_TINT;

    Widget well = Blank("Picture").Height(SHOP_TILE_WELL);
    Image& wellFace = well.Get().Add<Image>();
    wellFace.color = theme::WELL;
    wellFace.radius = theme::CONTROL_RADIUS;
    wellFace.touchable = false;
    AddTo(well.Get(),
          Icon(slot.iconImage, "", SHOP_TILE_ICON).Named("Icon").Place({0.5f, 0.5f}, {SHOP_TILE_ICON, SHOP_TILE_ICON}));
    Ref<Object> soldOut;
    Widget mark = Surface(theme::BACKDROP.WithAlpha(0.78f), theme::CONTROL_RADIUS).Named("SoldOut").Into(soldOut);
    mark.Get().Get<Image>()->touchable = false;
    AddTo(mark.Get(), Label("SOLD OUT", theme::STRONG).Tint(theme::BAD).AlignText(TextAlign::Center).Fill());
    mark.Hidden();
    AddTo(well.Get(), mark);
    slot.soldOutOverlay = soldOut;

    // A long name takes a second line rather than lose its end.
    Widget name = Paragraph(slot.nameText, "", theme::STRONG).Named("Name");
    slot.nameText->style.overflow = TextOverflow::Shrink;
    // What a unit costs, and what it gives across from it, which leaves the name the tile's whole width.
    Widget price = Row(Icon(slot.currencyIcon, SHOP_GOLD_ICON, SHOP_PRICE_ICON, SHOP_GOLD_TINT).Named("Currency"),
                       Label(slot.priceText, "", theme::NUMBER).Named("Price").Grow(),
                       Label(slot.quantityText, "", theme::NUMBER).Tint(theme::GOLD).Named("Quantity"))
                       .Gap(theme::GAP / 2);
    Widget buttons = Row(SecondaryButton(slot.buyButton, "Buy", "shopping-cart")
                             .Named("Buy")
                             .Sound(UISoundType::Purchase)
                             .Width(0.0f)
                             .Grow(),
                         IconButton(slot.infoButton, "info").Named("Info"))
                         .Gap(theme::GAP / 2);
    // Words too long for the tile shrink into it rather than lose their end.
    Widget words = Paragraph(slot.descriptionText, "", theme::SMALL).Named("Description");
    slot.descriptionText->style.overflow = TextOverflow::Shrink;
    AddTo(tile.Get(),
          Card(well, name, words, Label(slot.limitText, "", theme::SMALL).Named("Limit"), price, Spacer(), buttons)
              .Gap(theme::GAP / 2)
              .Fill()
              .Named("Tile"));
    return *AddTo(grid, tile).Get<ShopSlotUI>();
}

namespace {

Widget ShopTabColumn(ShopPanelUI& shop) {
    shop.tabButtonTemplate = ShopTabButton;
    shop.summonTabIcon = "sparkles";
    Ref<Object> tabs;
    Widget list = Scroll(tabs).Grow().Named("Tabs");
    shop.tabButtonParent = tabs;
    return Column(list, SecondaryButton(shop.backButton, "Back", "return-arrow").Named("Back"))
        .Gap(theme::GAP)
        .Width(SHOP_TAB_WIDTH)
        .Named("Shop tabs");
}

Widget ShopSignButton(Ref<ostras::Button>& out, std::string_view sign, std::string name) {
    return SecondaryButton(out, sign).Width(theme::CONTROL_HEIGHT).Named(std::move(name));
}

Widget ShopDetail(ShopPanelUI& shop) {
    Widget head = Row(Icon(shop.detailIcon, "shop", SHOP_DETAIL_ICON, theme::TEXT).Named("DetailIcon"),
                      Column(Label(shop.detailName, "", theme::HEADING).Tint(theme::GOLD).Named("DetailName"),
                             Label(shop.detailQuantity, "", theme::NUMBER).Named("DetailQuantity"))
                          .Gap(2.0f)
                          .Grow(),
                      IconButton(shop.detailCloseButton, "cancel").Named("CloseDetail"))
                      .Gap(theme::CARD_PADDING)
                      .AlignItems(Align::Start);
    shop.detailName->style.overflow = TextOverflow::Shrink;
    Widget field = TextField(shop.detailQuantityInput, "1", "1").Width(SHOP_COUNT_WIDTH).Named("Units");
    shop.detailQuantityInput->contentType = InputField::ContentType::Integer;
    shop.detailQuantityInput->characterLimit = 6;
    Widget units = Row(ShopSignButton(shop.detailMinusButton, "−", "Fewer"), field,
                       ShopSignButton(shop.detailPlusButton, "+", "More"),
                       Label(shop.detailMaxQuantityText, "", theme::MUTED_TEXT).Named("Most").Grow())
                       .Gap(theme::GAP)
                       .Named("Quantity")
                       .Into(shop.detailQuantityGroup);
    Widget card =
        Card(head, Paragraph(shop.detailDescription, "").Named("DetailDescription"), Divider(),
             StatRow("Price", shop.detailPrice), StatRow("You get", shop.detailTotalQuantityText), units, Spacer())
            .Gap(theme::GAP)
            .Grow();
    Widget buy = PrimaryButton(shop.buyButton, "BUY", "shopping-cart").Named("BuyDetail").Sound(UISoundType::Purchase);
    shop.buyButtonText = LabelOf(shop.buyButton);
    Widget detail = Column(card, buy).Gap(theme::GAP).Named("Detail").Into(shop.detailPanel).Hidden();
    Ref<Object> note;
    Widget empty =
        Card(EmptyNote(note, "Tap an entry's info to see it whole and buy several at once.", "shop")).Named("No entry");
    // The note lies under the detail, which covers it while an entry is open.
    Widget column = Blank("Detail column").Width(SHOP_DETAIL_WIDTH);
    AddTo(column.Get(), empty.Fill());
    AddTo(column.Get(), detail.Fill());
    return column;
}

/// The entries of the chosen tab and the detail beside them.
Widget ShopEntries(ShopPanelUI& shop) {
    shop.slotTemplate = ShopTile;
    Widget grid = Scroll(CellGrid(shop.itemGridParent, 0, SHOP_TILE_SIZE).Named("Entries")).Grow().Named("Entry grid");
    return Row(grid, ShopDetail(shop))
        .Gap(theme::GAP_WIDE)
        .AlignItems(Align::Stretch)
        .Named("Shop content")
        .Into(shop.shopContentArea);
}

} // namespace

void BuildShopPanel(ShopPanelUI& shop, GachaTabUI& gacha, GachaBulkPanelUI& bulk, SigilGachaTabUI& sigil) {
    Widget area = Blank("Shop area").Grow();
    AddTo(area.Get(), ShopEntries(shop).Fill());
    Widget summons = Blank("Summon area").Into(shop.gachaTabArea).Hidden();
    AddTo(area.Get(), summons.Fill());
    Window(shop.shopPanel, "Shop", "shop", shop.closeButton2,
           Header(WalletChip(shop.goldText, SHOP_GOLD_ICON, "0").Named("Gold"),
                  WalletChip(shop.diamondText, SHOP_DIAMOND_ICON, "0", theme::INFO).Named("Diamonds"),
                  WalletChip(shop.crystalText, SHOP_CRYSTAL_ICON, "0", theme::INFO).Named("Crystals"),
                  WalletChip(shop.itemCurrencyText, SHOP_TICKET_ICON, "0").Named("Tickets"),
                  WalletChip(shop.arenaMedalText, SHOP_MEDAL_ICON, "—").Named("Medals")),
           Row(ShopTabColumn(shop), area).Gap(theme::GAP_WIDE).AlignItems(Align::Stretch).Grow())
        .Named("Shop");
    shop.shopPanel->name = "Shop window";
    // The summon panel's layout goes into its area once the window is in the scene.
    BuildGachaTab(gacha, bulk, sigil, *shop.gachaTabArea);
    shop.shopPanel->SetActive(false);
}

} // namespace ostras::screens
