#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostras::json {

/// A JSON value of any shape, for a small body that is no record, or to look into a document by path. An object
/// keeps its keys in the order they came, each once. Reading a missing key or element gives null, so look-ups
/// chain safely: `reply["stats"]["level"].AsInt64()`.
class Value {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool value) : _kind(Kind::Bool), _bool(value) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Value(T value) : _kind(Kind::Number) {
        if constexpr (std::signed_integral<T>) {
            _number = NumberKind::Signed;
            _signed = value;
        } else {
            _number = NumberKind::Unsigned;
            _unsigned = value;
        }
    }
    Value(double value) : _kind(Kind::Number), _number(NumberKind::Real), _real(value) {}
    Value(std::string value) : _kind(Kind::String), _string(std::move(value)) {}
    Value(std::string_view value) : Value(std::string(value)) {}
    Value(const char* value) : Value(std::string(value)) {}

    static Value Array();
    static Value Object();

    Kind GetKind() const { return _kind; }
    bool IsNull() const { return _kind == Kind::Null; }
    bool IsObject() const { return _kind == Kind::Object; }
    bool IsArray() const { return _kind == Kind::Array; }

    std::optional<bool> AsBool() const;
    /// A number that is exactly an integer in range: 3 and 3.0 are, 3.5 and 1e30 are not.
    std::optional<int64_t> AsInt64() const;
    std::optional<uint64_t> AsUInt64() const;
    std::optional<double> AsDouble() const;
    /// The float nearest to the number as it was written (not to the double read from it); none beyond a
    /// float's range.
    std::optional<float> AsFloat() const;
    std::optional<std::string_view> AsString() const;
    /// A number with a fraction or an exponent, or an integer too large for 64 bits.
    bool IsFractional() const { return _kind == Kind::Number && _number == NumberKind::Real; }
    /// An integer written in the text but too large for 64 bits.
    bool IsHugeInteger() const { return _kind == Kind::Number && _hugeInteger; }

    /// For messages: "null", "true", "2.5", "a string", "a list", "an object".
    std::string Summary() const;

    /// Elements of an array, or members of an object.
    size_t Size() const { return _items.size(); }
    const Value& operator[](size_t index) const;
    const Value& operator[](std::string_view key) const;
    const Value* Find(std::string_view key) const;
    /// The keys of an object, in order; `Items` holds their values at the same positions.
    std::span<const std::string> Keys() const { return _keys; }
    std::span<const Value> Items() const { return _items; }

    /// Appends to an array; a value of another kind becomes an empty array first.
    void Push(Value item);
    /// Sets a member of an object, in place when the key is there; a value of another kind becomes an empty
    /// object first.
    void Set(std::string_view key, Value item);

private:
    friend class DocumentBuilder;
    enum class NumberKind { Signed, Unsigned, Real };

    Kind _kind = Kind::Null;
    NumberKind _number = NumberKind::Signed;
    bool _bool = false;
    bool _hugeInteger = false;
    int64_t _signed = 0;
    uint64_t _unsigned = 0;
    double _real = 0.0;
    /// The text of a string, or of a fractional number as it was written.
    std::string _string;
    std::vector<std::string> _keys;
    std::vector<Value> _items;
};

} // namespace ostras::json
