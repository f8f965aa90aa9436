/*
 * Hands every tracked thing a slot and a fresh id, and recycles the slots of those that died.
 */
#include "engine/scene/Ref.h"

namespace ostras {
namespace {

// Starts at 1, since IsLive treats 0 as empty.
uint64_t nextInstanceId = 1;
std::vector<uint32_t> freeTrackSlots;

} // namespace

Tracked::Tracked() : _id(nextInstanceId++) {
    if (freeTrackSlots.empty()) {
        _slot = static_cast<uint32_t>(detail::trackSlots.size());
        detail::trackSlots.push_back({this, _id});
    } else {
        _slot = freeTrackSlots.back();
        freeTrackSlots.pop_back();
        detail::trackSlots[_slot] = {this, _id};
    }
}

Tracked::~Tracked() {
    detail::trackSlots[_slot] = {};
    freeTrackSlots.push_back(_slot);
}

} // namespace ostras
