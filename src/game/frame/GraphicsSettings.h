#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

/// The two display choices that belong to the device rather than the account: the graphics level, which selects
/// one of the engine's quality presets, and the frame cap, 30 or 60. They are applied at start-up, before the first
/// scene, and whenever the player changes them in the settings panel, and kept in the preferences.
///
/// The preferences are the game's only local store (the save lives on the server). Signing out or deleting the
/// account clears every key of it but the few that belong to the device, which keep their values and their kinds.
namespace ostras {

enum class GraphicsLevel : int32_t { Low = 0, Balance = 1, High = 2 };

class GraphicsSettings {
public:
    /// The engine presets that the levels Low, Balance and High select.
    static constexpr std::array<std::string_view, 3> QUALITY_NAMES{"Performant", "Balanced", "High Fidelity"};
    /// What a sign-out leaves in the preferences.
    static constexpr std::array<std::string_view, 5> PRESERVED_KEYS{"DeviceId", "GraphicsQuality", "TargetFPS",
                                                                    "SoundEnabled", "NamePlateVisible"};
    static constexpr std::string_view LEVEL_KEY = "GraphicsQuality";
    static constexpr std::string_view FRAME_RATE_KEY = "TargetFPS";

    /// Applies what is stored, without storing it again. The launch calls it once, before the first scene.
    static void ApplyOnBoot();

    /// The stored level, brought into 0..2; DefaultLevel while none is stored.
    static int CurrentLevel();
    /// The stored cap: 30 stays 30, anything else reads as 60.
    static int CurrentFrameRate();
    /// A desktop has the power for the highest level.
    static int DefaultLevel() { return static_cast<int>(GraphicsLevel::High); }

    static void SetLevel(int level);
    static void SetFrameRate(int fps);
    /// The level after this one, High going round to Low.
    static int NextLevel(int level);
    /// "LOW", "BALANCE" or "HIGH"; anything above 1 is "HIGH".
    static std::string_view GetLabel(int level);

    /// Selects the level's preset, turns vertical sync off and caps the frames at 30 or 60, then stores both when
    /// asked. A level outside 0..2 is brought into it first.
    static void Apply(int level, int fps, bool save);
    /// The engine preset a level selects: the first named as the level's preset, ignoring case; failing that, with
    /// a warning, the preset at the level's own index if there is one; else -1.
    static int ResolveQualityIndex(int level);
    static int ResolveQualityIndex(int level, std::span<const std::string_view> presetNames);

    /// Deletes every preference but the preserved ones, which keep their values and kinds, and saves.
    static void ClearAccountPrefs();
};

} // namespace ostras
