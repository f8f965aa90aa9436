/*
 * Plays a controller's states on a figure: parameters set by the game decide the transitions, and
 * clips supply the pose. Advance takes at most one transition, moves the playing clips and their
 * events, then marks the figure; SamplePose later turns the same playbacks into joint turns and a
 * root position. `_current` is the state playing or being left, `_next` the one being faded in.
 * `_generation` changes whenever playback is replaced, so that a Move interrupted by an event
 * handler knows to stop.
 */
#include "engine/animation/Animator.h"

#include <algorithm>

#include "base/Log.h"
#include "base/ScopeExit.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Clip.h"
#include "engine/animation/Figure.h"
#include "engine/scene/Object.h"

namespace ostras {
namespace {

/// A loop this much shorter than a frame plays its events for this many runs at most, and skips the rest.
constexpr int MOST_RUNS_A_FRAME = 16;

std::string_view KindWord(ParameterKind kind) {
    switch (kind) {
        case ParameterKind::Float: return "float";
        case ParameterKind::Bool: return "bool";
        case ParameterKind::Trigger: return "trigger";
    }
    return "";
}

} // namespace

bool AnimatorStateInfo::HasTag(std::string_view tag) const {
    return std::ranges::find(tags, tag) != tags.end();
}

Animator::Animator(const AnimatorController* controller) {
    SetController(controller);
}

void Animator::SetController(const AnimatorController* controller) {
    _controller = controller;
    _clips.clear();
    // One entry per state, in the controller's order, so a state index works for both. It is the
    // animator's own copy, which lets OverrideClip change a clip without touching the shared
    // controller; setting a controller therefore drops earlier overrides.
    if (controller)
        for (const AnimatorState& state : controller->States()) _clips.push_back(state.clip);
    Reset();
}

// Parameters return to their initial values and playback to the entry state, or to -1 without a
// controller. Clip overrides are kept.
void Animator::Reset() {
    _values.clear();
    if (_controller)
        for (const AnimatorParameter& parameter : _controller->Parameters()) _values.push_back(parameter.initial);
    _current = Playback{.state = _controller ? _controller->EntryState() : -1};
    _next = Playback{};
    _stillSource = false;
    ++_generation;
    Touch();
}

void Animator::OverrideClip(std::string_view state, const Clip* clip) {
    const int index = FindState(state);
    if (index < 0) return;
    // Null brings back the controller's own clip.
    _clips[index] = clip ? clip : _controller->States()[index].clip;
    for (Playback* playback : {&_current, &_next}) {
        if (playback->state != index) continue;
        const Clip* now = _clips[index];
        const float length = now ? now->Length() : 0.0f;
        // A state that is playing keeps its time, held within the new clip: at 0.8 s, a clip of
        // 0.5 s puts it at 0.5.
        playback->time = std::min(playback->time, length);
        playback->nextEvent = 0;
        if (now)
            while (playback->nextEvent < now->Events().size() &&
                   now->Events()[playback->nextEvent].time < playback->time)
                ++playback->nextEvent;
        // Move may be sending an event of the old clip right now, with a span over that clip's
        // events; the change makes it return.
        ++_generation;
    }
    Touch();
}

void Animator::ClearClipOverrides() {
    if (!_controller) return;
    for (const AnimatorState& state : _controller->States()) OverrideClip(state.name, nullptr);
}

std::span<const AnimatorParameter> Animator::Parameters() const {
    return _controller ? _controller->Parameters() : std::span<const AnimatorParameter>();
}

bool Animator::HasParameter(std::string_view name) const {
    // Asks quietly, without the warning that FindParameter may log.
    return _controller && _controller->ParameterIndex(name) >= 0;
}

bool Animator::HasParameter(std::string_view name, ParameterKind kind) const {
    const int index = _controller ? _controller->ParameterIndex(name) : -1;
    return index >= 0 && _controller->Parameters()[index].kind == kind;
}

int Animator::FindParameter(std::string_view name, ParameterKind kind) const {
    if (!_controller) return -1;
    const int index = _controller->ParameterIndex(name);
    // A parameter of another kind counts as missing, so SetBool on a float changes nothing.
    if (index >= 0 && _controller->Parameters()[index].kind == kind) return index;
    if (_controller->FirstMiss(name))
        log::Warning("[Animator] {} has no {} \"{}\"; using it does nothing", _controller->Name(), KindWord(kind),
                     name);
    return -1;
}

int Animator::FindState(std::string_view name) const {
    if (!_controller) return -1;
    const int index = _controller->StateIndex(name);
    // The "state " prefix keeps a missing state apart from a missing parameter of the same name,
    // as both go through FirstMiss.
    if (index < 0 && _controller->FirstMiss(std::string("state ") + std::string(name)))
        log::Warning("[Animator] {} has no state \"{}\"; playing it does nothing", _controller->Name(), name);
    return index;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (const int index = FindParameter(name, ParameterKind::Float); index >= 0) _values[index] = value;
}

float Animator::GetFloat(std::string_view name) const {
    const int index = FindParameter(name, ParameterKind::Float);
    return index >= 0 ? _values[index] : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
    // Every kind shares one float array: bools and triggers are 1 or 0, and any value but 0 reads
    // as set.
    if (const int index = FindParameter(name, ParameterKind::Bool); index >= 0) _values[index] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
    const int index = FindParameter(name, ParameterKind::Bool);
    return index >= 0 && _values[index] != 0.0f;
}

void Animator::SetTrigger(std::string_view name) {
    // Stays set until a transition that tests it is taken, ResetTrigger clears it, or Reset
    // restores the initial values.
    if (const int index = FindParameter(name, ParameterKind::Trigger); index >= 0) _values[index] = 1.0f;
}

void Animator::ResetTrigger(std::string_view name) {
    if (const int index = FindParameter(name, ParameterKind::Trigger); index >= 0) _values[index] = 0.0f;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const int index = FindParameter(name, ParameterKind::Trigger);
    return index >= 0 && _values[index] != 0.0f;
}

bool Animator::HasState(std::string_view name) const {
    return _controller && _controller->StateIndex(name) >= 0;
}

void Animator::Play(std::string_view state) {
    // A fade of 0 cuts at once, and restarts the state if it is already playing.
    if (const int index = FindState(state); index >= 0) Begin(index, 0.0f);
}

void Animator::CrossFade(std::string_view state, float seconds) {
    if (const int index = FindState(state); index >= 0) Begin(index, std::max(seconds, 0.0f));
}

AnimatorStateInfo Animator::InfoOf(const Playback& playback) const {
    if (!_controller || playback.state < 0) return {};
    const AnimatorState& state = _controller->States()[playback.state];
    const Clip* clip = ClipOf(playback.state);
    const float length = clip ? clip->Length() : 0.0f;
    const float fraction = length > 0.0f ? playback.time / length : 1.0f;
    const bool loops = clip && clip->Loops();
    // A looping clip counts its finished runs: 2 s long, at 0.5 s after three runs, it gives 3.25.
    // Others stay between 0 and 1, and a state without a clip gives 1.
    return {.name = state.name,
            .tags = state.tags,
            .time = playback.time,
            .length = length,
            .normalizedTime = loops ? static_cast<float>(playback.runs) + fraction : fraction};
}

AnimatorStateInfo Animator::CurrentStateInfo() const {
    return InfoOf(_current);
}

AnimatorStateInfo Animator::NextStateInfo() const {
    return InfoOf(_next);
}

void Animator::Rebind() {
    BindFigure(Owner().Get<Figure>());
    Reset();
    // Advancing by 0 sends no events and moves no clip, but can already take a transition out of
    // the entry state.
    Evaluate(0.0f);
}

void Animator::Evaluate(float seconds) {
    Advance(std::max(seconds, 0.0f) * std::max(speed, 0.0f), IsActiveAndEnabled());
}

void Animator::OnEnable() {
    Animation::Launch();
    Animation::Enlist(*this);
    if (!_figure) BindFigure(Owner().Get<Figure>());
    Touch();
}

void Animator::OnDisable() {
    Animation::Discharge(*this);
    // The figure keeps the pose it had when the animator stopped.
    if (Figure* figure = _figure.Get()) {
        // Sampled before Reset below replaces the playbacks that the pose comes from.
        WritePose(*figure);
        figure->_needsPose = false;
        figure->_needsJoints = true;
    }
    if (keepStateWhenDisabled) {
        // Reset changes the generation too. An event handler that disables the animator and
        // enables it again would otherwise go unnoticed by the Move that called it.
        ++_generation;
    } else {
        Reset();
    }
}

void Animator::Advance(float seconds, bool fire) {
    // Events are sent from inside Move, so a handler may call Evaluate; that inner call does
    // nothing rather than move the same playback twice.
    if (!_controller || _advancing) return;
    _advancing = true;
    ScopeExit done([this] { _advancing = false; });

    TakeTransition();
    if (IsInTransition()) {
        // The state being left keeps moving but sends no events; a frozen pose has nothing to
        // move.
        if (!_stillSource) Move(_current, seconds, false);
        // The step that starts a fade already counts towards it: a fade of 0.25 s with steps of
        // 0.125 s ends in the second Advance, the first being the one that began it.
        _faded += seconds;
        if (_faded >= _fade) {
            _current = _next;
            _next = Playback{};
            _stillSource = false;
        }
    }
    Move(IsInTransition() ? _next : _current, seconds, fire);
    Touch();
}

void Animator::TakeTransition() {
    // During a fade the incoming state decides, so a transition can interrupt another.
    const Playback& lead = IsInTransition() ? _next : _current;
    const int here = lead.state;
    if (here < 0) return;
    for (const AnimatorTransition& transition : _controller->Transitions()) {
        // An empty `from` means any state except a final one; otherwise the present state must be
        // listed. The first transition that passes every test wins, so their order in the
        // controller matters.
        if (transition.from.empty() ? _controller->States()[here].final
                                    : std::ranges::find(transition.from, here) == transition.from.end())
            continue;
        if (transition.to == here && !transition.restart) continue;
        if (transition.atEnd && !Finished(lead)) continue;
        if (!Holds(transition)) continue;
        // Triggers are used up only by the transition that is taken; one that fails another
        // condition leaves them set.
        for (const AnimatorCondition& condition : transition.conditions)
            if (_controller->Parameters()[condition.parameter].kind == ParameterKind::Trigger)
                _values[condition.parameter] = 0.0f;
        Begin(transition.to, transition.fade);
        return;
    }
}

bool Animator::Holds(const AnimatorTransition& transition) const {
    return std::ranges::all_of(transition.conditions, [&](const AnimatorCondition& condition) {
        const float value = _values[condition.parameter];
        switch (condition.test) {
            case AnimatorCondition::Test::IsSet: return value != 0.0f;
            case AnimatorCondition::Test::IsClear: return value == 0.0f;
            case AnimatorCondition::Test::Above: return value > condition.threshold;
            case AnimatorCondition::Test::Below: return value < condition.threshold;
        }
        return false;
    });
}

void Animator::Begin(int state, float fade) {
    ++_generation;
    // With no state to fade from, a fade becomes a cut.
    if (fade <= 0.0f || _current.state < 0) {
        _current = Playback{.state = state};
        _next = Playback{};
        _stillSource = false;
        Touch();
        return;
    }
    if (IsInTransition()) {
        // A third state arrives mid-fade: the mixed pose is frozen as the new source, so the
        // figure does not jump. It must be taken before `_current` and `_next` change, since it is
        // sampled from them.
        if (Figure* figure = _figure.Get(); figure && figure->Model()) SamplePose(_stillTurns, _stillRoot);
        _current = _next;
        _stillSource = true;
    }
    _next = Playback{.state = state};
    _fade = fade;
    _faded = 0.0f;
    Touch();
}

void Animator::Move(Playback& playback, float seconds, bool fire) {
    const Clip* clip = ClipOf(playback.state);
    if (!clip || clip->Length() <= 0.0f) {
        // Nothing to play counts as finished at once, so a transition that waits for the end can
        // leave such a state.
        playback.runs = std::max(playback.runs, 1);
        return;
    }
    const float step = seconds * _controller->States()[playback.state].speed;
    // Written this way round so that a NaN step is refused too.
    if (!(step > 0.0f)) return;
    const float length = clip->Length();
    const auto events = clip->Events();
    const uint64_t generation = _generation;
    float target = playback.time + step;
    if (clip->Loops() && target > length * MOST_RUNS_A_FRAME) {
        // Whole runs are counted without their events. With a length of 0.125 and a target of
        // 2.5625, 19 runs are added and the target becomes 0.1875; the loop below plays out the
        // last one and stops at 0.0625.
        playback.runs += static_cast<int>(target / length) - 1;
        target = length + Repeat(target, length);
    }
    for (;;) {
        const float until = std::min(target, length);
        // The end is included, so an event at exactly the clip's length is sent before the loop
        // wraps. The index moves on before sending, so no event is repeated.
        while (playback.nextEvent < events.size() && events[playback.nextEvent].time <= until) {
            const ClipEvent& event = events[playback.nextEvent++];
            if (!fire) continue;
            Owner().SendMessage(event.name, event.argument);
            // The handler may have started another state or disabled the animator. `playback` may
            // then hold something new, which writing the old time would spoil.
            if (_generation != generation || !IsActiveAndEnabled()) return;
        }
        if (target < length) {
            playback.time = target;
            return;
        }
        if (!clip->Loops()) {
            playback.time = length;
            playback.runs = std::max(playback.runs, 1);
            return;
        }
        target -= length;
        playback.runs += 1;
        playback.time = 0.0f;
        playback.nextEvent = 0;
    }
}

bool Animator::Finished(const Playback& playback) const {
    // For a looping clip this is true from the end of its first run on.
    return playback.runs > 0;
}

const Clip* Animator::ClipOf(int state) const {
    return state >= 0 && state < static_cast<int>(_clips.size()) ? _clips[state] : nullptr;
}

void Animator::BindFigure(Figure* figure) {
    // The old figure is let go only if it still points here; another animator may have taken it
    // since.
    if (Figure* old = _figure.Get(); old && old != figure && old->_animator.Get() == this) old->_animator.Reset();
    _figure = figure;
    _boundModel = nullptr;
    _bindings.clear();
    if (figure) figure->_animator = this;
    Touch();
}

// Only marks the pose as stale, so several changes in a row cost no sampling; a figure with
// something attached has it placed at once.
void Animator::Touch() {
    Figure* figure = _figure.Get();
    if (!figure) return;
    figure->_needsPose = true;
    if (!figure->_attached.empty()) figure->PlaceAttached();
}

void Animator::WritePose(Figure& figure) {
    if (!figure.Model()) return;
    SamplePose(figure._turns, figure._root);
}

void Animator::SamplePose(std::vector<Quat>& turns, Vec3& root) {
    Figure* figure = _figure.Get();
    const FigureModel* model = figure ? figure->Model() : nullptr;
    if (!model) return;
    // Bindings hold part indices of one model and mean nothing for another.
    if (model != _boundModel) {
        _boundModel = model;
        _bindings.clear();
    }
    const size_t parts = model->parts.size();
    turns.resize(parts);
    // A frozen pose with a different number of parts, left from another model, is passed over and
    // the current state is sampled instead.
    if (IsInTransition() && _stillSource && _stillTurns.size() == parts) {
        std::ranges::copy(_stillTurns, turns.begin());
        root = _stillRoot;
    } else {
        SampleState(_current, turns, root);
    }
    if (!IsInTransition()) return;
    Vec3 nextRoot = ZERO;
    _blendTurns.resize(parts);
    SampleState(_next, _blendTurns, nextRoot);
    // Eases in and out instead of blending evenly: a quarter of the way through the fade the
    // weight is about 0.16, halfway it is 0.5.
    const float weight = SmoothStep(0.0f, 1.0f, _fade > 0.0f ? _faded / _fade : 1.0f);
    for (size_t part = 0; part < parts; ++part) turns[part] = Slerp(turns[part], _blendTurns[part], weight);
    root = Lerp(root, nextRoot, weight);
}

void Animator::SampleState(const Playback& playback, std::vector<Quat>& turns, Vec3& root) {
    // The buffers are reused, so parts the clip does not move must be cleared of their last pose.
    // SamplePose has already sized them and set `_boundModel`, which is needed below.
    std::ranges::fill(turns, NO_ROTATION);
    root = ZERO;
    const Clip* clip = ClipOf(playback.state);
    if (!clip) return;
    const Binding& binding = BindingOf(*clip, *_boundModel);
    for (int track = 0; track < clip->TrackCount(); ++track)
        if (const int part = binding.parts[track]; part >= 0) turns[part] = clip->SampleTrack(track, playback.time);
    if (clip->HasRoot()) root = clip->SampleRoot(playback.time);
}

// Matches each track to a part by joint name once per clip, then reuses the result. A negative
// index marks a track that SampleState skips. The reference points into `_bindings`, so a later
// call that adds a binding may invalidate it.
const Animator::Binding& Animator::BindingOf(const Clip& clip, const FigureModel& model) {
    for (const Binding& binding : _bindings)
        if (binding.clip == &clip) return binding;
    Binding binding{.clip = &clip};
    for (int track = 0; track < clip.TrackCount(); ++track)
        binding.parts.push_back(model.PartIndex(clip.TrackJoint(track)));
    _bindings.push_back(std::move(binding));
    return _bindings.back();
}

} // namespace ostras
