#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Color.h"
#include "base/ColorGradient.h"
#include "base/Curve.h"
#include "base/Json.h"
#include "base/Math.h"

/// How designer files write the base's values, for records that hold them:
/// - a vector as [x, y, z];
/// - a colour as "#RRGGBB" or "#RRGGBBAA", or as [r, g, b] or [r, g, b, a] (channels above 1 glow);
/// - a gradient as one colour, a list of colours spread evenly over 0..1, or a list of {"time", "color"};
/// - a curve as one number, a list of numbers spread evenly over 0..1, or a list of [time, value] pairs.
/// Times outside 0..1 are refused.
///
/// `ReadContent` reads a designer's file as `Read` does, and refuses keys that its records do not have, so that a
/// misspelt "gravity" fails with its place instead of being quietly ignored.
namespace ostras::json {

bool Decode(const Reader& at, Vec3& out);
bool Decode(const Reader& at, Color& out);
bool Decode(const Reader& at, ColorGradient& out);
bool Decode(const Reader& at, Curve& out);

template <class T>
bool CheckKeys(const Reader& at, T& sample);

/// Visits a record's fields to refuse the keys it lacks, and looks into the fields that hold records.
class KeyCheck {
public:
    explicit KeyCheck(const Reader& at) : _at(at) {}

    template <class... Types>
    void Fields(std::string_view names, Types&... fields) {
        for (std::string_view key : _at.value.Keys()) {
            bool known = false;
            NameList list(names);
            for (std::string_view name = list.Next(); !name.empty() && !known; name = list.Next()) known = name == key;
            if (!known) {
                _ok = _at.Member(*_at.value.Find(key), key).Fail("no such key here");
                return;
            }
        }
        NameList list(names);
        _ok = (Into(list.Next(), fields) && ...);
    }
    bool Ok() const { return _ok; }

private:
    template <class T>
    bool Into(std::string_view name, T& field) {
        const Value* member = _at.value.Find(name);
        return member == nullptr || CheckKeys(_at.Member(*member, name), field);
    }

    const Reader& _at;
    bool _ok = true;
};

template <class T>
inline constexpr bool IS_LIST = false;
template <class T>
inline constexpr bool IS_LIST<std::vector<T>> = true;
template <class T>
inline constexpr bool IS_TEXT_MAP = false;
template <class T>
inline constexpr bool IS_TEXT_MAP<std::map<std::string, T>> = true;

template <class T>
bool CheckKeys(const Reader& at, T& sample) {
    if constexpr (Record<T>) {
        if (!at.value.IsObject()) return true;
        KeyCheck check(at);
        sample.JsonFields(check);
        return check.Ok();
    } else if constexpr (IS_LIST<T>) {
        if (!at.value.IsArray()) return true;
        for (size_t index = 0; index < at.value.Size(); ++index) {
            typename T::value_type element{};
            if (!CheckKeys(at.Element(at.value[index], index), element)) return false;
        }
        return true;
    } else if constexpr (IS_TEXT_MAP<T>) {
        if (!at.value.IsObject()) return true;
        auto keys = at.value.Keys();
        for (size_t index = 0; index < keys.size(); ++index) {
            typename T::mapped_type element{};
            if (!CheckKeys(at.Member(at.value.Items()[index], keys[index]), element)) return false;
        }
        return true;
    } else if constexpr (IS_OPTIONAL<T>) {
        typename T::value_type inner{};
        return CheckKeys(at, inner);
    } else {
        return true;
    }
}

template <class T>
Result<T> ReadContent(std::string_view text) {
    Result<Value> document = Parse(text);
    if (!document) return Failure{std::move(document.error)};
    std::string error;
    const Reader root(*document, error);
    T value{};
    if (!DecodeOrKeep(root, value)) return Failure{std::move(error)};
    T sample{};
    if (!CheckKeys(root, sample)) return Failure{std::move(error)};
    return value;
}

} // namespace ostras::json
