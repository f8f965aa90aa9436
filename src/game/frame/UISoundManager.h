#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/Math.h"
#include "base/Random.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/frame/UIButtonSound.h"

/// Gives every button and toggle of the interface its tap sound, with no code in the panels: each frame it looks for
/// a finger that has just come down, finds the control the finger landed on, and plays that control's sound (see
/// UIButtonSound). A press on anything else (a slider, a scroll view, a field, a backdrop) is silent, and so is a
/// press on a control that cannot be used, unless `soundOnLocked` asks for the locked sound.
///
/// Each scene has its own, made with it; while one scene's lives, a second in the same scene removes itself. Sounds
/// come at most one per `minInterval` of real time, so that a flurry of taps does not pile up.
namespace ostras {

class AudioSource;

/// The sound of one type of control.
struct SoundEntry {
    UISoundType type = UISoundType::Generic;
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    /// Each play is pitched up or down by up to this share, at random, so that repeated taps do not drone.
    float pitchVariance = 0.05f;
};

class UISoundManager : public Component {
public:
    static inline Ref<UISoundManager> Instance;

    /// The sound table, set before the object is first active (or followed by BuildMap): an entry without a clip
    /// is left out, and a later entry for a type replaces an earlier one. A type without an entry sounds as Generic.
    std::vector<SoundEntry> sounds;
    /// Multiplies every entry's volume.
    float masterVolume = 0.7f;
    /// Real seconds that must pass between two sounds; 0 or less lets every press sound.
    float minInterval = 0.04f;
    /// Whether a press on a control that cannot be used plays the Locked sound.
    bool soundOnLocked = false;

    /// Plays the sound of a type once, over whatever the interface is playing.
    void Play(UISoundType type);
    void BuildMap();

private:
    void OnCreate() override;
    void Update() override;

    /// Where a finger came down this frame, when it is the only one down: a second finger's press makes no sound.
    std::optional<Vec2> TryGetPressPosition();
    /// The button or toggle in front at a point of the screen, and the nearest tag on what was hit or above it;
    /// null when what is in front is no part of such a control.
    static Component* RaycastSelectable(Vec2 position, UIButtonSound*& tag);

    Ref<AudioSource> _source;
    std::map<UISoundType, SoundEntry> _map;
    double _lastPlayTime = -99.0;
    /// The fingers down, in the order they came down.
    std::vector<int> _fingersDown;
    /// Its own, so that what the player hears never changes the game's draws.
    Random _random{1};
};

} // namespace ostras
