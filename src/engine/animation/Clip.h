#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/ContentJson.h"
#include "base/Json.h"
#include "base/Math.h"
#include "base/Result.h"
#include "engine/scene/Component.h"

/// A clip: how the joints of a figure turn over a short time, and the moments the game hears about ("the sword
/// lands now"). Poses are keyed at times; each gives some joints a rotation in Euler degrees (pitch, yaw, roll),
/// on top of the joint's rest rotation, and may shift the whole figure ("root"), which is how a body crouches or
/// falls. A joint a pose leaves out is blended between the poses that name it; a joint no pose names stays at rest.
///
/// Between keys the motion is a smooth curve through every key that never overshoots: a key where a joint turns
/// back (the top of a wind-up) is held for an instant, as a body would, and the keys in between flow. A looping
/// clip flows from its last key round to its first; a key at the very end of a loop is the same moment as 0.
///
/// Events carry nothing, a whole number, a number with a fraction or a text: `"argument": 2`, `2.5`, `"left"`.
namespace ostras {

class FigureModel;

struct PoseSpec {
    float time = 0.0f;
    std::map<std::string, Vec3> joints;
    std::optional<Vec3> root;
    JSON_FIELDS(time, joints, root)
};

struct EventSpec {
    float time = 0.0f;
    std::string name;
    json::Value argument;
    JSON_FIELDS(time, name, argument)
};

/// A clip file.
struct ClipSpec {
    float length = 0.0f;
    bool loop = false;
    std::vector<PoseSpec> poses;
    std::vector<EventSpec> events;
    JSON_FIELDS(length, loop, poses, events)
};

struct ClipEvent {
    float time = 0.0f;
    std::string name;
    MessageArgument argument;
};

class Clip {
public:
    Clip(std::string name, float length, bool loop);

    /// Reads a clip file. With a skeleton, every joint the poses name must be a part of it. A failure names the
    /// field: "poses[2].time: 1.2 is outside the clip's 0 to 1".
    static Result<Clip> Build(std::string name, const ClipSpec& written, const FigureModel* skeleton = nullptr);

    const std::string& Name() const { return _name; }
    float Length() const { return _length; }
    bool Loops() const { return _loop; }

    /// A key replaces one at the same time.
    void SetKey(std::string_view joint, float time, Vec3 degrees);
    void SetRootKey(float time, Vec3 offset);
    /// Events at the same time keep the order they were added in.
    void AddEvent(float time, std::string name, MessageArgument argument = {});

    /// In time order.
    std::span<const ClipEvent> Events() const { return _events; }
    int TrackCount() const { return static_cast<int>(_tracks.size()); }
    const std::string& TrackJoint(int track) const { return _tracks[track].joint; }
    /// The joint's turn on top of its rest rotation, `time` seconds in (wrapped for a loop, held at the ends else).
    Quat SampleTrack(int track, float time) const;
    bool HasRoot() const { return !_root.times.empty(); }
    Vec3 SampleRoot(float time) const;

private:
    /// Keys of four numbers: a quaternion, or an offset with a spare fourth.
    struct Curve {
        std::vector<float> times;
        std::vector<Vec4> values;
        std::vector<Vec4> slopes;
        /// Keys that take part in sampling: a loop's key at its very end is its key at 0 again.
        size_t used = 0;
    };

    void SetCurveKey(Curve& curve, float time, Vec4 value, bool rotation) const;
    void Shape(Curve& curve, bool rotation) const;
    Vec4 Sample(const Curve& curve, float time, bool rotation) const;

    struct Track {
        std::string joint;
        Curve curve;
    };

    std::string _name;
    float _length;
    bool _loop;
    std::vector<Track> _tracks;
    Curve _root;
    std::vector<ClipEvent> _events;
};

} // namespace ostras
