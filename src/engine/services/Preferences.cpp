/*
 * Keeps typed settings in one map in memory. Numbers are read through a lookup that demands the
 * exact kind, while a write replaces whatever the key held, its kind included.
 */
#include "engine/services/Preferences.h"

#include <cmath>

#include "base/Log.h"

namespace ostras {
namespace {

// Null both for a missing key and for a value of another kind, as nothing is converted: after
// SetInt("a", 3), GetFloat("a", 1.5f) gives 1.5. The pointer leads into the map, so it must not
// outlive a change to that entry.
template <class T>
const T* Find(const Preferences::Values& values, std::string_view key) {
    auto found = values.find(key);
    return found == values.end() ? nullptr : std::get_if<T>(&found->second);
}

// Searches by the view first, so that a key string is built only for a new entry.
void Store(Preferences::Values& values, std::string_view key, Preferences::Value value) {
    auto found = values.find(key);
    if (found == values.end()) {
        values.emplace(std::string(key), std::move(value));
    } else {
        found->second = std::move(value);
    }
}

} // namespace

int Preferences::GetInt(std::string_view key, int fallback) const {
    const int* value = Find<int>(_values, key);
    return value ? *value : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
    const float* value = Find<float>(_values, key);
    return value ? *value : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
    auto found = _values.find(key);
    if (found == _values.end()) return std::string(fallback);
    const std::string* value = std::get_if<std::string>(&found->second);
    return value ? *value : std::string();
}

void Preferences::SetInt(std::string_view key, int value) {
    Store(_values, key, value);
}

void Preferences::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        log::Warning("[Prefs] Refused a value that is not a number for '{}'", key);
        return;
    }
    Store(_values, key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Store(_values, key, std::string(value));
}

void Preferences::DeleteKey(std::string_view key) {
    auto found = _values.find(key);
    if (found != _values.end()) _values.erase(found);
}

} // namespace ostras
