#pragma once

#include "engine/scene/Ref.h"

/// The screens of an arena battle: the overlay (the hero's card at the top left and the opponent's at the top right,
/// each a name over a health bar, the clock between them, the rage gauge with the god-form button under the hero's
/// card, the stick and the combat buttons under the thumbs) and the result panel that ends the battle.
namespace ostras {
class ArenaBattleManager;
class ArenaResultUI;
class MobileActionButtons;
class MobileJoystick;
class Object;
class RageUI;
} // namespace ostras

namespace ostras::screens {

struct ArenaBattleOverlay {
    Ref<Object> root;
    Ref<MobileActionButtons> combat;
    Ref<MobileJoystick> stick;
    Ref<RageUI> rage;
    /// Authored hidden, for the hero's awakening rewards and the battle to show.
    Ref<Object> godFormButton;
};

/// Lays the overlay out and hands `battle` its clock, bars, names and god-form button.
ArenaBattleOverlay BuildArenaBattleOverlay(ArenaBattleManager& battle);
/// Lays the result panel out for `result`.
void BuildArenaResult(ArenaResultUI& result);

} // namespace ostras::screens
