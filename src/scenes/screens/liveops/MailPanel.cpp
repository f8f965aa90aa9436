/*
 * Builds the mail window, with the list on the left and the chosen mail on the right, and leaves
 * it hidden. BuildMailPanel first gives the MailPanelUI its reward icons, row template and row
 * colours, then MailList and MailDetail fill its references. Rows are not made here; the panel
 * gets MailRow to make them.
 */
#include "scenes/screens/liveops/MailPanel.h"

#include "engine/ui/ScrollView.h"
#include "game/items/ItemDatabase.h"
#include "game/liveops/MailPanelUI.h"
#include "scenes/kit/Kit.h"

namespace ostras::screens {

using namespace kit;

namespace {

constexpr Vec2 MAIL_WINDOW{120 * theme::GRID, 74 * theme::GRID};
constexpr float MAIL_LIST_WIDTH = 52 * theme::GRID;
constexpr float MAIL_UNREAD_DOT = 10.0f;
constexpr float MAIL_REWARD_ICON = 6 * theme::GRID;

/// The words a button shows, for the panel to change.
Ref<Text> MailButtonWords(const Ref<ostras::Button>& button) {
    // A button without a look gives an empty reference, so whoever uses the result has to allow
    // for one.
    ControlLook* look = LookOf(button);
    return look ? look->label : Ref<Text>();
}

/// One mail of the list: its title over the claimable tag, and the unread dot at the right.
Object& MailRow(Object& container) {
    Ref<ostras::Button> button;
    // A radius of half the side makes the square a circle: 10 wide, with corners of 5.
    Widget dot = Surface(theme::BAD, MAIL_UNREAD_DOT / 2).Size({MAIL_UNREAD_DOT, MAIL_UNREAD_DOT}).Named("UnreadDot");
    dot.Get().Get<Image>()->touchable = false;
    Widget row = ListRow(button, "envelope", "", "", dot).Named("Mail row");
    // The list row's two lines are the mail's title and what it holds.
    std::vector<Text*> lines = row.Get().GetAllInChildren<Text>(true);
    // Goes by position, title first. With fewer than two texts in the row nothing is renamed, so a
    // change to the order of texts in ListRow matters here.
    if (lines.size() >= 2) {
        lines[0]->Owner().name = "MailTitle";
        lines[1]->Owner().name = "ClaimableTag";
        lines[1]->color = theme::GOLD;
    }
    return AddTo(container, row);
}

// The list, the empty note and the loading line share one column. The panel holds a reference to
// each and can show the one that applies.
Widget MailList(MailPanelUI& panel) {
    Widget list = Scroll(panel.mailListContainer).Grow();
    Widget empty =
        EmptyNote(panel.emptyNote, "Your mailbox is empty. Gifts and news from the gods arrive here.", "envelope");
    Widget waiting = Row(WaitIndicator(), Label("Fetching your mail…", theme::MUTED_TEXT))
                         .Gap(theme::GAP)
                         .Justify(Align::Center)
                         .Named("Loading")
                         .Into(panel.loadingIndicator);
    Widget buttons = Row(SecondaryButton(panel.deleteAllReadButton, "Delete read", "trash-can").Grow(),
                         PrimaryButton(panel.claimAllButton, "Claim all", "open-treasure-chest").Grow())
                         .Gap(theme::GAP);
    return Column(waiting, list, empty, buttons).Gap(theme::GAP).Width(MAIL_LIST_WIDTH).Named("Mail list");
}

Widget MailDetail(MailPanelUI& panel) {
    // The title and its divider are grouped under detailHead, so that hiding it leaves no stray
    // line above the text.
    Widget head = Column(Label(panel.detailTitle, "", theme::HEADING).Named("MailDetailTitle"), Divider())
                      .Gap(theme::GAP)
                      .Named("Mail head")
                      .Into(panel.detailHead);
    // Starts with the text for no chosen mail, so the pane reads properly before a first pick.
    Widget body = Paragraph(panel.detailBody, MailPanelUI::NO_MAIL_SELECTED, theme::BODY).Named("MailDetailBody");
    Widget words = Scroll(Column(body).Named("Mail words")).Grow().Named("Mail words scroll");
    // Kept apart from the body label, so the panel can reach the scroll position, for instance
    // when another mail is shown.
    panel.detailScroll = words.Get().Get<ScrollView>();
    // Grouped as rewardGroup, so a mail without an attachment can hide icon, name and count at
    // once.
    Widget reward = Row(Icon(panel.rewardIcon, "present", MAIL_REWARD_ICON, theme::GOLD),
                        Column(Label(panel.rewardName, "", theme::STRONG).Named("RewardName"),
                               Label(panel.rewardQuantity, "", theme::NUMBER).Tint(theme::GOLD).Named("RewardQuantity"))
                            .Gap(2.0f)
                            .Grow())
                        .Gap(theme::CARD_PADDING)
                        .Named("Attachment")
                        .Into(panel.rewardGroup);
    Widget expiry = Label(panel.expiryText, "", theme::SMALL).Named("Expiry");
    Widget claim = SecondaryButton(panel.claimButton, "Claim", "present").Width(20 * theme::GRID).Named("Claim");
    // Must come after the claim button is made, or the lookup would get an empty reference.
    panel.claimButtonText = MailButtonWords(panel.claimButton);
    return Card(head, words, reward, Row(expiry.Grow(), claim).Gap(theme::GAP))
        .Gap(theme::GAP)
        .Grow()
        .Named("Mail detail");
}

} // namespace

void BuildMailPanel(MailPanelUI& panel) {
    // Copies id and icon of the shipped items, so the panel can find a reward's picture by item
    // id. It appends, so building the same panel twice would list each item twice.
    for (const ItemSO& item : ItemDatabase::Shipped()->GetAll()) panel.rewardIcons.push_back({item.itemId, item.icon});
    panel.mailRowTemplate = MailRow;
    // Mostly transparent gold, at 0.28 alpha, while the read and unread colours are used as the
    // theme gives them.
    panel.selectedColor = theme::GOLD.WithAlpha(0.28f);
    panel.unreadColor = theme::CONTROL_TOP;
    panel.readColor = theme::WELL;
    Window(panel.panel, "Mail", "envelope", panel.closeButton,
           Row(MailList(panel), MailDetail(panel)).Gap(theme::GAP_WIDE).AlignItems(Align::Stretch).Grow())
        .Place({0.5f, 0.5f}, MAIL_WINDOW);
    panel.panel->name = "Mail window";
    // Hidden only after Window has filled panel.panel, so the mail stays closed until something
    // opens it.
    panel.panel->SetActive(false);
}

} // namespace ostras::screens
