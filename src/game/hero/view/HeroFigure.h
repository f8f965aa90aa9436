#pragma once

#include <array>
#include <vector>

#include "engine/scene/Ref.h"

/// What the hero's body carries, the same on the hero and on an arena opponent that wears its figure: the five weapon
/// models in the hand and the awakening's cosmetics about them, all authored hidden.
namespace ostras {

class AwakeningRewards;
class Figure;
class Object;

/// Divine and godslayer sword, divine and godslayer staff, godslayer scythe: the order of every weapon list.
inline constexpr std::array<const char*, 5> HERO_WEAPON_FIGURES{"weapon_divine_sword", "weapon_godslayer_sword",
                                                                "weapon_divine_staff", "weapon_godslayer_staff",
                                                                "weapon_godslayer_scythe"};
inline constexpr std::array<const char*, 5> HERO_WEAPON_NAMES{"Divine sword", "Godslayer sword", "Divine staff",
                                                              "Godslayer staff", "Godslayer scythe"};

/// A figure without an animator, worn at a point of a body: a weapon or a cosmetic.
Ref<Object> WearFigure(Figure& body, const char* name, const char* figure, const char* point, float scale);

/// The five weapons in the body's right hand, in the order above.
std::array<Ref<Object>, 5> WearHeroWeapons(Figure& body, float scale);

/// The awakening's cosmetics on `root`, every one hidden: a glow along each weapon and an aura about it, wings or a
/// halo on the back and a crown on the head of `body`. The worn cosmetics are added to `carried` when given.
AwakeningRewards& DressAwakening(Object& root, Figure* body, const std::array<Ref<Object>, 5>& weapons,
                                 std::vector<Ref<Object>>* carried);

} // namespace ostras
