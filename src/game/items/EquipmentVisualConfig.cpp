/*
 * Reads the art file into shared read-only visuals and tier frames, and answers which name, icon
 * and frame a piece is drawn with. Load fills one store that TheShippedArt keeps until shutdown; a
 * component created afterwards with no reference set copies the store's shared pointers into its
 * own members. Lookups then read those members, so a later Load reaches a component only through
 * another UseShippedArt. The MEMBERS table ties asset names to members, and serves both to check
 * the file and to fill the component. GetVisual picks the asset, which then gives its text for the
 * tier.
 */
#include "game/items/EquipmentVisualConfig.h"

#include <array>
#include <utility>

#include "base/ContentJson.h"
#include "base/Log.h"
#include "engine/content/Content.h"
#include "engine/scene/Engine.h"
#include "game/items/EquipmentItem.h"

namespace ostras {
namespace {

constexpr std::string_view ART_FILE = "equipment/visuals.json";

// Slot and affinity stay text here, so that Parse can turn them into enums itself and name the
// entry and the bad word in its failure.
struct VisualEntry {
    std::string asset;
    std::string slot;
    // An entry left at this default passes for the five affinity-less assets and is refused for
    // those with a fixed affinity.
    std::string affinity{EnumName(WeaponAffinity::None)};
    std::vector<std::string> names;
    std::vector<std::string> icons;

    JSON_FIELDS(asset, slot, affinity, names, icons)
};

// Mirrors the fields and defaults of TierFrame; Parse carries them over one by one.
struct FrameEntry {
    Color edge = WHITE;
    Color glow = CLEAR;
    std::string ornament;

    JSON_FIELDS(edge, glow, ornament)
};

struct ArtFile {
    std::vector<VisualEntry> visuals;
    std::vector<FrameEntry> tierFrames;

    JSON_FIELDS(visuals, tierFrames)
};

/// The references of the config, by the asset name that the art file gives each, with the kind of piece each draws
/// (the affinity-less ones, from before affinities, may say any affinity).
using ArtMember = EquipmentVisualConfig::Visual EquipmentVisualConfig::*;
struct ArtSlot {
    std::string_view asset;
    // A pointer to member, so that one table serves whichever component it is applied to.
    ArtMember member;
    EquipSlot slot;
    std::optional<WeaponAffinity> affinity;
};
// The file may use an asset name only if it has a row here, and a Visual member without a row is
// neither filled by UseShippedArt nor seen by OnCreate. The count is written out: dropping a row
// without lowering it would leave a last row with a null member pointer.
constexpr std::array<ArtSlot, 20> MEMBERS{{
    {"divineWeaponVisual", &EquipmentVisualConfig::divineWeaponVisual, EquipSlot::Weapon, WeaponAffinity::Divine},
    {"godslayerWeaponVisual", &EquipmentVisualConfig::godslayerWeaponVisual, EquipSlot::Weapon,
     WeaponAffinity::Godslayer},
    {"divineStaffVisual", &EquipmentVisualConfig::divineStaffVisual, EquipSlot::Weapon, WeaponAffinity::Divine},
    {"godslayerStaffVisual", &EquipmentVisualConfig::godslayerStaffVisual, EquipSlot::Weapon,
     WeaponAffinity::Godslayer},
    {"godslayerScytheVisual", &EquipmentVisualConfig::godslayerScytheVisual, EquipSlot::Weapon,
     WeaponAffinity::Godslayer},
    {"divineHelmetVisual", &EquipmentVisualConfig::divineHelmetVisual, EquipSlot::Helmet, WeaponAffinity::Divine},
    {"godslayerHelmetVisual", &EquipmentVisualConfig::godslayerHelmetVisual, EquipSlot::Helmet,
     WeaponAffinity::Godslayer},
    {"divineArmorVisual", &EquipmentVisualConfig::divineArmorVisual, EquipSlot::Armor, WeaponAffinity::Divine},
    {"godslayerArmorVisual", &EquipmentVisualConfig::godslayerArmorVisual, EquipSlot::Armor, WeaponAffinity::Godslayer},
    {"divineBootsVisual", &EquipmentVisualConfig::divineBootsVisual, EquipSlot::Boots, WeaponAffinity::Divine},
    {"godslayerBootsVisual", &EquipmentVisualConfig::godslayerBootsVisual, EquipSlot::Boots, WeaponAffinity::Godslayer},
    {"divineBraceletVisual", &EquipmentVisualConfig::divineBraceletVisual, EquipSlot::Bracelet, WeaponAffinity::Divine},
    {"godslayerBraceletVisual", &EquipmentVisualConfig::godslayerBraceletVisual, EquipSlot::Bracelet,
     WeaponAffinity::Godslayer},
    {"divineRingVisual", &EquipmentVisualConfig::divineRingVisual, EquipSlot::Ring, WeaponAffinity::Divine},
    {"godslayerRingVisual", &EquipmentVisualConfig::godslayerRingVisual, EquipSlot::Ring, WeaponAffinity::Godslayer},
    {"helmetVisual", &EquipmentVisualConfig::helmetVisual, EquipSlot::Helmet, std::nullopt},
    {"armorVisual", &EquipmentVisualConfig::armorVisual, EquipSlot::Armor, std::nullopt},
    {"bootsVisual", &EquipmentVisualConfig::bootsVisual, EquipSlot::Boots, std::nullopt},
    {"braceletVisual", &EquipmentVisualConfig::braceletVisual, EquipSlot::Bracelet, std::nullopt},
    {"ringVisual", &EquipmentVisualConfig::ringVisual, EquipSlot::Ring, std::nullopt},
}};

/// The tier's field of a record that holds one of each, D to SSS; none outside.
template <class Field, class Record>
const Field* TierField(const Record& record, EquipTier tier, Field Record::* d, Field Record::* c, Field Record::* b,
                       Field Record::* a, Field Record::* s, Field Record::* ss, Field Record::* sss) {
    switch (tier) {
        // The result points into the record and lives no longer than it, so the callers copy from
        // it at once.
        case EquipTier::D: return &(record.*d);
        case EquipTier::C: return &(record.*c);
        case EquipTier::B: return &(record.*b);
        case EquipTier::A: return &(record.*a);
        case EquipTier::S: return &(record.*s);
        case EquipTier::SS: return &(record.*ss);
        case EquipTier::SSS: return &(record.*sss);
    }
    return nullptr;
}

struct ShippedArt {
    // Empty until Load or Shipped fills it, and again after shutdown.
    std::optional<EquipmentArt> shipped;
    bool resetAtShutdown = false;
};

ShippedArt& TheShippedArt() {
    static ShippedArt art;
    // The callback clears this flag as well, so the first use after a shutdown registers the reset
    // again and each run of the engine begins without the art of the one before.
    if (!art.resetAtShutdown) {
        art.resetAtShutdown = true;
        Engine::AtShutdown([] {
            art.shipped.reset();
            art.resetAtShutdown = false;
        });
    }
    return art;
}

} // namespace

std::string EquipmentVisualSO::GetName(EquipTier tier) const {
    using S = EquipmentVisualSO;
    // The members go in the order D to SSS; two swapped ones would still compile and give the
    // wrong tier's name.
    const std::string* found =
        TierField(*this, tier, &S::nameD, &S::nameC, &S::nameB, &S::nameA, &S::nameS, &S::nameSS, &S::nameSSS);
    return found ? *found : name;
}

std::string EquipmentVisualSO::GetIcon(EquipTier tier) const {
    using S = EquipmentVisualSO;
    const std::string* found =
        TierField(*this, tier, &S::iconD, &S::iconC, &S::iconB, &S::iconA, &S::iconS, &S::iconSS, &S::iconSSS);
    return found ? *found : std::string();
}

std::optional<TierFrame> TierFrameSO::GetFrame(EquipTier tier) const {
    using S = TierFrameSO;
    // A null pointer is a tier without a field, an empty optional a tier without a frame; both
    // come out as no frame.
    const std::optional<TierFrame>* found =
        TierField(*this, tier, &S::frameD, &S::frameC, &S::frameB, &S::frameA, &S::frameS, &S::frameSS, &S::frameSSS);
    return found ? *found : std::nullopt;
}

std::shared_ptr<const EquipmentVisualSO> EquipmentArt::Find(std::string_view asset) const {
    // A linear search is enough, as parsed art holds at most the 20 assets of the table. Null
    // entries, which Parse never makes, are passed over.
    for (const auto& visual : visuals)
        if (visual && visual->name == asset) return visual;
    return nullptr;
}

// Builds the art in a local object and returns at the first fault, so a caller gets complete art
// or a failure, never half of one. The asset name is checked first because slot and affinity are
// compared with the table row that it finds.
Result<EquipmentArt> EquipmentArt::Parse(std::string_view text) {
    Result<ArtFile> file = json::ReadContent<ArtFile>(text);
    if (!file) return Failure{std::move(file.error)};
    EquipmentArt art;
    for (size_t i = 0; i < file->visuals.size(); ++i) {
        VisualEntry& entry = file->visuals[i];
        // Entries are counted from 0, so a bad slot in the third visual is reported at
        // visuals[2].slot.
        const auto where = [i](std::string_view field) { return fmt::format("visuals[{}].{}: ", i, field); };
        const auto* member = std::ranges::find(MEMBERS, entry.asset, &ArtSlot::asset);
        if (member == MEMBERS.end())
            return Failure{where("asset") + "\"" + entry.asset + "\" is no asset of the equipment art"};
        // Looks among the entries accepted so far. Without this check Find would answer with the
        // first of two equal names and the second would be ignored silently.
        if (art.Find(entry.asset)) return Failure{where("asset") + "\"" + entry.asset + "\" comes twice"};
        const std::optional<EquipSlot> slot = EnumFromName<EquipSlot>(entry.slot);
        if (!slot) return Failure{where("slot") + "\"" + entry.slot + "\" is no slot"};
        const std::optional<WeaponAffinity> affinity = EnumFromName<WeaponAffinity>(entry.affinity);
        if (!affinity) return Failure{where("affinity") + "\"" + entry.affinity + "\" is no affinity"};
        // The art is looked up by its asset's name, so an asset that says another kind of piece would draw it.
        if (*slot != member->slot)
            return Failure{where("slot") +
                           fmt::format("{} draws a {}, not a {}", entry.asset, EnumName(member->slot), entry.slot)};
        // Thus helmetVisual may say Divine, while divineHelmetVisual may not say Godslayer.
        if (member->affinity && *affinity != *member->affinity)
            return Failure{where("affinity") + fmt::format("{} draws a {} piece, not a {} one", entry.asset,
                                                           EnumName(*member->affinity), entry.affinity)};
        // The copy below reads exactly seven entries from each list and would run past the end of
        // a shorter one. Eight are refused just like six.
        if (entry.names.size() != EquipmentVisualSO::TIERS)
            return Failure{where("names") +
                           fmt::format("{} names, where each of the 7 tiers needs one", entry.names.size())};
        if (entry.icons.size() != EquipmentVisualSO::TIERS)
            return Failure{where("icons") +
                           fmt::format("{} icons, where each of the 7 tiers needs one", entry.icons.size())};
        auto visual = std::make_shared<EquipmentVisualSO>();
        visual->name = entry.asset;
        visual->slot = *slot;
        visual->affinity = *affinity;
        // The fields' addresses in tier order, so that entry t of the list lands in field t:
        // names[0] is D and names[6] is SSS.
        std::array<std::string*, 7> names{&visual->nameD, &visual->nameC,  &visual->nameB,  &visual->nameA,
                                          &visual->nameS, &visual->nameSS, &visual->nameSSS};
        std::array<std::string*, 7> icons{&visual->iconD, &visual->iconC,  &visual->iconB,  &visual->iconA,
                                          &visual->iconS, &visual->iconSS, &visual->iconSSS};
        for (size_t t = 0; t < EquipmentVisualSO::TIERS; ++t) {
            *names[t] = std::move(entry.names[t]);
            *icons[t] = std::move(entry.icons[t]);
        }
        art.visuals.push_back(std::move(visual));
    }
    // An empty list is valid and leaves tierFrames null.
    if (!file->tierFrames.empty()) {
        if (file->tierFrames.size() != EquipmentVisualSO::TIERS)
            return Failure{
                fmt::format("tierFrames: {} frames, where each of the 7 tiers needs one", file->tierFrames.size())};
        auto frames = std::make_shared<TierFrameSO>();
        std::array<std::optional<TierFrame>*, 7> slots{&frames->frameD,  &frames->frameC, &frames->frameB,
                                                       &frames->frameA,  &frames->frameS, &frames->frameSS,
                                                       &frames->frameSSS};
        // Every tier gets a frame here, so parsed art has either seven frames or none.
        for (size_t t = 0; t < slots.size(); ++t) {
            FrameEntry& entry = file->tierFrames[t];
            *slots[t] = TierFrame{.edge = entry.edge, .glow = entry.glow, .ornament = std::move(entry.ornament)};
        }
        art.tierFrames = std::move(frames);
    }
    return art;
}

// Returns the number of visuals, not counting frames. The store is written only once the text is
// read and parsed, so after a failure the art loaded earlier stays in place.
Result<int> EquipmentArt::Load(const std::filesystem::path& content) {
    // A content folder without art is a game that names its pieces after their slots.
    std::error_code missing;
    // This form reports a file system error through the code instead of throwing, so a path that
    // cannot be examined counts as a missing file.
    if (!std::filesystem::exists(content / ART_FILE, missing)) {
        // Replaces whatever an earlier Load left with empty art.
        TheShippedArt().shipped.emplace();
        return 0;
    }
    Result<std::string> text = Content::ReadText(content, ART_FILE);
    if (!text) return Failure{std::move(text.error)};
    Result<EquipmentArt> art = Parse(*text);
    if (!art) return Failure{std::string(ART_FILE) + ": " + art.error};
    const auto count = static_cast<int>(art->visuals.size());
    TheShippedArt().shipped = std::move(*art);
    return count;
}

const EquipmentArt& EquipmentArt::Shipped() {
    ShippedArt& art = TheShippedArt();
    // Gives callers a valid reference even if Load never ran. Load writes to the same store, so
    // hold on to the shared pointers rather than to this reference.
    if (!art.shipped) art.shipped.emplace();
    return *art.shipped;
}

void EquipmentVisualConfig::OnCreate() {
    Instance = this;
    // One reference set beforehand, frames included, is enough to leave the component alone; its
    // empty references are then not filled from the shipped art.
    const bool anySet = tierFrames || std::ranges::any_of(MEMBERS, [this](const auto& member) {
                            return this->*member.member != nullptr;
                        });
    if (!anySet) UseShippedArt();
}

void EquipmentVisualConfig::UseShippedArt() {
    const EquipmentArt& art = EquipmentArt::Shipped();
    // The shared pointers keep the visuals alive after the store is reset at shutdown. An asset
    // that the art lacks gives null, which clears what the member held.
    for (const ArtSlot& kind : MEMBERS) this->*kind.member = art.Find(kind.asset);
    tierFrames = art.tierFrames;
}

// Null means that the slot has no such member, as with the weapon. A pointer to a member may still
// lead to an empty reference.
const EquipmentVisualConfig::Visual* EquipmentVisualConfig::LegacyVisual(EquipSlot slot) const {
    switch (slot) {
        case EquipSlot::Helmet: return &helmetVisual;
        case EquipSlot::Armor: return &armorVisual;
        case EquipSlot::Boots: return &bootsVisual;
        case EquipSlot::Bracelet: return &braceletVisual;
        case EquipSlot::Ring: return &ringVisual;
        case EquipSlot::Weapon: break;
    }
    return nullptr;
}

// The weapon type counts for the weapon slot alone. Weapons have no older art to fall back on, so
// their reference is returned even when it is empty, and without a warning.
EquipmentVisualConfig::Visual EquipmentVisualConfig::GetVisual(EquipSlot slot, WeaponAffinity affinity,
                                                               WeaponType weaponType) {
    const bool godslayer = affinity == WeaponAffinity::Godslayer;
    const bool divine = affinity == WeaponAffinity::Divine;
    switch (slot) {
        case EquipSlot::Weapon:
            // There is one scythe, whatever its affinity.
            if (weaponType == WeaponType::Staff) return godslayer ? godslayerStaffVisual : divineStaffVisual;
            if (weaponType == WeaponType::Scythe) return godslayerScytheVisual;
            // Any type other than staff and scythe shares the sword's art.
            return godslayer ? godslayerWeaponVisual : divineWeaponVisual;
        case EquipSlot::Helmet:
        case EquipSlot::Armor:
        case EquipSlot::Boots:
        case EquipSlot::Bracelet:
        case EquipSlot::Ring: break;
        // Keeps a value outside the enum from indexing bySlot.
        default: return nullptr;
    }
    // Indexed by the slot's number, so the rows must follow the order of EquipSlot. The first row
    // stands for the weapon, which has returned above, so its nulls are never dereferenced.
    const std::array<std::pair<const Visual*, const Visual*>, EQUIP_SLOT_COUNT> bySlot{{
        {nullptr, nullptr},
        {&divineHelmetVisual, &godslayerHelmetVisual},
        {&divineArmorVisual, &godslayerArmorVisual},
        {&divineBootsVisual, &godslayerBootsVisual},
        {&divineBraceletVisual, &godslayerBraceletVisual},
        {&divineRingVisual, &godslayerRingVisual},
    }};
    const auto& [divineArt, godslayerArt] = bySlot[static_cast<size_t>(slot)];
    // On these slots an affinity other than Divine, None included, takes the Godslayer side.
    const Visual& chosen = divine ? *divineArt : *godslayerArt;
    if (chosen) return chosen;
    const std::string side = divine ? "Divine" : "Godslayer";
    const std::string_view slotName = EnumName(slot);
    // The insert succeeds only for a new key such as "Divine Helmet", so a panel that asks again
    // and again logs the gap once per component.
    if (_warned.insert(side + " " + std::string(slotName)).second)
        log::Warning(
            "[EquipVisual] No visual SO assigned for {} {} — falling back to the legacy affinity-less {} art. "
            "Assign it on EquipmentVisualConfig.",
            side, slotName, slotName);
    // The pointer is not null, since the weapon has already returned, but the visual behind it may
    // be; the name and icon methods check for that.
    return *LegacyVisual(slot);
}

EquipmentVisualConfig::Visual EquipmentVisualConfig::GetVisual(EquipSlot slot) {
    return GetVisual(slot, WeaponAffinity::Godslayer, WeaponType::Sword);
}

EquipmentVisualConfig::Visual EquipmentVisualConfig::GetVisual(const EquipmentItem* item) {
    if (!item) return nullptr;
    return GetVisual(item->slot, item->affinity, item->weaponType);
}

std::string EquipmentVisualConfig::GetItemName(EquipSlot slot, EquipTier tier, WeaponAffinity affinity,
                                               WeaponType weaponType) {
    // The slot's name stands in for a missing asset only; an asset whose name for the tier is
    // empty returns that empty name.
    if (Visual visual = GetVisual(slot, affinity, weaponType)) return visual->GetName(tier);
    return std::string(EnumName(slot));
}

std::string EquipmentVisualConfig::GetItemName(EquipSlot slot, EquipTier tier) {
    if (Visual visual = GetVisual(slot)) return visual->GetName(tier);
    return std::string(EnumName(slot));
}

std::string EquipmentVisualConfig::GetItemName(const EquipmentItem* item) {
    if (!item) return {};
    // Looks the visual up itself instead of using the slot overload, whose fallback would be the
    // slot's name and not the piece's own.
    if (Visual visual = GetVisual(item)) return visual->GetName(item->grade.tier);
    return item->DisplayName();
}

std::string EquipmentVisualConfig::GetItemIcon(EquipSlot slot, EquipTier tier, WeaponAffinity affinity,
                                               WeaponType weaponType) {
    if (Visual visual = GetVisual(slot, affinity, weaponType)) return visual->GetIcon(tier);
    return {};
}

std::string EquipmentVisualConfig::GetItemIcon(const EquipmentItem* item) {
    if (!item) return {};
    return GetItemIcon(item->slot, item->grade.tier, item->affinity, item->weaponType);
}

std::optional<TierFrame> EquipmentVisualConfig::GetTierFrame(EquipTier tier) const {
    if (!tierFrames) return std::nullopt;
    return tierFrames->GetFrame(tier);
}

} // namespace ostras
