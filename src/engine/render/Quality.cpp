/*
 * Looks up presets by name and keeps the chosen one as an index into a fixed table, so the table's
 * order matters: BALANCED names its second entry.
 */
#include "engine/render/Quality.h"

#include <algorithm>
#include <cctype>

#include "engine/scene/Engine.h"

namespace ostras {

const std::vector<Quality>& Quality::Presets() {
    static const std::vector<Quality> presets{
        {.name = "Performant", .msaaSamples = 0, .pointLights = 2, .particleBudget = 400, .particleShare = 0.5f},
        {.name = "Balanced", .msaaSamples = 0, .pointLights = 4, .particleBudget = 1200, .particleShare = 1.0f},
        {.name = "High Fidelity", .msaaSamples = 4, .pointLights = 8, .particleBudget = 3000, .particleShare = 1.5f},
    };
    return presets;
}

int Quality::Find(std::string_view name) {
    const auto& presets = Presets();
    for (size_t index = 0; index < presets.size(); ++index) {
        const std::string& candidate = presets[index].name;
        // Names of different length do not match. The casts are needed because tolower is
        // undefined for negative char values.
        if (std::ranges::equal(candidate, name, [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            return static_cast<int>(index);
    }
    return -1;
}

void Quality::Select(int index) {
    if (index < 0 || index >= static_cast<int>(Presets().size())) return;
    _current = index;
    // One shutdown callback is enough for many selections. It clears the flag too, so a selection
    // after a shutdown registers again.
    if (_resetAtShutdown) return;
    _resetAtShutdown = true;
    Engine::AtShutdown([] {
        _current = BALANCED;
        _resetAtShutdown = false;
    });
}

} // namespace ostras
