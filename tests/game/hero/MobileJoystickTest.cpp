/*
 * Feeds pointer and key input to the stick of the built play screen and checks the direction it
 * reports and where its knob is drawn. Each step puts the input in first and then runs frames,
 * after which the result is read. Positions are in screen pixels with y growing downwards, while
 * the reported direction has y growing upwards.
 */
#include "game/hero/MobileJoystick.h"

#include "tests/game/hero/PlayScreenFixture.h"

namespace ostras {
namespace {

class Stick : public PlayScreenFixture {
protected:
    Vec2 Centre() const { return CentreOf(screen.stick->Owner()); }
    // The knob's offset from the stick's centre, zero when it is at home.
    Vec2 Knob() const { return screen.stick->knob->ScreenArea().Center() - Centre(); }
};

TEST_F(Stick, AFingerPointsItAsFarAsTheRadiusAndLiftingItBringsItHome) {
    // The cases below are worked out for this radius: 40 / 80 gives 0.5, -6 / 80 gives -0.075, and
    // 200 is cut to a full 1.
    ASSERT_FLOAT_EQ(screen.stick->maxRadius, 80.0f);
    struct Case {
        Vec2 drag;
        Vec2 direction;
        Vec2 knob;
    };
    for (auto [drag, direction, knob] : {Case{{40.0f, 0.0f}, {0.5f, 0.0f}, {40.0f, 0.0f}},
                                         // Up the screen is up the stick, and the knob stops at the radius.
                                         {{0.0f, -200.0f}, {0.0f, 1.0f}, {0.0f, -80.0f}},
                                         {{-6.0f, 0.0f}, {-0.075f, 0.0f}, {-6.0f, 0.0f}}}) {
        Input::PointerDown(0, Centre());
        // The drag arrives in two moves, and the expected values follow from the last one alone.
        Input::PointerMove(0, Centre() + drag * 0.5f);
        Input::PointerMove(0, Centre() + drag);
        Frames(2);
        EXPECT_NEAR(screen.stick->Direction().x, direction.x, 1e-4f) << drag.x << "," << drag.y;
        EXPECT_NEAR(screen.stick->Direction().y, direction.y, 1e-4f) << drag.x << "," << drag.y;
        EXPECT_NEAR(Knob().x, knob.x, 0.01f);
        EXPECT_NEAR(Knob().y, knob.y, 0.01f);
        Input::PointerUp(0, Centre() + drag);
        Frames(2);
        EXPECT_EQ(screen.stick->Direction(), Vec2(0.0f, 0.0f));
        EXPECT_NEAR(glm::length(Knob()), 0.0f, 0.01f);
    }
}

TEST_F(Stick, KeysDriveItWhileNoFingerDoesAndStopWithTheKeys) {
    Input::KeyDown(Key::W);
    Input::KeyDown(Key::D);
    Frames(1);
    // Up and right together are brought to length 1, about 0.70711 on each axis, so a diagonal is
    // no stronger than a single key.
    EXPECT_NEAR(screen.stick->Direction().x, 0.70711f, 1e-4f);
    EXPECT_NEAR(screen.stick->Direction().y, 0.70711f, 1e-4f);
    Input::KeyUp(Key::W);
    Input::KeyDown(Key::Left);
    Frames(1);
    EXPECT_EQ(screen.stick->Direction(), Vec2(0.0f, 0.0f)) << "right and left cancel out";

    // A finger wins over the keys while it is down.
    Input::PointerDown(0, Centre() + Vec2(0.0f, 40.0f));
    Frames(1);
    // The finger is 40 pixels below the centre: 40 / 80, negative because down the screen is down
    // the stick.
    EXPECT_NEAR(screen.stick->Direction().y, -0.5f, 1e-4f);
    Input::PointerUp(0, Centre());
    Input::KeyUp(Key::D);
    // Finger and keys are all released before the next frame, so nothing is left to drive the
    // stick.
    Input::KeyUp(Key::Left);
    Frames(1);
    EXPECT_EQ(screen.stick->Direction(), Vec2(0.0f, 0.0f));
    Input::KeyDown(Key::Down);
    Frames(1);
    EXPECT_EQ(screen.stick->Direction(), Vec2(0.0f, -1.0f));
    Input::KeyUp(Key::Down);
    Frames(1);
    EXPECT_EQ(screen.stick->Direction(), Vec2(0.0f, 0.0f));
}

} // namespace
} // namespace ostras
