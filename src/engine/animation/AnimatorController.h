#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Json.h"
#include "base/Result.h"

/// The states a figure's animation can be in and the ways between them, shared by every figure that uses it. An
/// animator (one per figure) keeps the parameters and the playing state; the controller only describes them.
///
/// Parameters are floats, bools and triggers. A trigger is a bool that the transition taking it clears. Each
/// state plays one clip at its own speed and may carry tags ("Attack"). Transitions are tried in the order they are
/// listed, the first that fits wins, and at most one is taken a frame:
///
/// - `from` names the states it leaves; none means any state except a `final` one (Die), which only a transition
///   naming it, or a Play from code, leaves;
/// - every condition of `when` must hold: "Speed > 0.1", "Speed < 0.1", "IsAttacking", "!IsAttacking", or the name
///   of a trigger;
/// - `atEnd` waits until the clip has played through once (a non-looping clip then holds its last pose);
/// - it cross-fades over `fade` seconds; it never enters the state it is in unless it `restart`s it, which needs a
///   trigger so that it happens once a call.
///
/// A controller file with a `base` is the base with other clips in some states: `"clips": {"Attack": "goblin/smash"}`.
namespace ostras {

class Clip;

enum class ParameterKind { Float, Bool, Trigger };

struct StateSpec {
    std::string name;
    std::optional<std::string> clip;
    float speed = 1.0f;
    std::vector<std::string> tags;
    bool final = false;
    JSON_FIELDS(name, clip, speed, tags, final)
};

struct TransitionSpec {
    std::vector<std::string> from;
    std::string to;
    std::vector<std::string> when;
    float fade = 0.1f;
    bool atEnd = false;
    bool restart = false;
    JSON_FIELDS(from, to, when, fade, atEnd, restart)
};

/// A controller file.
struct ControllerSpec {
    std::optional<std::string> base;
    std::map<std::string, float> floats;
    std::map<std::string, bool> bools;
    std::vector<std::string> triggers;
    /// The first state when none is named.
    std::optional<std::string> entry;
    std::vector<StateSpec> states;
    std::vector<TransitionSpec> transitions;
    /// With a base: state name to clip name.
    std::map<std::string, std::string> clips;
    JSON_FIELDS(base, floats, bools, triggers, entry, states, transitions, clips)
};

struct AnimatorParameter {
    std::string name;
    ParameterKind kind = ParameterKind::Float;
    /// What a fresh animator holds; a bool or a trigger as 0 or 1.
    float initial = 0.0f;
};

struct AnimatorState {
    std::string name;
    const Clip* clip = nullptr;
    float speed = 1.0f;
    std::vector<std::string> tags;
    bool final = false;

    bool HasTag(std::string_view tag) const;
};

struct AnimatorCondition {
    enum class Test { IsSet, IsClear, Above, Below };
    int parameter = 0;
    Test test = Test::IsSet;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    /// Empty for any state.
    std::vector<int> from;
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    float fade = 0.1f;
    bool atEnd = false;
    bool restart = false;
};

class AnimatorController {
public:
    /// Finds a clip by name for a state; null when there is none.
    using ClipFinder = std::function<const Clip*(std::string_view)>;

    /// Checks a controller file and resolves its clips; a controller with a base needs `base`. A failure names
    /// the field: "transitions[2].when[0]: no trigger, bool or float \"Atack1\"".
    static Result<AnimatorController> Build(std::string name, const ControllerSpec& written, const ClipFinder& findClip,
                                            const AnimatorController* base = nullptr);

    const std::string& Name() const { return _name; }
    std::span<const AnimatorParameter> Parameters() const { return _parameters; }
    std::span<const AnimatorState> States() const { return _states; }
    std::span<const AnimatorTransition> Transitions() const { return _transitions; }
    int EntryState() const { return _entry; }

    /// -1 when there is none of that name.
    int ParameterIndex(std::string_view name) const;
    int StateIndex(std::string_view name) const;

    /// True the first time a name is asked about that this controller lacks, so that a caller warns once.
    bool FirstMiss(std::string_view name) const;

private:
    std::string _name;
    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _transitions;
    int _entry = 0;
    mutable std::set<std::string, std::less<>> _missed;
};

} // namespace ostras
