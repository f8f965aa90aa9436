#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/Color.h"
#include "base/Result.h"
#include "engine/scene/Component.h"
#include "rules/items/EquipmentTypes.h"

/// The one place every panel takes a piece of equipment's name, icon and tier frame from: the inventory, the
/// affinity dialog, the collection, the hero panel and the summon results. It holds one art asset for each kind of
/// piece (the sword, staff and every other slot in each affinity, and one scythe that both affinities share) and one
/// asset of tier frames. The art is designer data, read from content/equipment/visuals.json at start-up:
///
///     {"visuals": [{"asset": "divineHelmetVisual", "slot": "Helmet", "affinity": "Divine",
///                   "names": ["Cracked Halo", ...seven, D to SSS], "icons": ["crowned-heart", ...seven]}],
///      "tierFrames": [{"edge": "#bfbfbf", "glow": "#bfbfbf33", "ornament": ""}, ...seven, D to SSS]}
///
/// A missing asset falls back: a helmet without its affinity's art takes the older affinity-less helmet art, with
/// one warning for each kind; with no art at all a piece is named after its slot and has no icon, and without frames
/// a cell is tinted in the tier's colour.
namespace ostras {

class EquipmentItem;

/// The art of one kind of piece: a name and an icon for each tier, D to SSS.
struct EquipmentVisualSO {
    static constexpr size_t TIERS = 7;

    /// The asset's own name, which answers for a tier outside D..SSS.
    std::string name;
    EquipSlot slot = EquipSlot::Weapon;
    WeaponAffinity affinity = WeaponAffinity::None;
    std::string nameD = "Rusty Sword", nameC = "Iron Sword", nameB = "Steel Sword", nameA = "Mystic Sword",
                nameS = "Dragon Sword", nameSS = "Celestial Sword", nameSSS = "Vharic Sword";
    /// Names of content/icons.txt; empty for none.
    std::string iconD, iconC, iconB, iconA, iconS, iconSS, iconSSS;

    std::string GetName(EquipTier tier) const;
    /// Empty for none, and for a tier outside D..SSS.
    std::string GetIcon(EquipTier tier) const;
};

/// How a cell of one tier is framed: its border and glow, and an ornament drawn over its corner.
struct TierFrame {
    Color edge = WHITE;
    Color glow = CLEAR;
    /// A name of content/icons.txt; empty for none.
    std::string ornament;

    bool operator==(const TierFrame&) const = default;
};

struct TierFrameSO {
    std::optional<TierFrame> frameD, frameC, frameB, frameA, frameS, frameSS, frameSSS;

    /// None outside D..SSS and for a tier without a frame.
    std::optional<TierFrame> GetFrame(EquipTier tier) const;
};

/// The shipped art, as content/equipment/visuals.json has it.
struct EquipmentArt {
    std::vector<std::shared_ptr<const EquipmentVisualSO>> visuals;
    std::shared_ptr<const TierFrameSO> tierFrames;

    /// The visual of that asset name ("divineRingVisual"), or none.
    std::shared_ptr<const EquipmentVisualSO> Find(std::string_view asset) const;

    static Result<EquipmentArt> Parse(std::string_view text);
    /// Reads `content`/equipment/visuals.json as the game's art, Shipped from then on; a failure names the place.
    /// Without the file there is no art.
    static Result<int> Load(const std::filesystem::path& content);
    /// What Load read, or no art at all; the engine forgets it at shutdown.
    static const EquipmentArt& Shipped();
};

class EquipmentVisualConfig : public Component {
public:
    using Visual = std::shared_ptr<const EquipmentVisualSO>;

    static inline Ref<EquipmentVisualConfig> Instance;

    Visual divineWeaponVisual, godslayerWeaponVisual, divineStaffVisual, godslayerStaffVisual, godslayerScytheVisual;
    Visual divineHelmetVisual, godslayerHelmetVisual, divineArmorVisual, godslayerArmorVisual, divineBootsVisual,
        godslayerBootsVisual, divineBraceletVisual, godslayerBraceletVisual, divineRingVisual, godslayerRingVisual;
    /// The older art, from before affinities.
    Visual helmetVisual, armorVisual, bootsVisual, braceletVisual, ringVisual;
    std::shared_ptr<const TierFrameSO> tierFrames;

    /// Sets every reference from the shipped art; those it lacks are left empty. A new component does so itself.
    void UseShippedArt();

    /// The asset that answers for that kind of piece, or none. A Divine scythe takes the Godslayer scythe's.
    Visual GetVisual(EquipSlot slot, WeaponAffinity affinity, WeaponType weaponType);
    /// The slot's Godslayer asset.
    Visual GetVisual(EquipSlot slot);
    Visual GetVisual(const EquipmentItem* item);
    /// The asset's name for the tier, else the slot's name ("Bracelet").
    std::string GetItemName(EquipSlot slot, EquipTier tier, WeaponAffinity affinity, WeaponType weaponType);
    std::string GetItemName(EquipSlot slot, EquipTier tier);
    /// Without an asset, the piece's own DisplayName; "" for none.
    std::string GetItemName(const EquipmentItem* item);
    /// Empty for none.
    std::string GetItemIcon(EquipSlot slot, EquipTier tier, WeaponAffinity affinity, WeaponType weaponType);
    std::string GetItemIcon(const EquipmentItem* item);
    /// None without a frame asset; the caller then tints the cell in the tier's colour.
    std::optional<TierFrame> GetTierFrame(EquipTier tier) const;

private:
    /// With no reference set yet, takes the shipped art.
    void OnCreate() override;

    /// The affinity-less asset of a slot off the weapon.
    const Visual* LegacyVisual(EquipSlot slot) const;

    /// The kinds already warned about for falling back.
    std::set<std::string> _warned;
};

} // namespace ostras
