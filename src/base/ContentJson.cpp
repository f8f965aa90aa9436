/*
 * Decodes vectors, colours, gradients and curves from JSON, telling the accepted spellings apart
 * by the kind of value found. Gradients and curves build a list of keys, sending each element back
 * through the colour or number decoding, with a reader that knows the element's place. Each
 * decoder fills a local first and assigns `out` only on success, so a refused value leaves the
 * caller's old one intact.
 */
#include "base/ContentJson.h"

#include <array>
#include <vector>

namespace ostras::json {
namespace {

// Takes from `least` to `out.size()` numbers. Entries past the end of a shorter list are not
// touched, so the caller's initial values serve as defaults.
bool ReadNumbers(const Reader& at, std::span<float> out, size_t least) {
    if (!at.value.IsArray() || at.value.Size() < least || at.value.Size() > out.size())
        return at.Expected(least == out.size() ? fmt::format("a list of {} numbers", least)
                                               : fmt::format("a list of {} to {} numbers", least, out.size()));
    for (size_t index = 0; index < at.value.Size(); ++index)
        if (!Decode(at.Element(at.value[index], index), out[index])) return false;
    return true;
}

bool ReadTime(const Reader& at, float& time) {
    if (!Decode(at, time)) return false;
    return time >= 0.0f && time <= 1.0f ? true : at.Fail("a time must lie in 0..1");
}

/// The time of element `index` of `count` spread evenly.
float EvenTime(size_t index, size_t count) {
    // A lone element sits at 0, which also avoids dividing by zero; of three, the middle one gets
    // 1 / 2 = 0.5.
    return count < 2 ? 0.0f : static_cast<float>(index) / static_cast<float>(count - 1);
}

} // namespace

bool Decode(const Reader& at, Vec3& out) {
    std::array<float, 3> numbers{};
    if (!ReadNumbers(at, numbers, 3)) return false;
    out = {numbers[0], numbers[1], numbers[2]};
    return true;
}

bool Decode(const Reader& at, Color& out) {
    if (auto text = at.value.AsString()) {
        auto color = Color::Parse(*text);
        if (!color) return at.Fail(fmt::format("\"{}\" is no colour: write \"#RRGGBB\" or \"#RRGGBBAA\"", *text));
        out = *color;
        return true;
    }
    // The alpha set here survives when only three channels are written: [1, 0.5, 0] comes out
    // opaque.
    std::array<float, 4> channels{1.0f, 1.0f, 1.0f, 1.0f};
    if (!ReadNumbers(at, channels, 3)) return false;
    for (float channel : channels)
        if (channel < 0.0f) return at.Fail("a colour's channels cannot be negative");
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

bool Decode(const Reader& at, ColorGradient& out) {
    const Value& value = at.value;
    // A list that begins with a number is one colour's channels, not a list of colours: [1, 0, 0]
    // is plain red, while [[1, 0, 0], [0, 0, 1]] fades from red to blue.
    const bool oneColor = value.AsString() || (value.IsArray() && value.Size() > 0 && value[0].AsDouble());
    if (oneColor) {
        Color color;
        if (!Decode(at, color)) return false;
        out = ColorGradient::Constant(color);
        return true;
    }
    if (!value.IsArray() || value.Size() == 0) return at.Expected("a colour or a list of colours");
    std::vector<ColorGradient::Key> keys(value.Size());
    for (size_t index = 0; index < value.Size(); ++index) {
        const Reader element = at.Element(value[index], index);
        if (value[index].IsObject()) {
            // Checked here because CheckKeys looks into records, lists, text maps and optionals,
            // and a gradient is none of these.
            for (std::string_view key : value[index].Keys())
                if (key != "time" && key != "color") return element.Fail(fmt::format("unknown key \"{}\"", key));
            const Value* time = value[index].Find("time");
            const Value* color = value[index].Find("color");
            if (!time || !color) return element.Fail("a key needs a \"time\" and a \"color\"");
            if (!ReadTime(element.Member(*time, "time"), keys[index].time) ||
                !Decode(element.Member(*color, "color"), keys[index].color))
                return false;
        } else {
            // Timed and plain elements may be mixed. A plain one takes its time from its index in
            // the whole list, whatever times its neighbours state.
            keys[index].time = EvenTime(index, value.Size());
            if (!Decode(element, keys[index].color)) return false;
        }
    }
    // Stated times need not ascend, as the constructor sorts the keys.
    out = ColorGradient(std::move(keys));
    return true;
}

bool Decode(const Reader& at, Curve& out) {
    const Value& value = at.value;
    if (value.AsDouble()) {
        float constant = 0.0f;
        if (!Decode(at, constant)) return false;
        out = Curve::Constant(constant);
        return true;
    }
    if (!value.IsArray() || value.Size() == 0) return at.Expected("a number or a list of numbers");
    std::vector<Curve::Key> keys(value.Size());
    for (size_t index = 0; index < value.Size(); ++index) {
        const Reader element = at.Element(value[index], index);
        // The choice is made for each element: [0, [0.2, 5], 1] gives the values 0, 5 and 1 at the
        // times 0, 0.2 and 1.
        if (value[index].IsArray()) {
            std::array<float, 2> pair{};
            if (!ReadNumbers(element, pair, 2)) return false;
            if (pair[0] < 0.0f || pair[0] > 1.0f) return element.Fail("a time must lie in 0..1");
            keys[index] = {pair[0], pair[1]};
        } else {
            keys[index].time = EvenTime(index, value.Size());
            if (!Decode(element, keys[index].value)) return false;
        }
    }
    out = Curve(std::move(keys));
    return true;
}

} // namespace ostras::json
