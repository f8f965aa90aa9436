#pragma once

#include "base/Math.h"
#include "engine/scene/Ref.h"

/// The one hero of every scene that has a hero, built the same way wherever it fights, so that no scene forgets a
/// part and silently weakens it: the upright mover and the controller on the root (tagged and layered "Player"), two
/// bodies (the knight's, shown, and the god form's, hidden), each with the animator that plays it, the relay that
/// hands its clips' events to the root and the five weapon models in its hand, the swing trail on the blade, the
/// awakening's cosmetics authored hidden, the rage gauge's system, the weapons' effect sets, the item stock and the
/// equipped slots that its rewards and stats go through, the skill system and the passive tree, the kick handling that
/// turns a ban or a takeover into the gate, and the ordered update dispatcher that the trail is drawn from. A scene
/// adds what is its own around it.
namespace ostras {

class Animator;
class AnimEventRelay;
class AwakeningRewards;
class Object;
class PlayerController;
class PlayerModelSwapper;
class RageSystem;
class TessrinTrail;

struct HeroRig {
    Ref<Object> root;
    Ref<PlayerController> controller;
    Ref<Object> model;
    Ref<Animator> animator;
    Ref<AnimEventRelay> relay;
    Ref<TessrinTrail> trail;
    /// The god form's body, hidden until the god form shows it.
    Ref<Object> godModel;
    Ref<PlayerModelSwapper> swapper;
    Ref<RageSystem> rage;
    /// The awakening's cosmetics, and the god-form button of the screen once the scene hands it over.
    Ref<AwakeningRewards> rewards;
};

/// The hero standing at `at`, facing `yaw` degrees from +Z.
HeroRig BuildHeroRig(Vec3 at, float yaw);

} // namespace ostras
