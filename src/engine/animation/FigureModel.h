#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Color.h"
#include "base/ContentJson.h"
#include "base/Json.h"
#include "base/Math.h"
#include "base/Result.h"

/// What a figure is made of: a tree of joints, each carrying at most one flat-shaded primitive, with colour slots
/// and named attachment points. Every enemy and hero in the world is one: a knight is a humanoid in armour, a goblin
/// the same humanoid with a bigger head and a club. A figure may start from another ("base") and change a few parts
/// and colours, so a new enemy is a few lines, and the clips made for its base still move it, since they address
/// joints by name.
///
/// Primitives stand along their joint's Y axis: a prism, cone, cylinder or capsule is `size.y` long, and the top
/// (+Y) face of a prism or cylinder is `taper` times the bottom one. `center` and `tilt` place the shape within the
/// joint, so an arm can hang below its shoulder. Sizes are full extents in metres.
namespace ostras {

enum class Primitive { None, Box, Prism, Cone, Sphere, Cylinder, Capsule };
JSON_ENUM(Primitive, None, Box, Prism, Cone, Sphere, Cylinder, Capsule)

/// A part as a figure file writes it. Every field is optional, so that a figure with a base changes only what it
/// names; a part the base lacks is new.
struct PartSpec {
    std::optional<std::string> parent;
    std::optional<Vec3> offset;
    /// Euler degrees: pitch, yaw, roll.
    std::optional<Vec3> rotation;
    std::optional<Primitive> shape;
    std::optional<int> sides;
    std::optional<Vec3> size;
    std::optional<float> taper;
    std::optional<Vec3> center;
    std::optional<Vec3> tilt;
    /// A colour slot of the figure, or "#rrggbb".
    std::optional<std::string> color;
    std::optional<float> glow;
    JSON_FIELDS(parent, offset, rotation, shape, sides, size, taper, center, tilt, color, glow)
};

struct AttachmentSpec {
    std::string joint;
    Vec3 offset = ZERO;
    Vec3 rotation = ZERO;
    JSON_FIELDS(joint, offset, rotation)
};

/// A figure file.
struct FigureSpec {
    std::optional<std::string> base;
    std::optional<std::string> controller;
    std::optional<float> scale;
    /// Slot name to colour.
    std::map<std::string, Color> colors;
    std::map<std::string, PartSpec> parts;
    std::map<std::string, AttachmentSpec> attachments;
    JSON_FIELDS(base, controller, scale, colors, parts, attachments)
};

struct FigurePart {
    std::string name;
    /// An earlier part, or -1 for a part that hangs from the figure's own origin.
    int parent = -1;
    /// The rest pose, in the parent joint's space.
    Vec3 offset = ZERO;
    Quat rotation = NO_ROTATION;
    Primitive primitive = Primitive::None;
    /// Around the axis of a prism, cone or cylinder; 0 leaves it to the renderer.
    int sides = 0;
    Vec3 size{0.1f, 0.1f, 0.1f};
    float taper = 1.0f;
    Vec3 center = ZERO;
    Quat tilt = NO_ROTATION;
    /// The shape's place in the joint's space: `center`, then `tilt`.
    Mat4 shapeInJoint{1.0f};
    /// A slot of the figure, or -1 for the fixed `color`.
    int colorSlot = -1;
    Color color;
    /// Above 0 the part shines by itself (eyes, embers), by this much.
    float glow = 0.0f;
};

struct FigureAttachment {
    std::string name;
    int part = 0;
    Vec3 offset = ZERO;
    Quat rotation = NO_ROTATION;
};

class FigureModel {
public:
    std::string name;
    /// This figure, then its base, and so on: the figures whose clips it can play.
    std::vector<std::string> lineage;
    std::string controller;
    float scale = 1.0f;
    /// Parents come before their children.
    std::vector<FigurePart> parts;
    std::vector<std::string> slotNames;
    std::vector<Color> slotColors;
    /// The declared points by name, then one for every other part, at its joint.
    std::vector<FigureAttachment> attachments;
    int declaredAttachments = 0;

    /// Resolves a figure file over its base (null when it names none; it must be the figure its `base` names).
    /// A failure names the field: "parts.club.parent: no part \"hand\"".
    static Result<FigureModel> Build(std::string name, const FigureSpec& written, const FigureModel* base);

    /// -1 when the figure has no such part.
    int PartIndex(std::string_view part) const;
    int SlotIndex(std::string_view slot) const;
    /// A declared attachment point, or else the joint of a part of that name; null for neither.
    const FigureAttachment* Attachment(std::string_view point) const;
    /// This figure or one of its bases.
    bool DescendsFrom(std::string_view figure) const;
};

} // namespace ostras
