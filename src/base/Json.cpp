/*
 * Converts between JSON text and typed fields in both directions. For reading, Parse lets the
 * library's event parser drive a builder that assembles a Value tree, and the Decode functions
 * then take fields from that tree through Readers, which link to their parents and share one error
 * string. For writing, the Encode functions call a Writer, which appends to a single text and
 * tracks commas and the current path. Both sides keep the first failure with its place. Writer
 * calls must be balanced, and inside an object a Key must come before its value.
 */
#include "base/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "base/Utf8.h"

namespace ostras::json {

/// Builds a Value from the parser's events, refusing nesting that only a hostile or broken sender would write.
class DocumentBuilder final : public nlohmann::json_sax<nlohmann::json> {
public:
    static constexpr size_t MAX_DEPTH = 64;

    Value root;
    std::string error;

    bool null() override { return Add({}); }
    bool boolean(bool value) override { return Add(value); }
    bool number_integer(int64_t value) override { return Add(value); }
    bool number_unsigned(uint64_t value) override { return Add(value); }
    // Integers too wide for 64 bits arrive here as well, already rounded to a double, so their
    // exact digits survive only in the text.
    bool number_float(double value, const std::string& text) override {
        Value number(value);
        number._string = text;
        // The parser writes the decimal point of the C library's locale.
        std::replace(number._string.begin(), number._string.end(), ',', '.');
        number._hugeInteger = text.find_first_of(".eE") == std::string::npos;
        return Add(std::move(number));
    }
    bool string(std::string& text) override { return Add(std::move(text)); }
    bool binary(nlohmann::json::binary_t&) override { return false; }
    bool key(std::string& key) override {
        _key = std::move(key);
        return true;
    }
    bool start_object(size_t) override { return Open(Value::Object()); }
    bool end_object() override { return Close(); }
    bool start_array(size_t) override { return Open(Value::Array()); }
    bool end_array() override { return Close(); }
    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception& exception) override {
        // "[json.exception.parse_error.101] parse error at line 1, column 9: ..." loses its label.
        std::string_view message = exception.what();
        // The label ends at the first "] ", so both characters are skipped with it.
        if (size_t label = message.find("] "); label != std::string_view::npos) message.remove_prefix(label + 2);
        if (message.starts_with("parse error ")) {
            error = fmt::format("malformed JSON {}", message.substr(12));
        } else {
            error = fmt::format("malformed JSON: {}", message);
        }
        return false;
    }

private:
    // Puts a container on the stack together with the key it will have in its parent, since the
    // keys of its own members will overwrite _key. With 64 containers open, the next one is
    // refused; returning false stops the parser.
    bool Open(Value container) {
        if (_open.size() >= MAX_DEPTH) {
            error = fmt::format("malformed JSON: nested deeper than {} levels", MAX_DEPTH);
            return false;
        }
        _openKeys.push_back(std::move(_key));
        _open.push_back(std::move(container));
        return true;
    }

    // Takes the finished container off the stack first, so that Add sees its parent on top, or an
    // empty stack for the root. The saved key must be back in _key before Add uses it.
    bool Close() {
        Value done = std::move(_open.back());
        std::string key = std::move(_openKeys.back());
        _open.pop_back();
        _openKeys.pop_back();
        if (done.IsObject()) KeepLastOfEachKey(done);
        _key = std::move(key);
        return Add(std::move(done));
    }

    bool Add(Value value) {
        if (_open.empty()) {
            root = std::move(value);
        } else {
            Value& parent = _open.back();
            // Keys and items are parallel lists, so an object gets one of each here and an array
            // gets only the item.
            if (parent.IsObject()) parent._keys.push_back(std::move(_key));
            parent._items.push_back(std::move(value));
        }
        return true;
    }

    /// A key written twice takes the later value, at the place of the first.
    static void KeepLastOfEachKey(Value& object) {
        // Sorting views of the keys finds duplicates without comparing all pairs, and leaves the
        // object untouched in the usual case of none. With {"a":1,"b":2,"a":3} the rebuilt object
        // holds a as 3, then b as 2.
        std::vector<std::string_view> sorted(object._keys.begin(), object._keys.end());
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()) return;
        Value unique = Value::Object();
        for (size_t index = 0; index < object._keys.size(); ++index)
            unique.Set(object._keys[index], std::move(object._items[index]));
        object = std::move(unique);
    }

    // The containers begun but not ended, outermost first; _openKeys runs parallel to it.
    std::vector<Value> _open;
    std::vector<std::string> _openKeys;
    std::string _key;
};

// Returns a Failure for exceptions too, so that none derived from std::exception leaves the parse.
// The library's default strict mode also refuses text after the document.
Result<Value> Parse(std::string_view text) {
    DocumentBuilder builder;
    try {
        if (!nlohmann::json::sax_parse(text.data(), text.data() + text.size(), &builder)) {
            return Failure{builder.error.empty() ? "malformed JSON" : builder.error};
        }
    } catch (const std::exception& exception) {
        return Failure{fmt::format("malformed JSON: {}", exception.what())};
    }
    // A member is not moved implicitly on return, so without std::move the whole tree would be
    // copied.
    return std::move(builder.root);
}

// Cuts off the text up to the next comma and trims its spaces: "a, b" gives "a", leaves " b", then
// gives "b". Once the list is used up it returns an empty name.
std::string_view NameList::Next() {
    size_t comma = std::min(_rest.find(','), _rest.size());
    std::string_view name = _rest.substr(0, comma);
    _rest.remove_prefix(std::min(comma + 1, _rest.size()));
    while (name.starts_with(' ')) name.remove_prefix(1);
    while (name.ends_with(' ')) name.remove_suffix(1);
    return name;
}

// The match is exact, including case. Names and values are parallel lists in the order of the
// enum's list.
std::optional<int64_t> EnumNames::ValueOf(std::string_view name) const {
    for (size_t index = 0; index < _names.size(); ++index)
        if (_names[index] == name) return _values[index];
    return std::nullopt;
}

// If two enumerators share a value, the one listed first gives the name.
std::optional<std::string_view> EnumNames::NameOf(int64_t value) const {
    for (size_t index = 0; index < _values.size(); ++index)
        if (_values[index] == value) return _names[index];
    return std::nullopt;
}

// Later failures leave the message alone, and the path is built only for the first, so successful
// reads never pay for it. Returning false lets callers write "return at.Fail(...)".
bool Reader::Fail(std::string_view message) const {
    if (_error->empty()) {
        std::string path = Path();
        *_error = path.empty() ? std::string(message) : fmt::format("{}: {}", path, message);
    }
    return false;
}

bool Reader::Expected(std::string_view what) const {
    return Fail(fmt::format("expected {}, got {}", what, value.Summary()));
}

// Follows the parent links up to the root, then prints the steps in reverse. The parent's kind
// decides the form: an index in an array, a key in an object. The links are plain pointers, so the
// parent Readers must still be alive, as they are while nested Decode calls run.
std::string Reader::Path() const {
    std::vector<const Reader*> chain;
    for (const Reader* step = this; step->_parent != nullptr; step = step->_parent) chain.push_back(step);
    std::string path;
    for (auto step = chain.rbegin(); step != chain.rend(); ++step) {
        if ((*step)->_parent->value.IsArray()) {
            path += fmt::format("[{}]", (*step)->_index);
        } else {
            if (!path.empty()) path += '.';
            path += (*step)->_key;
        }
    }
    return path;
}

// Searches in a circle from the place after the last hit, so fields in document order are found at
// the first try. A missing key costs one full round and leaves the guess as it was. An empty
// object skips the loop, and with it the modulo by zero.
const Value* RecordReader::FindMember(std::string_view name) {
    auto keys = _at.value.Keys();
    for (size_t tried = 0; tried < keys.size(); ++tried) {
        size_t index = (_guess + tried) % keys.size();
        if (keys[index] == name) {
            _guess = index + 1;
            return &_at.value.Items()[index];
        }
    }
    return nullptr;
}

// Like the other Decode functions for single values, it assigns out only on success, so a failed
// read leaves the old value.
bool Decode(const Reader& at, bool& out) {
    auto value = at.value.AsBool();
    if (!value) return at.Expected("true or false");
    out = *value;
    return true;
}

bool Decode(const Reader& at, double& out) {
    auto value = at.value.AsDouble();
    if (!value) return at.Expected("a number");
    out = *value;
    return true;
}

bool Decode(const Reader& at, float& out) {
    // The kind is checked first, so that an empty result from AsFloat can be reported as a range
    // error and not as a wrong type.
    if (at.value.GetKind() != Value::Kind::Number) return at.Expected("a number");
    auto value = at.value.AsFloat();
    if (!value) return at.Fail(fmt::format("{} is out of range for a float", at.value.Summary()));
    out = *value;
    return true;
}

bool Decode(const Reader& at, std::string& out) {
    auto value = at.value.AsString();
    if (!value) return at.Expected("a string");
    out = *value;
    return true;
}

// Accepts any kind of value. A null field does not get this far, because DecodeOrKeep skips it.
bool Decode(const Reader& at, Value& out) {
    out = at.value;
    return true;
}

/// Fails unless the value is an integer that 64 bits hold exactly.
bool IsWholeNumber(const Reader& at) {
    const Value& value = at.value;
    if (value.GetKind() != Value::Kind::Number) return at.Expected("an integer");
    if (value.IsHugeInteger()) return at.Fail(fmt::format("integer {} is out of range", value.Summary()));
    double number = value.AsDouble().value_or(0.0);
    // 3.0 equals its truncation and passes, while 3.5 does not.
    if (value.IsFractional() && std::trunc(number) != number) return at.Expected("an integer");
    // A double such as 1e300 has no fraction either, so it passes the test above and is refused
    // here because no 64-bit integer holds it.
    if (value.IsFractional() && !value.AsInt64() && !value.AsUInt64())
        return at.Fail(fmt::format("integer {} is too large to be exact", value.Summary()));
    return true;
}

// Narrower types pass their own limits and share this code: 200 read into an int8_t fails against
// -128..127. The check comes before the caller's cast, which would otherwise change the value
// silently.
bool DecodeSigned(const Reader& at, int64_t low, int64_t high, int64_t& out) {
    if (!IsWholeNumber(at)) return false;
    auto value = at.value.AsInt64();
    if (!value || *value < low || *value > high)
        return at.Fail(fmt::format("integer {} is out of range {}..{}", at.value.Summary(), low, high));
    out = *value;
    return true;
}

bool DecodeUnsigned(const Reader& at, uint64_t high, uint64_t& out) {
    if (!IsWholeNumber(at)) return false;
    auto value = at.value.AsUInt64();
    if (!value || *value > high)
        return at.Fail(fmt::format("integer {} is out of range 0..{}", at.value.Summary(), high));
    out = *value;
    return true;
}

bool DecodeName(const Reader& at, const EnumNames& names, int64_t& out) {
    auto name = at.value.AsString();
    // A value that is not a string and a string that is not in the list both end as nullopt, and
    // only the message tells them apart.
    auto value = name ? names.ValueOf(*name) : std::nullopt;
    if (!value) {
        std::string got = name ? fmt::format("\"{}\"", *name) : at.value.Summary();
        return at.Fail(fmt::format("expected one of {}, got {}", names.List(), got));
    }
    out = *value;
    return true;
}

void Encode(Writer& writer, bool value) {
    writer.Bool(value);
}

void Encode(Writer& writer, double value) {
    writer.Double(value);
}

void Encode(Writer& writer, float value) {
    writer.Float(value);
}

void Encode(Writer& writer, std::string_view value) {
    writer.String(value);
}

// Calls itself for nested values, so the depth of the call stack follows the depth of the tree.
void Encode(Writer& writer, const Value& value) {
    switch (value.GetKind()) {
        case Value::Kind::Null: writer.Null(); return;
        case Value::Kind::Bool: writer.Bool(*value.AsBool()); return;
        case Value::Kind::Number:
            // Integers avoid the double, which is exact only up to 2^53. Signed is tried first,
            // and Unsigned takes those above the int64_t maximum.
            if (value.IsFractional()) {
                writer.Double(*value.AsDouble());
            } else if (auto integer = value.AsInt64()) {
                writer.Signed(*integer);
            } else {
                writer.Unsigned(value.AsUInt64().value_or(0));
            }
            return;
        case Value::Kind::String: writer.String(*value.AsString()); return;
        case Value::Kind::Array:
            writer.BeginArray();
            for (const Value& item : value.Items()) Encode(writer, item);
            writer.EndArray();
            return;
        case Value::Kind::Object:
            writer.BeginObject();
            for (size_t index = 0; index < value.Size(); ++index) {
                writer.Key(value.Keys()[index]);
                Encode(writer, value.Items()[index]);
            }
            writer.EndObject();
            return;
    }
}

void EncodeName(Writer& writer, const EnumNames& names, int64_t value) {
    if (auto name = names.NameOf(value)) {
        writer.String(*name);
    } else {
        writer.Fail(fmt::format("{} is none of {}", value, names.List()));
        // The null fills the value's place, so that the calls that follow still find the writer in
        // a consistent state. Finish will return the error and not this text.
        writer.Null();
    }
}

// Must run before a value's text is appended. A value after a key needs neither a comma nor a
// count, because Key has written the comma. Elsewhere it separates the value from the one before
// and counts it if it is in an array.
void Writer::BeginValue() {
    if (_afterKey) {
        _afterKey = false;
        return;
    }
    if (_needsComma) _text += ',';
    if (!_path.empty() && _path.back().inArray) ++_path.back().count;
}

void Writer::Null() {
    BeginValue();
    _text += "null";
    _needsComma = true;
}

void Writer::Bool(bool value) {
    BeginValue();
    _text += value ? "true" : "false";
    _needsComma = true;
}

void Writer::Signed(int64_t value) {
    BeginValue();
    fmt::format_to(std::back_inserter(_text), "{}", value);
    _needsComma = true;
}

void Writer::Unsigned(uint64_t value) {
    BeginValue();
    fmt::format_to(std::back_inserter(_text), "{}", value);
    _needsComma = true;
}

// A template, so that a float uses its own shortest digits: 0.1f gives "0.1", where widening it to
// double would give "0.10000000149011612".
template <class Floating>
void WriteFloating(Writer& writer, std::string& text, Floating value) {
    if (!std::isfinite(value)) {
        writer.Fail(std::isnan(value) ? "NaN cannot be written" : "infinity cannot be written");
        text += "null";
        return;
    }
    // The shortest form of a double needs at most 24 characters, as in "-2.2250738585072014e-308",
    // so the conversion cannot run out of room. It adds no terminating zero, hence the end
    // pointer.
    char digits[32];
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    std::string_view shortest(digits, static_cast<size_t>(end - digits));
    text += shortest;
    // Keeps it a fraction, so that -0.0 stays negative and the reader sees a float.
    if (shortest.find_first_of(".e") == std::string_view::npos) text += ".0";
}

void Writer::Double(double value) {
    // Counts the element before the number is checked, so that a NaN third in a list is reported
    // at "[2]".
    BeginValue();
    WriteFloating(*this, _text, value);
    _needsComma = true;
}

void Writer::Float(float value) {
    BeginValue();
    WriteFloating(*this, _text, value);
    _needsComma = true;
}

void WriteEscaped(std::string& text, std::string_view value) {
    text += '"';
    for (size_t position = 0; position < value.size();) {
        size_t start = position;
        char32_t character = utf8::Next(value, position);
        switch (character) {
            case U'"': text += "\\\""; break;
            case U'\\': text += "\\\\"; break;
            case U'\b': text += "\\b"; break;
            case U'\f': text += "\\f"; break;
            case U'\n': text += "\\n"; break;
            case U'\r': text += "\\r"; break;
            case U'\t': text += "\\t"; break;
            default:
                if (character < 0x20u) {
                    fmt::format_to(std::back_inserter(text), "\\u{:04x}", static_cast<unsigned>(character));
                } else if (character == utf8::REPLACEMENT && position - start == 1) {
                    // A replacement character that used up one byte stands for a broken byte. A
                    // real U+FFFD takes three bytes and is copied below.
                    utf8::Append(text, utf8::REPLACEMENT);
                } else {
                    text.append(value.substr(start, position - start));
                }
        }
    }
    text += '"';
}

void Writer::String(std::string_view text) {
    BeginValue();
    WriteEscaped(_text, text);
    _needsComma = true;
}

// The comma flag is cleared after the brace, so the first member gets no comma. One flag serves
// all levels, because a container that ends is itself a finished value in its parent, and the End
// calls set it again.
void Writer::BeginObject() {
    BeginValue();
    _text += '{';
    _path.push_back({.inArray = false});
    _needsComma = false;
}

// Writes the comma for the whole pair and sets _afterKey, so that BeginValue adds none between the
// key and its value.
void Writer::Key(std::string_view key) {
    if (_needsComma) _text += ',';
    WriteEscaped(_text, key);
    _text += ':';
    if (!_path.empty()) _path.back().key = key;
    _afterKey = true;
    _needsComma = false;
}

void Writer::EndObject() {
    _text += '}';
    if (!_path.empty()) _path.pop_back();
    _needsComma = true;
}

void Writer::BeginArray() {
    BeginValue();
    _text += '[';
    _path.push_back({.inArray = true});
    _needsComma = false;
}

void Writer::EndArray() {
    _text += ']';
    if (!_path.empty()) _path.pop_back();
    _needsComma = true;
}

// Counts are of elements begun, so the index of the latest is one less. An array with none yet, or
// an object without a key, adds nothing.
std::string Writer::Path() const {
    std::string path;
    for (const Step& step : _path) {
        if (step.inArray) {
            if (step.count > 0) path += fmt::format("[{}]", step.count - 1);
        } else if (!step.key.empty()) {
            if (!path.empty()) path += '.';
            path += step.key;
        }
    }
    return path;
}

void Writer::Fail(std::string_view message) {
    if (!_error.empty()) return;
    std::string path = Path();
    _error = path.empty() ? std::string(message) : fmt::format("{}: {}", path, message);
}

// Callable only on an rvalue, since it moves the text or the error out and leaves the writer
// spent.
Result<std::string> Writer::Finish() && {
    if (!_error.empty()) return Failure{std::move(_error)};
    return std::move(_text);
}

} // namespace ostras::json
