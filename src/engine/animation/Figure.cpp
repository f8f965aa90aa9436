/*
 * Keeps one figure's pose as joint matrices and turns it into shapes to draw, poses of named
 * points and the placement of attached objects. Queries that depend on the pose go through
 * Refresh(), which works only while _needsPose or _needsJoints is set: it lets the bound animator
 * write the pose, then chains the joints from parent to child. Joints stay in the figure's own
 * space and the owner's transform is applied per query, so moving the object needs no new pose.
 * The per-part arrays share the model's part index, so SetModel resizes them together.
 */
#include "engine/animation/Figure.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "base/Log.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Object.h"

namespace ostras {

Figure::Figure(const FigureModel* model) {
    SetModel(model);
}

void Figure::SetModel(const FigureModel* model) {
    _model = model;
    // A copy, so SetSlotColor recolours this figure alone. Colours set on the previous body are
    // dropped here.
    _slotColors = model ? model->slotColors : std::vector<Color>();
    const size_t parts = model ? model->parts.size() : 0;
    _turns.assign(parts, NO_ROTATION);
    _root = ZERO;
    _joints.assign(parts, Mat4(1.0f));
    _jointRotations.assign(parts, NO_ROTATION);
    _shapes.clear();
    if (model)
        for (size_t index = 0; index < parts; ++index) {
            const FigurePart& part = model->parts[index];
            if (part.primitive == Primitive::None) continue;
            _shapes.push_back({.part = static_cast<int>(index),
                               .primitive = part.primitive,
                               .sides = part.sides,
                               .size = part.size,
                               .taper = part.taper,
                               .color = part.color,
                               .glow = part.glow});
        }
    _needsPose = true;
    _needsJoints = true;
    // An attached object keeps its point by name on the new body, or is let go when the body lacks it.
    std::erase_if(_attached, [&](Attached& attached) {
        const FigureAttachment* point = model ? model->Attachment(attached.name) : nullptr;
        if (point) attached.point = static_cast<int>(point - model->attachments.data());
        return !attached.object || !point;
    });
    PlaceAttached();
}

void Figure::OnEnable() {
    // An animator that already drives a figure is left as it is.
    if (Animator* animator = Owner().Get<Animator>(); animator && !animator->_figure) animator->BindFigure(this);
}

void Figure::Refresh() {
    if (!_model) return;
    if (_needsPose) {
        Animator* animator = _animator.Get();
        // When the animator is missing, inactive or bound elsewhere, the turns stay as last
        // written, and the joints are still worked out from them.
        if (animator && animator->_figure == this && animator->IsActiveAndEnabled()) animator->WritePose(*this);
        _needsPose = false;
        _needsJoints = true;
    }
    if (!_needsJoints) return;
    _needsJoints = false;
    const Mat4 scaled = glm::scale(Mat4(1.0f), Vec3(_model->scale));
    for (size_t index = 0; index < _model->parts.size(); ++index) {
        const FigurePart& part = _model->parts[index];
        // The turn is applied first, within the joint's rest orientation. Swapping the factors
        // would turn the joint about its parent's axes instead.
        const Quat rotation = part.rotation * _turns[index];
        const bool root = part.parent < 0;
        Mat4 local = glm::mat4_cast(rotation);
        local[3] = Vec4(part.offset + (root ? _root : ZERO), 1.0f);
        // One pass is enough because parents come before children. The scale enters only at the
        // roots and reaches the rest through the chain: with scale 2, a root at height 1 and a
        // child 0.5 above it, the child ends at 2 * 1.5 = 3.
        _joints[index] = (root ? scaled : _joints[part.parent]) * local;
        _jointRotations[index] = root ? rotation : _jointRotations[part.parent] * rotation;
    }
}

std::span<const FigureShape> Figure::Shapes() {
    Refresh();
    if (!_model) return {};
    const Mat4 world = Owner().LocalToWorld();
    for (FigureShape& shape : _shapes) {
        const FigurePart& part = _model->parts[shape.part];
        // The world frame and the colour are worked out on each call, so a moved owner or a new
        // slot colour shows without either flag being set.
        shape.world = world * _joints[shape.part] * part.shapeInJoint;
        shape.color = part.colorSlot >= 0 ? _slotColors[part.colorSlot] : part.color;
    }
    return _shapes;
}

Mat4 Figure::JointToWorld(int part) {
    Refresh();
    const Mat4 world = Owner().LocalToWorld();
    // The -1 that PartIndex gives for an unknown name ends here too.
    if (!_model || part < 0 || part >= static_cast<int>(_joints.size())) return world;
    return world * _joints[part];
}

std::optional<WorldPose> Figure::PointPose(std::string_view point) {
    const FigureAttachment* attachment = _model ? _model->Attachment(point) : nullptr;
    if (!attachment) return std::nullopt;
    Refresh();
    const Vec4 local = _joints[attachment->part] * Vec4(attachment->offset, 1.0f);
    return WorldPose{.position = Owner().TransformPoint(Vec3(local)),
                     .rotation = Owner().Rotation() * _jointRotations[attachment->part] * attachment->rotation};
}

bool Figure::Attach(Object& object, std::string_view point) {
    const FigureAttachment* attachment = _model ? _model->Attachment(point) : nullptr;
    if (!attachment) {
        log::Warning("[Figure] {} has no point \"{}\" to attach {} to", _model ? _model->name : "A figure with no body",
                     point, object.name);
        return false;
    }
    // Parenting the owner's own ancestor, or the owner itself, under the owner would close a loop
    // in the scene tree.
    if (&object == &Owner() || Owner().IsChildOf(object)) return false;
    if (object.Parent() != &Owner()) object.SetParent(&Owner(), false);
    // Drops an earlier entry first, so an object follows one point at most and attaching it again
    // moves it to the new one.
    Detach(object);
    _attached.push_back({.object = &object,
                         .name = attachment->name,
                         .point = static_cast<int>(attachment - _model->attachments.data())});
    PlaceAttached();
    return true;
}

std::optional<std::string> Figure::AttachedPoint(const Object& object) const {
    // The parent is checked because the entry of an object moved elsewhere lingers until the next
    // PlaceAttached.
    for (const Attached& attached : _attached)
        if (attached.object == &object && object.Parent() == &Owner()) return attached.name;
    return std::nullopt;
}

void Figure::Detach(const Object& object) {
    // Only the link goes: the object stays a child of the owner, where it was last placed.
    std::erase_if(_attached, [&](const Attached& attached) { return attached.object.Get() == &object; });
}

void Figure::PlaceAttached() {
    // With nothing attached this returns before Owner() is needed, as when the constructor comes
    // through SetModel.
    if (_attached.empty() || !_model) return;
    Refresh();
    std::erase_if(_attached,
                  [&](const Attached& attached) { return !attached.object || attached.object->Parent() != &Owner(); });
    for (const Attached& attached : _attached) {
        const FigureAttachment& point = _model->attachments[attached.point];
        Object& object = *attached.object;
        // The point's offset passes through the joint matrix and so grows with the figure's scale,
        // while the object's own scale is left alone.
        object.localPosition = Vec3(_joints[point.part] * Vec4(point.offset, 1.0f));
        object.localRotation = _jointRotations[point.part] * point.rotation;
    }
}

void Figure::SetSlotColor(std::string_view slot, Color color) {
    const int index = _model ? _model->SlotIndex(slot) : -1;
    if (index >= 0) _slotColors[index] = color;
}

std::optional<Color> Figure::SlotColor(std::string_view slot) const {
    const int index = _model ? _model->SlotIndex(slot) : -1;
    if (index < 0) return std::nullopt;
    return _slotColors[index];
}

std::span<const Quat> Figure::Turns() {
    Refresh();
    return _turns;
}

Vec3 Figure::RootOffset() {
    Refresh();
    return _root;
}

} // namespace ostras
