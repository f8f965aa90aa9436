#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

/// The small settings that stay on this device between launches: graphics level, frame cap, sound, the device id.
/// Each key holds an integer, a float or a text, and a read of the wrong kind gives the default, except that any
/// value that is not a text reads as "" (the logout keeps its keys by telling the two apart this way). Changes live
/// in memory until `Save`. This class on its own keeps them for the life of the process, which is what tests want;
/// the host's store writes them to a file.
namespace ostras {

class Preferences {
public:
    using Value = std::variant<int, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    virtual ~Preferences() = default;

    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = "") const;

    void SetInt(std::string_view key, int value);
    /// A value that is not finite is refused with a warning: the file could not hold it.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const { return _values.contains(key); }
    void DeleteKey(std::string_view key);
    void DeleteAll() { _values.clear(); }

    /// Makes the changes last. False, with a warning, when they could not be kept.
    virtual bool Save() { return true; }

    const Values& All() const { return _values; }

protected:
    Values _values;
};

} // namespace ostras
