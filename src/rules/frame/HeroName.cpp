/*
 * Tests a hero name in a fixed order and returns the message of the first rule it breaks, or
 * nothing when it passes.
 */
#include "rules/frame/HeroName.h"

#include "base/Utf8.h"

namespace ostras {

std::string HeroNameKey(std::string_view name) {
    std::string key(name);
    // Folds ASCII letters only; the bytes of longer UTF-8 characters lie above 0x7F and stay
    // unchanged.
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}

std::optional<std::string> HeroNameProblem(std::string_view name) {
    if (name.empty()) return "Name cannot be empty";
    if (utf8::Length(name) > MAX_NAME_LENGTH) return "Max " + std::to_string(MAX_NAME_LENGTH) + " characters";
    for (char32_t character : utf8::Characters(name)) {
        if (utf8::IsWhiteSpace(character)) return "No spaces allowed";
        // Control characters and damaged bytes would print as nothing or as boxes beside the hero.
        if (character < 0x20 || character == 0x7F || character == utf8::REPLACEMENT) return "This name is not allowed";
    }
    std::string key = HeroNameKey(name);
    // Matches anywhere in the name, not just the whole of it. The key is lower case, so an entry
    // with an ASCII capital would never match.
    for (std::string_view banned : BANNED_NAMES)
        if (key.find(banned) != std::string::npos) return "This name is not allowed";
    return std::nullopt;
}

} // namespace ostras
