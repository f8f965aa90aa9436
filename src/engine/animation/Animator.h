#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Math.h"
#include "engine/animation/AnimatorController.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// Plays a controller's states on one figure: the component that makes a knight swing. The game sets parameters
/// by name during its steps; in the frame's animation phase the animator takes the first transition that fits,
/// so a trigger set in an Update is consumed, and its state entered, in that same frame. Then the clips move on by
/// the frame's game time times `speed`, and each event the clip passes goes, in order and once, as a message of its
/// name to the components of this object, even when a long frame passes several. Leaving a clip drops the events it
/// had still to come, and a disabled animator fires none.
///
/// Names the controller lacks are ignored, with one warning for each name. Swapping the controller, also while the
/// object is inactive, starts its entry state afresh with its parameters at their initial values. A Figure on the
/// same object takes its pose from the animator only when something asks for it, so a figure nobody draws costs no
/// pose at all. Disabling the animator freezes the figure as it stood; unless `keepStateWhenDisabled`, it also
/// returns the animator to its entry state and initial parameters for the next enable.
namespace ostras {

class Clip;
class Figure;
class FigureModel;

/// A state as it plays now. The name is empty when there is none.
struct AnimatorStateInfo {
    std::string_view name;
    std::span<const std::string> tags;
    /// Seconds into the clip's current run, and its length.
    float time = 0.0f;
    float length = 0.0f;
    /// Runs played so far, with the fraction of this one: 2.5 halfway through a loop's third run.
    float normalizedTime = 0.0f;

    bool HasTag(std::string_view tag) const;
};

class Animator : public Component {
public:
    /// How fast every clip plays; 0 holds the pose (and its events).
    float speed = 1.0f;
    bool keepStateWhenDisabled = false;

    Animator() = default;
    explicit Animator(const AnimatorController* controller);

    const AnimatorController* Controller() const { return _controller; }
    /// Null stops all playing; the figure keeps its pose.
    void SetController(const AnimatorController* controller);
    /// Plays another clip in one state, keeping the state, its time and the parameters; null restores the
    /// controller's own. Events the new clip has before the current time count as passed.
    void OverrideClip(std::string_view state, const Clip* clip);
    void ClearClipOverrides();

    std::span<const AnimatorParameter> Parameters() const;
    bool HasParameter(std::string_view name) const;
    bool HasParameter(std::string_view name, ParameterKind kind) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    /// Latches until a transition that needs it is taken, or it is reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    bool HasState(std::string_view name) const;
    /// Enters a state at its start at once, from whatever plays, final states included.
    void Play(std::string_view state);
    /// Enters a state at its start over a fade of `seconds`.
    void CrossFade(std::string_view state, float seconds);
    /// During a transition, the state being left.
    AnimatorStateInfo CurrentStateInfo() const;
    /// During a transition, the state being entered; otherwise empty.
    AnimatorStateInfo NextStateInfo() const;
    bool IsInTransition() const { return _next.state >= 0; }

    /// Finds the figure of this object again, returns to the entry state with the initial parameters, and poses
    /// the figure at time 0.
    void Rebind();
    /// Runs the animation phase for this animator now, `seconds` of game time at `speed`. An inactive or
    /// disabled animator moves its pose but fires no events.
    void Evaluate(float seconds);

private:
    friend class Animation;
    friend class Figure;

    struct Playback {
        int state = -1;
        float time = 0.0f;
        int runs = 0;
        size_t nextEvent = 0;
    };
    struct Binding {
        const Clip* clip = nullptr;
        /// The figure part each track of the clip turns, or -1.
        std::vector<int> parts;
    };

    void OnEnable() override;
    void OnDisable() override;

    /// One animation phase: a transition, then the clips move on.
    void Advance(float seconds, bool fire);
    void TakeTransition();
    bool Holds(const AnimatorTransition& transition) const;
    void Begin(int state, float fade);
    void Move(Playback& playback, float seconds, bool fire);
    bool Finished(const Playback& playback) const;
    void Reset();
    const Clip* ClipOf(int state) const;
    AnimatorStateInfo InfoOf(const Playback& playback) const;
    int FindParameter(std::string_view name, ParameterKind kind) const;
    int FindState(std::string_view name) const;

    void BindFigure(Figure* figure);
    /// Tells the figure that its pose moved on.
    void Touch();
    void WritePose(Figure& figure);
    void SamplePose(std::vector<Quat>& turns, Vec3& root);
    void SampleState(const Playback& playback, std::vector<Quat>& turns, Vec3& root);
    const Binding& BindingOf(const Clip& clip, const FigureModel& model);

    const AnimatorController* _controller = nullptr;
    std::vector<const Clip*> _clips;
    std::vector<float> _values;
    Playback _current;
    Playback _next;
    float _fade = 0.0f;
    float _faded = 0.0f;
    /// An interrupted fade goes on from the pose the figure had at that moment.
    bool _stillSource = false;
    std::vector<Quat> _stillTurns;
    Vec3 _stillRoot = ZERO;
    /// Counts the changes of what plays, so that an event handler that changes it stops the events after it.
    uint64_t _generation = 0;
    bool _advancing = false;

    Ref<Figure> _figure;
    const FigureModel* _boundModel = nullptr;
    std::vector<Binding> _bindings;
    std::vector<Quat> _blendTurns;
};

} // namespace ostras
