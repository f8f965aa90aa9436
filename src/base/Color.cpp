/*
 * Turns hex colour text into float channels and back; alpha is read from eight digits but not
 * written.
 */
#include "base/Color.h"

#include <charconv>

#include <fmt/format.h>

namespace ostras {

std::optional<Color> Color::Parse(std::string_view text) {
    if (text.starts_with('#')) text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    uint32_t digits = 0;
    const char* end = text.data() + text.size();
    if (std::from_chars(text.data(), end, digits, 16).ptr != end) return std::nullopt;
    // Alpha is the lowest byte of eight digits: "FF000080" gives red with alpha 128/255, about
    // 0.5.
    return text.size() == 6 ? Hex(digits) : Hex(digits >> 8, static_cast<float>(digits & 0xFFu) / 255.0f);
}

std::string Color::ToHex() const {
    auto byte = [](float channel) { return std::lrint(Clamp01(channel) * 255.0f); };
    return fmt::format("{:02X}{:02X}{:02X}", byte(r), byte(g), byte(b));
}

} // namespace ostras
