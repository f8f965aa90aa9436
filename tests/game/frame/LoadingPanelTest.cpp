/*
 * Checks the loading overlay's timing by stepping the engine in fixed frames and reading the bar,
 * the status line and the panel's visibility after each stretch. The fixture builds the overlay by
 * hand and wires its panel, bar and text before activating it. Show, SetProgress and Hide act on
 * that one overlay, and the tests cover how the bar moves, how long a hide takes, a show that
 * interrupts it and a second overlay.
 */
#include "game/frame/LoadingPanel.h"

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ostras {
namespace {

/// The overlay on an object of its own, its panel hidden under it, stepped in frames of 50 ms.
class LoadingPanelTest : public testing::Test {
protected:
    // At the bar's speed of 3 a second, one frame moves it by 0.15.
    static constexpr double FRAME = 0.05;

    void SetUp() override {
        Object& holder = Object::Create("LoadingPanel");
        // The holder stays inactive while the component is added and its references are filled in,
        // and is activated last, so the overlay comes to life already wired.
        holder.SetActive(false);
        overlay = &holder.Add<LoadingPanel>();
        Object& panel = Object::Create("Panel", &holder);
        overlay->panel = panel;
        overlay->progressBar = Object::Create("Bar", &panel).Add<Image>();
        overlay->statusText = Object::Create("Status", &panel).Add<Text>();
        panel.SetActive(false);
        holder.SetActive(true);
    }
    void TearDown() override { Engine::Shutdown(); }

    static void Play(int frames) {
        for (int i = 0; i < frames; ++i) Engine::Step(FRAME);
    }
    // Looks at the panel and not at the holder, which stays active while the panel is hidden.
    bool Up() const { return overlay->panel->ActiveSelf(); }
    float Bar() const { return overlay->progressBar->fillAmount; }
    const std::string& Status() const { return overlay->statusText->Get(); }

    LoadingPanel* overlay = nullptr;
};

TEST_F(LoadingPanelTest, TheBarGlidesForwardAtItsSpeedAndNeverBack) {
    overlay->Show("Syncing data...");
    EXPECT_TRUE(Up());
    EXPECT_EQ(Status(), "Syncing data...");
    overlay->SetProgress(0.5f, "Loading save data...");
    // Four frames could cover 0.6, more than the 0.5 asked for: the bar goes 0.15, 0.30, 0.45 and
    // then must stop short of a full step.
    Play(4);
    ASSERT_EQ(Bar(), 0.5f) << "it stops exactly at the target";

    overlay->SetProgress(0.8f);
    Play(1);
    EXPECT_FLOAT_EQ(Bar(), 0.65f) << "3 a second, so 0.1 s from 0.5 to 0.8";
    Play(1);
    EXPECT_FLOAT_EQ(Bar(), 0.8f);
    Play(1);
    EXPECT_EQ(Bar(), 0.8f);
    EXPECT_EQ(Status(), "Loading save data...") << "a progress without words keeps the line";

    // A lower target leaves the bar where it is, yet its words are still shown.
    overlay->SetProgress(0.3f, "Preparing game...");
    Play(3);
    EXPECT_EQ(Bar(), 0.8f);
    EXPECT_EQ(Status(), "Preparing game...");

    // The target is clamped as it is set, so it can be read without playing a frame.
    overlay->SetProgress(1.7f);
    EXPECT_EQ(overlay->TargetProgress(), 1.0f);
}

TEST_F(LoadingPanelTest, AHideRightAfterShowStaysUpItsMinimumThenAReadyPause) {
    // Real time: a stopped game does not stop the overlay.
    Time::SetScale(0.0f);
    overlay->Show("Loading...");
    // Hide fills the bar and changes the words at once, before any frame is played; just the
    // disappearance is delayed.
    overlay->Hide();
    EXPECT_EQ(Bar(), 1.0f);
    EXPECT_EQ(Status(), "Ready!");
    int frames = 0;
    // The limit of 100 frames, 5 s, keeps the test from hanging if the panel never goes down.
    while (Up() && frames < 100) {
        Play(1);
        ++frames;
    }
    // The minimum of 0.5 s and the pause of 0.3 s make 16 frames, with two frames of tolerance for
    // where the waits begin and end.
    EXPECT_NEAR(frames * FRAME, 0.5 + 0.3, 2 * FRAME);
    EXPECT_FALSE(overlay->IsActive());

    // Hidden long after it was shown, it only pauses on "Ready!".
    overlay->Show("Loading...");
    // One second up is past the minimum, so the hide that follows has just the pause of about six
    // frames left.
    Play(20);
    overlay->Hide();
    frames = 0;
    while (Up() && frames < 100) {
        Play(1);
        ++frames;
    }
    EXPECT_NEAR(frames * FRAME, 0.3, 2 * FRAME);
}

TEST_F(LoadingPanelTest, AShowDuringAHideKeepsTheOverlayUp) {
    overlay->Show("Loading player data...");
    Play(20);
    overlay->Hide();
    // Two frames are 0.1 s, inside the 0.3 s pause, so the hide is still pending when the next
    // Show arrives.
    Play(2);
    overlay->Show("Signing out the other device… 10s");
    // Long enough for the earlier hide to have run out: if Show did not cancel it, the panel would
    // be down by now. The bar also has to start again from 0 after the hide had filled it.
    Play(20);
    EXPECT_TRUE(Up());
    EXPECT_EQ(Bar(), 0.0f);
    EXPECT_EQ(Status(), "Signing out the other device… 10s");
}

TEST_F(LoadingPanelTest, ASecondOverlayGivesWayToTheFirst) {
    // A Ref turns false once its object is destroyed, which a plain pointer could not tell.
    Ref<Object> second = &Object::Create("Another");
    second->Add<LoadingPanel>();
    Play(1);
    EXPECT_FALSE(second) << "it destroyed its own object";
    EXPECT_EQ(LoadingPanel::Instance.Get(), overlay);
    EXPECT_EQ(LoginOverlay::Instance.Get(), overlay);
}

} // namespace
} // namespace ostras
