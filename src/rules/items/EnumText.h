#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

/// The names of an enum's values, as the game shows them and as designers write them in content. Saves, replies and
/// the server keep the numbers; a name is only ever text. `EnumTexts<E>::NAMES` lists the names by value from 0, with
/// an empty name for a number that has no value.
namespace ostras {

template <class Enum>
struct EnumTexts;

/// The value's name, "" for a number that names no value.
template <class Enum>
constexpr std::string_view EnumName(Enum value) {
    const auto index = static_cast<int64_t>(static_cast<std::underlying_type_t<Enum>>(value));
    const auto& names = EnumTexts<Enum>::NAMES;
    if (index < 0 || index >= static_cast<int64_t>(names.size())) return {};
    return names[static_cast<size_t>(index)];
}

/// The value of that exact name, or nothing.
template <class Enum>
constexpr std::optional<Enum> EnumFromName(std::string_view name) {
    const auto& names = EnumTexts<Enum>::NAMES;
    if (name.empty()) return std::nullopt;
    for (size_t index = 0; index < names.size(); ++index)
        if (names[index] == name) return static_cast<Enum>(index);
    return std::nullopt;
}

} // namespace ostras
