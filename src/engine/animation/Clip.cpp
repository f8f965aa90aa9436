/*
 * Builds a clip from timed poses and events and samples it at any moment. Each joint has a curve
 * of quaternions handled as plain four-number vectors, and the root offset has one of its own.
 * Every key goes through SetCurveKey, which keeps the times sorted and has Shape work out signs,
 * slopes and the number of keys in use, so a curve is ready for Sample after each key. In a
 * looping clip both Shape and Sample treat the last key in use as the neighbour of the first, one
 * clip length away.
 */
#include "engine/animation/Clip.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/animation/FigureModel.h"

namespace ostras {
namespace {

/// Keys closer than this are at the same time.
constexpr float SAME_TIME = 1e-5f;

Vec4 AsVector(Quat rotation) {
    return {rotation.x, rotation.y, rotation.z, rotation.w};
}

// Blending number by number leaves a vector that is no longer of length 1, so it is normalised
// before it is a turn again. A zero vector has no direction and gives no rotation instead of a
// division by zero. Quat takes w first, unlike the vector.
Quat AsRotation(Vec4 vector) {
    const float length = glm::length(vector);
    if (length <= 0.0f) return NO_ROTATION;
    vector /= length;
    return Quat(vector.w, vector.x, vector.y, vector.z);
}

/// A quaternion and its negative are the same turn; the one nearer `toward` blends without a detour.
Vec4 Near(Vec4 value, Vec4 toward) {
    return glm::dot(value, toward) < 0.0f ? -value : value;
}

/// The slope at a key from its neighbours, limited per number so that the curve never passes beyond a key: zero
/// where the motion turns back, and at most three times the gentler side elsewhere.
Vec4 SlopeAt(Vec4 before, float beforeTime, Vec4 here, float hereTime, Vec4 after, float afterTime) {
    // The three times must strictly increase, or these divide by zero; SetCurveKey ensures it by
    // merging keys that nearly coincide.
    const Vec4 in = (here - before) / (hereTime - beforeTime);
    const Vec4 out = (after - here) / (afterTime - hereTime);
    const Vec4 through = (after - before) / (afterTime - beforeTime);
    Vec4 slope{0.0f};
    for (int axis = 0; axis < 4; ++axis) {
        if (in[axis] * out[axis] <= 0.0f) continue;
        // With evenly spaced keys, sides of 1 and 4 give 2.5 through, under the limit of 3, so 2.5
        // stays; sides of 0.5 and 10 give 5.25, which is cut to 1.5.
        const float limit = 3.0f * std::min(std::abs(in[axis]), std::abs(out[axis]));
        slope[axis] = std::copysign(std::min(std::abs(through[axis]), limit), through[axis]);
    }
    return slope;
}

// `s` runs from 0 at `from` to 1 at `to`. The slopes are per second, so they are multiplied by
// `span` to fit that scale. Halfway, the result is the mean of both values plus an eighth of
// `span` times the difference of the slopes.
Vec4 Hermite(Vec4 from, Vec4 fromSlope, Vec4 to, Vec4 toSlope, float span, float s) {
    const float s2 = s * s;
    const float s3 = s2 * s;
    return (2.0f * s3 - 3.0f * s2 + 1.0f) * from + (s3 - 2.0f * s2 + s) * span * fromSlope +
           (-2.0f * s3 + 3.0f * s2) * to + (s3 - s2) * span * toSlope;
}

// Both ends are allowed. NaN fails both comparisons and is therefore reported as well.
std::optional<std::string> CheckTime(std::string_view at, float time, float length) {
    if (time >= 0.0f && time <= length) return std::nullopt;
    return fmt::format("{}.time: {} is outside the clip's 0 to {}", at, time, length);
}

} // namespace

Clip::Clip(std::string name, float length, bool loop)
    : _name(std::move(name)), _length(std::max(length, 0.0f)), _loop(loop) {}

// Without a skeleton the joint names are taken unchecked. Poses may be written in any order, and a
// joint that a pose leaves out simply gets no key at that time.
Result<Clip> Clip::Build(std::string name, const ClipSpec& written, const FigureModel* skeleton) {
    if (!(written.length > 0.0f)) return Failure{fmt::format("length: {} is not above 0", written.length)};
    Clip clip(std::move(name), written.length, written.loop);
    for (size_t index = 0; index < written.poses.size(); ++index) {
        const PoseSpec& pose = written.poses[index];
        const std::string at = fmt::format("poses[{}]", index);
        if (auto fault = CheckTime(at, pose.time, written.length)) return Failure{std::move(*fault)};
        for (const auto& [joint, degrees] : pose.joints) {
            if (skeleton && skeleton->PartIndex(joint) < 0)
                return Failure{
                    fmt::format("{}.joints.{}: figure \"{}\" has no joint \"{}\"", at, joint, skeleton->name, joint)};
            clip.SetKey(joint, pose.time, degrees);
        }
        if (pose.root) clip.SetRootKey(pose.time, *pose.root);
    }
    for (size_t index = 0; index < written.events.size(); ++index) {
        const EventSpec& event = written.events[index];
        const std::string at = fmt::format("events[{}]", index);
        if (event.name.empty()) return Failure{at + ".name: an event needs a name"};
        if (auto fault = CheckTime(at, event.time, written.length)) return Failure{std::move(*fault)};
        MessageArgument argument;
        const json::Value& value = event.argument;
        // A text, a whole number and a fraction become a string, an int and a float; null leaves
        // the argument as it was made. A whole number too big for an int, such as 3000000000,
        // fails rather than turning into a float.
        if (auto text = value.AsString()) {
            argument = std::string(*text);
        } else if (value.GetKind() == json::Value::Kind::Number && !value.IsFractional()) {
            auto whole = value.AsInt64();
            if (!whole || *whole < std::numeric_limits<int>::min() || *whole > std::numeric_limits<int>::max())
                return Failure{at + ".argument: the whole number is out of range"};
            argument = static_cast<int>(*whole);
        } else if (value.GetKind() == json::Value::Kind::Number) {
            auto real = value.AsFloat();
            if (!real) return Failure{at + ".argument: the number is out of range"};
            argument = *real;
        } else if (!value.IsNull()) {
            return Failure{fmt::format("{}.argument: expected a number or a text, got {}", at, value.Summary())};
        }
        clip.AddEvent(event.time, event.name, std::move(argument));
    }
    return clip;
}

void Clip::SetKey(std::string_view joint, float time, Vec3 degrees) {
    auto track = std::ranges::find(_tracks, joint, &Track::joint);
    if (track == _tracks.end()) {
        _tracks.push_back({.joint = std::string(joint)});
        // push_back may move the tracks, so the iterator has to be taken anew.
        track = _tracks.end() - 1;
    }
    SetCurveKey(track->curve, time, AsVector(Euler(degrees)), true);
}

// Offsets are not rotations: the negative of one is another place, so the sign matching must stay
// off.
void Clip::SetRootKey(float time, Vec3 offset) {
    SetCurveKey(_root, time, Vec4(offset, 0.0f), false);
}

void Clip::AddEvent(float time, std::string name, MessageArgument argument) {
    time = Clamp(time, 0.0f, _length);
    // upper_bound puts an event behind those already at its time, so events at one moment keep the
    // order in which they were added.
    auto after = std::ranges::upper_bound(_events, time, {}, &ClipEvent::time);
    _events.insert(after, {.time = time, .name = std::move(name), .argument = std::move(argument)});
}

void Clip::SetCurveKey(Curve& curve, float time, Vec4 value, bool rotation) const {
    time = Clamp(time, 0.0f, _length);
    // Searching from slightly before `time` also finds a key that lies just under it. Such a key
    // gets the new value but keeps its own time, so the later of two poses at one moment wins.
    auto at = std::ranges::lower_bound(curve.times, time - SAME_TIME);
    const size_t index = at - curve.times.begin();
    if (at != curve.times.end() && std::abs(*at - time) <= SAME_TIME) {
        curve.values[index] = value;
    } else {
        curve.times.insert(at, time);
        curve.values.insert(curve.values.begin() + static_cast<std::ptrdiff_t>(index), value);
    }
    // A new key can change its neighbours' slopes, the signs of the keys after it and the count in
    // use, so the whole curve is worked out again.
    Shape(curve, rotation);
}

void Clip::Shape(Curve& curve, bool rotation) const {
    const size_t count = curve.times.size();
    // Goes front to back, so each key is matched to a predecessor whose sign is already settled.
    if (rotation)
        for (size_t index = 1; index < count; ++index)
            curve.values[index] = Near(curve.values[index], curve.values[index - 1]);
    curve.used = count;
    // In a loop, keys at 0 and at the end are the same moment, and the one at 0 serves for both.
    // With length 1 and keys at 0, 0.5 and 1, two stay in use; with keys at 0 and 1 alone, one
    // does, and the curve is constant.
    if (_loop && count >= 2 && curve.times.front() <= SAME_TIME && curve.times.back() >= _length - SAME_TIME)
        curve.used = count - 1;
    curve.slopes.assign(count, Vec4(0.0f));
    const size_t used = curve.used;
    for (size_t index = 0; index < used; ++index) {
        const bool first = index == 0;
        const bool last = index + 1 == used;
        // The ends of a clip that does not loop keep slope zero, so the motion starts and stops
        // gently.
        if (!_loop && (first || last)) continue;
        if (used < 2) continue;
        const size_t before = first ? used - 1 : index - 1;
        const size_t after = last ? 0 : index + 1;
        // With length 1 and keys at 0 and 0.5, the first key's predecessor is the one at 0.5 moved
        // to -0.5, and the last key's successor is the one at 0 moved to 1.
        const float beforeTime = curve.times[before] - (first ? _length : 0.0f);
        const float afterTime = curve.times[after] + (last ? _length : 0.0f);
        const Vec4 here = curve.values[index];
        Vec4 beforeValue = curve.values[before];
        Vec4 afterValue = curve.values[after];
        if (rotation) {
            // The pass above does not compare the last key with the first, so their signs may
            // differ across the seam.
            beforeValue = Near(beforeValue, here);
            afterValue = Near(afterValue, here);
        }
        curve.slopes[index] = SlopeAt(beforeValue, beforeTime, here, curve.times[index], afterValue, afterTime);
    }
}

Vec4 Clip::Sample(const Curve& curve, float time, bool rotation) const {
    const size_t used = curve.used;
    // A curve without keys gives the neutral value: no rotation, or a zero offset.
    if (used == 0) return rotation ? AsVector(NO_ROTATION) : Vec4(0.0f);
    if (used == 1) return curve.values[0];
    const auto times = std::span(curve.times).first(used);
    size_t from = 0;
    size_t to = 0;
    float fromTime = 0.0f;
    float toTime = 0.0f;
    if (_loop && _length > 0.0f) {
        time = Repeat(time, _length);
        // With length 1 and keys at 0.2 and 0.7, time 0.1 comes before both: `from` is the key at
        // 0.7 counted as -0.3, `to` is the one at 0.2, and the share is 0.4 / 0.5 = 0.8.
        const size_t next = std::ranges::upper_bound(times, time) - times.begin();
        from = next == 0 ? used - 1 : next - 1;
        to = next == used ? 0 : next;
        fromTime = times[from] - (next == 0 ? _length : 0.0f);
        toTime = times[to] + (next == used ? _length : 0.0f);
    } else {
        // Outside its keys the curve holds the nearest one. Past these two returns, `to` is at
        // least 1 and below `used`.
        if (time <= times.front()) return curve.values.front();
        if (time >= times[used - 1]) return curve.values[used - 1];
        to = std::ranges::upper_bound(times, time) - times.begin();
        from = to - 1;
        fromTime = times[from];
        toTime = times[to];
    }
    const float span = toTime - fromTime;
    if (span <= 0.0f) return curve.values[from];
    Vec4 end = curve.values[to];
    Vec4 endSlope = curve.slopes[to];
    // Happens at the seam of a loop. The slope was worked out for the stored sign, so it has to
    // turn with the value.
    if (rotation && glm::dot(end, curve.values[from]) < 0.0f) {
        end = -end;
        endSlope = -endSlope;
    }
    return Hermite(curve.values[from], curve.slopes[from], end, endSlope, span, (time - fromTime) / span);
}

Quat Clip::SampleTrack(int track, float time) const {
    return AsRotation(Sample(_tracks[track].curve, time, true));
}

Vec3 Clip::SampleRoot(float time) const {
    return Vec3(Sample(_root, time, false));
}

} // namespace ostras
