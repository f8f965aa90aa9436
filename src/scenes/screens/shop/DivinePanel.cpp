/*
 * Builds the Divine Ladder window and the badge that is tied to it. The window pairs a ladder
 * card, with standing, tier pager, benefits and claim, with a card for the viewed tier's package.
 * Benefit lines and the package come from templates, BenefitRow and PackageSlot, which return the
 * component rather than the object, so the caller can fill it in directly. BuildDivineBadge stores
 * a reference to the panel and reads nothing from it.
 */
#include "scenes/screens/shop/DivinePanel.h"

#include <string_view>

#include "game/shop/DivineBenefitRowUI.h"
#include "game/shop/DivinePackageSlotUI.h"
#include "game/shop/DivinePanelUI.h"
#include "scenes/kit/Kit.h"

namespace ostras::screens {

using namespace kit;

namespace {

// In grid units, the package card takes 46 of the window's 118 and the ladder card grows into the
// other 72, less gaps and padding.
constexpr Vec2 DIVINE_WINDOW{118 * theme::GRID, 72 * theme::GRID};
constexpr float DIVINE_PACKAGE_WIDTH = 46 * theme::GRID;
constexpr float DIVINE_PREVIEW = 16 * theme::GRID;
/// The picture of each tier's package: a chest, and the god form's halo for the last, which holds its skin.
constexpr std::string_view DIVINE_CHEST = "open-treasure-chest";
constexpr std::string_view DIVINE_GODFORM = "spiked-halo";
constexpr float DIVINE_BADGE_WIDTH = 26 * theme::GRID;
constexpr float DIVINE_BULLET = 18.0f;

/// One benefit line of a tier: a gold mark before its words.
DivineBenefitRowUI& BenefitRow(Object& container) {
    Ref<Text> words;
    Widget row = Row(Icon("check-mark", DIVINE_BULLET, theme::GOLD), Paragraph(words, "", theme::BODY).Grow())
                     .Gap(theme::GAP)
                     .Named("Benefit");
    auto& benefit = row.Get().Add<DivineBenefitRowUI>();
    benefit.label = words;
    AddTo(container, row);
    return benefit;
}

/// The viewed tier's package: its picture and name, what it holds, its price in crystals, and the buy button.
DivinePackageSlotUI& PackageSlot(Object& container) {
    Ref<Image> preview;
    Ref<Text> name;
    Ref<Text> description;
    Ref<Text> price;
    Ref<Text> availability;
    Ref<ostras::Button> buy;
    // Spacers on both sides keep the picture in the middle, and the chest is the picture it starts
    // with.
    Widget picture =
        Row(Spacer(), Icon(preview, "open-treasure-chest", DIVINE_PREVIEW, theme::GOLD).Named("Preview"), Spacer());
    Widget head = Label(name, "", theme::HEADING).AlignText(TextAlign::Center).Named("PackageName");
    Widget holds = Paragraph(description, "").AlignText(TextAlign::Center).Named("PackageContents");
    Widget cost = Row(Icon("crystal-growth", theme::ICON, theme::INFO),
                      Label(price, "0", theme::NUMBER).Named("PackagePrice").Grow(),
                      Label(availability, "1/1", theme::SMALL).Named("PackageAvailability"))
                      .Gap(theme::GAP)
                      .Named("Package price");
    // The claim is the window's one main button; the package's is edged in gold.
    Widget button = FacedButton(buy, theme::OUTLINED_FACE, "Buy", "shopping-cart").Named("BuyPackage");
    // The spacer takes the spare height, so price and button stay at the bottom however long the
    // description is.
    Widget slot = Column(picture, head, holds, Spacer(), cost, button).Gap(theme::GAP).Grow().Named("Package");
    auto& package = slot.Get().Add<DivinePackageSlotUI>();
    package.previewImage = preview;
    package.packageNameText = name;
    package.descriptionText = description;
    package.priceText = price;
    package.availabilityText = availability;
    package.buyButton = buy;
    package.buyButtonLabel = LabelOf(buy);
    AddTo(container, slot);
    return package;
}

/// The player's standing, the pager of tiers, the viewed tier's benefits and the claim of the next tier.
Widget LadderCard(DivinePanelUI& panel) {
    Widget standing = Row(Icon("spiked-halo", theme::TITLE_ICON, theme::GOLD),
                          Column(Label(panel.currentTierText, "Divine 0", theme::HEADING).Named("CurrentTier"),
                                 Label(panel.pointsText, "0 Divine Points", theme::MUTED_TEXT).Named("DivinePoints"))
                              .Gap(2.0f)
                              .Grow())
                          .Gap(theme::GAP_WIDE)
                          .Named("Standing");
    // The texts between the two arrows grow to fill the row, so the arrows keep their places when
    // the tier's name changes. Nothing here stops paging at the first or last tier.
    Widget pager =
        Row(IconButton(panel.prevButton, "previous-button").Named("PreviousTier"),
            Column(
                Label(panel.viewedTierText, "Divine 1", theme::TITLE).AlignText(TextAlign::Center).Named("ViewedTier"),
                Label(panel.viewedTierStateText, "", theme::SMALL)
                    .AlignText(TextAlign::Center)
                    .Named("ViewedTierState"))
                .Gap(2.0f)
                .Grow(),
            IconButton(panel.nextButton, "next-button").Named("NextTier"))
            .Gap(theme::GAP)
            .Named("Pager");
    // Empty container for the lines BenefitRow makes. The spacer placed after it keeps the claim
    // button at the card's foot as their number changes.
    Widget benefits = Column().Gap(theme::GAP).Named("Benefits").Into(panel.benefitRowContainer);
    Widget claim = PrimaryButton(panel.claimButton, "Claim", "laurels").Named("ClaimTier");
    panel.claimButtonLabel = LabelOf(panel.claimButton);
    return Card(standing, Divider(), pager, Label("Benefits", theme::STRONG), benefits, Spacer(), claim)
        .Gap(theme::GAP)
        .Grow()
        .Named("Ladder");
}

} // namespace

void BuildDivinePanel(DivinePanelUI& panel) {
    // With three tiers, the first two get the chest and the third, where tier + 1 equals 3, the
    // halo. A single tier would get the halo, and with none the loop does nothing. This writes
    // into tiers the panel already holds, so they must be in place before the build.
    for (size_t tier = 0; tier < panel.tiers.size(); ++tier)
        panel.tiers[tier].packagePreview = tier + 1 == panel.tiers.size() ? DIVINE_GODFORM : DIVINE_CHEST;
    panel.benefitRowTemplate = BenefitRow;
    panel.packageSlotTemplate = PackageSlot;
    Widget package = Card(Column().Grow().Named("Package slot").Into(panel.packageSlotContainer))
                         .Width(DIVINE_PACKAGE_WIDTH)
                         .Named("Package card");
    Window(panel.panelRoot, "Divine Ladder", "spiked-halo", panel.closeButton,
           Row(LadderCard(panel), package).Gap(theme::GAP_WIDE).AlignItems(Align::Stretch).Grow(),
           Busy(panel.waitVeil, "Waiting for the server…"))
        .Place({0.5f, 0.5f}, DIVINE_WINDOW);
    panel.panelRoot->name = "DivineWindow";
    panel.panelRoot->SetActive(false);
}

void BuildDivineBadge(DivineBadgeUI& badge, DivinePanelUI& panel, Object& sideColumn) {
    badge.divinePanel = panel;
    ListRowParts parts;
    // Sits in the badge's row but starts hidden, so the badge shows without it until it is
    // switched on.
    Widget membership = IconButton(badge.membershipButton, "globe").Named("Membership").Hidden();
    // Beside the column's last widget rather than under it, since the reward toasts rise to just below the column.
    Widget row = ListRow(badge.badgeButton, parts, "spiked-halo", "Divine 0", "Membership", membership)
                     .Width(DIVINE_BADGE_WIDTH)
                     .Named("DivineBadge")
                     .Fit({1.0f, 1.0f}, {0.0f, 1.0f}, {theme::GAP, 0.0f});
    // Without this the column would lay the badge out as one more entry, and the position set by
    // Fit would not hold.
    row.Rect().ignoreLayout = true;
    // Here the title, "Divine 0" at first, is the text kept for later changes; no reference is
    // kept to the subtitle.
    badge.badgeLabel = parts.title;
    if (parts.icon) parts.icon->color = theme::GOLD;
    AddTo(sideColumn, row);
}

} // namespace ostras::screens
