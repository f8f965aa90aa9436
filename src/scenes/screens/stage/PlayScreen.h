#pragma once

#include "engine/scene/Ref.h"

/// The play screen's overlay, as the look's mock-up has it: the hero's card at the top left with the rage gauge
/// under it, the chapter and the
/// boss at the top middle, the wallet and the guide at the top right, the automatic-battle switch on the right, the
/// stick and the combat buttons under the thumbs, and the tab of the settings along the bottom.
namespace ostras {
class Button;
class DivinePowerFeedback;
class HUDManager;
class MobileActionButtons;
class MobileJoystick;
class Object;
class RageUI;
} // namespace ostras

namespace ostras::screens {

struct PlayScreen {
    Ref<Object> root;
    Ref<MobileActionButtons> combat;
    Ref<MobileJoystick> stick;
    Ref<RageUI> rage;
    /// Hidden until the awakening grants it, through the hero's awakening rewards.
    Ref<Object> godFormButton;
    /// The column of menu tiles down the right edge, which later panels add their tiles to.
    Ref<Object> menus;
    /// The column under the hero's card, which the soul stone's widget joins at its end.
    Ref<Object> sideColumn;
    /// The way into the arena, beside the battle passes; the arena window takes it as its open button.
    Ref<Button> arenaButton;
    /// The way into the guild window, beside the leaderboards; the window takes it as its open button.
    Ref<Button> guildButton;
};

/// Lays the overlay out for `hud` and the combat-power toast, whose references it fills.
PlayScreen BuildPlayScreen(HUDManager& hud, DivinePowerFeedback& power);

} // namespace ostras::screens
