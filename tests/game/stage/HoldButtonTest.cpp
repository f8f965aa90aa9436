/*
 * Presses a button in a scrolling list through pointer input and counts its OnClick. HoldButton
 * sits on the same object as the Button and raises that event repeatedly while the finger stays
 * down, so the count mixes repeats with the click on release.
 */
#include "game/stage/HoldButton.h"

#include "base/Numbers.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "scenes/kit/Kit.h"
#include "tests/engine/ui/WidgetFixture.h"

namespace ostras {
namespace {

class Holding : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        using namespace kit;
        Ref<Object> content, root;
        Layer(root, theme::LAYER_SCREEN,
              Column(Scroll(content).Named("List").Size({300.0f, 200.0f})).Place({0.5f, 0.5f}, {300.0f, 200.0f}));
        for (int i = 0; i < 8; ++i) AddTo(*content, SecondaryButton(buttons[i], "Upgrade"));
        buttons[0]->Owner().Add<HoldButton>();
        buttons[0]->OnClick.SubscribeForever([this] { ++clicks; });
        Frames(2);
    }

    Vec2 At() const { return CentreOf(buttons[0]->Owner()); }
    /// A finger down on the button for `seconds`, then up where it was.
    void Hold(double seconds) {
        Input::PointerDown(0, At());
        // Rounded, so that a product a hair under a whole number does not lose a frame; 0.3 s is
        // 18 frames.
        Frames(RoundToInt(seconds * 60));
        Input::PointerUp(0, At());
        Frame();
    }

    std::array<Ref<ostras::Button>, 8> buttons;
    int clicks = 0;
};

TEST_F(Holding, AShortPressClicksOnceAndALongOneRepeatsFasterAndFaster) {
    Hold(0.3);
    EXPECT_EQ(clicks, 1) << "the button's own click on release";
    clicks = 0;
    Hold(3.0);
    EXPECT_NEAR(clicks, 43, 2) << "the release's click and about 42 repeats";
}

TEST_F(Holding, RealTimeKeepsItGoingInSlowMotion) {
    // By scaled time the one-second hold would last only 0.3 s, which earns a single click in the
    // test above.
    Time::SetScale(0.3f);
    Hold(1.0);
    EXPECT_GE(clicks, 4);
    Time::SetScale(1.0f);
}

TEST_F(Holding, ADragThatStartsOnItScrollsTheListAndRepeatsNothing) {
    Input::PointerDown(0, At());
    Frame();
    // The finger then rests for two seconds, long enough for repeats had the drag not cancelled
    // them.
    Input::PointerMove(0, At() + Vec2(0.0f, -30.0f));
    Frames(120);
    Input::PointerUp(0, At() + Vec2(0.0f, -30.0f));
    Frame();
    EXPECT_EQ(clicks, 0);
}

TEST_F(Holding, AButtonThatStopsWorkingStopsTheRepeatUntilTheNextPress) {
    Input::PointerDown(0, At());
    Frames(60);
    const int before = clicks;
    buttons[0]->interactable = false;
    Frames(30);
    buttons[0]->interactable = true;
    Frames(60);
    // Compared before the finger lifts, so a click on release cannot blur the count.
    EXPECT_EQ(clicks, before);
    Input::PointerUp(0, At());
    Frame();
}

} // namespace
} // namespace ostras
