/*
 * Forwards animation events that reach a hero model to the PlayerController's object above it.
 * OnStart finds the controller, OnMessage filters by the RELAYED names, and OnAnimationEvent sends
 * the event on if CanRelay allows it.
 */
#include "game/hero/AnimEventRelay.h"

#include <algorithm>
#include <array>

#include "engine/scene/Object.h"
#include "game/hero/PlayerController.h"

namespace ostras {
namespace {

// Names must match the clips' event names exactly; one missing here is refused by OnMessage and
// never reaches the hero.
constexpr std::array<std::string_view, 27> RELAYED{
    "OnAttackHitFrame", "OnAttackEnd",     "OnAttackFullEnd", "StartTrail",  "StopTrail",   "OnAttackSlashVFX",
    "OnSkillHitFrame",  "OnSkillEnd",      "OnSkill1VFX",     "OnSkill1Hit", "OnSkill1End", "OnSkill2VFX",
    "OnSkill2Hit",      "OnSkill2End",     "OnSkill3VFX",     "OnSkill3Hit", "OnSkill3End", "OnSkill4VFX",
    "OnSkill4Hit",      "OnSkill4SlamHit", "OnSkill4End",     "OnSkill5VFX", "OnSkill5Hit", "OnSkill5End",
    "OnSkill6VFX",      "OnSkill6Hit",     "OnSkill6End"};

} // namespace

bool AnimEventRelay::IsRelayed(std::string_view eventName) {
    return std::ranges::find(RELAYED, eventName) != RELAYED.end();
}

// The search starts at the parent, so a model without one leaves _pc empty and CanRelay false.
void AnimEventRelay::OnStart() {
    // Once: a model made without a hero above it never relays.
    if (const Object* parent = Owner().Parent()) _pc = parent->GetInParent<PlayerController>();
}

bool AnimEventRelay::CanRelay() const {
    return _isActiveModel && _pc;
}

void AnimEventRelay::OnAnimationEvent(std::string_view eventName, const MessageArgument& argument) {
    if (!CanRelay()) return;
    _pc->Owner().SendMessage(eventName, argument);
}

// True means the name is a listed one, not that it was delivered: a hidden model still answers
// true while OnAnimationEvent drops the event.
bool AnimEventRelay::OnMessage(std::string_view name, const MessageArgument& argument) {
    if (!IsRelayed(name)) return false;
    OnAnimationEvent(name, argument);
    return true;
}

} // namespace ostras
