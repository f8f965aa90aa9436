/*
 * Applies the graphics level and frame cap to the engine and keeps both in the preferences. The
 * boot call and both setters go through Apply, which clamps its input, finds the engine preset by
 * name and stores the values only when asked. ClearAccountPrefs wipes the same store at sign-out
 * but carries the device's keys across.
 */
#include "game/frame/GraphicsSettings.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/services/Quality.h"
#include "engine/services/Services.h"

namespace ostras {
namespace {

// Used for the log line only, indexed by the clamped level, so it needs an entry for each of
// QUALITY_NAMES.
constexpr std::array<std::string_view, 3> LEVEL_NAMES{"Low", "Balance", "High"};

// Keeps the level a valid index into the name arrays: -1 becomes 0 and 7 becomes 2.
int ClampLevel(int level) {
    return std::clamp(level, 0, static_cast<int>(GraphicsSettings::QUALITY_NAMES.size()) - 1);
}

// Folds only the ASCII letters, so the result does not depend on the locale.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

std::vector<std::string_view> EnginePresetNames() {
    std::vector<std::string_view> names;
    for (const QualityPreset& preset : Quality::Presets()) names.push_back(preset.name);
    return names;
}

} // namespace

void GraphicsSettings::ApplyOnBoot() {
    Apply(CurrentLevel(), CurrentFrameRate(), false);
}

int GraphicsSettings::CurrentLevel() {
    return ClampLevel(Services::Preferences().GetInt(LEVEL_KEY, DefaultLevel()));
}

int GraphicsSettings::CurrentFrameRate() {
    return Services::Preferences().GetInt(FRAME_RATE_KEY, 60) == 30 ? 30 : 60;
}

// Apply takes both choices, so each setter reads the other one back from the preferences and
// stores it again unchanged.
void GraphicsSettings::SetLevel(int level) {
    Apply(level, CurrentFrameRate(), true);
}

void GraphicsSettings::SetFrameRate(int fps) {
    Apply(CurrentLevel(), fps, true);
}

int GraphicsSettings::NextLevel(int level) {
    const int count = static_cast<int>(QUALITY_NAMES.size());
    // The second modulo keeps negative input in range, since C++ remainders take the sign of the
    // dividend: 2 gives 0, and -3 gives -2, then 1.
    return ((level + 1) % count + count) % count;
}

std::string_view GraphicsSettings::GetLabel(int level) {
    switch (level) {
        case 0: return "LOW";
        case 1: return "BALANCE";
        default: return "HIGH";
    }
}

void GraphicsSettings::Apply(int level, int fps, bool save) {
    level = ClampLevel(level);
    const int index = ResolveQualityIndex(level);
    // With no preset found the engine keeps its present one, but the cap is still set and the
    // level still stored.
    if (index >= 0) Quality::Select(index);
    // Normalised before it is stored: a request for 45 is applied and saved as 60.
    const int cap = fps == 30 ? 30 : 60;
    Quality::SetVSync(false);
    Quality::SetTargetFrameRate(cap);
    if (save) {
        Preferences& preferences = Services::Preferences();
        preferences.SetInt(LEVEL_KEY, level);
        preferences.SetInt(FRAME_RATE_KEY, cap);
        preferences.Save();
    }
    log::Info("[Graphics] {} ({}), {} FPS", LEVEL_NAMES[static_cast<size_t>(level)],
              index >= 0 ? Quality::Current().name : std::string_view("unresolved"), cap);
}

int GraphicsSettings::ResolveQualityIndex(int level) {
    const std::vector<std::string_view> names = EnginePresetNames();
    return ResolveQualityIndex(level, names);
}

int GraphicsSettings::ResolveQualityIndex(int level, std::span<const std::string_view> presetNames) {
    if (level < 0 || level >= static_cast<int>(QUALITY_NAMES.size())) return -1;
    const std::string_view name = QUALITY_NAMES[static_cast<size_t>(level)];
    for (size_t index = 0; index < presetNames.size(); ++index)
        if (SameIgnoringCase(presetNames[index], name)) return static_cast<int>(index);
    log::Warning("[Graphics] No quality preset named '{}' — check the engine's presets. Falling back to index order.",
                 name);
    // The fallback needs a preset at that position: with two presets of other names, level 1 gives
    // 1 and level 2 gives -1.
    return static_cast<int>(presetNames.size()) > level ? level : -1;
}

void GraphicsSettings::ClearAccountPrefs() {
    Preferences& preferences = Services::Preferences();
    // The values are copied out before DeleteAll empties the store. The keys can stay views
    // because they point at constants.
    std::vector<std::pair<std::string_view, Preferences::Value>> kept;
    // A key that was never stored is skipped rather than written, so its reader goes on getting
    // the default.
    for (std::string_view key : PRESERVED_KEYS)
        if (auto found = preferences.All().find(key); found != preferences.All().end())
            kept.emplace_back(key, found->second);
    preferences.DeleteAll();
    for (const auto& [key, value] : kept) {
        // A value holds one kind at a time, so just one of these tests matches and the key returns
        // with the kind it had. A level restored as text, say, would no longer suit the GetInt in
        // CurrentLevel.
        if (const int* number = std::get_if<int>(&value)) preferences.SetInt(key, *number);
        if (const float* number = std::get_if<float>(&value)) preferences.SetFloat(key, *number);
        if (const std::string* text = std::get_if<std::string>(&value)) preferences.SetString(key, *text);
    }
    preferences.Save();
}

} // namespace ostras
