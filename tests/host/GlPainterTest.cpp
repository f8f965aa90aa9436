/*
 * Checks the OpenGL painter by drawing lists of boxes, icons and text into an off-screen frame and
 * reading the pixels back. A suite-wide fixture opens one GL context, writes a small icon set to a
 * temporary folder and shares one painter and one set of fonts between its tests; where no context
 * opens, those tests are skipped. The tests fill a DrawList, hand it to Paint, then compare single
 * pixels with expected colours or look at the painter's count of boxes and draw calls. The last
 * one composes a whole inventory window and also saves it as a PNG to look at. The no-display test
 * comes first, because it needs a process in which video has not started yet.
 */
#include "host/gl/GlPainter.h"

#include <deque>
#include <fstream>

#include <GLES3/gl3.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "base/Log.h"
#include "engine/ui/paint/TextLayout.h"
#include "host/gl/GlContext.h"

namespace ostras {
namespace {

// Plain shapes in the icon set's manner: one white silhouette on a 512 square.
constexpr std::pair<const char*, const char*> ICONS[] = {
    {"square", R"(<rect x="0" y="0" width="512" height="512"/>)"},
    {"gem", R"(<path d="M128 64h256l96 128-224 272L32 192z"/>)"},
    {"broadsword",
     R"(<path d="M430 32l50 0 0 50-190 230 40 40-30 30-40-40-110 110 10 40-30 30-40-60-60-40 30-30 40 10 110-110-40-40 30-30 40 40z"/>)"},
    {"helm",
     R"(<path d="M256 40c-110 0-180 90-180 200v160l70 70h220l70-70V240c0-110-70-200-180-200zM140 220h232v50H140z" fill-rule="evenodd"/>)"},
    {"armor", R"(<path d="M120 60l80 40h112l80-40 80 80-50 90v200l-80 40H190l-80-40V230L60 140z"/>)"},
    {"boots", R"(<path d="M90 40h130v300l120 60v70H90zM292 40h130v390h-60l-70-40z"/>)"},
    {"bracelet",
     R"(<path d="M256 80c-100 0-180 80-180 176s80 176 180 176 180-80 180-176S356 80 256 80zm0 70c60 0 110 48 110 106s-50 106-110 106-110-48-110-106 50-106 110-106z"/>)"},
    {"ring",
     R"(<path d="M256 140c-130 0-210 60-210 120s80 120 210 120 210-60 210-120-80-120-210-120zm0 60c90 0 140 30 140 60s-50 60-140 60-140-30-140-60 50-60 140-60z"/>)"},
    {"swirl",
     R"(<path d="M300 60c110 0 170 80 150 170-20 80-110 110-170 70-50-30-40-110 20-110 40 0 50 50 20 60 50 10 80-60 20-90-80-40-180 20-190 110-10 90 40 150 40 150L100 470l-40-30 100-150C110 150 190 60 300 60z"/>)"},
    {"chest", R"(<path d="M100 120h312l40 100v220H60V220zM230 250h52v80h-52z" fill-rule="evenodd"/>)"},
    {"anvil", R"(<path d="M40 140h330c60 0 100 30 100 70h-120l-40 60 40 100h60v50H100v-50h60l40-100-60-60H40z"/>)"},
};

// The batching test and the inventory window draw with these colours, and the pixel checks of the
// window compare against the same constants, so changing a shade here moves both the picture and
// what is expected of it.
struct Theme {
    static constexpr Color BACKDROP = Color::Hex(0x0b0d14);
    static constexpr Color WINDOW_TOP = Color::Hex(0x181d2f);
    static constexpr Color WINDOW_BOTTOM = Color::Hex(0x10131f);
    static constexpr Color CARD = Color::Hex(0x1d2236);
    static constexpr Color LINE = Color::Hex(0x39405a);
    static constexpr Color TEXT = Color::Hex(0xece7da);
    static constexpr Color MUTED = Color::Hex(0x9aa1b5);
    static constexpr Color GOLD = Color::Hex(0xe8c877);
    static constexpr Color BUTTON_TOP = Color::Hex(0xf0cf7a);
    static constexpr Color BUTTON_BOTTOM = Color::Hex(0xc9962f);
    static constexpr Color INFO = Color::Hex(0x6fd3ff);
};

TEST(GlContext, NoDisplayIsOneClearError) {
    // The driver is read when video starts, so this comes before any other context in the process.
    ASSERT_EQ(setenv("SDL_VIDEODRIVER", "no-such-driver", 1), 0);
    // Recording starts before Open, so that the one line Open is expected to log lands in it.
    log::Recording log;
    std::unique_ptr<GlContext> context = GlContext::Open();
    // Put back before the checks: a failed ASSERT leaves the function at once, and the variable
    // would then still name a missing driver when the fixture below opens its real context.
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(context, nullptr);
    // An ASSERT rather than an EXPECT, since the lines after it index the first entry and must not
    // run on an empty list.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, log::Level::Error);
    EXPECT_TRUE(log.Contains("[Gl] No display")) << log.Lines()[0].text;
}

// Context, painter and fonts are raw static pointers owned by the suite: made once in
// SetUpTestSuite, shared by the tests, deleted in TearDownTestSuite. All three stay null when no
// context could be opened.
class GlPainterTest : public testing::Test {
protected:
    // Order matters: the context comes first, then the icon files, then the painter that is given
    // their folder. Without a context it returns early, leaving the painter and fonts null and the
    // cause in `reason`, which SetUp shows when it skips.
    static void SetUpTestSuite() {
        {
            // The inner block ends this recording before the painter and fonts are made, so it
            // takes in only what opening the context has to say.
            log::Recording quiet;
            context = GlContext::Open().release();
            if (!context) {
                reason = quiet.Lines().empty() ? "no GL" : quiet.Lines()[0].text;
                return;
            }
        }
        // Tests run side by side, each in its own process.
        root = std::filesystem::path(testing::TempDir()) / fmt::format("ostras-painter-{}", getpid());
        std::filesystem::create_directories(root / "icons");
        // Each body is wrapped into a complete SVG with a white fill, so that the tint given to an
        // icon's box decides the colour seen on screen.
        for (auto [name, body] : ICONS)
            std::ofstream(root / "icons" / (std::string(name) + ".svg"))
                << R"(<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512" fill="#ffffff">)"
                << body << "</svg>\n";
        painter = GlPainter::Create(root).release();
        fonts = TextFonts::Open().release();
    }

    // Also runs after an early return from the set-up, when the pointers are null and deleting
    // them does nothing. The context goes last, because GL objects can be released only while
    // their context still exists. The error code overload keeps a failed clean-up from throwing.
    static void TearDownTestSuite() {
        delete painter;
        delete fonts;
        delete context;
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    void SetUp() override {
        // The skip has to stand before the null checks: without a context the painter is null too,
        // and a machine without GL would report failures instead of skips.
        if (!context) GTEST_SKIP() << "no GL context here: " << reason;
        ASSERT_NE(painter, nullptr);
        ASSERT_NE(fonts, nullptr);
    }

    /// Draws a list on a cleared frame and reads it back.
    static std::vector<uint8_t> Paint(GlFrame& frame, const DrawList& list, Color clear = BLACK) {
        // Binding comes first, since glClear and the draw act on whichever framebuffer is bound.
        // The atlas is fetched at draw time, after the caller has laid out its labels.
        frame.Bind();
        glClearColor(clear.r, clear.g, clear.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        painter->Draw(list, fonts->Atlas(), frame.Width(), frame.Height());
        return frame.ReadPixels();
    }

    static inline GlContext* context = nullptr;
    static inline GlPainter* painter = nullptr;
    static inline TextFonts* fonts = nullptr;
    static inline std::filesystem::path root;
    static inline std::string reason;
};

struct Pixel {
    int r, g, b;
    // Compares channel by channel, so a large error in one is not averaged away by the others. The
    // expected colour is clamped and rounded to a byte: 0.5 becomes 128, and with the usual slack
    // of 6 a channel from 122 to 134 passes.
    bool Near(Color color, int slack = 6) const {
        auto channel = [](float value) { return static_cast<int>(std::lrint(Clamp01(value) * 255.0f)); };
        return std::abs(r - channel(color.r)) <= slack && std::abs(g - channel(color.g)) <= slack &&
               std::abs(b - channel(color.b)) <= slack;
    }
};

// Expects tightly packed RGBA rows with the top row first, and a point inside the frame, as
// nothing is clamped. In a frame 160 wide, (20, 20) starts at byte (20 * 160 + 20) * 4 = 12880.
// Alpha is left out.
Pixel At(const std::vector<uint8_t>& pixels, int width, int x, int y) {
    size_t at = (static_cast<size_t>(y) * width + x) * 4;
    return {pixels[at], pixels[at + 1], pixels[at + 2]};
}

// Lets a failed check print the colour it found.
std::ostream& operator<<(std::ostream& out, const Pixel& pixel) {
    return out << "(" << pixel.r << ", " << pixel.g << ", " << pixel.b << ")";
}

// Every box has a place of its own on the black frame, so each point in the table below answers
// for one feature alone.
TEST_F(GlPainterTest, DrawsEveryPartOfTheBox) {
    auto frame = GlFrame::Create(160, 120);
    ASSERT_TRUE(frame);
    Color red{1, 0, 0, 1};
    Color blue{0, 0, 1, 1};
    DrawList list;
    list.Add({.rect = {10, 10, 20, 20}, .color = red});
    // The corner's curve is centred on (52, 22). The middle of pixel (41, 11) lies 10.5 from it
    // both ways, about 14.8 away and so beyond the radius of 12: it must stay black.
    list.Add({.rect = {40, 10, 30, 30}, .radius = 12, .color = red});
    // The border lies inside the rectangle: it takes x from 80 up to 84, so 81 shows the border
    // and 95 the fill.
    list.Add({.rect = {80, 10, 30, 30}, .color = blue, .borderWidth = 4, .borderColor = red});
    // Forty rows from y = 10: rows 10 and 49 are the first and last. Their middles are half a row
    // from the ends, 1.25% of the way, about 3 levels of 255, which the slack of 6 allows.
    list.Add({.rect = {120, 10, 30, 40}, .color = WHITE, .color2 = BLACK, .gradient = Gradient::Vertical});
    // Half of 40 is 20, so the red ends at x = 30, between the two points looked at, 15 and 45.
    list.Add({.rect = {10, 60, 40, 10}, .color = red, .fill = FillMethod::Horizontal, .fillAmount = 0.5f});
    // The wipe starts at twelve o'clock and runs clockwise round (80, 80). A quarter covers the
    // upper right, where (90, 70) is; (70, 90) lies opposite, and (75, 62) just left of the start,
    // which would be red if the wipe ran the other way.
    list.Add({.rect = {60, 60, 40, 40}, .color = red, .fill = FillMethod::Radial, .fillAmount = 0.25f});
    // This fill rises from the bottom: a quarter of 40 rows leaves y from 90 to 100 red.
    list.Add({.rect = {110, 60, 10, 40}, .color = red, .fill = FillMethod::Vertical, .fillAmount = 0.25f});
    list.Add({.rect = {130, 60, 20, 20}, .color = WHITE, .opacity = 0.5f});
    // Clip and box overlap only in x 130 to 140 and y 90 to 115. The point (145, 100) is inside
    // the box but outside the clip, so blue there would mean the clip was ignored.
    list.PushClip({130, 90, 10, 30});
    list.Add({.rect = {125, 85, 30, 30}, .color = blue});
    list.PopClip();
    // The square icon fills its whole view box, so the middle of its rectangle must show the pure
    // tint, with no outline near.
    list.Add({.rect = {10, 80, 30, 30}, .color = Color{0, 1, 0, 1}, .texture = Texture::Icon(InternIcon("square"))});
    std::vector<uint8_t> pixels = Paint(*frame, list);

    struct Case {
        const char* what;
        int x, y;
        Color expected;
    };
    // The first entry spells out Case because that fixes the type of the whole list; the bare
    // braces after it could not be deduced by themselves.
    for (auto [what, x, y, expected] : {
             Case{"a plain box", 20, 20, red},
             {"outside it", 5, 5, BLACK},
             {"a rounded box's middle", 55, 25, red},
             {"past its rounded corner", 41, 11, BLACK},
             {"a border", 81, 25, red},
             {"inside the border", 95, 25, blue},
             {"a gradient's top", 135, 10, WHITE},
             {"a gradient's bottom", 135, 49, BLACK},
             {"a bar's filled half", 15, 65, red},
             {"a bar's empty half", 45, 65, BLACK},
             {"the first quarter of a wipe", 90, 70, red},
             {"the rest of a wipe", 70, 90, BLACK},
             {"a wipe before twelve o'clock", 75, 62, BLACK},
             {"the bottom of a rising fill", 115, 95, red},
             {"the top of a rising fill", 115, 65, BLACK},
             {"half opacity", 140, 70, Color{0.5f, 0.5f, 0.5f, 1}},
             {"inside a clip", 135, 100, blue},
             {"outside a clip", 145, 100, BLACK},
             {"a tinted icon", 25, 95, Color{0, 1, 0, 1}},
         })
        EXPECT_TRUE(At(pixels, 160, x, y).Near(expected)) << what << ": " << At(pixels, 160, x, y);

    // Corners are smoothed: on the curve a pixel is partly covered.
    Pixel edge = At(pixels, 160, 43, 13);
    // The middle of pixel (43, 13) is 8.5 from the curve's centre (52, 22) both ways, about 12.02
    // away against a radius of 12. Roughly half of it is covered, so its red must be neither
    // background nor full colour.
    EXPECT_TRUE(edge.r > 20 && edge.r < 235) << edge;
}

// Panels, icons and glyphs take turns in the list, so a single draw call shows that switching
// between these kinds does not break a batch.
TEST_F(GlPainterTest, BatchesWhatSharesItsPages) {
    auto frame = GlFrame::Create(320, 200);
    ASSERT_TRUE(frame);
    DrawList list;
    // A deque does not move its elements when it grows at the end, so a layout already handed to
    // the list stays where it is while later ones are added, and they all live until the last
    // Paint.
    std::deque<TextLayout> labels;
    for (int cell = 0; cell < 20; ++cell) {
        // Five cells to a row. Subtracting the column leaves 0, 5, 10 or 15, and times 9 that
        // makes rows 45 apart. Cell 7 is in column 2 and lands at x = 2 * 60 + 10 = 130, y = 5 * 9
        // + 10 = 55.
        Rect rect{static_cast<float>(cell % 5) * 60.0f + 10.0f, static_cast<float>(cell - cell % 5) * 9.0f + 10.0f, 50,
                  40};
        list.Add({.rect = rect, .radius = 8, .color = Theme::CARD, .borderWidth = 2, .borderColor = Theme::LINE});
        list.Add({.rect = {rect.x + 4, rect.y + 4, 24, 24}, .texture = Texture::Icon(InternIcon("gem"))});
        labels.emplace_back().Update(*fonts, fmt::format("×{}", cell), {.size = 14}, {UNBOUNDED, UNBOUNDED});
        list.AddText(labels.back(), {rect.x + 28, rect.y + 20}, {.color = Theme::TEXT});
    }
    Paint(*frame, list);
    // Panels and icons make 40 boxes, so passing 60 needs the text counted as well: ten labels of
    // two characters and ten of three add 50 glyphs.
    EXPECT_GT(painter->LastFrame().boxes, 60);
    EXPECT_EQ(painter->LastFrame().drawCalls, 1);

    // A clip of its own splits a batch; an icon that cannot be read is said once and drawn as nothing.
    log::Recording log;
    list.PushClip({0, 0, 100, 100});
    list.Add({.rect = {0, 0, 10, 10}, .texture = Texture::Icon(InternIcon("no-such-icon"))});
    list.Add({.rect = {0, 0, 10, 10}, .texture = Texture::Icon(InternIcon("../square"))});
    // The two icons above draw nothing, so this box gives the clipped batch something to show and
    // brings the count to two calls.
    list.Add({.rect = {0, 0, 10, 10}, .color = Theme::GOLD});
    list.PopClip();
    // Painted twice on purpose: a count of one message after two frames shows that the painter
    // remembers an icon it could not read instead of trying and complaining again each frame.
    Paint(*frame, list);
    Paint(*frame, list);
    EXPECT_EQ(painter->LastFrame().drawCalls, 2);
    EXPECT_EQ(log.Count("no-such-icon"), 1);
    EXPECT_EQ(log.Count("\"../square\" is no icon name"), 1);
}

/// The inventory window of the look's mock-up, built by hand, box by box.
class InventoryWindow {
public:
    // Both are held by reference and must outlive the window.
    InventoryWindow(TextFonts& fonts, DrawList& list) : _fonts(fonts), _list(list) {}

    // Adds everything from back to front, as later boxes cover earlier ones. Coordinates are
    // absolute pixels of a 1280 by 720 frame, and the points checked in the test below are taken
    // from them, so moving a part here means moving its point there.
    void Build() {
        _list.Add({.rect = {0, 0, 1280, 720},
                   .color = Color::Hex(0x161a28),
                   .color2 = Theme::BACKDROP,
                   .gradient = Gradient::Radial});
        Rect window{40, 32, 1200, 656};
        // The drop shadow is the window's own shape, moved 8 down and blurred. It has to be added
        // before the window, which then hides all but its soft rim.
        _list.Add({.rect = window.Translated({0, 8}), .radius = 24, .color = BLACK.WithAlpha(0.6f), .softness = 32});
        _list.Add({.rect = window,
                   .radius = 16,
                   .color = Theme::WINDOW_TOP,
                   .color2 = Theme::WINDOW_BOTTOM,
                   .gradient = Gradient::Vertical,
                   .borderWidth = 1.5f,
                   .borderColor = Theme::GOLD.WithAlpha(0.85f)});

        Icon("chest", {66, 58, 30, 30}, Theme::GOLD);
        Label("Inventory", {.face = FontFace::Title, .size = 28}, {105, 50, 300, 46}, Theme::GOLD,
              TextVerticalAlign::Middle);
        _list.Add({.rect = {1048, 53, 110, 40},
                   .radius = 10,
                   .color = Theme::CARD,
                   .borderWidth = 1,
                   .borderColor = Theme::LINE});
        Icon("gem", {1062, 63, 20, 20}, Theme::INFO);
        Label("12,500", {.face = FontFace::SemiBold, .size = 16}, {1090, 53, 60, 40}, Theme::TEXT,
              TextVerticalAlign::Middle);
        Button({1167, 49, 48, 48}, false);
        Label("×", {.face = FontFace::Bold, .size = 26, .align = TextAlign::Center}, {1167, 49, 48, 46}, Theme::TEXT,
              TextVerticalAlign::Middle);
        _list.Add({.rect = {66, 108, 1148, 1}, .color = Theme::LINE});

        const char* tabs[][2] = {{"Weapon", "broadsword"}, {"Helmet", "helm"},       {"Armor", "armor"},
                                 {"Boots", "boots"},       {"Bracelet", "bracelet"}, {"Ring", "ring"}};
        for (int tab = 0; tab < 6; ++tab) {
            // Tabs are 56 tall with a gap of 8, hence the step of 64. The sixth starts at 126 + 5
            // * 64 = 446 and ends at 502, clear of the Collection button at 615.
            Rect rect{65, 126.0f + static_cast<float>(tab) * 64.0f, 132, 56};
            bool chosen = tab == 0;
            Button(rect, chosen);
            // The chosen tab has a bright gold face, so its text and icon turn dark to stay
            // readable.
            Color ink = chosen ? Color::Hex(0x2a1d05) : Theme::TEXT;
            Icon(tabs[tab][1], {rect.x + 14, rect.y + 16, 24, 24}, chosen ? ink : Color::Hex(0xd8cfb8));
            Label(tabs[tab][0], {.face = FontFace::SemiBold, .size = 16}, {rect.x + 47, rect.y, 80, rect.height}, ink,
                  TextVerticalAlign::Middle);
        }
        Button({65, 615, 132, 48}, false);
        Label("Collection", {.face = FontFace::SemiBold, .size = 16, .align = TextAlign::Center}, {65, 615, 132, 48},
              Theme::TEXT, TextVerticalAlign::Middle);

        struct Cell {
            const char* grade;
            const char* icon;
            int count;
        };
        const Cell cells[] = {{"S1", "broadsword", 1},  {"A2", "swirl", 8},      {"A2", "bracelet", 2},
                              {"A1", "broadsword", 9},  {"B4", "gem", 3},        {"B4", "armor", 10},
                              {"B3", "swirl", 4},       {"B1", "ring", 11},      {"B1", "broadsword", 5},
                              {"C4", "gem", 12},        {"C3", "armor", 6},      {"C3", "swirl", 13},
                              {"C2", "ring", 7},        {"C1", "broadsword", 1}, {"D4", "gem", 8},
                              {"D4", "armor", 2},       {"D3", "swirl", 9},      {"D2", "ring", 3},
                              {"D2", "broadsword", 10}, {"D1", "gem", 4},        {"D1", "armor", 11}};
        for (int index = 0; index < 21; ++index) {
            // Six cells to a row, 96 wide with a gap of 8. Index 8 is in column 2 of row 1: x =
            // 221 + 2 * 104 = 429 and y = 126 + (8 - 2) / 6 * 104 = 230. The 21 cells end with a
            // row of three.
            Rect rect{221.0f + static_cast<float>(index % 6) * 104.0f,
                      126.0f + static_cast<float>(index - index % 6) / 6.0f * 104.0f, 96, 96};
            ItemCell(rect, cells[index].grade, cells[index].icon, cells[index].count, index == 1 ? "+5" : nullptr);
            // The selection ring is the cell grown by 4 on each side, which uses half of the gap
            // of 8 and so touches no neighbour. Its fill is clear to leave the cell visible, and
            // its radius of 14 is the cell's 10 plus those 4, which keeps the corners parallel.
            if (index == 1)
                _list.Add({.rect = rect.Inset(-4),
                           .radius = 14,
                           .color = CLEAR,
                           .borderWidth = 2,
                           .borderColor = Theme::GOLD});
        }

        const char* actions[] = {"Equip", "Reforge", "Upgrade"};
        for (int action = 0; action < 3; ++action) {
            // Three buttons of 112 with gaps of 8 end at 863 + 240 + 112 = 1215, the right edge of
            // the cards below.
            Rect rect{863.0f + static_cast<float>(action) * 120.0f, 126, 112, 48};
            bool chosen = action == 1;
            _list.Add({.rect = rect,
                       .radius = 10,
                       .color = Color::Hex(0x2e3554),
                       .color2 = Color::Hex(0x262c46),
                       .gradient = Gradient::Vertical,
                       .borderWidth = chosen ? 1.5f : 1.0f,
                       .borderColor = chosen ? Theme::GOLD : Theme::LINE});
            Label(actions[action], {.face = FontFace::SemiBold, .size = 16, .align = TextAlign::Center}, rect,
                  chosen ? Theme::GOLD : Theme::TEXT, TextVerticalAlign::Middle);
        }

        Card({863, 186, 352, 130});
        // A count of 0 leaves out the number in the corner.
        ItemCell({877, 200, 102, 102}, "A2", "swirl", 0, "+5");
        Label("Crystal Staff", {.face = FontFace::Title, .size = 28}, {996, 222, 210, 36}, Color::Hex(0xa98bff),
              TextVerticalAlign::Middle);
        Label("Divine · Staff", {.size = 14}, {996, 256, 210, 22}, Theme::MUTED, TextVerticalAlign::Middle);

        Card({863, 328, 352, 132});
        Label("Attack", {.size = 16}, {876, 338, 150, 28}, Theme::MUTED, TextVerticalAlign::Middle);
        // The colour tag is read as such because markup is switched on for this label; the other
        // labels leave it off.
        Label("+38.5% <color=#6be08f>→ +41.2%</color>",
              {.face = FontFace::SemiBold, .size = 16, .align = TextAlign::Right, .markup = true}, {1000, 338, 202, 28},
              Theme::TEXT, TextVerticalAlign::Middle);
        Label("Success rate", {.size = 16}, {876, 370, 150, 28}, Theme::MUTED, TextVerticalAlign::Middle);
        Label("65%", {.face = FontFace::SemiBold, .size = 16, .align = TextAlign::Right}, {1100, 370, 102, 28},
              Theme::TEXT, TextVerticalAlign::Middle);
        _list.Add({.rect = {876, 405, 326, 10},
                   .radius = 5,
                   .color = Color::Hex(0x07080d),
                   .borderWidth = 1,
                   .borderColor = Color::Hex(0x2a3048)});
        // The same rectangle as the dark track before it, so the two line up and the track shows
        // where the fill stops: 0.65 * 326 is about 212, which puts the end near x = 1088.
        _list.Add({.rect = {876, 405, 326, 10},
                   .radius = 5,
                   .color = Color::Hex(0xe0b24e),
                   .color2 = Color::Hex(0xc9962f),
                   .gradient = Gradient::Vertical,
                   .fill = FillMethod::Horizontal,
                   .fillAmount = 0.65f});
        Label("Reforge stones", {.size = 16}, {876, 424, 150, 28}, Theme::MUTED, TextVerticalAlign::Middle);
        Icon("anvil", {1090, 428, 20, 20}, Color::Hex(0xf09a3e));
        Label("125 / 1,750", {.face = FontFace::SemiBold, .size = 16, .align = TextAlign::Right}, {1112, 424, 90, 28},
              Theme::TEXT, TextVerticalAlign::Middle);

        Button({863, 607, 352, 55}, true);
        Label("Reforge", {.face = FontFace::SemiBold, .size = 17, .align = TextAlign::Center}, {863, 607, 352, 55},
              Color::Hex(0x2a1d05), TextVerticalAlign::Middle);
    }

private:
    // Lays the text out within the area's size and places it at the area's corner. The style is a
    // copy, and the `vertical` argument replaces whatever vertical alignment the caller had set in
    // it.
    void Label(std::string_view text, TextStyle style, Rect area, Color color,
               TextVerticalAlign vertical = TextVerticalAlign::Top) {
        style.verticalAlign = vertical;
        TextLayout& layout = _labels.emplace_back();
        layout.Update(_fonts, text, style, area.Size());
        _list.AddText(layout, area.Position(), {.color = color});
    }

    // The name must be one of the icons the fixture wrote; for another the painter logs an error
    // and draws nothing.
    void Icon(const char* name, Rect rect, Color tint) {
        _list.Add({.rect = rect, .color = tint, .texture = Texture::Icon(InternIcon(name))});
    }

    void Button(Rect rect, bool primary) {
        if (primary)
            _list.Add({.rect = rect,
                       .radius = 10,
                       .color = Theme::BUTTON_TOP,
                       .color2 = Theme::BUTTON_BOTTOM,
                       .gradient = Gradient::Vertical,
                       .borderWidth = 1,
                       .borderColor = Color::Hex(0xf7dc96)});
        else
            _list.Add({.rect = rect,
                       .radius = 10,
                       .color = Color::Hex(0x2e3554),
                       .color2 = Color::Hex(0x232943),
                       .gradient = Gradient::Vertical,
                       .borderWidth = 1,
                       .borderColor = Theme::LINE});
    }

    void Card(Rect rect) {
        _list.Add({.rect = rect,
                   .radius = 10,
                   .color = Theme::CARD,
                   .borderWidth = 1,
                   .borderColor = Theme::LINE.WithAlpha(0.5f)});
    }

    // The first letter of the grade picks the colour, and the digit is shown as text only. A
    // letter other than S, A, B or C gets the grey of the last branch. A null `plus` or a count of
    // 0 or less leaves that label out.
    void ItemCell(Rect rect, const char* grade, const char* icon, int count, const char* plus) {
        Color rarity = grade[0] == 'S'   ? Color::Hex(0xf2c94c)
                       : grade[0] == 'A' ? Color::Hex(0xa98bff)
                       : grade[0] == 'B' ? Color::Hex(0x52b8f5)
                       : grade[0] == 'C' ? Color::Hex(0xe6e2da)
                                         : Color::Hex(0x9298a8);
        // The lowest grade gets a fainter wash of its colour, so its cells recede beside the
        // others.
        float strength = grade[0] == 'D' ? 0.12f : 0.28f;
        _list.Add({.rect = rect,
                   .radius = 10,
                   .color = Lerp(Color::Hex(0x23263a), rarity, strength),
                   .color2 = Color::Hex(0x1f2230),
                   .gradient = Gradient::Radial,
                   .borderWidth = 2,
                   .borderColor = rarity});
        // The icon scales with the cell, about 55.7 in a cell of 96 and 59.2 in the larger one of
        // 102. It is centred and then lowered by 2, away from the labels along the top.
        float side = rect.width * 0.58f;
        Icon(icon, {rect.Center().x - side / 2, rect.Center().y - side / 2 + 2, side, side}, rarity);
        Label(grade, {.face = FontFace::Bold, .size = 14}, {rect.x + 9, rect.y + 5, 40, 20}, rarity);
        if (plus)
            Label(plus, {.face = FontFace::Bold, .size = 14, .align = TextAlign::Right},
                  {rect.Right() - 49, rect.y + 5, 40, 20}, Theme::TEXT);
        // The area starts 59 from the right edge and is 50 wide, so the number ends 9 from it, the
        // same margin that the grade has on the left.
        if (count > 0)
            Label(fmt::format("×{}", count), {.face = FontFace::Bold, .size = 14, .align = TextAlign::Right},
                  {rect.Right() - 59, rect.Bottom() - 25, 50, 20}, Theme::TEXT);
    }

    TextFonts& _fonts;
    DrawList& _list;
    // Owns the layouts that were passed to the list, so the window has to stay alive until the
    // list has been painted. A deque keeps earlier layouts in place as more are added.
    std::deque<TextLayout> _labels;
};

TEST_F(GlPainterTest, DrawsTheInventoryWindowOfTheMockUp) {
    auto frame = GlFrame::Create(1280, 720);
    ASSERT_TRUE(frame);
    DrawList list;
    InventoryWindow window(*fonts, list);
    window.Build();
    std::vector<uint8_t> pixels = Paint(*frame, list, Theme::BACKDROP);
    // Saved beside the fixture's own folder, not in it, so the picture is still there after the
    // suite has cleaned up.
    auto file = std::filesystem::path(testing::TempDir()) / "ostras-inventory.png";
    ASSERT_TRUE(frame->SavePng(file));
    std::cout << "the window is drawn in " << file.string() << "\n";
    EXPECT_LE(painter->LastFrame().drawCalls, 4);

    struct Case {
        const char* what;
        int x, y;
        Color expected;
        // Set per point: the gold edge is translucent and narrow, and the button and bar are
        // gradients, so those may stray further than the nearly flat window behind them.
        int slack;
    };
    // The bar is looked at near mid-height, so its expected colour is halfway between the two ends
    // of its gradient: red 0xe0 and 0xc9 meet at about 0xd5. Its points at x = 950 and 1180 lie on
    // either side of the fill's end near 1088.
    for (auto [what, x, y, expected, slack] : {
             Case{"the window's gold edge", 640, 32, Theme::GOLD, 40},
             {"the window under its title", 640, 60, Theme::WINDOW_TOP, 6},
             {"the window near its foot", 640, 680, Theme::WINDOW_BOTTOM, 6},
             {"the main button's top", 1039, 609, Theme::BUTTON_TOP, 16},
             {"the main button's foot", 880, 659, Theme::BUTTON_BOTTOM, 16},
             {"the bar's fill", 950, 410, Color::Hex(0xd5a43e), 24},
             {"the bar past its fill", 1180, 410, Color::Hex(0x07080d), 6},
         })
        EXPECT_TRUE(At(pixels, 1280, x, y).Near(expected, slack)) << what << ": " << At(pixels, 1280, x, y);

    // The title is gold letters on the window, and sharp: most of its inked pixels are fully inked.
    int inked = 0;
    int solid = 0;
    for (int y = 55; y < 92; ++y)
        for (int x = 105; x < 235; ++x) {
            Pixel pixel = At(pixels, 1280, x, y);
            // The window's red is 24 here and the gold's 232, so a value over 60 means that a
            // letter covers more than about a sixth of the pixel.
            inked += pixel.r > 60;
            solid += pixel.Near(Theme::GOLD, 24);
        }
    EXPECT_GT(inked, 600);
    // Doubling instead of dividing keeps the test for more than half exact in integers.
    EXPECT_GT(solid * 2, inked);
}

} // namespace
} // namespace ostras
