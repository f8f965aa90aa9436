#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

/// A piece of behaviour attached to a scene object. The engine calls it as its object comes and goes:
///
/// - `OnCreate` once, when its object is first active (on a scene load, every OnCreate runs before any OnEnable);
/// - `OnEnable` and `OnDisable` each time it becomes, or stops being, active and enabled;
/// - `OnStart` once, before its first step;
/// - `FixedUpdate`, `Update` and `LateUpdate` while it is active and enabled, in the order of its kind's
///   `ExecutionOrder` and then of starting;
/// - `OnDestroy` once, at the end of the frame in which it or its object was destroyed;
/// - `OnBackground`, `OnReturn` and `OnQuit` for the application's moves.
///
/// A kind that does not override a step costs nothing per frame for it.
namespace ostras {

class Object;
class Component;
void Destroy(Object& object, double seconds);
void Destroy(Component& component);

/// What a message by name carries, when anything.
using MessageArgument = std::variant<std::monostate, int, float, std::string>;

class Component : public Tracked {
public:
    Object& Owner() const { return *_owner; }

    bool IsEnabled() const { return _enabled; }
    /// Disabling a component stops its steps, not its routines.
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();
    /// A call after `seconds` of game time (or real time), cancelled when this component's object dies.
    RoutineHandle CallLater(double seconds, std::function<void()> call);
    RoutineHandle CallLaterReal(double seconds, std::function<void()> call);
    RoutineHandle CallRepeating(double delay, double interval, std::function<void()> call);

protected:
    Component() = default;

    /// Lower runs first; the same for every component of a kind.
    virtual int ExecutionOrder() const { return 0; }

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnBackground() {}
    virtual void OnReturn() {}
    virtual void OnQuit() {}
    /// A message sent to the object by name; reaches disabled components too. True when it was understood.
    virtual bool OnMessage(std::string_view name, const MessageArgument& argument);

private:
    friend class Engine;
    friend class Object;
    friend class World;
    friend void Destroy(Object&, double);
    friend void Destroy(Component&);

    enum Step : uint8_t { FIXED = 1, FRAME = 2, LATE = 4 };

    Object* _owner = nullptr;
    bool _enabled = true;
    bool _created = false;
    bool _live = false; // between OnEnable and OnDisable
    bool _started = false;
    bool _doomed = false;
    uint8_t _steps = FIXED | FRAME | LATE;
};

} // namespace ostras
