#pragma once

#include <string>

#include "base/Color.h"
#include "base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// Interface things that stand in the world: a name and a hit-point bar over a fighter, the numbers a hit throws
/// up. They are drawn by the interface, sharp at any distance and above the world, on a canvas of their own whose
/// children each carry a `WorldAnchor`. After every other late step of the frame, the canvas projects each anchor's
/// point through the main camera and places its child there, before the interface lays it out; a point behind the
/// camera, or with no camera, is put out of sight. Nearer ones are drawn over farther ones, and those marked
/// `alwaysOnTop` over all the rest.
namespace ostras {

class Image;
class Object;

class WorldAnchor : public Component {
public:
    /// When set, the anchor stands at this object's position plus `offset`; otherwise at `position`.
    Ref<Object> follow;
    Vec3 offset = ZERO;
    Vec3 position = ZERO;
    /// Added on screen, in canvas units (a negative y lifts it).
    Vec2 screenOffset{0.0f, 0.0f};
    /// Drawn over every other world-anchored thing: damage numbers.
    bool alwaysOnTop = false;

    Vec3 WorldPoint() const;
    /// As of the canvas's last placing: whether the camera saw its point, how far ahead it lay, and where on the
    /// canvas it went (in canvas units).
    bool InView() const { return _inView; }
    float Depth() const { return _depth; }
    Vec2 CanvasPoint() const { return _canvasPoint; }

private:
    friend class WorldCanvas;

    bool _inView = false;
    float _depth = 0.0f;
    Vec2 _canvasPoint{0.0f, 0.0f};
};

class WorldCanvas : public Component {
public:
    /// Far enough off the canvas that nothing placed there shows or can be touched.
    static constexpr float OUT_OF_SIGHT = -100000.0f;

    /// A canvas at the root of the scene, under the interface's own (which have sort orders from 0).
    static WorldCanvas& Create(std::string name = "World canvas", int sortOrder = -100);
    /// A child of `size` canvas units whose `pivot` (0..1 of itself; by default its bottom middle) sits on its anchor.
    Object& Add(std::string name, Vec2 size, Vec2 pivot = {0.5f, 1.0f});

    /// Places every anchored child now, as the end of the frame would.
    void Place();

private:
    /// After every late step that may move a fighter or the camera.
    int ExecutionOrder() const override { return 1 << 30; }
    void LateUpdate() override { Place(); }
};

/// A bar over a fighter: a dark track and a fill that shrinks toward its left end.
class WorldBar : public Component {
public:
    Ref<Image> track;
    Ref<Image> fill;

    /// Clamped to 0..1.
    void SetFill(float fraction);
    float Fill() const;

    /// A bar of `size` canvas units on `canvas`, `offset` above `follow`.
    static WorldBar& Create(WorldCanvas& canvas, std::string name, Ref<Object> follow, Vec3 offset, Vec2 size,
                            Color color);
};

} // namespace ostras
