/*
 * Builds windows, tabs, buttons, fields, lists, dialogs and toasts from the kit and works them
 * with simulated taps, keys and text. The builders fill the Ref variables passed to them, and the
 * tests reach the finished controls through these. Input is queued first and a Frame lets the
 * engine handle it, lay out the controls and raise events, so most checks come after a Frame.
 * Looks are compared with the theme's constants rather than with literal colours. The last test
 * loads the whole showcase at several screen shapes and measures its controls and texts.
 */
#include "scenes/kit/Kit.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Ui.h"
#include "tools/playtest/KitShowcase.h"

namespace ostras::kit {
namespace {

struct Kit : testing::Test {
    // The screen size is set before the launch, and positions used by Tap are in the pixels of
    // that screen.
    void SetUp() override {
        Input::SetScreenSize({1280.0f, 720.0f});
        Ui::Launch({});
    }
    void TearDown() override { Engine::Shutdown(); }

    static void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Step(1.0 / 60);
    }
    static Vec2 CentreOf(const Component& control) { return control.Owner().Get<UiRect>()->ScreenArea().Center(); }
    // Press and release both go in before the one frame, so a tap has to register even when it
    // begins and ends between two frames. The control must have been laid out by an earlier Frame,
    // or its centre isn't known yet.
    static void Tap(const Component& control) {
        const Vec2 at = CentreOf(control);
        Input::PointerDown(0, at);
        Input::PointerUp(0, at);
        Frame();
    }
    // Down and up each get a frame, so the key is seen held and then released, and nothing stays
    // pressed for the next step of the test.
    static void Press(Key key) {
        Input::KeyDown(key);
        Frame();
        Input::KeyUp(key);
        Frame();
    }
    // The handler keeps a reference to the caller's counter, so the counter has to outlive any
    // click on the button.
    static void Count(const Ref<ostras::Button>& button, int& clicks) {
        button->OnClick.Subscribe(button, [&clicks] { ++clicks; });
    }
};

TEST_F(Kit, AWindowHandsItsPanelTheReferencesAndItsCloseButtonHidesItByTapOrEscape) {
    Ref<Object> root;
    Ref<ostras::Button> close, claim, deleteRead;
    Ref<Object> list;
    Ref<Text> gold;
    Window(root, "Mail", "envelope", close, Header(WalletChip(gold, "coins", "1,284")), Column().Into(list).Grow(),
           Row(Spacer(), SecondaryButton(deleteRead, "Delete read"), PrimaryButton(claim, "Claim all")));
    // Areas and hit tests need a layout, which this first frame provides.
    Frame();

    ASSERT_TRUE(root && close && claim && deleteRead && list && gold);
    EXPECT_TRUE(root->ActiveInHierarchy()) << "the window is in the scene, awake";
    EXPECT_EQ(gold->Get(), "1,284");
    EXPECT_TRUE(list->IsChildOf(*root) && claim->Owner().IsChildOf(*root));
    int claims = 0;
    Count(claim, claims);
    Tap(*claim);
    EXPECT_EQ(claims, 1);
    const Rect frame = root->Find("Window")->Get<UiRect>()->Area();
    EXPECT_GT(list->Get<UiRect>()->Area().height, frame.height / 2) << "the list took what the column left";

    Tap(*close);
    EXPECT_FALSE(root->ActiveSelf());
    // Closing hides the window without destroying it, so the same references work again once it is
    // reactivated.
    root->SetActive(true);
    Frame();
    Press(Key::Escape);
    EXPECT_FALSE(root->ActiveSelf()) << "Escape works the close button";
}

TEST_F(Kit, AWindowKeepsFingersFromWhatLiesUnderIt) {
    Ref<Object> screen, window;
    Ref<ostras::Button> under, close;
    // In the margin that the window leaves, where only its scrim lies over it.
    Layer(screen, theme::LAYER_SCREEN,
          PrimaryButton(under, "Fight").Place({0.0f, 1.0f}, {200.0f, 48.0f}, {0.0f, 1.0f}));
    Window(window, "Bag", "backpack", close, Spacer());
    Frame();
    int fights = 0;
    Count(under, fights);
    Tap(*under);
    EXPECT_EQ(fights, 0);

    window->SetActive(false);
    Frame();
    Tap(*under);
    EXPECT_EQ(fights, 1);
}

TEST_F(Kit, TabsKeepOneSelectedInGoldAndSayWhichThePlayerPicked) {
    Ref<Object> screen;
    Ref<TabStrip> down, across;
    Layer(screen, theme::LAYER_SCREEN,
          Row(VerticalTabs(down, {{"Weapon", "broadsword"}, {"Helmet", "visored-helm"}, {"Ring", "ring"}}).Width(160),
              HorizontalTabs(across, {{"Equip"}, {"Reforge"}}).Width(320))
              .Fit());
    Frame();
    std::vector<int> picked;
    down->OnSelect.Subscribe(down, [&picked](int tab) { picked.push_back(tab); });

    Tap(*down->Tab(2));
    // The second tap hits the tab already selected and must stay silent, and the call below
    // changes the selection without an event. One entry, 2, is thus all that three selections
    // leave in `picked`.
    Tap(*down->Tab(2));
    down->SelectWithoutEvent(1);
    Frame();
    EXPECT_EQ(picked, std::vector<int>{2}) << "only a change the player made is told";
    EXPECT_EQ(down->Selected(), 1);
    for (int tab = 0; tab < down->Count(); ++tab) {
        const ControlLook& look = *LookOf(down->Tab(tab));
        EXPECT_EQ(look.Selected(), tab == 1);
        EXPECT_EQ(look.face->color, tab == 1 ? theme::PRIMARY_TOP : theme::CONTROL_TOP) << tab;
    }
    // No tab across was tapped, so the first is selected from the start, shown by a gold edge and
    // gold words rather than a filled face.
    const ControlLook& outlined = *LookOf(across->Tab(0));
    EXPECT_EQ(outlined.face->borderColor, theme::GOLD);
    EXPECT_EQ(outlined.label->color, theme::GOLD);
    // The two words differ in length, so equal widths can't come from fitting each tab to its
    // text.
    EXPECT_EQ(across->Tab(0)->Owner().Get<UiRect>()->Area().width, across->Tab(1)->Owner().Get<UiRect>()->Area().width)
        << "tabs across share the row alike";
}

TEST_F(Kit, ButtonsWearTheThemeAndDimTheirWordsWhenTheyCannotBeUsed) {
    Ref<Object> screen;
    Ref<ostras::Button> primary, secondary;
    Layer(screen, theme::LAYER_SCREEN,
          Row(PrimaryButton(primary, "Reforge"), SecondaryButton(secondary, "Equip")).Fit());
    Frame();
    struct Case {
        Ref<ostras::Button> button;
        Color top, bottom, ink;
    };
    for (const auto& [button, top, bottom, ink] :
         {Case{primary, theme::PRIMARY_TOP, theme::PRIMARY_BOTTOM, theme::ON_GOLD},
          Case{secondary, theme::CONTROL_TOP, theme::CONTROL_BOTTOM, theme::TEXT}}) {
        const ControlLook& look = *LookOf(button);
        EXPECT_EQ(look.face->color, top);
        EXPECT_EQ(look.face->color2, bottom);
        EXPECT_EQ(look.face->gradient, Gradient::Vertical);
        EXPECT_EQ(look.face->radius, theme::CONTROL_RADIUS);
        EXPECT_EQ(look.label->color, ink);
        EXPECT_EQ(button->Owner().Get<UiRect>()->Area().height, theme::CONTROL_HEIGHT);
    }

    SetLabel(secondary, "Unequip");
    // Only the primary button is disabled; the secondary one stays usable beside it.
    primary->interactable = false;
    Frame();
    EXPECT_EQ(LookOf(secondary)->label->Get(), "Unequip");
    const Rect words = LookOf(primary)->label->Owner().Get<UiRect>()->ScreenArea();
    int glyphs = 0;
    for (const Box& box : Ui::Drawn().Boxes()) {
        // Keeps the glyph boxes whose centre lies within the primary button's label. Without the
        // area test the seven letters of \"Unequip\" would be counted too, and they are not
        // dimmed.
        if (box.texture.kind != TextureKind::Glyphs || !words.Contains(box.rect.Center())) continue;
        ++glyphs;
        EXPECT_LT(box.color.a, 1.0f) << "the words of a disabled button dim with its face";
    }
    // \"Reforge\" has seven letters, one box each. The exact count also proves that the loop
    // tested something, since with no glyph found the alpha check would never run.
    EXPECT_EQ(glyphs, 7);
}

TEST_F(Kit, TheSettingsControlsHandTheirReferencesAndShowTheirState) {
    Ref<Object> screen;
    Ref<Toggle> sound;
    Ref<Slider> volume;
    Ref<InputField> name;
    Layer(screen, theme::LAYER_SCREEN,
          Column(Switch(sound), SliderBar(volume, 0.25f), TextField(name, "Enter a name"))
              .Place({0.5f, 0.5f}, {240.0f, 180.0f}));
    Frame();

    // A reference, not a copy, so the same look can be read again after the tap has changed it.
    ControlLook& knobbed = *LookOf(sound);
    EXPECT_EQ(knobbed.face->color, theme::SWITCH_OFF_FACE.top);
    Tap(*sound);
    EXPECT_TRUE(sound->IsOn());
    EXPECT_EQ(knobbed.face->color, theme::SWITCH_ON_FACE.top);
    EXPECT_EQ(knobbed.knob->anchorMin.x, 1.0f) << "the knob went to the right";

    // The fill shows the value as the share of the track it spans, hence an anchor of 0.25 for a
    // value of 0.25.
    EXPECT_EQ(volume->fill->Owner().Get<UiRect>()->anchorMax.x, 0.25f);
    const Rect track = volume->Owner().Get<UiRect>()->ScreenArea();
    // A tap three quarters along the track must set the value near 0.75; the tolerance of 0.01
    // leaves room for pixel rounding.
    const Vec2 at{track.x + track.width * 0.75f, track.Center().y};
    Input::PointerDown(0, at);
    Input::PointerUp(0, at);
    Frame();
    EXPECT_NEAR(volume->Value(), 0.75f, 0.01f);

    const Text& placeholder = *RefCast<Text>(name->placeholder);
    EXPECT_TRUE(placeholder.IsEnabled());
    // Typed text goes to the field that is being edited, so the tap has to come before TypeText.
    Tap(*name);
    Input::TypeText("Ash");
    Frame();
    EXPECT_TRUE(name->IsEditing());
    EXPECT_EQ(name->Get(), "Ash");
    EXPECT_FALSE(placeholder.IsEnabled());
    EXPECT_EQ(LookOf(name)->face->borderColor, theme::GOLD) << "the field that has the keyboard is edged in gold";
}

TEST_F(Kit, AScrollHandsItsPanelTheListAndADragMovesIt) {
    Ref<Object> screen, list;
    Layer(screen, theme::LAYER_SCREEN, Column(Scroll(list).Grow()).Place({0.5f, 0.5f}, {300.0f, 200.0f}));
    for (int i = 0; i < 30; ++i) {
        Ref<ostras::Button> row;
        // The row's reference ends with each pass, while the row itself lives on in the list.
        AddTo(*list, ListRow(row, "envelope", fmt::format("Letter {}", i), "From the guild"));
    }
    Frame();
    const auto& view = *list->Parent()->Get<ScrollView>();
    EXPECT_EQ(view.Owner().Get<UiRect>()->Area().height, 200.0f);
    // The extent is the distance the list can scroll: the content's height less the 200 the view
    // shows. Thirty bare rows give the lower bound, and anything between or around them adds to
    // it.
    EXPECT_GT(view.Extent().y, 30 * theme::LIST_ROW_HEIGHT - 200.0f);
    const Vec2 from = view.Owner().Get<UiRect>()->ScreenArea().Center();
    Input::PointerDown(0, from);
    // The finger travels 150 pixels upward in ten moves of 15, with a frame for each so that the
    // view sees a drag and not a jump. It is lifted where the last move ended, so the release adds
    // no distance.
    for (int step = 1; step <= 10; ++step) {
        Input::PointerMove(0, from - Vec2(0.0f, 15.0f * static_cast<float>(step)));
        Frame();
    }
    Input::PointerUp(0, from - Vec2(0.0f, 150.0f));
    Frame();
    // Asks for 100 of the 150 pixels, so the view needn't follow the finger exactly from the first
    // one.
    EXPECT_GT(view.Position().y, 100.0f);
}

TEST_F(Kit, ALongNameShrinksAndThenEndsInAnEllipsisWithinItsControl) {
    Ref<Object> screen;
    Ref<ostras::Button> button;
    Ref<Text> name;
    Layer(screen, theme::LAYER_SCREEN,
          Column(SecondaryButton(button, "Claim every reward of the season at once"),
                 Label(name, "Bracelet of the Drowned Sunless Kingdom"))
              .Place({0.5f, 0.5f}, {140.0f, 120.0f}));
    Frame();
    // The order of retreat is to shrink first, but not below MIN_TEXT, and then to cut. Each text
    // must therefore still be legible, fit the width with half a pixel to spare for rounding, and
    // end in the ellipsis.
    for (Text* text : {LookOf(button)->label.Get(), name.Get()}) {
        const TextLayout& layout = text->Layout();
        EXPECT_TRUE(layout.Overflowed()) << text->Get();
        EXPECT_GE(layout.FontSize(), theme::MIN_TEXT) << text->Get();
        EXPECT_LE(layout.Size().x, text->Owner().Get<UiRect>()->ScreenArea().width + 0.5f) << text->Get();
        EXPECT_NE(layout.LineText(0).find("…"), std::string::npos) << text->Get();
    }
}

TEST_F(Kit, AnItemCellShowsItsGradeBonusAndCountAndTheOneSelected) {
    Ref<Object> screen;
    Ref<ItemCellView> cell;
    Layer(screen, theme::LAYER_SCREEN,
          ItemCell(cell, {.icon = "wizard-staff", .grade = "A2", .rarity = theme::TierColor(3), .count = 8, .plus = 5})
              .Place({0.5f, 0.5f}, {theme::ITEM_CELL, theme::ITEM_CELL}));
    Frame();
    // Collects the cell's texts anew on each call, in child order: grade, bonus, count.
    auto texts = [&] {
        std::vector<std::string> shown;
        for (Text* text : cell->Owner().GetAllInChildren<Text>()) shown.push_back(text->Get());
        return shown;
    };
    EXPECT_EQ(texts(), (std::vector<std::string>{"A2", "+5", "×8"}));
    EXPECT_EQ(cell->Owner().Get<Image>()->borderColor, theme::TierColor(3));

    cell->Show({.icon = "scythe", .grade = "D1", .rarity = theme::TierColor(0)});
    // The bonus and count texts stay in the cell but are blanked, so the list still has three
    // entries. Show works at once, with no frame in between.
    EXPECT_EQ(texts(), (std::vector<std::string>{"D1", "", ""})) << "no count and no bonus, nothing printed";
    EXPECT_FALSE(cell->Selected());
    cell->SetSelected(true);
    EXPECT_TRUE(cell->Selected());
    int taps = 0;
    Count(cell->button, taps);
    Frame();
    Tap(*cell->button);
    EXPECT_EQ(taps, 1);
}

TEST_F(Kit, AConfirmDialogAnswersOnceAndCloses) {
    struct Case {
        Key key;
        bool confirmed;
    };
    // Each pass raises a new dialog, because the answer destroys the one before.
    for (const auto& [key, confirmed] : {Case{Key::Enter, true}, Case{Key::Escape, false}}) {
        Ref<Confirmation> dialog = Confirm({.title = "Sell 3 rings?", .message = "You get 1,200 gold."});
        Frame();
        std::vector<bool> answers;
        dialog->OnAnswer.Subscribe(dialog, [&answers](bool yes) { answers.push_back(yes); });
        Press(key);
        Frame();
        // Comparing the whole list catches a second answer as well as a wrong one.
        EXPECT_EQ(answers, std::vector<bool>{confirmed});
        EXPECT_FALSE(dialog) << "the dialog is gone once answered";
    }

    Ref<Confirmation> dialog = Confirm({.title = "Delete the letter?", .message = "", .danger = true});
    Frame();
    EXPECT_EQ(LookOf(dialog->confirmButton)->face->color, theme::DANGER_FACE.top);
    // Starts as true, so only a real answer of no can make the last check pass.
    bool answer = true;
    dialog->OnAnswer.Subscribe(dialog, [&answer](bool yes) { answer = yes; });
    Tap(*dialog->cancelButton);
    EXPECT_FALSE(answer);
}

TEST_F(Kit, ToastsFadeAwayInRealTimeAndTheOldestGivesWay) {
    auto shown = [] {
        std::vector<std::string> texts;
        for (ToastFade* toast : World::FindAll<ToastFade>())
            texts.push_back(toast->Owner().GetInChildren<Text>()->Get());
        return texts;
    };
    Toast("Saved");
    // 30 frames are half a second: the fade-in must be done by then and the fade-out not yet
    // begun.
    Frame(30);
    // Points into the toast itself, so it is read here and not after the toast has gone.
    const auto* group = World::FindFirst<ToastFade>()->Owner().Get<OpacityGroup>();
    EXPECT_EQ(group->opacity, 1.0f);
    Time::SetScale(0.0f);
    // Turns the toast's three phases into frames at 60 a second; the cast drops any fraction, and
    // two more frames make up for it.
    Frame(static_cast<int>((theme::TOAST_FADE_IN + theme::TOAST_STAY + theme::TOAST_FADE_OUT) * 60) + 2);
    EXPECT_TRUE(shown().empty()) << "gone though the game is paused";
    Time::SetScale(1.0f);

    // Two toasts more than may stand at once. The seven raised leave five, so 1 and 2 are pushed
    // out and the rest keep their order.
    for (int i = 1; i <= theme::TOAST_MOST + 2; ++i) Toast(std::to_string(i));
    Frame();
    EXPECT_EQ(shown(), (std::vector<std::string>{"3", "4", "5", "6", "7"}));
}

TEST_F(Kit, TheShowcaseKeepsEveryControlAtLeast44AndEveryTextAtLeast14) {
    // The shapes are 16:9, 16:10 and 21:9, so the layout is tried both narrower and wider than the
    // usual screen. The scene is loaded anew for each, since the size must be known when it is
    // built.
    for (Vec2 screen : {Vec2(1280.0f, 720.0f), Vec2(1152.0f, 720.0f), Vec2(2520.0f, 1080.0f)}) {
        Input::SetScreenSize(screen);
        World::RegisterScene("KitShowcase", playtest::BuildKitShowcase);
        World::LoadScene("KitShowcase");
        Frame(2);
        World::Find("Settings")->SetActive(true);
        Frame();
        int controls = 0;
        for (ostras::Button* button : World::FindAll<ostras::Button>()) {
            const UiRect& rect = *button->Owner().Get<UiRect>();
            // Hidden buttons are passed over because only what a player can touch needs the
            // minimum size.
            if (!rect.Shown()) continue;
            ++controls;
            EXPECT_GE(rect.Area().width, theme::MIN_CONTROL) << button->Owner().name;
            EXPECT_GE(rect.Area().height, theme::MIN_CONTROL) << button->Owner().name;
        }
        // Keeps the size checks from passing merely because few or no buttons were found.
        EXPECT_GT(controls, 20) << "the showcase shows its buttons";
        // Hidden texts are included, as their style size can be checked without a layout. The
        // drawn size is checked only for visible, non-empty texts, and is divided by the UI scale
        // to bring it back to the theme's units; 0.01 allows for rounding.
        for (Text* text : World::FindAll<Text>(true)) {
            EXPECT_GE(text->style.size, theme::MIN_TEXT) << text->Get();
            if (text->IsEnabled() && text->Owner().Get<UiRect>()->Shown() && !text->Get().empty())
                EXPECT_GE(text->Layout().FontSize() / Ui::Scale(), theme::MIN_TEXT - 0.01f) << text->Get();
        }
    }
}

} // namespace
} // namespace ostras::kit
