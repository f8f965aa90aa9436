/*
 * Checks a written controller and turns it into tables in which transitions and conditions refer
 * to states and parameters by index. Build takes one of two paths: a controller with a base is a
 * copy of that base with some clips exchanged, otherwise the tables are filled from nothing. The
 * second path has a fixed order, parameters, then states and entry, then transitions, because a
 * transition can only refer to what is already in the tables. The first fault ends the build with
 * a Failure that names its place, and the half-filled controller is dropped.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/Numbers.h"

namespace ostras {
namespace {

// Strips spaces and tabs from both ends, but no other white space. The result is a view into
// `text`, so it lives only as long as that does; a blank text gives an empty view.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The article is part of the text because the messages put it straight into a sentence, as in
// "Speed" is already a float.
std::string_view KindName(ParameterKind kind) {
    switch (kind) {
        case ParameterKind::Float: return "a float";
        case ParameterKind::Bool: return "a bool";
        case ParameterKind::Trigger: return "a trigger";
    }
    return "";
}

} // namespace

bool AnimatorState::HasTag(std::string_view tag) const {
    return std::ranges::find(tags, tag) != tags.end();
}

Result<AnimatorController> AnimatorController::Build(std::string name, const ControllerSpec& written,
                                                     const ClipFinder& findClip, const AnimatorController* base) {
    // An empty finder counts as one that finds nothing, so a controller whose states name no clips
    // can be built without one.
    auto clipNamed = [&](std::string_view clip) { return findClip ? findClip(clip) : nullptr; };

    // The spec decides the path: a `base` passed along with a spec that names none is ignored.
    if (written.base) {
        if (!base) return Failure{fmt::format("base: no controller \"{}\"", *written.base)};
        if (!written.floats.empty() || !written.bools.empty() || !written.triggers.empty() || written.entry ||
            !written.states.empty() || !written.transitions.empty())
            return Failure{"base: a controller with a base only changes the clips of its states"};
        // Copying everything keeps the base's order of states and parameters, so the indices in
        // the copied transitions stay right. The missed names are emptied because they record what
        // was asked of the base, not of this controller.
        AnimatorController controller = *base;
        controller._name = std::move(name);
        controller._missed.clear();
        for (const auto& [state, clipName] : written.clips) {
            const int index = controller.StateIndex(state);
            if (index < 0)
                return Failure{fmt::format("clips.{}: \"{}\" has no state \"{}\"", state, base->_name, state)};
            const Clip* clip = clipNamed(clipName);
            if (!clip) return Failure{fmt::format("clips.{}: no clip \"{}\"", state, clipName)};
            // Just the clip changes; the state's speed, tags and final flag stay the base's, as
            // does the clip of a state that `clips` leaves out.
            controller._states[index].clip = clip;
        }
        return controller;
    }
    if (!written.clips.empty()) return Failure{"clips: only a controller with a base changes clips"};

    AnimatorController controller;
    controller._name = std::move(name);
    // Floats, bools and triggers share one set of names, because a condition gives a name without
    // its kind. Blanks at the ends and the characters !, < and > are refused since conditions are
    // trimmed and split at them: a bool called "A<B" would be read as A compared with B. Returns
    // the fault, or nothing once the parameter is added.
    auto addParameter = [&](const std::string& at, const std::string& parameter, ParameterKind kind,
                            float initial) -> std::optional<std::string> {
        if (Trimmed(parameter).size() != parameter.size() || parameter.empty() ||
            parameter.find_first_of("!<>") != std::string::npos)
            return fmt::format("{}: \"{}\" is no parameter name", at, parameter);
        if (const int taken = controller.ParameterIndex(parameter); taken >= 0)
            return fmt::format("{}: \"{}\" is already {}", at, parameter, KindName(controller._parameters[taken].kind));
        controller._parameters.push_back({.name = parameter, .kind = kind, .initial = initial});
        return std::nullopt;
    };
    for (const auto& [parameter, initial] : written.floats)
        if (auto fault = addParameter("floats." + parameter, parameter, ParameterKind::Float, initial))
            return Failure{std::move(*fault)};
    for (const auto& [parameter, initial] : written.bools)
        if (auto fault = addParameter("bools." + parameter, parameter, ParameterKind::Bool, initial ? 1.0f : 0.0f))
            return Failure{std::move(*fault)};
    // Triggers come as a list, not a map, so one name can stand in it twice; addParameter refuses
    // the second.
    for (size_t index = 0; index < written.triggers.size(); ++index)
        if (auto fault =
                addParameter(fmt::format("triggers[{}]", index), written.triggers[index], ParameterKind::Trigger, 0.0f))
            return Failure{std::move(*fault)};

    if (written.states.empty()) return Failure{"states: a controller needs at least one state"};
    for (size_t index = 0; index < written.states.size(); ++index) {
        const StateSpec& state = written.states[index];
        const std::string at = fmt::format("states[{}]", index);
        if (state.name.empty()) return Failure{at + ".name: a state needs a name"};
        if (controller.StateIndex(state.name) >= 0)
            return Failure{fmt::format("{}.name: there is already a state \"{}\"", at, state.name)};
        // Negating >= makes NaN fail too, which a plain < 0 would let through. Zero passes.
        if (!(state.speed >= 0.0f)) return Failure{fmt::format("{}.speed: {} is below 0", at, state.speed)};
        AnimatorState built{.name = state.name, .speed = state.speed, .tags = state.tags, .final = state.final};
        // A state may go without a clip and then keeps a null pointer, but a clip that is named
        // must be found.
        if (state.clip) {
            built.clip = clipNamed(*state.clip);
            if (!built.clip) return Failure{fmt::format("{}.clip: no clip \"{}\"", at, *state.clip)};
        }
        // The state joins the table after its checks, so the duplicate test above compares it with
        // earlier states alone, and the written order becomes the order of the indices.
        controller._states.push_back(std::move(built));
    }
    // Without an entry the index stays 0, the first state, which exists because an empty list was
    // refused above.
    if (written.entry) {
        controller._entry = controller.StateIndex(*written.entry);
        if (controller._entry < 0) return Failure{fmt::format("entry: no state \"{}\"", *written.entry)};
    }

    for (size_t index = 0; index < written.transitions.size(); ++index) {
        const TransitionSpec& transition = written.transitions[index];
        const std::string at = fmt::format("transitions[{}]", index);
        AnimatorTransition built{.fade = transition.fade, .atEnd = transition.atEnd, .restart = transition.restart};
        for (size_t from = 0; from < transition.from.size(); ++from) {
            const int state = controller.StateIndex(transition.from[from]);
            if (state < 0) return Failure{fmt::format("{}.from[{}]: no state \"{}\"", at, from, transition.from[from])};
            built.from.push_back(state);
        }
        built.to = controller.StateIndex(transition.to);
        if (built.to < 0) return Failure{fmt::format("{}.to: no state \"{}\"", at, transition.to)};
        if (!(transition.fade >= 0.0f)) return Failure{fmt::format("{}.fade: {} is below 0", at, transition.fade)};
        bool hasTrigger = false;
        for (size_t term = 0; term < transition.when.size(); ++term) {
            const std::string where = fmt::format("{}.when[{}]", at, term);
            const std::string_view text = Trimmed(transition.when[term]);
            // Starts as an IsSet test of the whole text; a leading ! or a comparison sign changes
            // that below.
            AnimatorCondition condition;
            std::string_view parameter = text;
            std::optional<double> threshold;
            // The ! is looked at first, so "!A > 1" is no comparison: it asks for a parameter
            // called "A > 1", and as no name may hold a >, the look-up below fails.
            if (text.starts_with('!')) {
                parameter = Trimmed(text.substr(1));
                condition.test = AnimatorCondition::Test::IsClear;
            } else if (const auto compare = text.find_first_of("<>"); compare != std::string_view::npos) {
                // In "Speed > 0.1" the sign is at 6: the text before it trims to "Speed", the sign
                // gives Above, and the rest trims to "0.1".
                parameter = Trimmed(text.substr(0, compare));
                condition.test = text[compare] == '>' ? AnimatorCondition::Test::Above : AnimatorCondition::Test::Below;
                threshold = ParseDouble(Trimmed(text.substr(compare + 1)));
                if (!threshold) return Failure{fmt::format("{}: \"{}\" compares with no number", where, text)};
                condition.threshold = static_cast<float>(*threshold);
            }
            condition.parameter = controller.ParameterIndex(parameter);
            if (condition.parameter < 0)
                return Failure{fmt::format("{}: no trigger, bool or float \"{}\"", where, parameter)};
            const ParameterKind kind = controller._parameters[condition.parameter].kind;
            const bool compares = threshold.has_value();
            // What passes these three checks is a float with Above or Below, a bool with IsSet or
            // IsClear, or a trigger with IsSet; no other pairing gets into a built condition.
            if (kind == ParameterKind::Float && !compares)
                return Failure{fmt::format("{}: \"{}\" is a float; compare it with > or <", where, parameter)};
            if (kind != ParameterKind::Float && compares)
                return Failure{
                    fmt::format("{}: \"{}\" is {}, not a float to compare", where, parameter, KindName(kind))};
            if (kind == ParameterKind::Trigger && condition.test == AnimatorCondition::Test::IsClear)
                return Failure{fmt::format("{}: a trigger such as \"{}\" cannot be negated", where, parameter)};
            hasTrigger = hasTrigger || kind == ParameterKind::Trigger;
            built.conditions.push_back(condition);
        }
        // Decided after the whole list, because the trigger may be any of its terms.
        if (transition.restart && !hasTrigger)
            return Failure{at + ".restart: a transition that restarts its state needs a trigger in when"};
        controller._transitions.push_back(std::move(built));
    }
    return controller;
}

int AnimatorController::ParameterIndex(std::string_view name) const {
    auto found = std::ranges::find(_parameters, name, &AnimatorParameter::name);
    return found == _parameters.end() ? -1 : static_cast<int>(found - _parameters.begin());
}

int AnimatorController::StateIndex(std::string_view name) const {
    auto found = std::ranges::find(_states, name, &AnimatorState::name);
    return found == _states.end() ? -1 : static_cast<int>(found - _states.begin());
}

// Does not check that the name is really missing, which is up to the caller. The set belongs to
// the controller, so animators that share one get a single true for a name between them.
bool AnimatorController::FirstMiss(std::string_view name) const {
    if (_missed.contains(name)) return false;
    _missed.emplace(name);
    return true;
}

} // namespace ostras
