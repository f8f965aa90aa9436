/*
 * Checks the combat buttons of the play screen: the cooldown wipes, the icons per weapon and the
 * keyboard shortcuts. The cooldown display is called directly with chosen times, so no skill has
 * to be cast. Icons are changed through the weapon callback, and key presses go through the input
 * system and a frame before the clicks are counted.
 */
#include "game/hero/view/MobileActionButtons.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/game/hero/PlayScreenFixture.h"

namespace ostras {
namespace {

class CombatButtons : public PlayScreenFixture {
protected:
    MobileActionButtons& Buttons() { return *screen.combat; }
};

TEST_F(CombatButtons, AWipeShowsWhileTimeIsLeftAndItsSecondsAboveATenth) {
    struct Case {
        float remaining, full;
        bool silenced;
        float silenceLeft;
        bool shown;
        float fill;
        const char* counter;
    };
    // The fill is remaining over full, held to at most 1: 2.5 of 5 gives 0.5, and 7 of 5 gives 1.
    // A full time of zero gives an empty fill instead of a division by zero, though the counter
    // still runs. The silenced 3.25 lies exactly between two tenths and must round up to 3.3;
    // rounding halves to even would print 3.2.
    for (auto [remaining, full, silenced, silenceLeft, shown, fill, counter] :
         {Case{0.0f, 5.0f, false, 0.0f, false, 0.0f, ""},
          {2.5f, 5.0f, false, 0.0f, true, 0.5f, "2.5"},
          {0.05f, 5.0f, false, 0.0f, true, 0.01f, ""},
          {7.0f, 5.0f, false, 0.0f, true, 1.0f, "7.0"},
          {1.0f, 0.0f, false, 0.0f, true, 0.0f, "1.0"},
          // Silenced, every skill shows a full wipe and the silence's time, whatever its own cooldown.
          {0.0f, 5.0f, true, 3.25f, true, 1.0f, "3.3"},
          {4.0f, 5.0f, true, 0.05f, true, 1.0f, ""}}) {
        MobileActionButtons::ShowCooldown(Buttons().skillCooldownFills[0], Buttons().skillCooldownTexts[0], remaining,
                                          full, silenced, silenceLeft);
        EXPECT_EQ(Buttons().skillCooldownFills[0]->Owner().ActiveSelf(), shown) << remaining << " of " << full;
        EXPECT_FLOAT_EQ(Buttons().skillCooldownFills[0]->fillAmount, fill) << remaining << " of " << full;
        EXPECT_EQ(Buttons().skillCooldownTexts[0]->Get(), counter) << remaining << " of " << full;
    }
}

TEST_F(CombatButtons, OnlyTheFourSlotsMapToSkillsAndTheyShowTheWeaponsIcons) {
    for (int slot : {-1, 4, 5, 6}) EXPECT_EQ(Buttons().SkillIdForSlot(slot), -1) << slot;
    for (int slot = 0; slot < MobileActionButtons::SLOT_COUNT; ++slot) {
        EXPECT_EQ(Buttons().SkillIdForSlot(slot), slot) << "without a skill system, skill " << slot;
        EXPECT_TRUE(Buttons().skillButtons[slot]->Owner().ActiveSelf());
    }

    Buttons().OnWeaponTypeChanged(WeaponType::Staff);
    EXPECT_EQ(Buttons().attackIcon->IconName(), "wizard-staff");
    EXPECT_EQ(Buttons().dashIcon->IconName(), "portal");
    EXPECT_EQ(Buttons().skillIcons[2]->IconName(), Buttons().staffSkillSprites[2]);
    // The same type again redraws nothing.
    Buttons().attackIcon->SetIcon("cog");
    Buttons().OnWeaponTypeChanged(WeaponType::Staff);
    // The cog is a marker set by hand: a redraw would have put the staff back.
    EXPECT_EQ(Buttons().attackIcon->IconName(), "cog");
    Buttons().OnWeaponTypeChanged(WeaponType::Scythe);
    EXPECT_EQ(Buttons().attackIcon->IconName(), "scythe");
    EXPECT_EQ(Buttons().skillIcons[0]->IconName(), Buttons().scytheSkillSprites[0]);
}

TEST_F(CombatButtons, SpaceShiftAndTheDigitsWorkTheButtons) {
    int attacks = 0, dashes = 0, second = 0;
    Buttons().attackButton->OnClick.SubscribeForever([&] { ++attacks; });
    Buttons().dashButton->OnClick.SubscribeForever([&] { ++dashes; });
    Buttons().skillButtons[1]->OnClick.SubscribeForever([&] { ++second; });
    // Each key goes down and up before the frame runs, so a tap shorter than a frame must still
    // count. Both shift keys dash, hence two dashes, and digit 2 works the skill at index 1.
    for (Key key : {Key::Space, Key::LeftShift, Key::RightShift, Key::Digit2}) {
        Input::KeyDown(key);
        Input::KeyUp(key);
        Frames(1);
    }
    EXPECT_EQ(attacks, 1);
    EXPECT_EQ(dashes, 2);
    EXPECT_EQ(second, 1);
}

} // namespace
} // namespace ostras
