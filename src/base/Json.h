#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/JsonValue.h"
#include "base/Result.h"

/// JSON records. A record lists its fields once, in declaration order, with JSON_FIELDS; `json::Read<T>(text)` and
/// `json::Write(record)` then handle it with its nested records, std::vector, std::map from text, enums (integers,
/// or names when JSON_ENUM gives them), std::optional and json::Value.
///
/// Reading is lenient where a reply may differ and strict where it matters. Unknown keys are skipped. A missing key
/// or a null keeps the field's default, except that null empties an optional. Malformed text, a wrong type, an
/// integer out of range, a float beyond a float's range or nesting deeper than 64 levels fails the whole read with
/// a message that names the place: "stats.level: expected an integer, got a string". An integer field takes 3.0
/// (it is exactly 3) but not 3.5. A list or a map replaces the default, it does not add to it.
///
/// Writing puts keys in the order of JSON_FIELDS, integers exactly, floats and doubles in the shortest form that
/// reads back identical, an empty optional as null (so that it reads back empty whatever the default), and maps
/// in key order. It fails, naming the place, rather than write NaN or infinity.
///
/// The parser is used only in Json.cpp, so that this header stays cheap to compile.
///
///     struct Reward {
///         std::string itemId;
///         int64_t count = 0;
///         std::optional<int> slot;
///         JSON_FIELDS(itemId, count, slot)
///     };
///     Result<Reward> reward = json::Read<Reward>(text);
#define JSON_FIELDS(...)                           \
    template <class Visitor>                       \
    void JsonFields(Visitor& visitor) {            \
        visitor.Fields(#__VA_ARGS__, __VA_ARGS__); \
    }                                              \
    template <class Visitor>                       \
    void JsonFields(Visitor& visitor) const {      \
        visitor.Fields(#__VA_ARGS__, __VA_ARGS__); \
    }

/// Writes an enum as the name of its value, at namespace scope after the enum, with every enumerator listed:
/// `JSON_ENUM(Weapon, Sword, Staff, Scythe)` writes "Staff" and reads only those three names.
#define JSON_ENUM(Type, ...)                                                                                  \
    inline const ::ostras::json::EnumNames& JsonEnumNames(Type) {                                             \
        using enum Type;                                                                                      \
        static const ::ostras::json::EnumNames names(#__VA_ARGS__, std::initializer_list<Type>{__VA_ARGS__}); \
        return names;                                                                                         \
    }

namespace ostras::json {

/// Parses a whole text. Fails on malformed text and on nesting deeper than 64 levels.
Result<Value> Parse(std::string_view text);

/// Splits the names that JSON_FIELDS and JSON_ENUM write as one text, "a, b, c".
class NameList {
public:
    explicit NameList(std::string_view names) : _rest(names) {}
    std::string_view Next();

private:
    std::string_view _rest;
};

class EnumNames {
public:
    template <class Enum>
    EnumNames(std::string_view names, std::initializer_list<Enum> values) : _list(names) {
        NameList list(names);
        for (Enum value : values) {
            _names.push_back(list.Next());
            _values.push_back(static_cast<int64_t>(static_cast<std::underlying_type_t<Enum>>(value)));
        }
    }
    std::optional<int64_t> ValueOf(std::string_view name) const;
    std::optional<std::string_view> NameOf(int64_t value) const;
    /// "Sword, Staff, Scythe".
    std::string_view List() const { return _list; }

private:
    std::string_view _list;
    std::vector<std::string_view> _names;
    std::vector<int64_t> _values;
};

/// Where a read stands: a value of the document, and the way to it, for messages. The first failure is kept.
class Reader {
public:
    Reader(const Value& value, std::string& error) : value(value), _error(&error) {}
    Reader Member(const Value& member, std::string_view key) const { return {member, this, key, 0}; }
    Reader Element(const Value& element, size_t index) const { return {element, this, {}, index}; }

    /// Records "path: message" and returns false.
    bool Fail(std::string_view message) const;
    /// Fails with "expected WHAT, got" and what the value is.
    bool Expected(std::string_view what) const;
    /// "stats.items[2].count"; empty at the root.
    std::string Path() const;

    const Value& value;

private:
    Reader(const Value& value, const Reader* parent, std::string_view key, size_t index)
        : value(value), _parent(parent), _key(key), _index(index), _error(parent->_error) {}

    const Reader* _parent = nullptr;
    std::string_view _key;
    size_t _index = 0;
    std::string* _error;
};

/// Builds the text. The first failure is kept, and the text is then of no use.
class Writer {
public:
    void Null();
    void Bool(bool value);
    void Signed(int64_t value);
    void Unsigned(uint64_t value);
    void Double(double value);
    void Float(float value);
    /// Invalid UTF-8 is written as U+FFFD, so that the text is always valid JSON.
    void String(std::string_view text);
    void BeginObject();
    /// `key` must outlive the write.
    void Key(std::string_view key);
    void EndObject();
    void BeginArray();
    void EndArray();

    void Fail(std::string_view message);
    Result<std::string> Finish() &&;

private:
    struct Step {
        bool inArray;
        std::string_view key;
        /// Elements begun so far, in an array.
        size_t count;
    };

    void BeginValue();
    std::string Path() const;

    std::string _text;
    std::string _error;
    std::vector<Step> _path;
    bool _needsComma = false;
    bool _afterKey = false;
};

template <class T>
concept Integer = std::integral<T> && !std::same_as<T, bool>;

template <class T>
concept NamedEnum = std::is_enum_v<T> && requires(T value) {
    { JsonEnumNames(value) } -> std::same_as<const EnumNames&>;
};

bool Decode(const Reader& at, bool& out);
bool Decode(const Reader& at, double& out);
bool Decode(const Reader& at, float& out);
bool Decode(const Reader& at, std::string& out);
bool Decode(const Reader& at, Value& out);
bool DecodeSigned(const Reader& at, int64_t low, int64_t high, int64_t& out);
bool DecodeUnsigned(const Reader& at, uint64_t high, uint64_t& out);
bool DecodeName(const Reader& at, const EnumNames& names, int64_t& out);

void Encode(Writer& writer, bool value);
void Encode(Writer& writer, double value);
void Encode(Writer& writer, float value);
void Encode(Writer& writer, std::string_view value);
void Encode(Writer& writer, const Value& value);
void EncodeName(Writer& writer, const EnumNames& names, int64_t value);

inline void Encode(Writer& writer, const std::string& value) {
    Encode(writer, std::string_view(value));
}

inline void Encode(Writer& writer, const char* value) {
    Encode(writer, std::string_view(value));
}

template <Integer T>
bool Decode(const Reader& at, T& out) {
    if constexpr (std::signed_integral<T>) {
        int64_t wide = 0;
        if (!DecodeSigned(at, std::numeric_limits<T>::lowest(), std::numeric_limits<T>::max(), wide)) return false;
        out = static_cast<T>(wide);
    } else {
        uint64_t wide = 0;
        if (!DecodeUnsigned(at, std::numeric_limits<T>::max(), wide)) return false;
        out = static_cast<T>(wide);
    }
    return true;
}

template <Integer T>
void Encode(Writer& writer, T value) {
    if constexpr (std::signed_integral<T>) {
        writer.Signed(value);
    } else {
        writer.Unsigned(value);
    }
}

template <class T>
    requires std::is_enum_v<T>
bool Decode(const Reader& at, T& out) {
    using Underlying = std::underlying_type_t<T>;
    if constexpr (NamedEnum<T>) {
        int64_t value = 0;
        if (!DecodeName(at, JsonEnumNames(T{}), value)) return false;
        out = static_cast<T>(static_cast<Underlying>(value));
    } else {
        Underlying value{};
        if (!Decode(at, value)) return false;
        out = static_cast<T>(value);
    }
    return true;
}

template <class T>
    requires std::is_enum_v<T>
void Encode(Writer& writer, T value) {
    auto underlying = static_cast<std::underlying_type_t<T>>(value);
    if constexpr (NamedEnum<T>) {
        EncodeName(writer, JsonEnumNames(T{}), static_cast<int64_t>(underlying));
    } else {
        Encode(writer, underlying);
    }
}

template <class T>
inline constexpr bool IS_OPTIONAL = false;
template <class T>
inline constexpr bool IS_OPTIONAL<std::optional<T>> = true;

/// A null keeps what `out` holds, except in an optional, which it empties.
template <class T>
bool DecodeOrKeep(const Reader& at, T& out) {
    if constexpr (IS_OPTIONAL<T>) {
        return Decode(at, out);
    } else {
        return at.value.IsNull() || Decode(at, out);
    }
}

template <class T>
bool Decode(const Reader& at, std::optional<T>& out) {
    if (at.value.IsNull()) {
        out.reset();
        return true;
    }
    T value = out.value_or(T{});
    if (!DecodeOrKeep(at, value)) return false;
    out = std::move(value);
    return true;
}

template <class T>
void Encode(Writer& writer, const std::optional<T>& value) {
    if (value) {
        Encode(writer, *value);
    } else {
        writer.Null();
    }
}

template <class T>
bool Decode(const Reader& at, std::vector<T>& out) {
    if (!at.value.IsArray()) return at.Expected("a list");
    std::vector<T> items;
    items.reserve(at.value.Size());
    for (size_t index = 0; index < at.value.Size(); ++index) {
        T item{};
        if (!DecodeOrKeep(at.Element(at.value[index], index), item)) return false;
        items.push_back(std::move(item));
    }
    out = std::move(items);
    return true;
}

template <class T>
void Encode(Writer& writer, const std::vector<T>& items) {
    writer.BeginArray();
    for (const auto& item : items) Encode(writer, static_cast<const T&>(item));
    writer.EndArray();
}

template <class T>
bool Decode(const Reader& at, std::map<std::string, T>& out) {
    if (!at.value.IsObject()) return at.Expected("an object");
    std::map<std::string, T> entries;
    auto keys = at.value.Keys();
    for (size_t index = 0; index < keys.size(); ++index) {
        T item{};
        if (!DecodeOrKeep(at.Member(at.value.Items()[index], keys[index]), item)) return false;
        entries.insert_or_assign(keys[index], std::move(item));
    }
    out = std::move(entries);
    return true;
}

template <class T>
void Encode(Writer& writer, const std::map<std::string, T>& entries) {
    writer.BeginObject();
    for (const auto& [key, item] : entries) {
        writer.Key(key);
        Encode(writer, item);
    }
    writer.EndObject();
}

/// Reads the fields of a record from an object, by name.
class RecordReader {
public:
    explicit RecordReader(const Reader& at) : _at(at) {}

    template <class... Types>
    void Fields(std::string_view names, Types&... fields) {
        NameList list(names);
        _ok = (ReadField(list.Next(), fields) && ...);
    }
    bool Ok() const { return _ok; }

private:
    template <class T>
    bool ReadField(std::string_view name, T& field) {
        const Value* member = FindMember(name);
        return member == nullptr || DecodeOrKeep(_at.Member(*member, name), field);
    }
    /// Looks first where the previous field was found, since replies mostly keep the order of the record.
    const Value* FindMember(std::string_view name);

    const Reader& _at;
    size_t _guess = 0;
    bool _ok = true;
};

/// Writes the fields of a record as an object.
class RecordWriter {
public:
    explicit RecordWriter(Writer& writer) : _writer(writer) {}

    template <class... Types>
    void Fields(std::string_view names, const Types&... fields) {
        NameList list(names);
        (WriteField(list.Next(), fields), ...);
    }

private:
    template <class T>
    void WriteField(std::string_view name, const T& field) {
        _writer.Key(name);
        Encode(_writer, field);
    }

    Writer& _writer;
};

template <class T>
concept Record = requires(T& record, RecordReader& reader) { record.JsonFields(reader); };

template <Record T>
bool Decode(const Reader& at, T& out) {
    if (!at.value.IsObject()) return at.Expected("an object");
    RecordReader reader(at);
    out.JsonFields(reader);
    return reader.Ok();
}

template <Record T>
void Encode(Writer& writer, const T& record) {
    writer.BeginObject();
    RecordWriter fields(writer);
    record.JsonFields(fields);
    writer.EndObject();
}

template <class T>
Result<T> Read(std::string_view text) {
    Result<Value> document = Parse(text);
    if (!document) return Failure{std::move(document.error)};
    T value{};
    std::string error;
    if (!DecodeOrKeep(Reader(*document, error), value)) return Failure{std::move(error)};
    return value;
}

template <class T>
Result<std::string> Write(const T& value) {
    Writer writer;
    Encode(writer, value);
    return std::move(writer).Finish();
}

} // namespace ostras::json
