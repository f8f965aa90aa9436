/*
 * Checks the parts that turn a frame's UI into boxes to draw: the draw list with its clips, the
 * icon names and the atlas that holds pictures of text. The draw list drops what cannot show as it
 * is added and keeps its memory between frames. The atlas hands out spots on pages, takes pixels
 * for them and reports which area has changed since it was last asked.
 */
#include "engine/ui/paint/DrawList.h"

#include <gtest/gtest.h>

#include "engine/ui/paint/TextLayout.h"

namespace ostras {
namespace {

TEST(DrawList, ClipsNestAndDropWhatCannotShow) {
    DrawList list;
    list.Add({.rect = {0, 0, 10, 10}});
    list.PushClip({100, 100, 200, 200});
    list.PushClip({250, 50, 100, 100});
    // The first clip covers 100 to 300 both ways, the second 250 to 350 across and 50 to 150 down;
    // what they share is 250 to 300 and 100 to 150.
    EXPECT_EQ(list.CurrentClip(), (Rect{250, 100, 50, 50}));
    list.Add({.rect = {260, 110, 10, 10}});
    list.Add({.rect = {0, 0, 10, 10}});                                       // outside the clip
    // The box ends at 248, 2 short of the clip, but its softness of 6 carries it to 254.
    list.Add({.rect = {240, 95, 8, 8}, .color = BLACK, .softness = 6});       // its shadow reaches in
    list.Add({.rect = {260, 110, 10, 10}, .opacity = 0});                     // transparent
    list.Add({.rect = {260, 110, 10, 10}, .color = CLEAR});                   // nothing to fill
    list.Add({.rect = {260, 110, 10, 10}, .color = CLEAR, .borderWidth = 1}); // nor a border colour
    list.Add({.rect = {260, 110, 10, 10}, .color = CLEAR, .borderWidth = 1, .borderColor = WHITE});
    list.Add({.rect = {260, 110, 10, 10}, .fill = FillMethod::Radial, .fillAmount = 0}); // a wipe that is over
    list.Add({.rect = {260, 110, 0, 10}});                                               // no area
    list.PopClip();
    list.PopClip();
    // The outermost clip stays, so the box added next is still kept.
    list.PopClip(); // one too many leaves the screen
    list.Add({.rect = {0, 0, 10, 10}});

    ASSERT_EQ(list.Boxes().size(), 5u);
    // Five kept and six dropped make the eleven added after and around the clips.
    EXPECT_EQ(list.Culled(), 6);
    EXPECT_EQ(list.Clips()[list.ClipOf(0)], DrawList::NO_CLIP);
    EXPECT_EQ(list.Clips()[list.ClipOf(1)], (Rect{250, 100, 50, 50}));
    // The last box uses entry 0 again, the one without a clip.
    EXPECT_EQ(list.ClipOf(4), 0u);
}

TEST(DrawList, ASteadyFrameReusesItsMemory) {
    auto fonts = TextFonts::Open();
    ASSERT_TRUE(fonts);
    TextLayout label;
    label.Update(*fonts, "Reforge", {.outline = 1.5f}, {UNBOUNDED, UNBOUNDED});
    DrawList list;
    auto frame = [&] {
        list.Clear();
        for (int cell = 0; cell < 300; ++cell) {
            list.PushClip({0, 0, 1280, 720});
            list.Add({.rect = {static_cast<float>(cell), 0, 96, 96}, .radius = 10});
            list.AddText(label, {static_cast<float>(cell) + 0.4f, 10.6f}, {.color = WHITE});
            list.PopClip();
        }
    };
    frame();
    // Taken after the first frame, when the lists have grown to their size. Clearing has to keep
    // that memory, or the second frame would move them.
    const Box* boxes = list.Boxes().data();
    const Rect* clips = list.Clips().data();
    frame();
    EXPECT_EQ(list.Boxes().data(), boxes);
    EXPECT_EQ(list.Clips().data(), clips);

    // A label is its outlines, then its glyphs, on whole pixels, in the paint's colours.
    size_t glyphs = label.Glyphs().size();
    ASSERT_EQ(label.Outlines().size(), glyphs);
    ASSERT_EQ(list.Boxes().size(), 300 * (1 + 2 * glyphs));
    // Index 0 is the first cell's own box, so its label's outlines are 1 to `glyphs` and the
    // letters follow.
    for (size_t index = 1; index <= 2 * glyphs; ++index) {
        const Box& box = list.Boxes()[index];
        EXPECT_EQ(box.texture.kind, TextureKind::Glyphs);
        EXPECT_EQ(box.color, index <= glyphs ? BLACK : WHITE);
        EXPECT_EQ(box.rect.x, std::floor(box.rect.x));
        EXPECT_EQ(box.rect.y, std::floor(box.rect.y));
    }
    // The first label was added at 0.4, 10.6, which rounds to 0, 11.
    EXPECT_EQ(list.Boxes()[glyphs + 1].rect.Position(), label.Glyphs()[0].rect.Position() + Vec2(0, 11));
}

TEST(DrawList, IconsAreInternedOnce) {
    IconId gem = InternIcon("gem");
    // Id 0 is kept for no icon, so a real name must not get it.
    EXPECT_NE(gem, 0u);
    EXPECT_EQ(InternIcon("gem"), gem);
    EXPECT_NE(InternIcon("broadsword"), gem);
    EXPECT_EQ(IconName(gem), "gem");
    EXPECT_EQ(InternIcon(""), 0u);
    EXPECT_EQ(IconName(0), "");
    // An id far above those handed out can be looked up too.
    EXPECT_EQ(IconName(1u << 30), "");
    EXPECT_EQ(Texture::Icon(0).kind, TextureKind::None);
}

TEST(TextAtlas, PagesKeepWhatTheyHold) {
    TextAtlas atlas;
    std::vector<uint8_t> picture(100 * 100, 200);
    TextAtlas::Spot first = atlas.Reserve(100, 100);
    atlas.Write(first, picture.data(), 100);
    EXPECT_EQ(atlas.TakeDirty(0), (AtlasRect{0, 0, TextAtlas::PAGE_SIZE, TextAtlas::PAGE_SIZE})); // a new page whole
    // Asking for the changed area also resets it.
    EXPECT_TRUE(atlas.TakeDirty(0).IsEmpty());

    TextAtlas::Spot second = atlas.Reserve(30, 40);
    // The 100 is the width of a source row, not of the spot: 30 pixels are read from each row of
    // the larger picture.
    atlas.Write(second, picture.data(), 100);
    EXPECT_EQ(atlas.TakeDirty(0), second.rect);
    // On the same shelf the second picture has to start at least `GAP` after the first one ends.
    EXPECT_FALSE(second.rect.x < first.rect.x + first.rect.width + AtlasShelves::GAP && second.rect.y == first.rect.y &&
                 second.rect.x >= first.rect.x);

    // Filling the page starts another, and the first picture stays where it was.
    for (int i = 0; i < 100 && atlas.PageCount() == 1; ++i) atlas.Reserve(100, 100);
    EXPECT_EQ(atlas.PageCount(), 2);
    EXPECT_EQ(atlas.GetPage(0).pixels[static_cast<size_t>(first.rect.y) * TextAtlas::PAGE_SIZE + first.rect.x], 200);
    // A picture as wide as the page, or one without width, gets an empty spot.
    EXPECT_TRUE(atlas.Reserve(TextAtlas::PAGE_SIZE, 10).rect.IsEmpty());
    EXPECT_TRUE(atlas.Reserve(0, 10).rect.IsEmpty());
}

} // namespace
} // namespace ostras
