/*
 * Holds a component's enabled state and the steps it takes part in, and starts routines and
 * delayed calls with the component as their owner. Enabling goes through the world's waking, while
 * disabling calls `OnDisable` at once.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace ostras {

// The default steps only take the component out of their lists, so that a kind without them costs nothing.
void Component::FixedUpdate() {
    // An override that calls this base version takes itself out of the step as well; the same
    // holds for the other two.
    _steps &= ~FIXED;
}

void Component::Update() {
    _steps &= ~FRAME;
}

void Component::LateUpdate() {
    _steps &= ~LATE;
}

bool Component::OnMessage(std::string_view, const MessageArgument&) {
    return false;
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_doomed && _owner->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Under an inactive object, or while the world is building, only the flag changes and no
    // callback runs from here.
    if (!_owner->ActiveInHierarchy() || World::_building) return;
    if (enabled) {
        World::Wake({Ref<Component>(this)});
    } else if (_live) {
        // A component that was not live gets no `OnDisable`, so the callback stays paired with
        // `OnEnable`.
        _live = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Routines::Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    Routines::Stop(handle);
    handle = {};
}

void Component::StopAllRoutines() {
    Routines::StopOwnedBy(*this);
}

RoutineHandle Component::CallLater(double seconds, std::function<void()> call) {
    // An interval of 0 makes it a single call; the flag after it chooses real time over game time.
    return Routines::Call(*this, seconds, 0, false, std::move(call));
}

RoutineHandle Component::CallLaterReal(double seconds, std::function<void()> call) {
    return Routines::Call(*this, seconds, 0, true, std::move(call));
}

RoutineHandle Component::CallRepeating(double delay, double interval, std::function<void()> call) {
    return Routines::Call(*this, delay, interval, false, std::move(call));
}

} // namespace ostras
