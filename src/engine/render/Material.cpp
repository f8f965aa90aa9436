/*
 * Maps property names to value slots for a fixed set of shaders and keeps the values behind them.
 * The shader table decides which optional names a shader takes; ColorSlot and FloatSlot read it,
 * and the named getters and setters go through those two. MaterialOverrides works on slots
 * directly and marks what was set with bits, so that Over can lay it on a material's values.
 * Default keeps one shared material per shader and restores it at engine shutdown.
 */
#include "engine/render/Material.h"

#include "engine/scene/Engine.h"

namespace ostras {
namespace {

// One shader's name and the optional properties it takes. `color` and `fog` have no flag, since
// every shader takes them.
struct ShaderTable {
    const char* name;
    bool emission;
    bool glow;
};

// By ShaderKind.
constexpr ShaderTable SHADERS[] = {
    {"Lit", true, true},
    {"Unlit", false, false},
    {"Transparent", true, false},
    {"Additive", false, false},
};

// The kind is used as an index, so the table must keep the enum's order; a new kind needs a row
// here and an entry in Default's array.
const ShaderTable& TableOf(ShaderKind shader) {
    return SHADERS[static_cast<size_t>(shader)];
}

} // namespace

// The slot must be a valid index, so a -1 from Material::ColorSlot has to be ruled out first.
// Setting slot 1 raises bit value 2.
void MaterialOverrides::SetColor(int slot, Color color) {
    _values.colors[static_cast<size_t>(slot)] = color;
    _setColors |= static_cast<uint8_t>(1u << slot);
}

void MaterialOverrides::SetFloat(int slot, float value) {
    _values.floats[static_cast<size_t>(slot)] = value;
    _setFloats |= static_cast<uint8_t>(1u << slot);
}

// The bits decide, not the values: an override equal to the material's own value still counts, and
// one left behind by Clear does not.
MaterialValues MaterialOverrides::Over(const MaterialValues& values) const {
    MaterialValues result = values;
    for (size_t slot = 0; slot < result.colors.size(); ++slot)
        if (_setColors & (1u << slot)) result.colors[slot] = _values.colors[slot];
    for (size_t slot = 0; slot < result.floats.size(); ++slot)
        if (_setFloats & (1u << slot)) result.floats[slot] = _values.floats[slot];
    return result;
}

Material::Material(ShaderKind shader) : _shader(shader) {}

std::shared_ptr<Material> Material::Create(std::string_view shader) {
    // The match is exact, case included: "Lit" is found, "lit" gives null.
    for (size_t kind = 0; kind < std::size(SHADERS); ++kind)
        if (shader == SHADERS[kind].name) return Create(static_cast<ShaderKind>(kind));
    return nullptr;
}

std::shared_ptr<Material> Material::Create(ShaderKind shader) {
    return std::make_shared<Material>(shader);
}

const std::shared_ptr<Material>& Material::Default(ShaderKind shader) {
    static const std::shared_ptr<Material> defaults[] = {Create(ShaderKind::Lit), Create(ShaderKind::Unlit),
                                                         Create(ShaderKind::Transparent), Create(ShaderKind::Additive)};
    // Whatever was changed on them goes back at the engine's shutdown, as every process-wide value does.
    static bool resetAtShutdown = false;
    // Registers one handler per engine run; the handler lowers the flag, so the first use after a
    // shutdown registers again.
    if (!resetAtShutdown) {
        resetAtShutdown = true;
        Engine::AtShutdown([] {
            // Assigns into the existing object, so pointers held elsewhere stay good and see the
            // fresh values; `onTop` is reset as well.
            for (const auto& material : defaults) *material = Material(material->Shader());
            resetAtShutdown = false;
        });
    }
    return defaults[static_cast<size_t>(shader)];
}

const char* Material::ShaderName(ShaderKind shader) {
    return TableOf(shader).name;
}

// Colour and float slots are numbered separately: EMISSION and FOG are both 1, so a slot is
// meaningful only with its own kind of value.
int Material::ColorSlot(ShaderKind shader, std::string_view name) {
    if (name == "color") return MaterialValues::COLOR;
    if (name == "emission" && TableOf(shader).emission) return MaterialValues::EMISSION;
    return -1;
}

int Material::FloatSlot(ShaderKind shader, std::string_view name) {
    if (name == "fog") return MaterialValues::FOG;
    if (name == "glow" && TableOf(shader).glow) return MaterialValues::GLOW;
    return -1;
}

// True for either kind of property, so SetColor can still refuse a name that passes here, such as
// "fog".
bool Material::HasProperty(std::string_view name) const {
    return ColorSlot(_shader, name) >= 0 || FloatSlot(_shader, name) >= 0;
}

bool Material::SetColor(std::string_view name, Color color) {
    const int slot = ColorSlot(_shader, name);
    if (slot < 0) return false;
    _values.colors[static_cast<size_t>(slot)] = color;
    return true;
}

bool Material::SetFloat(std::string_view name, float value) {
    const int slot = FloatSlot(_shader, name);
    if (slot < 0) return false;
    _values.floats[static_cast<size_t>(slot)] = value;
    return true;
}

// A stored clear colour looks the same as a property the shader lacks; HasProperty tells them
// apart.
Color Material::GetColor(std::string_view name) const {
    const int slot = ColorSlot(_shader, name);
    return slot < 0 ? CLEAR : _values.colors[static_cast<size_t>(slot)];
}

float Material::GetFloat(std::string_view name) const {
    const int slot = FloatSlot(_shader, name);
    return slot < 0 ? 0.0f : _values.floats[static_cast<size_t>(slot)];
}

} // namespace ostras
