/*
 * Holds one JSON value: `_kind` says which fields count, and for a number `_number` picks signed,
 * unsigned or double storage. The getters answer nothing when the kind does not fit. An object is
 * two parallel vectors, `_keys` and `_items`, searched in order; an array uses `_items` alone.
 */
#include "base/JsonValue.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace ostras::json {
namespace {

/// Integers up to this size are exact in a double; a fractional number beyond it may not be the integer it shows.
constexpr double LARGEST_EXACT_INTEGER = 9007199254740992.0;
/// The smallest magnitude that rounds to a float's infinity: the largest float plus half its last step.
constexpr double FLOAT_OVERFLOW = 0x1.ffffffp127;

// Both index operators return this on a miss. It is null itself, so indexing it misses again and a
// chain of look-ups ends here, with a reference that stays valid.
const Value NOTHING;

// NaN and infinity fail the first test, so the casts made after it stay within 64 bits.
bool IsExactInteger(double value) {
    return std::abs(value) <= LARGEST_EXACT_INTEGER && std::trunc(value) == value;
}

} // namespace

Value Value::Array() {
    Value value;
    value._kind = Kind::Array;
    return value;
}

Value Value::Object() {
    Value value;
    value._kind = Kind::Object;
    return value;
}

std::optional<bool> Value::AsBool() const {
    if (_kind != Kind::Bool) return std::nullopt;
    return _bool;
}

std::optional<int64_t> Value::AsInt64() const {
    if (_kind != Kind::Number || _hugeInteger) return std::nullopt;
    switch (_number) {
        case NumberKind::Signed: return _signed;
        case NumberKind::Unsigned:
            // One past the signed maximum, 9223372036854775808, gives nothing instead of wrapping
            // to a negative number.
            if (_unsigned > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
            return static_cast<int64_t>(_unsigned);
        case NumberKind::Real:
            if (!IsExactInteger(_real)) return std::nullopt;
            return static_cast<int64_t>(_real);
    }
    return std::nullopt;
}

std::optional<uint64_t> Value::AsUInt64() const {
    if (_kind != Kind::Number || _hugeInteger) return std::nullopt;
    switch (_number) {
        case NumberKind::Signed:
            if (_signed < 0) return std::nullopt;
            return static_cast<uint64_t>(_signed);
        case NumberKind::Unsigned: return _unsigned;
        case NumberKind::Real:
            // -0.0 is not below zero, so it passes and gives 0.
            if (!IsExactInteger(_real) || _real < 0) return std::nullopt;
            return static_cast<uint64_t>(_real);
    }
    return std::nullopt;
}

// Unlike the integer getters this may round: 9007199254740993 comes back as 9007199254740992. Huge
// integers are accepted too.
std::optional<double> Value::AsDouble() const {
    if (_kind != Kind::Number) return std::nullopt;
    switch (_number) {
        case NumberKind::Signed: return static_cast<double>(_signed);
        case NumberKind::Unsigned: return static_cast<double>(_unsigned);
        case NumberKind::Real: return _real;
    }
    return std::nullopt;
}

std::optional<float> Value::AsFloat() const {
    if (_kind != Kind::Number) return std::nullopt;
    if (_number == NumberKind::Signed) return static_cast<float>(_signed);
    if (_number == NumberKind::Unsigned) return static_cast<float>(_unsigned);
    if (std::abs(_real) >= FLOAT_OVERFLOW) return std::nullopt;
    // Through the double, a float could land one step off; from the text it lands where it should.
    float value = 0.0f;
    const char* end = _string.data() + _string.size();
    auto [stop, error] = std::from_chars(_string.data(), end, value);
    // A number built from a double has no text, so the stored double is rounded instead, as it is
    // when the text does not parse to its end.
    if (_string.empty() || error != std::errc{} || stop != end) return static_cast<float>(_real);
    return value;
}

// The view points into this value, so it must not outlive it or a change to it.
std::optional<std::string_view> Value::AsString() const {
    if (_kind != Kind::String) return std::nullopt;
    return _string;
}

std::string Value::Summary() const {
    switch (_kind) {
        case Kind::Null: return "null";
        case Kind::Bool: return _bool ? "true" : "false";
        case Kind::Number:
            if (_number == NumberKind::Signed) return fmt::format("{}", _signed);
            if (_number == NumberKind::Unsigned) return fmt::format("{}", _unsigned);
            return _string.empty() ? fmt::format("{}", _real) : _string;
        case Kind::String: return "a string";
        case Kind::Array: return "a list";
        case Kind::Object: return "an object";
    }
    return {};
}

const Value& Value::operator[](size_t index) const {
    // The kind is tested because an object fills `_items` too; a position into an object gives
    // null, not a member.
    return index < _items.size() && _kind == Kind::Array ? _items[index] : NOTHING;
}

const Value& Value::operator[](std::string_view key) const {
    const Value* member = Find(key);
    return member != nullptr ? *member : NOTHING;
}

// Tells a missing key (nullptr) from a member that holds null, which the index operator cannot.
// Adding a member may move `_items` and leave the pointer dangling.
const Value* Value::Find(std::string_view key) const {
    if (_kind != Kind::Object) return nullptr;
    for (size_t index = 0; index < _keys.size(); ++index)
        if (_keys[index] == key) return &_items[index];
    return nullptr;
}

// `item` is taken by value, so it is intact even when it was copied from this value, which the
// next line may replace.
void Value::Push(Value item) {
    if (_kind != Kind::Array) *this = Array();
    _items.push_back(std::move(item));
}

void Value::Set(std::string_view key, Value item) {
    if (_kind != Kind::Object) *this = Object();
    for (size_t index = 0; index < _keys.size(); ++index) {
        if (_keys[index] == key) {
            // The key keeps its place: setting a, b, then a again leaves the order a, b.
            _items[index] = std::move(item);
            return;
        }
    }
    // Both vectors grow together; `Find` relies on equal positions.
    _keys.emplace_back(key);
    _items.push_back(std::move(item));
}

} // namespace ostras::json
