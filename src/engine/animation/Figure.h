#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Color.h"
#include "base/Math.h"
#include "engine/animation/FigureModel.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// A figure standing in the world: the component on a hero's or an enemy's object that holds its parts in their
/// current pose. Its parts are no scene objects; a renderer asks `Shapes()` for what to draw, and the game asks
/// for attachment points ("hand_r", "weapon_tip", "head_top") to place effects, or keeps an object at one with
/// `Attach`. An Animator on the same object poses it; without one it stands at rest.
namespace ostras {

class Animator;
class Object;

struct WorldPose {
    Vec3 position = ZERO;
    Quat rotation = NO_ROTATION;
};

/// What a renderer draws for one part that has a primitive.
struct FigureShape {
    int part = 0;
    Primitive primitive = Primitive::Box;
    int sides = 0;
    Vec3 size{0.1f, 0.1f, 0.1f};
    float taper = 1.0f;
    Color color;
    float glow = 0.0f;
    /// The shape's frame in the world: its joint, then its centre and tilt, with the figure's scale. A unit
    /// primitive scaled by `size` in this frame is the part.
    Mat4 world{1.0f};
};

class Figure : public Component {
public:
    Figure() = default;
    explicit Figure(const FigureModel* model);

    const FigureModel* Model() const { return _model; }
    /// Another body: the parts, colours and rest pose change at once, and the animator binds its clips anew.
    void SetModel(const FigureModel* model);

    /// Every drawn part, posed for this frame and placed in the world as the object stands now.
    std::span<const FigureShape> Shapes();
    /// A part's joint in the world; the object's own frame for an index that is no part.
    Mat4 JointToWorld(int part);
    /// Where an attachment point (or a part's joint, by the part's name) is in the world; none for an unknown name.
    std::optional<WorldPose> PointPose(std::string_view point);
    /// Makes `object` a child of this figure's object that follows the point from now on, until it is moved
    /// under another parent or detached. False, with one warning, for an unknown point.
    bool Attach(Object& object, std::string_view point);
    void Detach(const Object& object);
    /// The point `object` is attached at; none when it follows no point of this figure.
    std::optional<std::string> AttachedPoint(const Object& object) const;

    void SetSlotColor(std::string_view slot, Color color);
    std::optional<Color> SlotColor(std::string_view slot) const;

    /// Each part's turn on top of its rest rotation, and the shift of the whole figure, as last posed.
    std::span<const Quat> Turns();
    Vec3 RootOffset();

private:
    friend class Animator;

    struct Attached {
        Ref<Object> object;
        std::string name;
        int point = 0;
    };

    void OnEnable() override;
    /// Takes the animator's pose when it moved on, and works the joints out again when the pose changed.
    void Refresh();
    void PlaceAttached();

    const FigureModel* _model = nullptr;
    std::vector<Color> _slotColors;
    std::vector<Quat> _turns;
    Vec3 _root = ZERO;
    /// In the figure's own space: each joint, and its rotation alone.
    std::vector<Mat4> _joints;
    std::vector<Quat> _jointRotations;
    std::vector<FigureShape> _shapes;
    std::vector<Attached> _attached;
    bool _needsPose = true;
    bool _needsJoints = true;
    Ref<Animator> _animator;
};

} // namespace ostras
