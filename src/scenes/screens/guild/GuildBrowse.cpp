/*
 * Builds the view for finding or founding a guild: a search line, the list, and a form that covers
 * both when opened. GuildBrowseView puts these together and hands their references to
 * GuildBrowsePanelUI, which also gets BrowseGuildRow as the function to build list rows with. The
 * founding form has its own component, GuildCreatePanelUI, sitting on the shade that covers the
 * view. Controls are caught in local references while the widgets are built, then copied into the
 * component once its object exists. The rows and the form draw on the same icon set.
 */
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/guild/GuildBrowsePanelUI.h"
#include "game/guild/GuildCreatePanelUI.h"
#include "game/guild/GuildIconSet.h"
#include "game/guild/GuildListRowUI.h"
#include "game/guild/GuildPanelUI.h"
#include "scenes/kit/Kit.h"
#include "scenes/screens/guild/GuildScreens.h"

namespace ostras::screens {

using namespace kit;

namespace {

constexpr float BROWSE_ROW_ICON = 5 * theme::GRID;
constexpr float BROWSE_ROW_MEMBERS = 11 * theme::GRID;
constexpr float BROWSE_ROW_ACTIONS = 25 * theme::GRID;
constexpr float BROWSE_PICK_ICON = 7 * theme::GRID;
constexpr float BROWSE_CREATE_WIDTH = 80 * theme::GRID;
constexpr float BROWSE_NAME_COUNT = 7 * theme::GRID;

/// One listed guild: its icon, name and level, its seats, and join or (while asked) the mark and cancel.
Object& BrowseGuildRow(Object& container) {
    Ref<Image> icon;
    Ref<Text> name;
    Ref<Text> level;
    Ref<Text> members;
    Ref<Object> sent;
    Ref<ostras::Button> join;
    Ref<ostras::Button> cancel;
    // A row starts as a guild not yet asked: only join shows, while the sent mark and cancel are
    // built hidden beside it.
    Widget row =
        CardOf(Stack::Direction::Row,
               {Icon(icon, "knight-banner", BROWSE_ROW_ICON, theme::GOLD).Named("Icon"),
                Column(Label(name, "", theme::STRONG).Named("GuildName"),
                       Label(level, "", theme::SMALL).Named("GuildLevel"))
                    .Gap(2.0f)
                    .Grow(),
                Row(Icon("three-friends", theme::ICON, theme::MUTED),
                    Label(members, "", theme::NUMBER).Named("GuildMembers"))
                    .Gap(theme::GAP / 2)
                    .Width(BROWSE_ROW_MEMBERS),
                // One width whichever of the two shows, so that the seats line up down the list.
                Row(Label("Request sent", theme::SMALL).Tint(theme::INFO).Named("RequestSent").Into(sent).Hidden(),
                    SecondaryButton(cancel, "Cancel").Named("CancelJoin").Sound(UISoundType::Cancel).Hidden(),
                    SecondaryButton(join, "Join", "rally-the-troops").Named("Join"))
                    .Gap(theme::GAP_WIDE)
                    .Justify(Align::End)
                    .Width(BROWSE_ROW_ACTIONS)})
            .Gap(theme::GAP_WIDE)
            .Named("Guild row");
    auto& ui = row.Get().Add<GuildListRowUI>();
    ui.iconImage = icon;
    ui.nameText = name;
    ui.levelText = level;
    ui.memberText = members;
    ui.joinButton = join;
    ui.sentLabel = sent;
    ui.cancelButton = cancel;
    ui.iconSet = GuildIconSet::Current();
    return AddTo(container, row);
}

/// A square choice of one icon, outlined in gold while it is the one chosen.
Widget GuildIconChoice(Ref<Toggle>& out, std::string_view icon) {
    Widget made(kit::detail::Make("Icon choice"));
    made.Size({BROWSE_PICK_ICON, BROWSE_PICK_ICON});
    // MakeControl supplies the face and the look; the toggle is given that same face, and the look
    // is given the toggle, so the two faces set below can follow whether it is chosen.
    ControlLook& look = kit::detail::MakeControl(made.Get(), theme::SECONDARY_FACE);
    auto& toggle = made.Get().Add<Toggle>();
    toggle.face = look.face;
    toggle.disabledTint = theme::DISABLED;
    look.toggle = toggle;
    look.SetFaces(theme::SECONDARY_FACE, theme::OUTLINED_FACE);
    AddTo(made.Get(), Icon(look.icon, icon, theme::TITLE_ICON, theme::GOLD));
    out = toggle;
    return made;
}

/// The founding form, over the list: the name with its count, its fault, the icon picker and the price.
Widget GuildCreateForm(GuildPanelUI& window) {
    Ref<Object> cover;
    Ref<Object> pickerRow;
    // pickerRow refers to the row's object, so choices can be added below before the row is placed
    // in the form.
    Widget picker = Row().Gap(theme::GAP).Named("GuildIcons").Into(pickerRow);
    auto& group = picker.Get().Add<ToggleGroup>();
    std::vector<Ref<Toggle>> toggles;
    // With no icon set the loop is skipped and the picker stays empty; the form is still built,
    // and its component gets the same null set.
    const GuildIconSet* icons = GuildIconSet::Current();
    if (icons)
        for (int i = 0; i < icons->Count(); ++i) {
            Ref<Toggle> toggle;
            AddTo(*pickerRow, GuildIconChoice(toggle, icons->GetIcon(i)).Named("GuildIcon" + std::to_string(i)));
            // Kept in the set's order, so position 2 here is icon 2 of the set and "GuildIcon2" in
            // the scene.
            toggles.push_back(toggle);
        }
    Ref<ostras::Button> close;
    Ref<ostras::Button> confirm;
    Ref<InputField> name;
    Ref<Text> count;
    Ref<Text> error;
    Ref<Text> cost;
    // The "0/20" and the sentence about 3 to 20 letters are plain text, and nothing here checks
    // the name; a new length limit has to change both.
    Widget form =
        Card(Row(Label("Found a guild", theme::POPUP_TITLE).Grow(), CloseButton(close).Named("GuildCreateClose")),
             Row(TextField(name, "Guild name").Named("GuildNameInput").Grow(), Label(count, "0/20", theme::SMALL)
                                                                                   .AlignText(TextAlign::Right)
                                                                                   .Named("GuildNameCount")
                                                                                   .Width(BROWSE_NAME_COUNT))
                 .Gap(theme::GAP),
             Paragraph(error, "", theme::BODY).Named("GuildCreateError").Hidden(),
             Paragraph("3 to 20 letters and numbers, without spaces.", theme::SMALL), Label("Icon", theme::LABEL),
             picker,
             Row(Icon("cut-diamond", theme::ICON, theme::INFO),
                 Label(cost, "0", theme::NUMBER).Named("GuildCreateCost"), Spacer(),
                 PrimaryButton(confirm, "Found", "knight-banner")
                     .Named("GuildCreateConfirm")
                     .Sound(UISoundType::Purchase))
                 .Gap(theme::GAP))
            .Gap(theme::GAP_WIDE)
            .Width(BROWSE_CREATE_WIDTH)
            .Fit();
    // The shade is at once the cover and the component's object, so the panel given to the
    // component below is the object it sits on. It starts hidden.
    Widget shade = Blank("Create guild").Fill().Into(cover).Hidden();
    // Outside the layout, it fills the whole view instead of taking a place in the column under
    // the list.
    shade.Rect().ignoreLayout = true;
    auto& veil = shade.Get().Add<Image>();
    veil.color = theme::SCRIM;
    veil.radius = theme::CONTROL_RADIUS;
    AddTo(shade.Get(), form);

    auto& ui = shade.Get().Add<GuildCreatePanelUI>();
    ui.panel = cover;
    ui.closeButton = close;
    ui.confirmButton = confirm;
    ui.nameInput = name;
    ui.errorText = error;
    ui.costText = cost;
    ui.charCountText = count;
    // The list is moved, so toggles must not be read after this line.
    ui.iconToggles = std::move(toggles);
    ui.iconToggleGroup = group;
    ui.iconSet = icons;
    ui.root = window;
    return shade;
}

} // namespace

kit::Widget GuildBrowseView(GuildPanelUI& window) {
    Ref<InputField> search;
    Ref<ostras::Button> searchButton;
    Ref<Object> rows;
    Ref<Object> empty;
    Ref<Object> busy;
    Ref<ostras::Button> create;
    Ref<Text> hint;
    Widget list = Blank("Guild list").Grow();
    AddTo(list.Get(), Scroll(rows).Fill().Named("GuildRows"));
    Widget note = EmptyNote(empty, "No guild goes by that name yet.", "knight-banner").Fill().Hidden();
    // The note lies over the scroll area, in the same space, and so takes no room from the rows
    // when shown.
    note.Rect().ignoreLayout = true;
    AddTo(list.Get(), note);
    Widget form = GuildCreateForm(window);
    // GuildCreateForm returns only the widget, so its component is looked up here to be handed to
    // the browse component below.
    auto* createPanel = form.Get().Get<GuildCreatePanelUI>();
    Widget view = Column(Row(TextField(search, "Search guilds by name").Named("GuildSearch").Grow(),
                             SecondaryButton(searchButton, "Search", "magnifying-glass").Named("GuildSearchButton"))
                             .Gap(theme::GAP),
                         list,
                         Row(Label(hint, "", theme::MUTED_TEXT).Named("GuildCreateHint").Grow(),
                             PrimaryButton(create, "Create guild", "knight-banner")
                                 .Named("GuildCreate")
                                 .Sound(UISoundType::PanelOpen))
                             .Gap(theme::GAP_WIDE),
                         Busy(busy), form)
                      .Gap(theme::GAP_WIDE)
                      .Grow()
                      .Named("GuildBrowse");
    auto& ui = view.Get().Add<GuildBrowsePanelUI>();
    ui.searchInput = search;
    ui.searchButton = searchButton;
    ui.listContent = rows;
    // The function itself is stored, not a row; each call builds a fresh row into the container it
    // is given.
    ui.rowTemplate = BrowseGuildRow;
    ui.emptyLabel = empty;
    ui.loadingOverlay = busy;
    ui.createButton = create;
    ui.createPanel = createPanel;
    ui.createHintText = hint;
    ui.root = window;
    return view;
}

} // namespace ostras::screens
