/*
 * Starts the UI and builds the play screen anew for each test, then lets the test advance it by
 * whole frames. The screen size is set before the launch, and the panels are switched on only
 * after the screen is built.
 */
#pragma once

#include <gtest/gtest.h>

#include "base/Numbers.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Input.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"
#include "game/stage/DivinePowerFeedback.h"
#include "game/stage/HUDManager.h"
#include "scenes/screens/stage/PlayScreen.h"

namespace ostras {

/// The real play screen on a 1280×720 screen, where a canvas unit is a pixel, with no hero behind it.
class PlayScreenFixture : public testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60;

    void SetUp() override {
        Input::SetScreenSize({1280.0f, 720.0f});
        Ui::Launch({});
        Object& panels = Object::Create("Panels");
        // Kept inactive while the components are added and the screen is built around them.
        panels.SetActive(false);
        hud = &panels.Add<HUDManager>();
        power = &panels.Add<DivinePowerFeedback>();
        screen = screens::BuildPlayScreen(*hud, *power);
        panels.SetActive(true);
        // Frames run before the test body, so it reads areas from a screen that has already been
        // stepped.
        Frames(2);
    }
    void TearDown() override { Engine::Shutdown(); }

    static void Frames(int count) {
        for (int i = 0; i < count; ++i) Engine::Step(FRAME);
    }
    // Rounds to the nearest frame: 0.1 s runs six, and 0.005 s runs none.
    static void Play(double seconds) { Frames(RoundToInt(seconds / FRAME)); }
    static Vec2 CentreOf(const Object& object) { return object.Get<UiRect>()->ScreenArea().Center(); }

    HUDManager* hud = nullptr;
    DivinePowerFeedback* power = nullptr;
    screens::PlayScreen screen;
};

} // namespace ostras
