/*
 * Tests the runner itself: how it finds targets on screen, touches, types and scrolls, what its
 * look command objects to, how its clock steps and how it words a failure. The fixture runs script
 * text in a new runner, and the scene Case is filled by whatever function the test has put in
 * build. A test therefore sets build, the seed or the picture folder first, runs a script that
 * begins by loading a scene, and then reads the result or the printed text.
 */
#include "tools/playtest/Runner.h"

#include <filesystem>
#include <functional>
#include <sstream>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"
#include "game/hero/MobileJoystick.h"
#include "game/hero/combat/DamagePopup.h"
#include "tools/playtest/TestScenes.h"

namespace ostras::playtest {
namespace {

/// Runs scripts over the runner's check scene, and over a scene "Case" that a test builds on a bare canvas.
struct PlayRunner : testing::Test {
    // Leaves printed as it is, so the output of several runs adds up; a test that compares runs
    // has to empty it in between.
    RunResult Run(std::string_view source) {
        const Script script = ParseScript(source);
        EXPECT_TRUE(script.errors.empty()) << source;
        Runner runner({.share = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "share",
                       .seed = seed,
                       .shots = shots,
                       .registerTestScenes =
                           [this] {
                               RegisterTestScenes();
                               // build is read only when the scene loads, and gets a new canvas
                               // each time. Capturing the fixture is sound because the runner is
                               // local to this call and the fixture outlives it.
                               World::RegisterScene("Case", [this] { build(Canvas("Canvas")); });
                           },
                       .out = &printed});
        return runner.Run(script);
    }

    // sortOrder stacks whole canvases: one at -1 lies under those at the usual 0.
    static Object& Canvas(const char* name, int sortOrder = 0) {
        Object& canvas = Object::Create(name);
        canvas.Add<UiRect>();
        canvas.Add<ostras::Canvas>().sortOrder = sortOrder;
        return canvas;
    }
    // The area is measured from the parent's corner, not the screen's: a box at 20,20 in a parent
    // at 100,100 stands at 120,120. Its plain image is opaque and hides what is drawn before it.
    static Object& Box(const char* name, Object& parent, Rect area) {
        Object& box = Object::Create(name, &parent);
        box.Add<UiRect>().Place({0.0f, 0.0f}, area.Size(), {0.0f, 0.0f}, area.Position());
        box.Add<Image>();
        return box;
    }
    static Object& AddButton(const char* name, Object& parent, Rect area) {
        Object& button = Box(name, parent, area);
        button.Add<Button>();
        return button;
    }
    static Text& Label(const char* name, Object& parent, Rect area, std::string_view says) {
        Object& object = Object::Create(name, &parent);
        object.Add<UiRect>().Place({0.0f, 0.0f}, area.Size(), {0.0f, 0.0f}, area.Position());
        Text& text = object.Add<Text>();
        // Without wrapping, a long text stays on one line and runs out of its box, as in the
        // clipped and cut short cases below.
        text.style.wrap = false;
        text.SetText(says);
        return text;
    }

    std::function<void(Object& canvas)> build = [](Object&) {};
    uint64_t seed = ServiceSet::DEFAULT_SEED;
    // Only the picture test sets this. Without a folder, look still judges the screen.
    std::filesystem::path shots;
    std::ostringstream printed;
};

// The script argument only labels the output, so a caller may pass the name of its case instead.
void ExpectFailure(const RunResult& result, int line, std::string_view says, std::string_view script) {
    EXPECT_FALSE(result.passed) << script;
    EXPECT_EQ(result.line, line) << script << "\n" << result.Describe("script");
    EXPECT_NE(result.message.find(says), std::string::npos) << script << "\n" << result.Describe("script");
}

TEST_F(PlayRunner, WorksTheCheckSceneWithRealTouchesAndKeys) {
    // Count is reached by its name, by the text on it and by its path. The hold of half a second
    // counts as one press, which makes 3.
    const RunResult result =
        Run("scene RunnerCheck\n"
            "tap Count\n"
            "tap \"Count\"\n"
            "hold Counter/Count 0.5\n"
            "expect \"Taps: 3\"\n"
            "key Escape\n"
            "until \"Here at last\" 2\n"
            "print ui\n");
    EXPECT_TRUE(result.passed) << result.Describe("script");
    const std::string ui = printed.str();
    EXPECT_NE(ui.find("scene RunnerCheck\n"), std::string::npos) << ui;
    // Searched only up to the position, so moving the panel would not break this, while a changed
    // name or parent would.
    EXPECT_NE(ui.find("Button  Canvas/Panel/Counter/Count  at "), std::string::npos) << ui;
    EXPECT_NE(ui.find("Button  Canvas/Panel/Locked  at "), std::string::npos) << ui;
    EXPECT_NE(ui.find("disabled\n"), std::string::npos) << ui;
    EXPECT_NE(ui.find("Text  Canvas/Panel/Counter/Taps  \"Taps: 3\"\n"), std::string::npos) << ui;
}

TEST_F(PlayRunner, StopsAtTheFirstCommandThatFailsAndSaysWhy) {
    struct Case {
        const char* script;
        int line;
        const char* says;
    };
    for (const auto& [script, line, says] : {
             Case{"expect \"Taps: 5\"\nexpect \"Taps: 0\"", 2, "there is no \"Taps: 5\" on screen"},
             {"expect no \"Runner check\"", 2, "\"Runner check\" shows: Canvas/Panel/Title"},
             {"tap Hidden", 2, "Hidden (Canvas/Panel/HiddenRow/Hidden) is covered by Canvas/Panel/HiddenRow/Cover"},
             {"tap \"Hidden\"", 2,
              "\"Hidden\" (Canvas/Panel/HiddenRow/Hidden/Label) is hidden behind Canvas/Panel/HiddenRow/Cover"},
             {"tap Locked", 2, "Locked (Canvas/Panel/Locked) is disabled (Button Canvas/Panel/Locked)"},
             {"tap Title", 2, "Title (Canvas/Panel/Title) is no control"},
             {"tap Label", 2, "Label matches 4 things on screen: Canvas/Panel/Counter/Count/Label, "},
             {"tap Nothing", 2, "there is no Nothing on screen"},
             {"tap Late", 2, "there is no Late on screen"},
             {"tap Count\ntap Break\ntap Count", 3, "the game logged an error: [RunnerCheck] Broken on purpose"},
             {"until \"Here at last\" 0.5", 2, "\"Here at last\" did not show within 0.5 s"},
             {"until scene Elsewhere 1", 2, "there is no scene Elsewhere"},
             {"scene Elsewhere", 2, "there is no scene Elsewhere"},
             {"expect log \"never said\"", 2, "no line of the log says \"never said\""},
             {"tap Break\nexpect log \"Broken on purpose\"\nexpect log \"Broken on purpose\" 2", 4,
              "1 lines of the log say \"Broken on purpose\", not 2"},
             {"type Count \"hello\"", 2, "Count took no keyboard"},
             {"launch", 2, "the game is running already"},
             {"quit\nwait 1", 3, "the game is not running: it closed at line 2"},
             {"tap \"Close the game\"\nexpect \"Runner check\"", 3, "the game is not running: it closed at line 2"},
         }) {
        ExpectFailure(Run(std::string("scene RunnerCheck\n") + script), line, says, script);
    }
}

TEST_F(PlayRunner, AFailureShowsTheLineAndWhatIsOnScreen) {
    const RunResult result = Run("scene RunnerCheck\n\nexpect   \"Gold\"   # none here\n");
    EXPECT_EQ(result.Describe("checks.play"),
              "checks.play:3: there is no \"Gold\" on screen\n"
              "    3 | expect   \"Gold\"\n"
              "on screen, in scene RunnerCheck:\n"
              "  \"Runner check\"  Canvas/Panel/Title\n"
              "  \"Count\"  Canvas/Panel/Counter/Count/Label\n"
              "  \"Taps: 0\"  Canvas/Panel/Counter/Taps\n"
              "  \"Locked\"  Canvas/Panel/Locked/Label\n"
              "  \"Break\"  Canvas/Panel/Break/Label\n"
              "  \"Close the game\"  Canvas/Panel/Close/Label\n");
}

TEST_F(PlayRunner, AnErrorThatTheScriptExpectsIsNoFailure) {
    // The expect log line accounts for the error, though it comes after the tap that raised it.
    // Without such a line the same tap fails, as in the cases above.
    EXPECT_TRUE(Run("scene RunnerCheck\ntap Break\nexpect log \"Broken on purpose\"").passed);
}

TEST_F(PlayRunner, QuitAndLaunchStartTheGameAfreshInTheSameProcess) {
    // After the launch nothing of the check scene shows until the script loads it again, and its
    // count is back at 0. A game closed by its own button can be launched again just as after a
    // quit.
    const RunResult result =
        Run("scene RunnerCheck\n"
            "tap Count\n"
            "expect \"Taps: 1\"\n"
            "quit\n"
            "launch\n"
            "expect no \"Taps\"\n"
            "scene RunnerCheck\n"
            "expect \"Taps: 0\"\n"
            "tap \"Close the game\"\n"
            "launch\n"
            "scene RunnerCheck\n");
    EXPECT_TRUE(result.passed) << result.Describe("script");
}

TEST_F(PlayRunner, ATargetIsFoundByTextNameOrPathAmongWhatShows) {
    build = [](Object& canvas) {
        // Both boxes hold a button named Buy, so the name alone is ambiguous and the path has to
        // tell them apart.
        Object& left = Box("Left", canvas, {100.0f, 100.0f, 300.0f, 200.0f});
        Object& right = Box("Right", canvas, {500.0f, 100.0f, 300.0f, 200.0f});
        AddButton("Buy", left, {20.0f, 20.0f, 120.0f, 60.0f});
        AddButton("Buy", right, {20.0f, 20.0f, 120.0f, 60.0f});
        Label("Price", left, {20.0f, 100.0f, 200.0f, 30.0f}, "Gold 120");
        Label("Offer", right, {20.0f, 100.0f, 200.0f, 30.0f}, "Gold 1200");
        // Faded out, behind an opaque window, and scrolled out of its clip: none of these shows.
        Object& faded = Box("Faded", canvas, {900.0f, 100.0f, 100.0f, 100.0f});
        // The group on the parent fades the label inside it, which has no opacity setting of its
        // own here.
        faded.Add<OpacityGroup>().opacity = 0.0f;
        Label("Ghost", faded, {0.0f, 0.0f, 100.0f, 30.0f}, "Boo");
        // Made before the window, so the window is drawn over it. Its 100 to 300 across and 400 to
        // 430 down lie wholly within the window's 50 to 450 and 380 to 480.
        Label("Behind", canvas, {100.0f, 400.0f, 200.0f, 30.0f}, "Under the window");
        Box("Window", canvas, {50.0f, 380.0f, 400.0f, 100.0f});
        Object& list = Box("List", canvas, {900.0f, 400.0f, 200.0f, 100.0f});
        list.Get<UiRect>()->clipChildren = true;
        // Starts 300 down in a list only 100 high, so the clip leaves nothing of it.
        Label("Away", list, {0.0f, 300.0f, 200.0f, 30.0f}, "Scrolled away");
    };
    // "Gold 120" is also a part of "Gold 1200", and expect is content with more than one match. A
    // tap needs a single target, as the cases below show. A path may end in a quoted text.
    EXPECT_TRUE(Run("scene Case\n"
                    "tap Left/Buy\n"
                    "tap Right/Buy\n"
                    "expect \"Gold 120\"\n"
                    "expect Left/\"Gold\"\n"
                    "expect Right/\"Gold 1200\"\n"
                    "expect no Left/Offer\n")
                    .passed);
    struct Case {
        const char* script;
        const char* says;
    };
    for (const auto& [script, says] : {
             Case{"tap Buy", "Buy matches 2 things on screen: Canvas/Left/Buy, Canvas/Right/Buy"},
             {"expect \"Gold 1\"", ""},
             {"tap \"Gold\"", "\"Gold\" matches 2 things on screen"},
             {"expect \"Boo\"", "\"Boo\" (Canvas/Faded/Ghost) is faded out"},
             {"expect \"Under the window\"", "(Canvas/Behind) is hidden behind Canvas/Window"},
             {"expect \"Scrolled away\"", "(Canvas/List/Away) is scrolled out of view"},
             {"expect Right/Price", "there is no Right/Price on screen"},
         }) {
        const RunResult result = Run(std::string("scene Case\n") + script);
        // A case without a message is one that must pass: "Gold 1" is a part of both prices.
        if (!*says) {
            EXPECT_TRUE(result.passed) << script << ": a part of a text is enough";
            continue;
        }
        ExpectFailure(result, 2, says, script);
    }
}

TEST_F(PlayRunner, ATouchScrollsItsTargetIntoViewFirst) {
    build = [](Object& canvas) {
        Object& list = Box("List", canvas, {400.0f, 100.0f, 400.0f, 300.0f});
        auto& scroll = list.Add<ScrollView>();
        Object& rows = Object::Create("Rows", &list);
        rows.Add<UiRect>().Place({0.0f, 0.0f}, {400.0f, 0.0f}, {0.0f, 0.0f});
        // The rows are placed with a height of 0 and grow to fit the stack: 20 rows of 60 make
        // 1200, of which the list's 300 shows five at a time.
        rows.Get<UiRect>()->fitHeight = true;
        rows.Add<Stack>().spacing = 0.0f;
        scroll.content = rows.Get<UiRect>();
        // Lies below the list, which ends at 400, so it stays in view however far the rows scroll.
        Text& tapped = Label("Tapped", canvas, {400.0f, 450.0f, 400.0f, 30.0f}, "none");
        for (int i = 0; i < 20; ++i) {
            Object& row = Object::Create(fmt::format("Row{}", i), &rows);
            row.Add<UiRect>().Size({400.0f, 60.0f});
            row.Add<Image>();
            // The number is copied, because the loop has moved on by the time of a tap. tapped
            // refers to the text object in the scene, so it stays good after this function
            // returns.
            row.Add<Button>().OnClick.Subscribe(&scroll, [&tapped, i] { tapped.SetText(fmt::format("row {}", i)); });
            Label("Label", row, {0.0f, 0.0f, 400.0f, 60.0f}, fmt::format("Row {}", i));
        }
    };
    // Row 15 starts at 900, well past the 300 in view, so the tap has to scroll down to it, which
    // pushes Row 0 out. Row2 then needs a scroll back up.
    const RunResult result =
        Run("scene Case\n"
            "expect no \"Row 15\"\n"
            "tap \"Row 15\"\n"
            "expect \"row 15\"\n"
            "expect no \"Row 0\"\n"
            "tap Row2\n"
            "expect \"row 2\"\n"
            "expect \"Row 2\"\n");
    EXPECT_TRUE(result.passed) << result.Describe("script");
}

/// Says where a stick points, in whole tenths, for a script to expect.
class StickReadout : public Component {
public:
    Ref<MobileJoystick> stick;
    Ref<Text> says;

private:
    // Does nothing until both references are set. Rounding to tenths keeps a small error in the
    // direction out of the text.
    void Update() override {
        if (!stick || !says) return;
        const Vec2 direction = stick->Direction();
        // Adding 0 turns a negative zero into zero.
        says->SetText(fmt::format("x {:.1f} y {:.1f} {}", direction.x + 0.0f, direction.y + 0.0f,
                                  stick->Held() ? "held" : "free"));
    }
};

TEST_F(PlayRunner, TheStickStaysLeanedUntilTheNextStickAndLiftsAtZero) {
    build = [](Object& canvas) {
        Object& pad = Box("Pad", canvas, {100.0f, 400.0f, 200.0f, 200.0f});
        auto& stick = pad.Add<MobileJoystick>();
        stick.maxRadius = 80.0f;
        auto& readout = canvas.Add<StickReadout>();
        readout.stick = stick;
        readout.says = Label("Says", canvas, {500.0f, 100.0f, 400.0f, 40.0f}, "");
    };
    // The lean lasts through the wait, and the next stick line changes it without a release
    // between them. -0.5 and 0.5 make a lean of about 0.71, less than a full one, so it comes back
    // as given. At 0 0 the finger lifts and the stick reads free.
    const RunResult result =
        Run("scene Case\n"
            "stick 1 0\n"
            "wait 0.5\n"
            "expect \"x 1.0 y 0.0 held\"\n"
            "stick -0.5 0.5\n"
            "expect \"x -0.5 y 0.5 held\"\n"
            "stick 0 0\n"
            "expect \"x 0.0 y 0.0 free\"\n");
    EXPECT_TRUE(result.passed) << result.Describe("script");
}

TEST_F(PlayRunner, TypingGoesIntoTheFieldTappedAndEveryKindOfControlCanBeDisabled) {
    build = [](Object& canvas) {
        Object& box = Box("Name", canvas, {100.0f, 100.0f, 300.0f, 56.0f});
        auto& field = box.Add<InputField>();
        // The field shows what is typed in this label, where the script can check it like other
        // text.
        field.text = &Label("Shown", box, {8.0f, 8.0f, 284.0f, 40.0f}, "");
        Object& off = Box("Off", canvas, {100.0f, 200.0f, 300.0f, 56.0f});
        off.Add<InputField>().interactable = false;
        Box("Switch", canvas, {100.0f, 300.0f, 56.0f, 56.0f}).Add<Toggle>().interactable = false;
        Box("Volume", canvas, {100.0f, 400.0f, 300.0f, 56.0f}).Add<Slider>().interactable = false;
    };
    // Typing adds to what the field holds: "Ada" and then " Brave" read "Ada Brave".
    const RunResult typed = Run("scene Case\ntype Name \"Ada\"\ntype Name \" Brave\"\nexpect \"Ada Brave\"\n");
    EXPECT_TRUE(typed.passed) << typed.Describe("script");
    // These are an input field, a toggle and a slider; the check scene's Locked covers the button.
    for (const char* name : {"Off", "Switch", "Volume"}) {
        const RunResult result = Run(fmt::format("scene Case\ntap {}", name));
        ExpectFailure(result, 2, "is disabled", name);
    }
}

TEST_F(PlayRunner, LookPassesASoundScreen) {
    build = [](Object& canvas) {
        Object& window = Box("Window", canvas, {340.0f, 160.0f, 600.0f, 400.0f});
        Label("Title", window, {24.0f, 24.0f, 400.0f, 40.0f}, "Settings");
        // 56 × 56 is above the 44 asked for a finger, and 528 + 56 = 584 stays within the window's
        // 600.
        AddButton("Close", window, {528.0f, 16.0f, 56.0f, 56.0f});
        // A button's own label lies on top of it without counting as an overlap.
        Label("Label", *window.Find("Close"), {0.0f, 0.0f, 56.0f, 56.0f}, "×");
        AddButton("Save", window, {24.0f, 320.0f, 200.0f, 56.0f});
        // A screen behind a dimmed window, and a faded panel, are not judged.
        Object& under = Canvas("Under", -1);
        // At 20 × 20 this would be reported if its canvas were judged.
        AddButton("Tiny", under, {10.0f, 10.0f, 20.0f, 20.0f});
        Box("Dim", canvas, {0.0f, 0.0f, 1280.0f, 720.0f}).Get<Image>()->color = BLACK.WithAlpha(0.6f);
        // The dimmer was made after the window and would lie over it. As the first sibling it is
        // drawn before the window, yet still above the canvas at -1.
        canvas.Find("Dim")->SetSiblingIndex(0);
        Object& faded = Box("Faded", canvas, {0.0f, 600.0f, 100.0f, 100.0f});
        faded.Add<OpacityGroup>().opacity = 0.0f;
        AddButton("Gone", faded, {0.0f, 0.0f, 10.0f, 10.0f});
    };
    const RunResult result = Run("scene Case\nlook settings\n");
    EXPECT_TRUE(result.passed) << result.Describe("script");
}

TEST_F(PlayRunner, LookFindsWhatAPlayerWouldSeeIsWrong) {
    struct Case {
        const char* name;
        std::function<void(Object&)> build;
        const char* says;
    };
    // Each entry builds one fault and gives the words that must report it. The screen is 1280 ×
    // 720: a button at 1300 is wholly outside, while one at 1250 and 60 wide ends at 1310 and is
    // partly outside. In the first entry it is the height of 30 that falls under 44.
    const Case cases[] = {
        {"small", [](Object& c) { AddButton("Mini", c, {100.0f, 100.0f, 44.0f, 30.0f}); },
         "Button Canvas/Mini at 100,100 is 44×30: under 44 px for a finger"},
        {"off screen", [](Object& c) { AddButton("Far", c, {1300.0f, 100.0f, 60.0f, 60.0f}); },
         "Button Canvas/Far at 1300,100 is off the screen"},
        {"partly off", [](Object& c) { AddButton("Edge", c, {1250.0f, 100.0f, 60.0f, 60.0f}); },
         "Button Canvas/Edge at 1250,100 is partly off the screen"},
        {"overlapped",
         [](Object& c) {
             AddButton("Play", c, {100.0f, 100.0f, 200.0f, 60.0f});
             // Made after the button, so it lies on top, and covers the button's last 20: one
             // starts at 280, the other ends at 300.
             Box("Badge", c, {280.0f, 90.0f, 30.0f, 30.0f});
         },
         "Button Canvas/Play at 100,100 is overlapped by Canvas/Badge"},
        {"text over",
         [](Object& c) {
             AddButton("Play", c, {100.0f, 100.0f, 200.0f, 60.0f});
             Label("Hint", c, {150.0f, 120.0f, 200.0f, 30.0f}, "Tap to play");
         },
         "Button Canvas/Play at 100,100 is overlapped by \"Tap to play\" (Canvas/Hint)"},
        {"texts",
         [](Object& c) {
             // The two boxes share 140 to 400 across and 110 to 130 down, with nothing drawn
             // between them.
             Label("Name", c, {100.0f, 100.0f, 300.0f, 30.0f}, "Brightblade");
             Label("Level", c, {140.0f, 110.0f, 300.0f, 30.0f}, "Level 12");
         },
         "\"Brightblade\" (Canvas/Name) and \"Level 12\" (Canvas/Level) overlap"},
        {"clipped",
         [](Object& c) { Label("Long", c, {100.0f, 100.0f, 60.0f, 30.0f}, "A text far too long for its box"); },
         "\"A text far too long for its box\" (Canvas/Long) does not fit its box: it is clipped"},
        {"cut short",
         [](Object& c) {
             // An ellipsis does not excuse a text that is too long; only the wording of the report
             // changes.
             Label("Long", c, {100.0f, 100.0f, 60.0f, 30.0f}, "A text far too long for its box").style.overflow =
                 TextOverflow::Ellipsis;
         },
         "does not fit its box: it is cut short"},
        {"text off", [](Object& c) { Label("Out", c, {1240.0f, 100.0f, 200.0f, 30.0f}, "Outside"); },
         "\"Outside\" (Canvas/Out) runs off the screen"},
    };
    for (const Case& fault : cases) {
        // Takes effect when the script in the next line loads the scene. The script is the same
        // for each entry, so the entry's name labels a failure.
        build = fault.build;
        ExpectFailure(Run("scene Case\nlook shot"), 2, fault.says, fault.name);
    }
}

TEST_F(PlayRunner, TextsOverlapOnlyWhereNothingOpaqueLiesBetweenThem) {
    build = [](Object& canvas) {
        Label("Back", canvas, {100.0f, 100.0f, 300.0f, 30.0f}, "Behind the window");
        Object& window = Box("Window", canvas, {120.0f, 90.0f, 400.0f, 300.0f});
        // On screen this starts at 130,105 and so runs right across the text behind. The opaque
        // window between the two is what keeps look from reporting them.
        Label("Front", window, {10.0f, 15.0f, 300.0f, 30.0f}, "On the window");
    };
    const RunResult result = Run("scene Case\nlook window\n");
    EXPECT_TRUE(result.passed) << result.Describe("script");
}

TEST_F(PlayRunner, TheNumbersBlowsThrowUpMayCrossOtherTexts) {
    build = [](Object& canvas) {
        Label("Name", canvas, {100.0f, 100.0f, 300.0f, 30.0f}, "Brightblade");
        Text& number = Label("Blow", canvas, {140.0f, 110.0f, 100.0f, 30.0f}, "1,284");
        // This component sets the number apart; without it, this would be one more plain text
        // crossing the name.
        number.Owner().Add<DamagePopup>();
        Label("Other", canvas, {150.0f, 105.0f, 100.0f, 30.0f}, "88");
    };
    // The pair reported is the name and the plain "88", so the exemption holds for the number
    // alone and not for what lies near it.
    ExpectFailure(Run("scene Case\nlook blows"), 2, "\"Brightblade\" (Canvas/Name) and \"88\" (Canvas/Other) overlap",
                  "a plain text still may not");
}

/// Shows a draw of the game's random numbers, and the game seconds on its clock since it started.
class ClockFace : public Component {
public:
    Ref<Text> draw;
    Ref<Text> elapsed;

private:
    // Notes the clock once, as the base for the elapsed time. At one decimal, a frame of 1/60 s
    // since the fixed date would still read as 0.0.
    void OnStart() override {
        _start = Services::Clock().UtcNow();
        if (draw)
            draw->SetText(fmt::format("draw {}, {:.1f} s from the fixed date", Services::Random().Int(0, 1'000'000'000),
                                      _start - SteppedClock::START));
    }
    void Update() override {
        // Four decimals give away a single frame too many: 1.0167 in place of 1.0000.
        if (elapsed) elapsed->SetText(fmt::format("{:.4f} s", Services::Clock().UtcNow() - _start));
    }

    double _start = 0.0;
};

TEST_F(PlayRunner, TheGameRunsOnASteppedClockFromAFixedDateWithTheSeedGiven) {
    build = [](Object& canvas) {
        auto& face = canvas.Add<ClockFace>();
        face.draw = &Label("Draw", canvas, {100.0f, 100.0f, 400.0f, 30.0f}, "");
        face.elapsed = &Label("Elapsed", canvas, {100.0f, 200.0f, 400.0f, 30.0f}, "");
    };
    // Sets the seed and empties the print before the run, then returns the text of the draw from
    // its opening quote to the end of that line, or nothing when no draw was printed.
    auto drawn = [&](uint64_t seeded) {
        seed = seeded;
        printed.str("");
        const RunResult result =
            Run("scene Case\nexpect \", 0.0 s from the fixed date\"\nwait 1\nexpect \"1.0000 s\"\nwait 0.5\nexpect "
                "\"1.5000 s\"\nprint ui");
        EXPECT_TRUE(result.passed) << result.Describe("script");
        const std::string ui = printed.str();
        const size_t at = ui.find("\"draw ");
        return at == std::string::npos ? std::string() : ui.substr(at, ui.find('\n', at) - at);
    };
    const std::string first = drawn(7);
    // Needed for the comparison below, since two runs without a draw would be equal as well.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(drawn(7), first) << "the same seed gives the same run";
    EXPECT_NE(drawn(8), first);
}

TEST_F(PlayRunner, WithAFolderForPicturesALookWritesWhatTheScreenShows) {
    build = [](Object& canvas) {
        Box("Backdrop", canvas, {0.0f, 0.0f, 1280.0f, 720.0f}).Get<Image>()->color = Color::Hex(0x204060);
        Box("Red", canvas, {100.0f, 100.0f, 200.0f, 100.0f}).Get<Image>()->color = Color::Hex(0xff0000);
    };
    // The process id keeps test programs that run at the same time out of each other's folder.
    shots = std::filesystem::path(testing::TempDir()) / fmt::format("ostras-shots-{}", getpid());
    const RunResult result = Run("scene Case\nlook front\n");
    // Only this message skips the test; another failure still counts as one.
    if (!result.passed && result.message.find("GL did not start") != std::string::npos)
        GTEST_SKIP() << "no GL here: " << result.message;
    ASSERT_TRUE(result.passed) << result.Describe("script");

    // The picture takes its name from the word after look.
    SDL_Surface* read = IMG_Load((shots / "front.png").string().c_str());
    ASSERT_NE(read, nullptr) << IMG_GetError();
    // Puts the bytes in the order red, green, blue, alpha whatever format the file loads in, which
    // the pixel reader below relies on.
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the result is checked, so it is released even when the conversion fails.
    SDL_FreeSurface(read);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->w, 1280);
    EXPECT_EQ(picture->h, 720);
    auto pixel = [&](int x, int y) {
        // Rows are pitch bytes apart, which can be more than 4 × the width, so the row offset must
        // not be worked out from the width.
        const auto* row = static_cast<const uint8_t*>(picture->pixels) + static_cast<ptrdiff_t>(y) * picture->pitch;
        return fmt::format("{:02x}{:02x}{:02x}", row[x * 4], row[x * 4 + 1], row[x * 4 + 2]);
    };
    // Red covers 100 to 300 across and 100 to 200 down, so 200,150 is its middle, while 600,500 is
    // backdrop. One unit on the canvas is one pixel of the picture, counted from the top left.
    EXPECT_EQ(pixel(200, 150), "ff0000");
    EXPECT_EQ(pixel(600, 500), "204060");
    SDL_FreeSurface(picture);
    std::filesystem::remove_all(shots);
}

TEST(PlaySteps, SecondsBecomeFramesAtSixtyASecondToTheNearest) {
    struct Case {
        double seconds;
        long steps;
    };
    // 0.01 s is 0.6 of a frame and rounds up to 1; 0.005 s is 0.3 and rounds to none. The huge
    // value stops at 60,000,000,000 steps, a billion seconds' worth, because converting a double
    // too large for long is undefined behaviour.
    for (auto [seconds, steps] : {Case{1.0, 60}, {0.5, 30}, {0.01, 1}, {0.005, 0}, {1.0e300, 60'000'000'000L}})
        EXPECT_EQ(StepsIn(seconds), steps) << seconds;
}

} // namespace
} // namespace ostras::playtest
