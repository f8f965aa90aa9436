#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/Color.h"

/// How a surface is drawn: a shader, found by its name, and the values that shader takes, by property name.
///
/// | shader | draws | colours | floats |
/// |---|---|---|---|
/// | "Lit" | opaque, flat-shaded by the sun, the ambient light and the point lights | color, emission | glow, fog |
/// | "Unlit" | opaque, its colour as it is | color | fog |
/// | "Transparent" | blended by its colour's alpha, unlit | color, emission | fog |
/// | "Additive" | adding its colour, times its alpha, to what lies behind | color | fog |
///
/// `emission` is light of its own added to the surface, and `glow` makes it shine in its own colour by that much;
/// both may exceed 1. `fog` is how much the scene's fog covers it (1 fully, 0 not at all).
///
/// A material's values are the defaults of whatever draws with it; a renderer may override them for itself alone
/// (`MaterialValues`). Since every value travels with the thing drawn, materials of one shader still share a batch.
namespace ostras {

enum class ShaderKind : uint8_t { Lit, Unlit, Transparent, Additive };

/// The values a shader reads: a colour and an emission, glow and fog. Names map onto these slots.
struct MaterialValues {
    static constexpr int COLOR = 0;
    static constexpr int EMISSION = 1;
    static constexpr int GLOW = 0;
    static constexpr int FOG = 1;

    std::array<Color, 2> colors{WHITE, CLEAR};
    std::array<float, 2> floats{0.0f, 1.0f};
};

/// Per-object values laid over a material's: only those set count.
class MaterialOverrides {
public:
    void SetColor(int slot, Color color);
    void SetFloat(int slot, float value);
    void Clear() { _setColors = _setFloats = 0; }
    bool Empty() const { return _setColors == 0 && _setFloats == 0; }
    /// The material's values with these laid over them.
    MaterialValues Over(const MaterialValues& values) const;

private:
    MaterialValues _values;
    uint8_t _setColors = 0;
    uint8_t _setFloats = 0;
};

class Material {
public:
    /// A new material of the named shader with its defaults; null for a name that no shader has.
    static std::shared_ptr<Material> Create(std::string_view shader);
    static std::shared_ptr<Material> Create(ShaderKind shader);
    /// The one material of a shader that whoever names none shares. Changing it changes all of them, until the
    /// engine shuts down.
    static const std::shared_ptr<Material>& Default(ShaderKind shader);
    static const char* ShaderName(ShaderKind shader);

    ShaderKind Shader() const { return _shader; }
    const char* ShaderName() const { return ShaderName(_shader); }

    /// Whether the shader takes a property of that name.
    bool HasProperty(std::string_view name) const;
    /// False, and nothing changes, for a property the shader does not take.
    bool SetColor(std::string_view name, Color color);
    bool SetFloat(std::string_view name, float value);
    /// The value, or clear and 0 for a property the shader does not take.
    Color GetColor(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    const MaterialValues& Values() const { return _values; }

    /// The slot a shader gives a colour or float property, or -1 when it takes none of that name.
    static int ColorSlot(ShaderKind shader, std::string_view name);
    static int FloatSlot(ShaderKind shader, std::string_view name);

    /// Drawn after the rest of the world and over it, whatever lies nearer: damage numbers, a target marker.
    bool onTop = false;

    explicit Material(ShaderKind shader);

private:
    ShaderKind _shader;
    MaterialValues _values;
};

using MaterialRef = std::shared_ptr<Material>;

} // namespace ostras
