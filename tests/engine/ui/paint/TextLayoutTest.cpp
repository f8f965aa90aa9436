/*
 * Checks how text is broken into lines, measured, fitted, aligned, marked up and turned into
 * glyphs on whole pixels. The tests ask `TextFonts` for the width of a piece of text and build
 * boxes from it, so they hold for the fonts' real widths and need no fixed numbers.
 * `TextLayout::Update` does the work and the other calls read its latest result. The fonts are
 * opened once and shared by the fixture's tests; the last test opens its own from an empty folder
 * to see it fail.
 */
#include "engine/ui/paint/TextLayout.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "base/Log.h"

namespace ostras {
namespace {

class TextLayoutTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Takes the fonts over from the smart pointer, so `TearDownTestSuite` has to delete them.
        fonts = TextFonts::Open().release();
        ASSERT_NE(fonts, nullptr) << "the fonts are installed by the project's package list";
    }
    static void TearDownTestSuite() { delete fonts; }

    void SetUp() override {
        // A failure while setting up the suite does not keep its tests from running. Failing here
        // does skip the test's body, which would otherwise use a null pointer.
        if (!fonts) GTEST_FAIL() << "no fonts";
    }

    static float Width(std::string_view text, FontFace face = FontFace::Regular, float size = 16.0f) {
        // One line with no limit, so this is the text's natural width, the measure for the boxes
        // below.
        return fonts->Measure(text, {.face = face, .size = size, .wrap = false}, UNBOUNDED).x;
    }

    static std::vector<std::string> Lines(const TextLayout& layout) {
        std::vector<std::string> lines;
        for (int line = 0; line < layout.LineCount(); ++line) lines.push_back(layout.LineText(line));
        return lines;
    }

    static inline TextFonts* fonts = nullptr;
};

using Shown = std::vector<std::string>;

} // namespace

// GoogleTest finds this by the namespace of `MarkupRun`, so it stands outside the unnamed one,
// which is closed before it and opened again after.
void PrintTo(const MarkupRun& run, std::ostream* out) {
    *out << "{" << run.start << ", " << run.end << (run.bold ? ", bold" : "")
         << (run.color ? ", #" + run.color->ToHex() : "") << "}";
}

namespace {

TEST_F(TextLayoutTest, WrapsAtSpacesAndInsideLongWords) {
    struct Case {
        const char* text;
        const char* fitting; // the width of this, and a little more, is the line's
        Shown expected;
    };
    // Spaces at a break vanish, however many there are, and an empty line in the text stays a
    // line, while an empty text has none. A word too long for the box breaks between letters, ten
    // of them into 4, 4 and 2, and characters of several bytes stay whole.
    for (const auto& [text, fitting, expected] : {
             Case{"Reforge stones cost gold", "Reforge stones", {"Reforge stones", "cost gold"}},
             {"Gold    coins", "coins", {"Gold", "coins"}},
             {"aaaaaaaaaa", "aaaa", {"aaaa", "aaaa", "aa"}},
             {"Attack\n\nDefence", "Defence", {"Attack", "", "Defence"}},
             {"°·×—•…→≥°·×—•…→≥", "°·×—•…→≥", {"°·×—•…→≥", "°·×—•…→≥"}},
             {"Stage 2 → Boss", "Stage 2 →", {"Stage 2 →", "Boss"}},
             {"", "x", {}},
         }) {
        TextLayout layout;
        // The extra 0.5 keeps a line that fits exactly from being broken by rounding.
        layout.Update(*fonts, text, {}, {Width(fitting) + 0.5f, UNBOUNDED});
        EXPECT_EQ(Lines(layout), expected) << text;
        EXPECT_FALSE(layout.Overflowed()) << text;
        EXPECT_LE(layout.Size().x, Width(fitting) + 0.5f) << text;
    }
}

TEST_F(TextLayoutTest, PrintsEveryCharacterTheGameUses) {
    std::vector<ShapedGlyph> glyphs;
    std::string text = "Lv.24 · 90° ×10 — +38.5% → ≥5 • ok…";
    for (int face = 0; face < FONT_FACE_COUNT; ++face) {
        // Keeps glyphs of the face before out of this check.
        glyphs.clear();
        fonts->Shape(static_cast<FontFace>(face), 16.0f, text, 0, text.size(), glyphs);
        ASSERT_FALSE(glyphs.empty());
        for (const ShapedGlyph& glyph : glyphs)
            EXPECT_NE(glyph.glyph, 0u) << "face " << face << " lacks the character at byte " << glyph.cluster;
    }
}

TEST_F(TextLayoutTest, LinesAreMeasuredTheSameOnEverySize) {
    float small = Width("Crystal Staff", FontFace::Regular, 16.0f);
    EXPECT_GT(Width("Crystal Staff", FontFace::Bold, 16.0f), small);
    // Doubling the size doubles the width to within half a unit, so text scales without changing
    // its proportions.
    EXPECT_NEAR(Width("Crystal Staff", FontFace::Regular, 32.0f), 2.0f * small, 0.5f);
    EXPECT_EQ(fonts->Measure("Crystal Staff", {}, UNBOUNDED), fonts->Measure("Crystal Staff", {}, UNBOUNDED));
    FontMetrics metrics = fonts->Metrics(FontFace::Regular, 16.0f);
    EXPECT_GT(metrics.lineHeight, 16.0f);
    EXPECT_LT(metrics.lineHeight, 24.0f);
    EXPECT_FLOAT_EQ(fonts->Measure("One\nTwo", {.lineSpacing = 1.5f}, UNBOUNDED).y, metrics.lineHeight * 2.5f);
}

TEST_F(TextLayoutTest, EndsWhatDoesNotFitWithAnEllipsis) {
    TextStyle style{.overflow = TextOverflow::Ellipsis, .wrap = false};
    // Room for these words but not for an ellipsis after them, so some of the last word has to go
    // as well. That is why the check below asks only for the first two words.
    float width = Width("Crystal Staff of") + 1.0f;
    TextLayout layout;
    layout.Update(*fonts, "Crystal Staff of the Deep", style, {width, UNBOUNDED});
    ASSERT_EQ(layout.LineCount(), 1);
    std::string line = layout.LineText(0);
    EXPECT_TRUE(line.starts_with("Crystal Staff") && line.ends_with("…")) << line;
    EXPECT_TRUE(layout.Overflowed());
    EXPECT_LE(layout.Size().x, width);
    EXPECT_NEAR(layout.Size().x, Width(line), 1.0f); // give or take the kerning before the "…"

    // Wrapped, it keeps the lines that fit and cuts the last of them.
    float lineHeight = fonts->Metrics(FontFace::Regular, 16.0f).lineHeight;
    style.wrap = true;
    // Two lines fit the height. The text has more, so the second line is cut and ends in the
    // ellipsis.
    layout.Update(*fonts, "one two three four five six seven", style, {Width("one two") + 1.0f, lineHeight * 2.0f});
    EXPECT_EQ(Lines(layout), (Shown{"one two", "three…"}));

    // What fits is left alone, and a box too narrow for any letter shows one ellipsis, not one a line.
    layout.Update(*fonts, "Boots", style, {100.0f, 100.0f});
    EXPECT_EQ(Lines(layout), Shown{"Boots"});
    EXPECT_FALSE(layout.Overflowed());
    layout.Update(*fonts, "Boots", style, {2.0f, 100.0f});
    EXPECT_EQ(Lines(layout), Shown{"…"});
}

TEST_F(TextLayoutTest, ShrinksToTheLargestSizeThatFits) {
    TextStyle style{.size = 24.0f, .minSize = 12.0f, .overflow = TextOverflow::Shrink, .wrap = false};
    // Only 0.7 of the width needed at 24, so the size has to come out near 24 * 0.7 = 16.8, above
    // the smallest allowed.
    float width = Width("Reforge stones", FontFace::Regular, 24.0f) * 0.7f;
    TextLayout layout;
    layout.Update(*fonts, "Reforge stones", style, {width, 40.0f});
    EXPECT_LT(layout.FontSize(), 24.0f);
    EXPECT_GE(layout.FontSize(), 12.0f);
    EXPECT_LE(layout.Size().x, width);
    // A quarter of a unit larger would no longer fit, so the size found is the largest to within
    // that step.
    EXPECT_GT(Width("Reforge stones", FontFace::Regular, layout.FontSize() + 0.25f), width);
    EXPECT_FALSE(layout.Overflowed());
    EXPECT_EQ(Lines(layout), Shown{"Reforge stones"});

    // Wrapped, it shrinks until the lines fit the height too.
    style.wrap = true;
    layout.Update(*fonts, "A long quest name that wraps", style,
                  {Width("A long quest", FontFace::Regular, 24.0f), 40.0f});
    EXPECT_LT(layout.FontSize(), 24.0f);
    EXPECT_LE(layout.Size().y, 40.0f);

    // Below its smallest size it ends in an ellipsis instead.
    style.wrap = false;
    // At the smallest size only the first four letters have room, so shrinking cannot help. The
    // size stays at 12 and the text is cut.
    layout.Update(*fonts, "Reforge stones", style, {Width("Refo", FontFace::Regular, 12.0f), 40.0f});
    EXPECT_EQ(layout.FontSize(), 12.0f);
    EXPECT_TRUE(layout.Overflowed());
    EXPECT_TRUE(layout.LineText(0).ends_with("…"));
}

TEST_F(TextLayoutTest, AlignsInItsArea) {
    struct Case {
        TextAlign align;
        TextVerticalAlign vertical;
        float x;
        float y;
    };
    float width = Width("Equip");
    float height = fonts->Metrics(FontFace::Regular, 16.0f).lineHeight;
    for (auto [align, vertical, x, y] :
         {Case{TextAlign::Left, TextVerticalAlign::Top, 0.0f, 0.0f},
          {TextAlign::Center, TextVerticalAlign::Middle, (200.0f - width) / 2.0f, (48.0f - height) / 2.0f},
          {TextAlign::Right, TextVerticalAlign::Bottom, 200.0f - width, 48.0f - height}}) {
        TextLayout layout;
        layout.Update(*fonts, "Equip", {.align = align, .verticalAlign = vertical}, {200.0f, 48.0f});
        EXPECT_FLOAT_EQ(layout.Bounds().x, x);
        EXPECT_FLOAT_EQ(layout.Bounds().y, y);
        // Every glyph sits on whole pixels, inside the lines' bounds give or take the letters' overhang.
        for (const TextQuad& quad : layout.Glyphs()) {
            EXPECT_EQ(quad.rect.x, std::floor(quad.rect.x));
            EXPECT_EQ(quad.rect.y, std::floor(quad.rect.y));
            // The negative inset widens the bounds by 2 on each side.
            EXPECT_TRUE(quad.rect.Overlaps(layout.Bounds().Inset(-2.0f)));
        }
    }
}

TEST_F(TextLayoutTest, ReadsMarkupOnlyWhenAsked) {
    struct Case {
        const char* text;
        const char* shown;
        std::vector<MarkupRun> runs;
    };
    Color gold = *Color::Parse("e8c877");
    // Runs count bytes of the shown text, not characters. The arrow takes 3 bytes, so the coloured
    // part of the first case is 3 + 1 + 6 = 10 long, from 7 to 17. Tags that are unknown,
    // unfinished or closed without being opened stay as text, and so does a colour given by name.
    // A backslash makes the next `<` or backslash plain.
    for (const auto& [text, shown, runs] : {
             Case{"+38.5% <color=#e8c877>→ +41.2%</color>", "+38.5% → +41.2%", {{0, 7}, {7, 17, false, gold}}},
             {"<b>Bold</b> plain", "Bold plain", {{0, 4, true}, {4, 10}}},
             {"<color=#e8c877><b>x</b></color>", "x", {{0, 1, true, gold}}},
             {"a < b and c<d", "a < b and c<d", {{0, 13}}},
             {"<i>x</i> <color=gold>y</color> <b", "<i>x</i> <color=gold>y</color> <b", {{0, 33}}},
             {"\\<b>not bold\\\\", "<b>not bold\\", {{0, 12}}},
             {"</b>x", "</b>x", {{0, 5}}},
             {"", "", {{0, 0}}},
         }) {
        std::string plain;
        std::vector<MarkupRun> parsed;
        ParseMarkup(text, plain, parsed);
        EXPECT_EQ(plain, shown) << text;
        EXPECT_EQ(parsed, runs) << text;
    }
    // Names that look like markup or hold backslashes have to come back unchanged after escaping
    // and parsing, in a single run, so that none of their characters starts a style.
    for (const char* name : {"<b>Zorvane</b>", "a\\<b", "\\", "<color=#ff0000>x"}) {
        std::string plain;
        std::vector<MarkupRun> runs;
        ParseMarkup(EscapeMarkup(name), plain, runs);
        EXPECT_EQ(plain, name);
        EXPECT_EQ(runs.size(), 1u) << name;
    }

    TextLayout literal;
    literal.Update(*fonts, "<b>Gold</b>", {}, {UNBOUNDED, UNBOUNDED});
    EXPECT_EQ(literal.LineText(0), "<b>Gold</b>");
    TextLayout marked;
    marked.Update(*fonts, "<color=#e8c877><b>Gold</b></color>", {.markup = true}, {UNBOUNDED, UNBOUNDED});
    EXPECT_EQ(marked.LineText(0), "Gold");
    // Measured in bold, so the tag counts for the layout and not just for the drawing.
    EXPECT_EQ(marked.Size().x, Width("Gold", FontFace::Bold));
    ASSERT_EQ(marked.Glyphs().size(), 4u);
    // A glyph with its own colour carries it along, marked by `ownColor`.
    for (const TextQuad& quad : marked.Glyphs()) EXPECT_TRUE(quad.ownColor && quad.color == gold);
}

TEST_F(TextLayoutTest, TheSameInputCostsNothing) {
    TextLayout layout;
    TextStyle style{.outline = 2.0f, .overflow = TextOverflow::Ellipsis};
    EXPECT_TRUE(layout.Update(*fonts, "12,500", style, {100.0f, 30.0f}));
    const TextQuad* glyphs = layout.Glyphs().data();
    // A new string with the same letters counts as the same input, since the comparison goes by
    // content. `Update` returns false and leaves the glyphs where they are in memory.
    EXPECT_FALSE(layout.Update(*fonts, std::string("12,500"), style, {100.0f, 30.0f}));
    EXPECT_EQ(layout.Glyphs().data(), glyphs);
    EXPECT_EQ(layout.Outlines().size(), layout.Glyphs().size());

    // The text, the box and the style are changed one at a time, and each alone is enough for a
    // new layout.
    EXPECT_TRUE(layout.Update(*fonts, "12,501", style, {100.0f, 30.0f}));
    EXPECT_TRUE(layout.Update(*fonts, "12,501", style, {101.0f, 30.0f}));
    style.align = TextAlign::Right;
    EXPECT_TRUE(layout.Update(*fonts, "12,501", style, {101.0f, 30.0f}));
}

TEST_F(TextLayoutTest, PlacesTheCaretBetweenCharacters) {
    TextLayout layout;
    std::string text = "90° → ok";
    layout.Update(*fonts, text, {}, {UNBOUNDED, UNBOUNDED});
    // Offsets are in bytes: the degree sign takes two, so the arrow is at 5, and the end of the
    // text is at 11.
    size_t arrow = text.find("→");
    // Taken as a difference so that the space before the arrow is counted.
    float beforeArrow = Width("90° →") - Width("→");
    EXPECT_NEAR(layout.Caret(arrow).x, beforeArrow, 1.0f);
    EXPECT_NEAR(layout.Caret(text.size()).x, Width(text), 1.0f);
    // Just inside the arrow's left edge, so the nearest gap is the one before it. Points beyond
    // the text go to its end or its start.
    EXPECT_EQ(layout.OffsetAt({beforeArrow + 1.0f, 5.0f}), arrow);
    EXPECT_EQ(layout.OffsetAt({1000.0f, 5.0f}), text.size());
    EXPECT_EQ(layout.OffsetAt({-5.0f, -5.0f}), 0u);

    layout.Update(*fonts, "one two", {}, {Width("one") + 1.0f, UNBOUNDED});
    // Offset 4 is the first letter of the second line.
    EXPECT_EQ(layout.Caret(4).y, layout.LineHeight());
    // Right of the first line the caret stops at 3, before the space the line was broken at, and
    // does not jump to the next line.
    EXPECT_EQ(layout.OffsetAt({500.0f, 1.0f}), 3u);

    layout.Update(*fonts, "", {.align = TextAlign::Center}, {100.0f, 40.0f});
    // An empty text has no lines but still a caret, placed by the alignment and one line high.
    EXPECT_EQ(layout.Caret(0).x, 50.0f);
    EXPECT_EQ(layout.Caret(0).height, layout.LineHeight());
}

TEST(TextFonts, AMissingFontIsOneClearError) {
    // The process id keeps test processes running at the same time out of each other's folder.
    auto empty = std::filesystem::temp_directory_path() / fmt::format("ostras-no-fonts-{}", getpid());
    std::filesystem::create_directories(empty);
    // Has to exist before `Open`, so that it catches what is logged there.
    log::Recording log;
    EXPECT_EQ(TextFonts::Open({empty}), nullptr);
    // Both missing fonts are reported in a single line, which names the files and the packages to
    // install.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, log::Level::Error);
    for (const char* part : {"Inter-Regular.otf", "fonts-inter", "LinLibertine_RB.otf", "fonts-linuxlibertine"})
        EXPECT_TRUE(log.Contains(part)) << part;
    std::filesystem::remove(empty);
}

} // namespace
} // namespace ostras
