/*
 * Builds the guild window: the tab column, the guild tab with its roster, the join requests, the
 * notice editor and the confirm box. BuildGuildPanel is the entry; it adds the confirm component
 * first, builds the tabs, fills the window, and makes the confirm box last. The pop-ups'
 * components sit on the window's owner and exist before their widgets, which are built into their
 * fields. The guild tab and the rows work the other way round: widgets first, held by local
 * references, then a component on the finished object. The window and its pop-ups start inactive.
 */
#include <string_view>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/guild/GuildConfirmPopupUI.h"
#include "game/guild/GuildMemberRowUI.h"
#include "game/guild/GuildNoticeEditPanelUI.h"
#include "game/guild/GuildPanelUI.h"
#include "game/guild/GuildRequestsPanelUI.h"
#include "game/guild/GuildTabUI.h"
#include "scenes/kit/Kit.h"
#include "scenes/screens/guild/GuildScreens.h"

namespace ostras::screens {

using namespace kit;

namespace {

// Of the 140 grid units across, the tab column takes 22 and the guild card 42, which leaves 76 for
// the roster before gaps and padding.
constexpr Vec2 GUILD_PANEL_SIZE{140 * theme::GRID, 82 * theme::GRID};
constexpr float GUILD_PANEL_TAB_COLUMN = 22 * theme::GRID;
constexpr float GUILD_PANEL_CARD_WIDTH = 42 * theme::GRID;
constexpr float GUILD_PANEL_ICON = 9 * theme::GRID;
constexpr float GUILD_PANEL_ROW_HEIGHT = 7 * theme::GRID;
constexpr float GUILD_PANEL_ROW_INDEX = 4 * theme::GRID;
constexpr float GUILD_PANEL_ROW_LEVEL = 7 * theme::GRID;
constexpr float GUILD_PANEL_ROW_RANK = 10 * theme::GRID;
// A member row's fixed columns add up to 4 + 7 + 10 + 11 = 32 units; the name grows into what
// remains, so widening one of them shortens the names.
constexpr float GUILD_PANEL_ROW_VALUE = 11 * theme::GRID;
// At 60 units the actions fit within the roster's 76, and at 8 high, centred on a row of 7, they
// stand out half a unit above and below.
constexpr Vec2 GUILD_PANEL_ACTIONS{60 * theme::GRID, 8 * theme::GRID};
constexpr Vec2 GUILD_PANEL_BADGE{4 * theme::GRID, 3 * theme::GRID};
constexpr float GUILD_PANEL_REQUESTS_WIDTH = 76 * theme::GRID;
constexpr float GUILD_PANEL_REQUESTS_LIST = 40 * theme::GRID;
constexpr float GUILD_PANEL_NOTICE_WIDTH = 80 * theme::GRID;
constexpr float GUILD_PANEL_NOTICE_BODY = 18 * theme::GRID;

/// A player's words in a line: too long, they get smaller before they end in "…".
Widget GuildNameLabel(Ref<Text>& out, const theme::TextLook& look) {
    Widget label = Label(out, "", look);
    out->style.overflow = TextOverflow::Shrink;
    return label;
}

/// The count on the requests button's corner, hidden while nobody waits.
Widget RequestsBadge(Ref<Object>& badge, Ref<Text>& count) {
    // The centre sits one unit in from the top right corner. A badge of 4 by 3 units therefore
    // sticks out one unit to the right (2 - 1) and half a unit above (1.5 - 1).
    Widget made = Row(Label(count, "0", theme::BADGE).AlignText(TextAlign::Center).Grow())
                      .Named("RequestsBadge")
                      .Place({1.0f, 0.0f}, GUILD_PANEL_BADGE, {0.5f, 0.5f}, {-theme::GRID, theme::GRID})
                      .Hidden()
                      .Into(badge);
    // Without this the button would give the badge a place in line with its icon and label.
    made.Rect().ignoreLayout = true;
    auto& dot = made.Get().Add<Image>();
    dot.color = theme::BAD;
    dot.radius = GUILD_PANEL_BADGE.y / 2;
    dot.touchable = false;
    return made;
}

/// One applicant: place, level and name, with the two answers.
Object& GuildRequestRow(Object& container) {
    Ref<Text> index;
    Ref<Text> level;
    Ref<Text> name;
    Ref<ostras::Button> accept;
    Ref<ostras::Button> reject;
    Widget row = CardOf(Stack::Direction::Row,
                        {Label(index, "", theme::SMALL).Named("RequestIndex").Width(GUILD_PANEL_ROW_INDEX),
                         Label(level, "", theme::SMALL).Named("RequestLevel").Width(GUILD_PANEL_ROW_LEVEL),
                         GuildNameLabel(name, theme::STRONG).Named("RequestName").Grow(),
                         SecondaryButton(reject, "Reject", "cancel").Named("Reject"),
                         SecondaryButton(accept, "Accept", "check-mark").Named("Accept")})
                     .Gap(theme::GAP)
                     .Named("Request row");
    auto& ui = row.Get().Add<GuildRequestRowUI>();
    ui.indexText = index;
    ui.levelText = level;
    ui.nameText = name;
    ui.acceptButton = accept;
    ui.rejectButton = reject;
    return AddTo(container, row);
}

// The join requests pop-up. The component exists already, so each control lands straight in its
// field; the list holds no rows until rowTemplate is called. The fixed height covers list, note
// and veil together, so the pop-up keeps its size whether nobody or twenty have asked.
void GuildRequestsPopup(GuildRequestsPanelUI& requests, GuildPanelUI& window) {
    requests.root = &window;
    requests.rowTemplate = GuildRequestRow;
    Popup(requests.panel, GUILD_PANEL_REQUESTS_WIDTH,
          Row(Label("Join requests", theme::POPUP_TITLE).Grow(),
              Label(requests.headerCountText, "0 pending", theme::MUTED_TEXT).Named("RequestsCount"),
              CloseButton(requests.closeButton).Named("RequestsClose"))
              .Gap(theme::GAP_WIDE),
          Column(Scroll(requests.listContent).Grow().Named("RequestList"),
                 EmptyNote(requests.emptyLabel, "No one has asked to join.", "envelope").Hidden(),
                 Busy(requests.loadingOverlay))
              .Height(GUILD_PANEL_REQUESTS_LIST))
        .Named("Join requests");
    requests.panel->name = "Join requests pop-up";
    requests.panel->SetActive(false);
}

// The notice editor, built into the component's fields like the requests. The "0/180" is only the
// starting text of the count: no limit is set on the two inputs here.
void GuildNoticePopup(GuildNoticeEditPanelUI& notice, GuildPanelUI& window) {
    notice.root = &window;
    Popup(notice.panel, GUILD_PANEL_NOTICE_WIDTH,
          Row(Label("Guild notice", theme::POPUP_TITLE).Grow(), CloseButton(notice.closeButton).Named("NoticeClose")),
          TextField(notice.titleInput, "Title").Named("NoticeTitle"),
          TextField(notice.bodyInput, "What every member should read")
              .Height(GUILD_PANEL_NOTICE_BODY)
              .Named("NoticeBody"),
          Row(Spacer(), Label(notice.charCountText, "0/180", theme::SMALL).Named("NoticeCount")),
          Row(Spacer(), PrimaryButton(notice.confirmButton, "Save", "check-mark").Named("NoticeSave")))
        .Named("Guild notice");
    // A text of several lines reads from the top of its box.
    if (notice.bodyInput && notice.bodyInput->text)
        notice.bodyInput->text->style.verticalAlign = TextVerticalAlign::Top;
    notice.panel->name = "Guild notice pop-up";
    notice.panel->SetActive(false);
}

// The question box reached through the window's confirmPopup. Its message starts empty and its
// confirm button carries defaultConfirmLabel; both texts are kept in the component so that each
// question can have its own words.
void GuildConfirmBox(GuildConfirmPopupUI& popup) {
    // Over the guild's other pop-ups, which may ask through it.
    PopupOf(popup.panel, theme::LAYER_DIALOG + 1, theme::DIALOG_WIDTH,
            {Row(Label("Guild", theme::POPUP_TITLE).Grow(), CloseButton(popup.closeButton).Named("ConfirmClose")),
             Paragraph(popup.messageText, "", theme::BODY).Named("ConfirmMessage"),
             Row(Spacer(), SecondaryButton(popup.cancelButton, "Cancel").Named("ConfirmCancel"),
                 PrimaryButton(popup.confirmButton, popup.defaultConfirmLabel, "check-mark").Named("ConfirmOk"))
                 .Gap(theme::GAP)})
        .Named("Guild question");
    // The button's own text, which exists only once PopupOf has made the button.
    popup.confirmLabel = LabelOf(popup.confirmButton);
    popup.panel->name = "Guild question pop-up";
    popup.panel->SetActive(false);
}

/// The guild's card (icon, name, level, seats, notice, check-in, the master's controls) beside the roster.
Widget GuildTab(GuildPanelUI& window) {
    // Both pop-ups are made before the tab, because the tab's component is given pointers to them
    // at the end. They hang on the window's owner, not on the tab, so hiding the tab does not hide
    // the object they sit on.
    auto& requests = window.Owner().Add<GuildRequestsPanelUI>();
    GuildRequestsPopup(requests, window);
    auto& notice = window.Owner().Add<GuildNoticeEditPanelUI>();
    GuildNoticePopup(notice, window);

    GuildTabUI* made = nullptr;
    Ref<Image> icon;
    Ref<Text> name;
    Ref<Text> level;
    Ref<Text> seats;
    Ref<Image> expFill;
    Ref<Text> noticeTitle;
    Ref<Text> noticeBody;
    Ref<ostras::Button> editNotice;
    Ref<ostras::Button> checkin;
    Ref<Object> requestsRoot;
    Ref<ostras::Button> requestsButton;
    Ref<Object> badge;
    Ref<Text> badgeText;
    Ref<Toggle> autoApprove;
    Ref<Text> autoApproveLabel;
    Ref<Object> members;

    // Built apart from the card, because the badge has to be added to the button as its child.
    Widget requestsButtonWidget = SecondaryButton(requestsButton, "Requests", "envelope").Named("Requests");
    AddTo(requestsButtonWidget.Get(), RequestsBadge(badge, badgeText));
    // The notice column grows, which presses the master's controls and check-in to the foot of the
    // card. The auto-approve switch and the requests button share the one root stored in
    // requestsRoot, so hiding it takes away both.
    Widget card =
        Card(Row(Icon(icon, "castle", GUILD_PANEL_ICON, theme::GOLD).Named("GuildIcon"),
                 Column(GuildNameLabel(name, theme::HEADING).Named("GuildName"),
                        Row(Label(level, "Lv.1", theme::STRONG).Named("GuildLevel"),
                            Icon("three-friends", theme::ICON, theme::MUTED),
                            Label(seats, "0/20", theme::NUMBER).Named("GuildMembers"))
                            .Gap(theme::GAP))
                     .Gap(2.0f)
                     .Grow())
                 .Gap(theme::GAP_WIDE),
             Bar(expFill, 0.0f).Named("GuildExp"), Divider(),
             Row(Label(noticeTitle, "", theme::LABEL).Named("NoticeTitle").Grow(),
                 IconButton(editNotice, "scroll-unfurled").Named("EditNotice")),
             Column(Paragraph(noticeBody, "No notice yet.").Named("NoticeBody"), Spacer()).Grow(),
             // Only the master sees these.
             Column(Row(Label(autoApproveLabel, "Auto Approve: Off", theme::BODY).Named("AutoApproveLabel").Grow(),
                        Switch(autoApprove).Named("AutoApprove"))
                        .Gap(theme::GAP),
                    requestsButtonWidget)
                 .Gap(theme::GAP)
                 .Named("MasterControls")
                 .Into(requestsRoot),
             PrimaryButton(checkin, "Check In", "check-mark").Named("CheckIn"))
            .Gap(theme::GAP)
            .Width(GUILD_PANEL_CARD_WIDTH)
            .Named("GuildCard");
    Widget roster =
        Column(Row(Label("Members", theme::LABEL).Grow(), Label("Contribution", theme::SMALL)).Gap(theme::GAP),
               Scroll(members).Grow().Named("MemberList"))
            .Gap(theme::GAP)
            .Grow()
            .Named("Roster");
    Widget tab = Row(card, roster)
                     .Gap(theme::GAP_WIDE)
                     .AlignItems(Align::Stretch)
                     .Grow()
                     .Named("GuildTab")
                     .Into(window.guildTabRoot);
    // From here on nothing is built: the component gets the controls, the two pop-ups and the row
    // builder. A control added to the card above needs its line here too, or the component never
    // learns of it.
    made = &tab.Get().Add<GuildTabUI>();
    made->root = &window;
    made->guildIconImage = icon;
    made->guildNameText = name;
    made->guildLevelText = level;
    made->memberCountText = seats;
    made->guildExpFill = expFill;
    made->noticeTitleText = noticeTitle;
    made->noticeBodyText = noticeBody;
    made->editNoticeButton = editNotice;
    made->noticeEditPanel = &notice;
    made->checkinButton = checkin;
    made->checkinLabel = LabelOf(checkin);
    made->requestsButtonRoot = requestsRoot;
    made->requestsButton = requestsButton;
    made->requestsBadge = badge;
    made->requestsBadgeText = badgeText;
    made->requestsPanel = &requests;
    made->autoApproveToggle = autoApprove;
    made->autoApproveLabel = autoApproveLabel;
    made->memberContent = members;
    made->rowTemplate = GuildMemberRow;
    return tab;
}

// One tab button in the making: its words, its icon and the address of the panel's field that will
// hold it. The pointer lets the loop in BuildGuildPanel fill four different fields with the same
// code.
struct TabPlace {
    std::string_view label;
    std::string_view icon;
    Ref<ostras::Button>* button;
};

} // namespace

// Builds one row for a player, for the roster and for the boss tab's damage board alike, which is
// why it stands outside the unnamed namespace. The value column has no meaning of its own: the
// roster heads it "Contribution", the board "Damage this week". The texts start empty.
Object& GuildMemberRow(Object& container) {
    Ref<Text> index;
    Ref<Text> level;
    Ref<Text> name;
    Ref<Text> rank;
    Ref<Text> value;
    Ref<Object> actions;
    Ref<ostras::Button> promote;
    Ref<ostras::Button> demote;
    Ref<ostras::Button> transfer;
    Ref<ostras::Button> kick;
    Ref<ostras::Button> close;
    Widget row =
        CardOf(Stack::Direction::Row, {Label(index, "", theme::SMALL).Named("MemberIndex").Width(GUILD_PANEL_ROW_INDEX),
                                       Label(level, "", theme::SMALL).Named("MemberLevel").Width(GUILD_PANEL_ROW_LEVEL),
                                       GuildNameLabel(name, theme::STRONG).Named("MemberName").Grow(),
                                       Label(rank, "", theme::STRONG).Named("MemberRank").Width(GUILD_PANEL_ROW_RANK),
                                       Label(value, "", theme::NUMBER)
                                           .AlignText(TextAlign::Right)
                                           .Named("MemberValue")
                                           .Width(GUILD_PANEL_ROW_VALUE)})
            .Gap(theme::GAP)
            .Height(GUILD_PANEL_ROW_HEIGHT)
            .Named("Member row");
    // The whole row is what a master taps; a row they cannot manage keeps its look.
    auto& button = row.Get().Add<ostras::Button>();
    button.disabledTint = WHITE;
    Widget panel = CardOf(Stack::Direction::Row, {SecondaryButton(promote, "Promote", "upgrade").Named("Promote"),
                                                  SecondaryButton(demote, "Demote").Named("Demote"),
                                                  SecondaryButton(transfer, "Hand Over", "crown").Named("HandOver"),
                                                  DangerButton(kick, "Kick", "exit-door").Named("Kick"),
                                                  IconButton(close, "cancel").Named("CloseActions")})
                       .Gap(theme::GAP)
                       .Pad(theme::GRID)
                       .Justify(Align::End)
                       .Place({1.0f, 0.5f}, GUILD_PANEL_ACTIONS, {1.0f, 0.5f})
                       .Named("MemberActions")
                       .Into(actions);
    // Keeps the panel from becoming a sixth column that would squeeze the name.
    panel.Rect().ignoreLayout = true;
    AddTo(row.Get(), panel);
    auto& ui = row.Get().Add<GuildMemberRowUI>();
    ui.indexText = index;
    ui.levelText = level;
    ui.nameText = name;
    ui.rankText = rank;
    ui.valueText = value;
    ui.rowButton = &button;
    ui.actionPanel = actions;
    ui.promoteButton = promote;
    ui.demoteButton = demote;
    ui.transferButton = transfer;
    ui.kickButton = kick;
    ui.closeActionButton = close;
    return AddTo(container, row);
}

// Fills the given component and builds its whole window. No tab is opened here: all four roots
// start hidden, and browsing is the view left showing inside the window.
void BuildGuildPanel(GuildPanelUI& panel) {
    // The reference is used again at the very end, after GuildTab has added two more components to
    // the same owner, so it counts on components not moving when others are added.
    auto& popup = panel.Owner().Add<GuildConfirmPopupUI>();
    panel.confirmPopup = &popup;

    Ref<ostras::Button> close;
    Widget tabs = Column().Gap(theme::GAP).Width(GUILD_PANEL_TAB_COLUMN).Named("GuildTabs");
    const TabPlace places[] = {{"Guild", "castle", &panel.guildTabButton},
                               {"Boss", "dragon-head", &panel.bossTabButton},
                               {"Shop", "shop", &panel.shopTabButton},
                               {"Treasury", "open-treasure-chest", &panel.treasuryTabButton}};
    // Cleared first so that the markers match the places one to one: 0 is Guild, 1 Boss, 2 Shop, 3
    // Treasury. The roots below keep the same order.
    panel.tabSelectedMarkers.clear();
    for (const TabPlace& place : places) {
        Widget button =
            SecondaryButton(*place.button, place.label, place.icon).Named(std::string(place.label) + " tab");
        Ref<Object> marker;
        AddTo(button.Get(), SelectedEdge(marker));
        panel.tabSelectedMarkers.push_back(marker);
        AddTo(tabs.Get(), button);
    }
    // The spacer takes the free height, so the reset time and the leave button sit at the bottom.
    AddTo(tabs.Get(), Spacer());
    AddTo(tabs.Get(), Label("Weekly reset", theme::SMALL));
    AddTo(tabs.Get(), Row(Icon("sands-of-time", theme::ICON, theme::MUTED),
                          Label(panel.weeklyResetText, "--", theme::NUMBER).Named("WeeklyReset"))
                          .Gap(theme::GAP));
    AddTo(tabs.Get(), DangerButton(panel.leaveButton, "Leave", "exit-door").Named("LeaveGuild"));

    // C++ leaves open the order in which these arguments are built, so no tab's builder may rely
    // on another having run. Each of the last three is wrapped in a column whose object becomes
    // the tab's root; GuildTab records its own root.
    Widget roots =
        Column(GuildTab(panel).Hidden(),
               Column(GuildBossTab(panel)).Grow().Named("BossTab").Into(panel.bossTabRoot).Hidden(),
               Column(GuildShopTab(panel)).Grow().Named("ShopTab").Into(panel.shopTabRoot).Hidden(),
               Column(GuildTreasuryTab(panel)).Grow().Named("TreasuryTab").Into(panel.treasuryTabRoot).Hidden())
            .Grow()
            .Named("GuildTabRoots");

    // Browse and joined views share the window's body, and only the joined one starts hidden. Both
    // are kept in the panel's fields so that one can be swapped for the other.
    Window(panel.panel, "Guild", "castle", close,
           Header(WalletChip(panel.contributionText, GUILD_CONTRIBUTION_ICON, "0").Named("Contribution")),
           Column(GuildBrowseView(panel).Grow()).Grow().Named("BrowseView").Into(panel.browseView),
           Row(tabs, roots)
               .Gap(theme::GAP_WIDE)
               .AlignItems(Align::Stretch)
               .Grow()
               .Named("JoinedView")
               .Into(panel.joinedView)
               .Hidden())
        .Place({0.5f, 0.5f}, GUILD_PANEL_SIZE);
    panel.closeButtons = {close};
    panel.panel->name = "Guild window";
    panel.panel->SetActive(false);
    GuildConfirmBox(popup);
}

} // namespace ostras::screens
