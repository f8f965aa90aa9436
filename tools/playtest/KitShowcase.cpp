/*
 * Builds an inventory window, a settings window and a corner of a play screen from the kit, over
 * sample data. BuildKitShowcase fills the references of one KitShowcase component while it lays
 * out the widgets, sets what is visible at first and calls Wire at the end. From then on tab and
 * cell events run through ShowSlot, Pick and ShowAction, which redraw the cells and the detail
 * card from constant tables plus the reforge counts that the component keeps.
 */
#include "tools/playtest/KitShowcase.h"

#include <array>
#include <span>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/Format.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "engine/ui/ScrollView.h"
#include "scenes/kit/Kit.h"

namespace ostras::playtest {
namespace {

using namespace kit;

// One stack in a slot. `tier` picks the colour and follows the grade's letter, from 0 for D to 4
// for S; `plus` is the reforge level the stack starts with.
struct Held {
    const char* icon;
    const char* grade;
    int tier;
    int count;
    int plus = 0;
};

// Listed from the highest grade down. The entry at index 1, the staff at +5, is the one the window
// opens on.
constexpr std::array WEAPONS{
    Held{"winged-sword", "S1", 4, 1}, Held{"wizard-staff", "A2", 3, 8, 5}, Held{"scythe", "A2", 3, 2},
    Held{"broadsword", "A1", 3, 9},   Held{"spiked-mace", "B4", 2, 3},     Held{"winged-sword", "B4", 2, 10},
    Held{"wizard-staff", "B3", 2, 4}, Held{"scythe", "B1", 2, 11},         Held{"broadsword", "B1", 2, 5},
    Held{"spiked-mace", "C4", 1, 12}, Held{"winged-sword", "C3", 1, 6},    Held{"wizard-staff", "C3", 1, 13},
    Held{"scythe", "C2", 1, 7},       Held{"broadsword", "C1", 1, 1},      Held{"spiked-mace", "D4", 0, 8},
    Held{"winged-sword", "D4", 0, 2}, Held{"wizard-staff", "D3", 0, 9},    Held{"scythe", "D2", 0, 3},
    Held{"broadsword", "D2", 0, 10},  Held{"spiked-mace", "D1", 0, 4},     Held{"winged-sword", "D1", 0, 11},
};
constexpr std::array HELMETS{Held{"visored-helm", "A3", 3, 1, 2}, Held{"visored-helm", "C1", 1, 4}};
constexpr std::array BOOTS{Held{"boots", "S2", 4, 1, 1}};
constexpr std::array BRACELETS{Held{"bracer", "C2", 1, 2}, Held{"bracer", "D1", 0, 6}};
// The order carries meaning: lowest grade first and four to a letter, so that an index divided by
// four gives the tier.
constexpr std::array GRADES{"D1", "D2", "D3", "D4", "C1", "C2", "C3", "C4", "B1", "B2",
                            "B3", "B4", "A1", "A2", "A3", "A4", "S1", "S2", "S3", "S4"};

/// More armour than the grid has room for, so that it scrolls: every grade from S4 down, and again, in stacks of one
/// to 36.
const std::vector<Held>& Armour() {
    // Built on the first call and kept for the program's life, so that the span Slot returns stays
    // valid.
    static const std::vector<Held> pieces = [] {
        std::vector<Held> made;
        for (int i = 0; i < 36; ++i) {
            // Counts down from the last grade and wraps after 20: i = 0 gives index 19, S4 with
            // tier 19 / 4 = 4; i = 19 gives 0, D1; i = 20 is S4 again, and the last, i = 35, ends
            // on index 4, C1.
            const int grade = static_cast<int>(GRADES.size()) - 1 - i % static_cast<int>(GRADES.size());
            made.push_back({"breastplate", GRADES[grade], grade / 4, 1 + i});
        }
        return made;
    }();
    return pieces;
}

constexpr std::array SLOT_NAMES{"Weapon", "Helmet", "Armor", "Boots", "Bracelet", "Ring"};
// The number of cells built and of reforge counters for each slot, so no slot may hold more stacks
// than this. The armour reaches it exactly.
constexpr int MOST_HELD = 36;

/// What each tab down the side holds; the rings tab holds nothing, to show an empty list.
std::span<const Held> Slot(int slot) {
    // The result is a view and not a copy, which works because the tables behind it are never
    // destroyed or changed while the scene runs.
    switch (slot) {
        case 0: return WEAPONS;
        case 1: return HELMETS;
        case 2: return Armour();
        case 3: return BOOTS;
        case 4: return BRACELETS;
        default: return {};
    }
}

// A Held has no name of its own; its icon is the key to one, so stacks with the same icon share a
// name and a kind.
struct Named {
    std::string_view icon;
    const char* name;
    const char* kind;
};

constexpr std::array NAMES{
    Named{"winged-sword", "Seraph Blade", "Sword"},  Named{"wizard-staff", "Crystal Staff", "Staff"},
    Named{"scythe", "Grave Scythe", "Scythe"},       Named{"broadsword", "Iron Broadsword", "Sword"},
    Named{"spiked-mace", "Sunburst Staff", "Staff"}, Named{"visored-helm", "Visored Helm", "Helmet"},
    Named{"breastplate", "Warden Plate", "Armor"},   Named{"boots", "Ash Walkers", "Boots"},
    Named{"bracer", "Oath Bracer", "Bracelet"},
};

// Searches by icon and falls back to the first entry for an icon that is not listed, so that the
// reference is always valid.
const Named& NameOf(std::string_view icon) {
    for (const Named& named : NAMES)
        if (named.icon == icon) return named;
    return NAMES[0];
}

// Constants, not a purse: a reforge takes nothing from them, and the card's stones line is written
// once when it is built.
constexpr int STONES = 125;
constexpr int STONES_NEEDED = 1750;

ItemLook ItemOf(const Held& held) {
    return {.icon = held.icon,
            .grade = held.grade,
            .rarity = theme::TierColor(held.tier),
            .count = held.count,
            .plus = held.plus};
}

/// Wires the showcase: picking tabs and cells, the detail card, and the buttons that open the rest of the kit.
class KitShowcase : public Component {
public:
    // BuildKitShowcase fills these through the kit calls. Wire and the handlers use nearly all of
    // them without a null check, so they have to be set before Wire runs.
    Ref<Object> window;
    Ref<ostras::Button> close;
    Ref<Text> gems;
    Ref<TabStrip> slots;
    Ref<TabStrip> actions;
    Ref<Object> list;
    Ref<Object> grid;
    Ref<Object> empty;
    // Made once and shared by all the tabs. A cell's index is also the index of its stack in the
    // current slot.
    std::vector<Ref<ItemCellView>> cells;
    Ref<ItemCellView> chosen;
    Ref<Text> name;
    Ref<Text> kind;
    Ref<Text> attack;
    Ref<Text> rate;
    Ref<Image> rateFill;
    Ref<Text> stones;
    Ref<Object> stats;
    Ref<ostras::Button> collection;
    Ref<ostras::Button> primary;
    Ref<ostras::Button> settingsButton;
    Ref<Object> helmetDot;
    Ref<Object> settingsDot;
    Ref<Object> busy;

    // Visible while the inventory window is closed; the bag button and the close button swap the
    // two.
    Ref<Object> hud;
    Ref<ostras::Button> bag;
    Ref<Object> bagDot;
    Ref<ostras::Button> hero;
    Ref<ostras::Button> skills;
    Ref<ostras::Button> shop;
    Ref<Text> health;
    Ref<Image> healthFill;

    Ref<Object> settings;
    Ref<ostras::Button> settingsClose;
    Ref<Toggle> sound;
    Ref<Slider> music;
    Ref<Text> musicShown;
    Ref<InputField> heroName;
    Ref<ostras::Button> mail;
    ListRowParts mailParts;
    Ref<Object> mailChosen;
    Ref<Object> mailDot;
    Ref<ostras::Button> signOut;
    Ref<ostras::Button> save;

    void Wire();

private:
    /// What the cell at `index` of the current tab shows, with the reforges made here.
    ItemLook LookAt(int index) const;
    void ShowSlot(int slot);
    void Pick(int index);
    void ShowAction(int action);
    void Act();
    Routine Reforge();

    int _slot = 0;
    // An index into the current slot, or -1 when that slot is empty.
    int _picked = 1;
    // Reforges made here, by slot and then by stack. They are kept apart because the tables are
    // constant; LookAt adds the two together.
    std::array<std::array<int, MOST_HELD>, SLOT_NAMES.size()> _reforges{};
};

// Subscribes the handlers and then draws the first view. It is meant to run once, since a second
// call would subscribe everything again.
void KitShowcase::Wire() {
    slots->OnSelect.Subscribe(this, [this](int slot) { ShowSlot(slot); });
    actions->OnSelect.Subscribe(this, [this](int action) { ShowAction(action); });
    // Each handler keeps its own copy of `i`. It stays right on every tab, because Pick reads the
    // index against the current slot.
    for (int i = 0; i < static_cast<int>(cells.size()); ++i)
        cells[i]->button->OnClick.Subscribe(this, [this, i] { Pick(i); });
    primary->OnClick.Subscribe(this, [this] { Act(); });
    collection->OnClick.Subscribe(this, [] { Toast("Collection: 14 of 28 pieces found", theme::INFO, "trophy"); });
    settingsButton->OnClick.Subscribe(this, [this] { settings->SetActive(true); });
    // The window covers the play screen, whose menus come back when it closes.
    close->OnClick.Subscribe(this, [this] { hud->SetActive(true); });
    bag->OnClick.Subscribe(this, [this] {
        bagDot->SetActive(false);
        hud->SetActive(false);
        window->SetActive(true);
    });
    for (const Ref<ostras::Button>& elsewhere : {hero, skills, shop})
        elsewhere->OnClick.Subscribe(this, [] { Toast("Only the bag opens in this showcase", theme::INFO, "info"); });
    music->OnValueChanged.Subscribe(this, [this](float volume) { musicShown->SetText(format::Number(volume, "P0")); });
    // Turning the sound off only locks the slider; its value stays as it was.
    sound->OnValueChanged.Subscribe(this, [this](bool on) { music->interactable = on; });
    heroName->OnEndEdit.Subscribe(this, [](const std::string& typed) {
        Toast(typed.empty() ? std::string("A hero needs a name") : fmt::format("Hello, {}", typed),
              typed.empty() ? theme::BAD : theme::GOOD, typed.empty() ? "cross-mark" : "check-mark");
    });
    // Reading the mail also clears the dot on the settings button, which points to the mail inside
    // that window.
    mail->OnClick.Subscribe(this, [this] {
        mailDot->SetActive(false);
        mailChosen->SetActive(true);
        mailParts.subtitle->SetText("All read");
        settingsDot->SetActive(false);
        Toast("2 letters read", theme::INFO, "envelope");
    });
    save->OnClick.Subscribe(this, [this] {
        settings->SetActive(false);
        Toast("Settings saved", theme::GOOD, "check-mark");
    });
    signOut->OnClick.Subscribe(this, [] {
        Ref<Confirmation> asked = Confirm({.title = "Sign out?",
                                           .message = "You can sign in again with your e-mail address.",
                                           .confirm = "Sign out",
                                           .danger = true});
        // The dialog itself is the subscriber, as the handler uses nothing of the showcase. The
        // one in Act captures `this` and so subscribes with it.
        asked->OnAnswer.Subscribe(asked, [](bool yes) {
            if (yes) Toast("Signed out", theme::BAD, "exit-door");
        });
    });
    // Selected without the event because ShowSlot goes on to Pick, which calls ShowAction for the
    // selected tab. The order matters: this way the button opens as "Reforge".
    actions->SelectWithoutEvent(1);
    ShowSlot(0);
}

// `index` must lie within the current slot. The weapon at index 1 starts at +5, so after two
// reforges it shows +7.
ItemLook KitShowcase::LookAt(int index) const {
    ItemLook look = ItemOf(Slot(_slot)[index]);
    look.plus += _reforges[_slot][index];
    return look;
}

void KitShowcase::ShowSlot(int slot) {
    // Set before anything else, since LookAt and Pick both read the current slot from here.
    _slot = slot;
    if (slot == 1 && helmetDot) helmetDot->SetActive(false);
    const std::span<const Held> held = Slot(slot);
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        const bool shown = i < static_cast<int>(held.size());
        // Spare cells are hidden and not destroyed: with two helmets, 34 of the 36 go dark until a
        // fuller tab needs them.
        cells[i]->Owner().SetActive(shown);
        if (shown) cells[i]->Show(LookAt(i));
    }
    list->SetActive(!held.empty());
    // Without this a list scrolled down on one tab would open part way down on the next.
    if (auto* view = list->Get<ScrollView>()) view->ScrollToStart();
    empty->SetActive(held.empty());
    // An empty slot picks -1, which clears the card; weapons start on index 1 and the other slots
    // on 0.
    Pick(held.empty() ? -1 : slot == 0 ? 1 : 0);
}

// Marks the chosen cell and fills the detail card from it. An index outside the slot empties the
// card, disables the button and returns early. Picking the same index again redraws everything,
// which Reforge relies on.
void KitShowcase::Pick(int index) {
    _picked = index;
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) cells[i]->SetSelected(i == index);
    const std::span<const Held> held = Slot(_slot);
    if (index < 0 || index >= static_cast<int>(held.size())) {
        chosen->Owner().SetActive(false);
        stats->SetActive(false);
        name->SetText(fmt::format("No {}", SLOT_NAMES[_slot]));
        name->color = theme::MUTED;
        kind->SetText("Nothing to show");
        primary->interactable = false;
        return;
    }
    const ItemLook look = LookAt(index);
    chosen->Owner().SetActive(true);
    stats->SetActive(true);
    chosen->Show(look);
    const Named& named = NameOf(look.icon);
    name->SetText(named.name);
    name->color = look.rarity;
    kind->SetText(fmt::format("Divine · {}", named.kind));
    // Every level adds 1.7 to a base of 30: at +5 that is 30 + 8.5 = 38.5.
    const float bonus = 30.0f + 1.7f * static_cast<float>(look.plus);
    // The colour tag in this text is why the attack label is built with Markup().
    attack->SetText(fmt::format("+{}% <color=#{}>→ +{}%</color>", format::Number(bonus, "F1"), theme::GOOD.ToHex(),
                                format::Number(bonus + 2.7f, "F1")));
    // Sets the button again for the selected tab, as an empty slot picked earlier will have
    // disabled it.
    ShowAction(actions->Selected());
}

void KitShowcase::ShowAction(int action) {
    // In the order of the action tabs, whose index picks the label.
    constexpr std::array LABELS{"Equip", "Reforge", "Upgrade"};
    SetLabel(primary, LABELS[action]);
    // Upgrading needs stones the hero does not have, so that the gold button shows its disabled face.
    primary->interactable = _picked >= 0 && (action != 2 || STONES >= STONES_NEEDED);
}

void KitShowcase::Act() {
    // Equip is answered at once. Upgrade does not get this far while its button is disabled, so
    // the rest of the method deals with Reforge alone.
    if (actions->Selected() == 0) {
        Toast(fmt::format("{} equipped", name->Get()), theme::GOOD, "check-mark");
        return;
    }
    Ref<Confirmation> asked = Confirm({.title = fmt::format("Reforge {}?", name->Get()),
                                       .message = "It uses 125 reforge stones, and its attack bonus is rolled again.",
                                       .confirm = "Reforge"});
    asked->OnAnswer.Subscribe(this, [this](bool yes) {
        if (yes) StartRoutine(Reforge());
    });
}

// A coroutine, so that the busy sign can stay up for a second while the scene goes on running.
Routine KitShowcase::Reforge() {
    busy->SetActive(true);
    co_await WaitRealSeconds(1.0);
    busy->SetActive(false);
    // The pick is read after the wait, and -1 has no counter to raise.
    if (_picked < 0) co_return;
    // Raised before the redraws, as LookAt reads it for the cell, the card and the toast: a stack
    // at +5 then shows +6 in all three.
    ++_reforges[_slot][_picked];
    cells[_picked]->Show(LookAt(_picked));
    Pick(_picked);
    Toast(fmt::format("{} reforged to +{}", name->Get(), LookAt(_picked).plus), theme::GOOD, "anvil-impact");
}

} // namespace

void BuildKitShowcase() {
    Ref<Object> backdrop;
    Layer(backdrop, theme::LAYER_SCREEN, Surface(theme::BACKDROP)).Named("Showcase");
    // The component sits on the backdrop, which stays active while the windows and the play screen
    // are switched on and off, so its handlers and its routine do not depend on what is showing.
    auto& showcase = backdrop->Add<KitShowcase>();
    KitShowcase& s = showcase;

    // Behind the window, a play screen's corner and its bar of menus; the bag opens the window again.
    Layer(s.hud, theme::LAYER_SCREEN,
          Card(Label("Zorvane  Lv.24", theme::STRONG), Bar(s.healthFill, s.health, 0.78f, "4,212/5,400").Width(256.0f))
              .Named("Hero card")
              .Fit({0.0f, 0.0f}, {0.0f, 0.0f}, {theme::GAP_WIDE, theme::GAP_WIDE}),
          Row(TileButton(s.hero, "Hero", "visored-helm"), TileButton(s.bag, "Bag", "knapsack").Dot(s.bagDot),
              TileButton(s.skills, "Skills", "spell-book"), TileButton(s.shop, "Shop", "shopping-cart"))
              .Named("Menus")
              .Fit({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -theme::GAP}))
        .Named("Play screen");

    Widget grid = CellGrid(s.grid, 6);
    // Every cell starts with the first weapon's look as a filler. ShowSlot, called at the end of
    // Wire, gives each one its stack or hides it.
    for (int i = 0; i < MOST_HELD; ++i) {
        Ref<ItemCellView> cell;
        AddTo(grid.Get(), ItemCell(cell, ItemOf(WEAPONS[0])));
        s.cells.push_back(cell);
    }

    Ref<Image> stoneIcon;
    // Three columns: slot tabs and detail card have fixed widths, and the grid between them takes
    // the rest. The order of the slot tabs must match SLOT_NAMES and the cases in Slot, because
    // ShowSlot gets only the index. The list and the empty note share the middle column, and
    // ShowSlot shows one or the other.
    Window(s.window, "Inventory", "knapsack", s.close,
           Header(WalletChip(s.gems, "cut-diamond", "12,500", theme::INFO),
                  IconButton(s.settingsButton, "cog").Named("Settings").Dot(s.settingsDot)),
           Row(Column(VerticalTabs(s.slots, {{"Weapon", "broadsword"},
                                             {"Helmet", "visored-helm"},
                                             {"Armor", "breastplate"},
                                             {"Boots", "boots"},
                                             {"Bracelet", "bracer"},
                                             {"Ring", "ring"}}),
                      Spacer(), SecondaryButton(s.collection, "Collection"))
                   .Width(132.0f),
               Column(Scroll(grid).Into(s.list).Grow(),
                      EmptyNote(s.empty, "No rings yet. Clear Chapter 3 to find one.", "ring"))
                   .Grow(),
               Column(HorizontalTabs(s.actions, {{"Equip"}, {"Reforge"}, {"Upgrade"}}),
                      Card(Row(ItemCell(s.chosen, ItemOf(WEAPONS[1])),
                               Column(Label(s.name, "Crystal Staff", theme::HEADING), Label(s.kind, "", theme::SMALL))
                                   .Gap(4.0f)
                                   .Justify(Align::Center)
                                   .Grow())
                               .Gap(theme::GAP_WIDE)),
                      Card(StatRow("Attack", Label(s.attack, "", theme::NUMBER).AlignText(TextAlign::Right).Markup()),
                           StatRow("Success rate", s.rate, "65%"), Bar(s.rateFill, 0.65f),
                           StatRow("Reforge stones", Row(Icon(stoneIcon, "anvil", theme::ICON, theme::GOLD),
                                                         Label(s.stones,
                                                               fmt::format("{} / {}", format::Number(STONES, "N0"),
                                                                           format::Number(STONES_NEEDED, "N0")),
                                                               theme::NUMBER))))
                          .Gap(theme::CARD_PADDING)
                          .Into(s.stats),
                      Spacer(), PrimaryButton(s.primary, "Reforge").Named("Act"), Busy(s.busy, "Reforging…"))
                   .Width(352.0f)
                   .Gap(theme::CARD_PADDING))
               .Gap(theme::WINDOW_PADDING - theme::RING_REACH)
               .AlignItems(Align::Stretch)
               .Grow());

    // The "60%" text and the slider's 0.6 are set separately and have to agree, since the label is
    // rewritten only when the slider moves.
    Window(
        s.settings, "Settings", "cog", s.settingsClose, Row(Label("Sound").Grow(), Switch(s.sound, true)),
        Row(Label("Music").Grow(), Label(s.musicShown, "60%", theme::NUMBER), SliderBar(s.music, 0.6f).Width(200.0f)),
        Row(Label("Hero name").Grow(), TextField(s.heroName, "Enter a name").Width(240.0f)), Divider(),
        ListRow(s.mail, s.mailParts, "envelope", "Mail", "2 unread letters",
                Label("Read", theme::LABEL).Tint(theme::GOLD), SelectedEdge(s.mailChosen))
            .Dot(s.mailDot),
        Spacer(), Row(DangerButton(s.signOut, "Sign out"), Spacer(), PrimaryButton(s.save, "Save")))
        .Place({0.5f, 0.5f}, {560.0f, 520.0f});
    s.heroName->characterLimit = 16;
    // Hiding the settings and the play screen leaves the inventory as the view the scene opens on.
    s.settings->SetActive(false);
    s.hud->SetActive(false);
    s.settingsDot->SetActive(true);
    s.mailDot->SetActive(true);
    s.bagDot->SetActive(true);
    // Attached to the finished tab strip, so it comes after the Window call. Tab 1 is also the
    // index at which ShowSlot puts the dot out.
    s.helmetDot = RedDot(s.slots->Tab(1)->Owner());
    s.helmetDot->SetActive(true);
    // Comes last, because it subscribes to the widgets made above and draws the first slot into
    // them.
    s.Wire();
}

} // namespace ostras::playtest
