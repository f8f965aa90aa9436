#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

/// The named collision layers. An object's `layer` is an index 0..31 into this table; layer 0 is always "Default",
/// and the game names the others ("Enemy", "Player", "Wall", ...) as it starts. Queries take a mask of layer bits,
/// and the character mover asks the table which pairs of layers pass through each other. The table is reset when
/// the engine shuts down.
namespace ostras {

class Layers {
public:
    static constexpr int COUNT = 32;
    static constexpr int DEFAULT = 0;
    static constexpr uint32_t ALL = 0xffffffffu;

    /// The layer of that name, given the first free index when it is new; -1 when every index is taken or the name
    /// is empty.
    static int Define(std::string_view name);
    /// -1 for a name that was never defined.
    static int Find(std::string_view name);
    /// Empty for an index without a name.
    static const std::string& Name(int layer);

    /// The bit of a layer; no bit for an index outside 0..31.
    static uint32_t Bit(int layer);
    /// The bits of the named layers; names never defined add none.
    static uint32_t Mask(std::initializer_list<std::string_view> names);

    /// Whether movers on these two layers block each other. Every pair does until told otherwise; the table is
    /// symmetric. Indexes outside 0..31 count as "Default".
    static bool Collide(int a, int b);
    static void SetCollision(int a, int b, bool collide);

private:
    friend class Physics;

    static void Reset();
};

} // namespace ostras
