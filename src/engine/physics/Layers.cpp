/*
 * Keeps one table for the whole program: the layer names, and for each layer a row of bits for the
 * layers it passes through. A name is looked up to an index, and the index becomes a bit in a
 * query mask or a row. Whatever changes the table joins Physics first, because the shutdown step
 * registered there resets it.
 */
#include "engine/physics/Layers.h"

#include <array>

#include "base/Log.h"
#include "engine/physics/Physics.h"

namespace ostras {
namespace {

struct LayerTable {
    std::array<std::string, Layers::COUNT> names{"Default"};
    /// Bit b of row a: layers a and b pass through each other.
    std::array<uint32_t, Layers::COUNT> ignored{};
};

LayerTable& Table() {
    static LayerTable table;
    return table;
}

int Valid(int layer) {
    return layer >= 0 && layer < Layers::COUNT ? layer : Layers::DEFAULT;
}

} // namespace

int Layers::Define(std::string_view name) {
    if (name.empty()) return -1;
    if (const int known = Find(name); known >= 0) return known;
    Physics::Join();
    auto& names = Table().names;
    for (int layer = 0; layer < COUNT; ++layer)
        if (names[layer].empty()) {
            names[layer] = name;
            return layer;
        }
    log::Error("[Physics] No free layer for \"{}\": all {} are named", name, COUNT);
    return -1;
}

int Layers::Find(std::string_view name) {
    // Free slots hold an empty name, so an empty search would otherwise match the first of them.
    if (name.empty()) return -1;
    const auto& names = Table().names;
    for (int layer = 0; layer < COUNT; ++layer)
        if (names[layer] == name) return layer;
    return -1;
}

const std::string& Layers::Name(int layer) {
    static const std::string none;
    return layer >= 0 && layer < COUNT ? Table().names[layer] : none;
}

uint32_t Layers::Bit(int layer) {
    // Shifting by a negative count or by 32 is undefined, so such an index gives no bit; Mask
    // relies on this when Find returns -1.
    return layer >= 0 && layer < COUNT ? 1u << layer : 0u;
}

uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view name : names) mask |= Bit(Find(name));
    return mask;
}

bool Layers::Collide(int a, int b) {
    return (Table().ignored[Valid(a)] & Bit(Valid(b))) == 0;
}

void Layers::SetCollision(int a, int b, bool collide) {
    Physics::Join();
    a = Valid(a);
    b = Valid(b);
    auto& ignored = Table().ignored;
    if (collide) {
        ignored[a] &= ~Bit(b);
        ignored[b] &= ~Bit(a);
    } else {
        // For layers 1 and 2, row 1 gains the value 4 and row 2 gains 2, so Collide need read only
        // one row.
        ignored[a] |= Bit(b);
        ignored[b] |= Bit(a);
    }
}

void Layers::Reset() {
    Table() = LayerTable{};
}

} // namespace ostras
