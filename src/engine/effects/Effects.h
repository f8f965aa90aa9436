#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Math.h"
#include "base/Result.h"
#include "engine/effects/EffectTemplate.h"

/// The game's effects by name, read from the files of content/effects/, and the one way to put one in the world.
/// Each file maps names to templates:
///
///     { "hit_sparks": { "particles": [{ "bursts": [{ "count": 14 }], "speed": [3, 7], ... }],
///                       "shapes": [{ "kind": "Sphere", "radius": 0.35, "duration": 0.12, ... }],
///                       "light": { "color": "#ffb35c", "intensity": [2, 0], "range": 3, "duration": 0.2 } } }
///
/// A name is used once across all files. The engine forgets them at shutdown.
namespace ostras {

class Object;

class Effects {
public:
    /// Reads every .json file of `content`/effects, in name order. A failure names the file and the place in it.
    static Result<int> Load(const std::filesystem::path& content);
    /// Reads one file's text, checking each template as Load does.
    static Result<std::map<std::string, EffectTemplate>> Parse(std::string_view text);
    /// What no effect can play (an empty cycle, a negative life, count or radius), with its place; none when fine.
    static std::optional<std::string> FindProblem(const EffectTemplate& look);

    /// Adds or replaces a template built in code.
    static void Add(std::string name, EffectTemplate look);
    static std::shared_ptr<const EffectTemplate> Find(std::string_view name);
    static std::vector<std::string> Names();

    /// Builds the effect at a pose in the world, under `parent` when given (so that it follows it), and starts it.
    /// An unknown name is an error in the log, and gives null.
    static Object* Spawn(std::string_view name, Vec3 position, Quat rotation = NO_ROTATION, Object* parent = nullptr);
    static Object& Spawn(std::shared_ptr<const EffectTemplate> look, std::string name, Vec3 position,
                         Quat rotation = NO_ROTATION, Object* parent = nullptr);
};

} // namespace ostras
