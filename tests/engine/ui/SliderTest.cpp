/*
 * Works a slider by finger and from code and checks its value, the changes it announces, and the
 * handle and fill that show it. The fixture builds a track with both parts and keeps the announced
 * values in `heard`, in order, so a test can also prove that something was not announced.
 */
#include "engine/ui/Slider.h"

#include <cmath>
#include <vector>

#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/ui/WidgetFixture.h"

namespace ostras {
namespace {

class SliderTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        // The track covers 440 to 840 across, so a share of 0.25 is the point 540.
        Object& track = Panel("volume", *canvas, {0.5f, 0.5f}, {400.0f, 40.0f});
        slider = &track.Add<Slider>();
        Object& bar = Panel("fill", track, {0.0f, 0.0f}, {});
        bar.Get<UiRect>()->Fill();
        slider->fill = bar.Get<Image>();
        slider->handle = Panel("handle", track, {0.0f, 0.5f}, {32.0f, 32.0f}).Get<UiRect>();
        slider->OnValueChanged.Subscribe(slider, [this](float value) { heard.push_back(value); });
        Frame();
    }
    /// The point of the track at a share of its width.
    Vec2 Along(float share) const {
        // Measured anew at each call, so it stays right after a test has moved the slider to
        // another parent. A share above 1 gives a point past the right end.
        const Rect& area = slider->Owner().Get<UiRect>()->ScreenArea();
        return {area.x + area.width * share, area.Center().y};
    }

    Slider* slider = nullptr;
    std::vector<float> heard;
};

TEST_F(SliderTest, AFingerSetsTheValueWhereItLandsRoundedWhenWhole) {
    slider->min = 0.0f;
    slider->max = 10.0f;
    slider->wholeNumbers = true;
    struct Case {
        float share;
        float value;
    };
    // Halves round to even.
    for (auto [share, value] : {Case{0.25f, 2.0f}, {0.35f, 4.0f}, {0.61f, 6.0f}, {0.02f, 0.0f}, {0.99f, 10.0f}}) {
        Tap(Along(share));
        EXPECT_EQ(slider->Value(), value) << "at " << share;
    }
    EXPECT_EQ(heard, (std::vector<float>{2.0f, 4.0f, 6.0f, 0.0f, 10.0f}));
    // The handle and fill show the last tap, 10 of 10, as an anchor of 1.
    EXPECT_EQ(slider->handle->anchorMin.x, 1.0f);
    EXPECT_EQ(slider->fill->Owner().Get<UiRect>()->anchorMax.x, 1.0f) << "without a fill method the bar is sized";

    // With a fill method set, the share goes to the image's `fillAmount` instead of the bar's
    // anchor.
    slider->fill->fill = FillMethod::Horizontal;
    Tap(Along(0.3f));
    EXPECT_EQ(slider->fill->fillAmount, 0.3f);
    EXPECT_EQ(slider->handle->anchorMax.x, 0.3f);
}

TEST_F(SliderTest, ADragStaysWithTheSliderInsideAScrollViewAndIsClampedAtTheEnds) {
    // The same slider in a list that scrolls.
    Object& list = Panel("list", *canvas, {0.5f, 0.5f}, {600.0f, 300.0f});
    auto& scroll = list.Add<ScrollView>();
    Object& rows = Object::Create("rows", &list);
    rows.Add<UiRect>().Place({0.5f, 0.0f}, {600.0f, 0.0f}, {0.5f, 0.0f});
    rows.Get<UiRect>()->fitHeight = true;
    rows.Add<Stack>();
    scroll.content = rows.Get<UiRect>();
    slider->Owner().SetParent(&rows);
    for (int i = 0; i < 10; ++i) Panel("row", rows, {}, {600.0f, 60.0f});
    Frames(2);

    Input::PointerDown(0, Along(0.5f));
    // Straight up, the way the list scrolls. The slider took the press and has to keep the finger.
    Input::PointerMove(0, Along(0.5f) + Vec2(0.0f, -30.0f));
    Input::PointerMove(0, Along(0.8f) + Vec2(0.0f, -60.0f));
    Frame();
    EXPECT_FLOAT_EQ(slider->Value(), 0.8f);
    Input::PointerMove(0, Along(1.5f));
    Input::PointerUp(0, Along(1.5f));
    Frame();
    EXPECT_EQ(slider->Value(), 1.0f);
    EXPECT_EQ(scroll.Position(), Vec2(0.0f, 0.0f)) << "the list did not scroll";
    // Heard are 0.5 from the press, 0.8, and 1.0 from the clamped end. The upward move and the
    // lift change no value and add nothing.
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0], 0.5f);
}

TEST_F(SliderTest, CodeSetsWithinTheRangeAndADisabledSliderIgnoresFingers) {
    slider->min = -1.0f;
    slider->max = 1.0f;
    slider->SetValueWithoutNotify(0.25f);
    EXPECT_EQ(slider->Value(), 0.25f);
    // The share of the range: (0.25 + 1) / 2.
    EXPECT_EQ(slider->NormalizedValue(), 0.625f);
    slider->SetValue(7.0f);
    slider->SetValue(std::nanf(""));
    slider->SetValue(1.0f);
    EXPECT_EQ(slider->Value(), 1.0f);
    EXPECT_EQ(heard, (std::vector<float>{1.0f})) << "clamped, NaN refused, and the same value is no change";

    slider->interactable = false;
    // Would set -0.8 if the slider still listened.
    Tap(Along(0.1f));
    EXPECT_EQ(slider->Value(), 1.0f);
}

} // namespace
} // namespace ostras
