/*
 * Merges a written figure over an optional base into a model whose parts, colours and points refer
 * to each other by index. Build turns the base's parts back into drafts that refer by name, lays
 * the written fields over them, checks the result and only then orders the tree and assigns
 * indices. Names are needed in between because a new slot or parent can shift the indices the base
 * used. The first fault found ends the build with a message naming the field.
 */
#include "engine/animation/FigureModel.h"

#include <algorithm>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

namespace ostras {
namespace {

constexpr int MOST_SIDES = 64;

/// A part while a figure is resolved, by names, before the tree is ordered.
struct DraftPart {
    std::string name;
    std::string parent;
    Vec3 offset = ZERO;
    Quat rotation = NO_ROTATION;
    Primitive primitive = Primitive::None;
    int sides = 0;
    Vec3 size{0.1f, 0.1f, 0.1f};
    float taper = 1.0f;
    Vec3 center = ZERO;
    Quat tilt = NO_ROTATION;
    // At most one of `slot` and `fixed` is set. Both may be empty only for a part without a shape,
    // which Build checks.
    std::string slot;
    std::optional<Color> fixed;
    float glow = 0.0f;
};

DraftPart DraftOf(const FigureModel& base, const FigurePart& part) {
    DraftPart draft{.name = part.name,
                    .parent = part.parent >= 0 ? base.parts[part.parent].name : std::string(),
                    .offset = part.offset,
                    .rotation = part.rotation,
                    .primitive = part.primitive,
                    .sides = part.sides,
                    .size = part.size,
                    .taper = part.taper,
                    .center = part.center,
                    .tilt = part.tilt,
                    .glow = part.glow};
    if (part.colorSlot >= 0) {
        draft.slot = base.slotNames[part.colorSlot];
    } else if (part.primitive != Primitive::None) {
        // A part without a shape passes on no colour, so a derived figure that gives it a shape
        // must name one as well.
        draft.fixed = part.color;
    }
    return draft;
}

// Lays the written fields over the draft and returns a fault, or nothing on success. Fields left
// out keep the base's value, or the default for a new part.
std::optional<std::string> Apply(DraftPart& draft, const PartSpec& written) {
    const std::string at = "parts." + draft.name;
    if (written.parent) draft.parent = *written.parent;
    if (written.offset) draft.offset = *written.offset;
    if (written.rotation) draft.rotation = Euler(*written.rotation);
    if (written.shape) draft.primitive = *written.shape;
    if (written.sides) draft.sides = *written.sides;
    if (written.size) draft.size = *written.size;
    if (written.taper) draft.taper = *written.taper;
    if (written.center) draft.center = *written.center;
    if (written.tilt) draft.tilt = Euler(*written.tilt);
    if (written.glow) draft.glow = *written.glow;
    if (written.color) {
        if (written.color->starts_with('#')) {
            auto color = Color::Parse(*written.color);
            if (!color) return fmt::format("{}.color: \"{}\" is no colour (#rrggbb)", at, *written.color);
            draft.fixed = color;
            draft.slot.clear();
        } else {
            // Whether the slot exists is checked in Build, once the slots of base and figure are
            // merged.
            draft.slot = *written.color;
            draft.fixed.reset();
        }
    }
    // The merged values are checked, not just the written ones. Sides of 0, 3 and 64 pass; 1, 2
    // and 65 fail.
    if (draft.sides != 0 && (draft.sides < 3 || draft.sides > MOST_SIDES))
        return fmt::format("{}.sides: {} is not 0 or 3 to {}", at, draft.sides, MOST_SIDES);
    if (draft.taper < 0.0f) return fmt::format("{}.taper: {} is below 0", at, draft.taper);
    if (draft.glow < 0.0f) return fmt::format("{}.glow: {} is below 0", at, draft.glow);
    return std::nullopt;
}

} // namespace

Result<FigureModel> FigureModel::Build(std::string name, const FigureSpec& written, const FigureModel* base) {
    FigureModel model;
    model.name = std::move(name);
    model.lineage.push_back(model.name);
    if (base) model.lineage.insert(model.lineage.end(), base->lineage.begin(), base->lineage.end());
    model.controller = written.controller.value_or(base ? base->controller : std::string());
    // A written scale replaces the base's and is not multiplied by it: 1.5 over a base of 2 gives
    // 1.5.
    model.scale = written.scale.value_or(base ? base->scale : 1.0f);
    if (model.scale <= 0.0f) return Failure{fmt::format("scale: {} is not above 0", model.scale)};

    std::map<std::string, Color> slots;
    if (base)
        for (size_t slot = 0; slot < base->slotNames.size(); ++slot)
            slots[base->slotNames[slot]] = base->slotColors[slot];
    // Written colours come after the base's, so an inherited part that uses a slot of the same
    // name takes the new colour.
    for (const auto& [slot, color] : written.colors) slots[slot] = color;
    // The map yields slots in name order, so indices can differ from the base's: adding "armour"
    // to "cloth" and "skin" moves "skin" from 1 to 2.
    for (const auto& [slot, color] : slots) {
        model.slotNames.push_back(slot);
        model.slotColors.push_back(color);
    }

    std::vector<DraftPart> drafts;
    if (base)
        for (const FigurePart& part : base->parts) drafts.push_back(DraftOf(*base, part));
    for (const auto& [partName, partSpec] : written.parts) {
        auto found = std::ranges::find(drafts, partName, &DraftPart::name);
        if (found == drafts.end()) {
            drafts.push_back({.name = partName});
            // Found anew because push_back may reallocate the vector and leave older iterators
            // dangling.
            found = drafts.end() - 1;
        }
        if (auto fault = Apply(*found, partSpec)) return Failure{std::move(*fault)};
    }
    if (drafts.empty()) return Failure{"parts: a figure needs at least one part"};

    auto isPart = [&](std::string_view part) {
        return std::ranges::find(drafts, part, &DraftPart::name) != drafts.end();
    };
    // These checks wait until all parts are merged, since a part may name a parent that comes
    // later in the map, as "arm" under "hips".
    for (const DraftPart& draft : drafts) {
        const std::string at = "parts." + draft.name;
        if (!draft.parent.empty() && !isPart(draft.parent))
            return Failure{fmt::format("{}.parent: no part \"{}\"", at, draft.parent)};
        if (!draft.slot.empty() && !slots.contains(draft.slot))
            return Failure{fmt::format("{}.color: no colour slot \"{}\" in colors", at, draft.slot)};
        if (draft.primitive == Primitive::None) continue;
        if (draft.slot.empty() && !draft.fixed) return Failure{at + ".color: a part with a shape needs a colour"};
        if (draft.size.x <= 0.0f || draft.size.y <= 0.0f || draft.size.z <= 0.0f)
            return Failure{at + ".size: every extent of a shape must be above 0"};
    }

    // Parents before children, each level in the order the parts were given.
    std::vector<int> order;
    std::vector<bool> placed(drafts.size(), false);
    // Places each part whose parent has the given name, then at once everything below it. For the
    // drafts hand (under arm), arm and leg (both roots), the order becomes 1, 0, 2: arm, hand,
    // leg. The `placed` flags keep a part from being taken twice.
    auto place = [&](auto& self, const std::string& parent) -> void {
        for (size_t index = 0; index < drafts.size(); ++index) {
            if (placed[index] || drafts[index].parent != parent) continue;
            placed[index] = true;
            order.push_back(static_cast<int>(index));
            self(self, drafts[index].name);
        }
    };
    place(place, std::string());
    // All parent names exist by now, so a part that was not reached has a chain of parents that
    // never ends at a root.
    if (auto stray = std::ranges::find(placed, false); stray != placed.end()) {
        const DraftPart& draft = drafts[stray - placed.begin()];
        return Failure{
            fmt::format("parts.{}.parent: \"{}\" leads back to \"{}\"", draft.name, draft.parent, draft.name)};
    }

    for (int index : order) {
        const DraftPart& draft = drafts[index];
        FigurePart part{.name = draft.name,
                        .offset = draft.offset,
                        .rotation = draft.rotation,
                        .primitive = draft.primitive,
                        .sides = draft.sides,
                        .size = draft.size,
                        .taper = draft.taper,
                        .center = draft.center,
                        .tilt = draft.tilt,
                        .glow = draft.glow};
        // The lookup finds the parent because `order` has already put it into model.parts.
        part.parent = draft.parent.empty() ? -1 : model.PartIndex(draft.parent);
        // The tilt turns the shape about its own centre, which is then moved into place. The other
        // order would swing the centre around the joint.
        part.shapeInJoint = glm::translate(Mat4(1.0f), draft.center) * glm::mat4_cast(draft.tilt);
        if (!draft.slot.empty()) {
            part.colorSlot = model.SlotIndex(draft.slot);
            part.color = model.slotColors[part.colorSlot];
        } else {
            // White is reached only by parts without a shape, as a shape without a colour has
            // failed above.
            part.color = draft.fixed.value_or(WHITE);
        }
        model.parts.push_back(std::move(part));
    }

    std::map<std::string, FigureAttachment> declared;
    if (base)
        for (int index = 0; index < base->declaredAttachments; ++index) {
            FigureAttachment point = base->attachments[index];
            // The part's index is looked up by name in the new order. It is always found, because
            // no base part can be removed.
            point.part = model.PartIndex(base->parts[point.part].name);
            declared[point.name] = point;
        }
    for (const auto& [pointName, pointSpec] : written.attachments) {
        const int part = model.PartIndex(pointSpec.joint);
        if (part < 0) return Failure{fmt::format("attachments.{}.joint: no part \"{}\"", pointName, pointSpec.joint)};
        // A written point replaces the inherited one of that name whole, so an offset or rotation
        // left out does not come from the base.
        declared[pointName] = {
            .name = pointName, .part = part, .offset = pointSpec.offset, .rotation = Euler(pointSpec.rotation)};
    }
    for (auto& [pointName, point] : declared) model.attachments.push_back(std::move(point));
    model.declaredAttachments = static_cast<int>(model.attachments.size());
    // A declared point hides the part of the same name: with parts arm and hand and a declared
    // "hand", the list is that point, then "arm". The loop above moved only the map's values, so
    // its keys still serve here.
    for (size_t index = 0; index < model.parts.size(); ++index)
        if (!declared.contains(model.parts[index].name))
            model.attachments.push_back({.name = model.parts[index].name, .part = static_cast<int>(index)});
    return model;
}

int FigureModel::PartIndex(std::string_view part) const {
    auto found = std::ranges::find(parts, part, &FigurePart::name);
    return found == parts.end() ? -1 : static_cast<int>(found - parts.begin());
}

int FigureModel::SlotIndex(std::string_view slot) const {
    auto found = std::ranges::find(slotNames, slot);
    return found == slotNames.end() ? -1 : static_cast<int>(found - slotNames.begin());
}

// The result points into `attachments`, so its distance from the start is the index a Figure
// stores. It holds only while that vector is unchanged.
const FigureAttachment* FigureModel::Attachment(std::string_view point) const {
    auto found = std::ranges::find(attachments, point, &FigureAttachment::name);
    return found == attachments.end() ? nullptr : &*found;
}

bool FigureModel::DescendsFrom(std::string_view figure) const {
    return std::ranges::find(lineage, figure) != lineage.end();
}

} // namespace ostras
