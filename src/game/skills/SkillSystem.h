#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "game/skills/SkillSlotData.h"
#include "rules/items/EnumText.h"

/// The hero's weapon-skill progression, one per scene with a hero. For each weapon (Sword 0, Staff 1, Scythe 2, as
/// `WeaponType` numbers them) a catalogue of a basic-attack row and six skills with their levels; a pool of unspent
/// skill points per weapon, which buys either a skill level or a passive rank of that weapon's three branches; the
/// skill system level (1 to 300), raised with skill fragments and, at breakthroughs, books, which gives every pool a
/// point and sets the tier E to SSS whose bonus raises max HP, attack, defence and magic resist; and four equip
/// slots per weapon, which the combat buttons and the automatic battle use.
///
/// Three numberings meet here: skill ids 0 to 5 (the equip slots, the tutorial, the automatic battle), rows 0 to 6
/// (the catalogue, the panel, a skill component's `skillIndex`; row = id + 1) and slots 0 to 3. Bad indices answer
/// false, 0, `NO_SKILL` or the default slots; nothing here throws or shows anything. Fragments and books are items:
/// while the item stock is there it holds them and this mirrors it; without one the mirrors are the truth.
///
/// The rows are built (or completed) when the component is created and stay where they are, so a skill component
/// may keep the row it reads.
namespace ostras {

class PassiveSkillTree;

enum class SkillTier : int32_t { E = 0, D = 1, C = 2, B = 3, A = 4, S = 5, SS = 6, SSS = 7 };

template <>
struct EnumTexts<SkillTier> {
    static constexpr std::array<std::string_view, 8> NAMES{"E", "D", "C", "B", "A", "S", "SS", "SSS"};
};

/// The skill system's save form; the save adapter maps it to the record's flat fields. Level arrays hold one level a
/// row in row order (row 0 included); equip arrays four skill ids. Absent arrays leave the live state as it is.
struct SkillSystemSaveData {
    int32_t systemLevel = 1;
    /// The single pool of older saves; written 0.
    int32_t skillPoints = 0;
    int32_t swordSkillPoints = 0;
    int32_t staffSkillPoints = 0;
    int32_t scytheSkillPoints = 0;
    int32_t skillFragments = 0;
    int32_t breakthroughBooks = 0;
    std::optional<std::vector<int32_t>> swordSkillLevels;
    std::optional<std::vector<int32_t>> weapon2SkillLevels;
    std::optional<std::vector<int32_t>> weapon3SkillLevels;
    std::optional<std::vector<int32_t>> swordEquippedSkills;
    std::optional<std::vector<int32_t>> staffEquippedSkills;
    std::optional<std::vector<int32_t>> scytheEquippedSkills;
};

class SkillSystem : public Component {
public:
    static inline Ref<SkillSystem> Instance;

    static constexpr int WEAPON_COUNT = 3;
    /// Cap of one pool when a level-up or the backfill grants points (a reset refunds past it).
    static constexpr int MAX_SKILL_POINTS = 100;
    static constexpr int MAX_SYSTEM_LEVEL = 300;
    static constexpr int EQUIP_SLOTS = 4;
    static constexpr int SKILLS_PER_WEAPON = 6;
    static constexpr int NO_SKILL = -1;
    static constexpr std::string_view FRAGMENT_ITEM_ID = "skill_fragment";
    static constexpr std::string_view BOOK_ITEM_ID = "skill_book";

    /// The levels whose reaching moves the tier up one, and what the level-ups up to each cost.
    static constexpr std::array<int32_t, 7> BREAKTHROUGH_LEVELS{10, 20, 30, 40, 60, 80, 100};
    static constexpr std::array<int32_t, 7> TIER_FRAGMENT_COST{20, 60, 180, 540, 1600, 5000, 15000};
    static constexpr std::array<int32_t, 7> BREAKTHROUGH_BOOK_COST{5, 15, 40, 100, 250, 600, 1500};
    /// Above the last breakthrough, every level costs fragments and books by band.
    static constexpr std::array<int32_t, 4> LATE_BAND_MAX{150, 200, 250, 300};
    static constexpr std::array<int32_t, 4> LATE_FRAGMENT_COST{12000, 20000, 36000, 65000};
    static constexpr std::array<int32_t, 4> LATE_BOOK_COST{15, 22, 32, 48};
    static constexpr std::array<SkillTier, 8> TIER_PROGRESSION{SkillTier::E,  SkillTier::D,  SkillTier::C,
                                                               SkillTier::B,  SkillTier::A,  SkillTier::S,
                                                               SkillTier::SS, SkillTier::SSS};
    /// Fraction added to the max HP, attack, defence and magic resist multipliers, by tier.
    static constexpr std::array<float, 8> TIER_BONUS_PERCENT{0.0f, 0.03f, 0.07f, 0.12f, 0.18f, 0.26f, 0.36f, 0.5f};
    /// Each level above the last breakthrough adds this to the SSS bonus.
    static constexpr float LATE_BONUS_PER_LEVEL = 0.00245f;

    /// Index = weapon type. Left empty, the built-in catalogue is built at creation; a sword or staff set of five
    /// or six rows is completed with the built-in rows 5 and 6.
    std::vector<WeaponSkillSet> weaponSets;

    /// After a system level-up.
    Event<> OnSystemUpgraded;
    /// After a skill level-up: the weapon and its live row.
    Event<int, SkillSlotData&> OnSkillUpgraded;
    /// After points, fragments or books change.
    Event<> OnResourceChanged;
    /// After an equip change and after every load.
    Event<> OnEquipChanged;

    /// The built-in catalogue: sword, staff and scythe, every level 0.
    static std::vector<WeaponSkillSet> BuiltInWeaponSets();

    // Rows.
    /// The live row, null for a bad weapon or row.
    SkillSlotData* GetSkill(int weaponIndex, int row);
    const SkillSlotData* GetSkill(int weaponIndex, int row) const;
    /// The set, null for a bad weapon.
    const WeaponSkillSet* GetWeaponSet(int weaponIndex) const;
    /// row - 1, and `NO_SKILL` for a row of 0 or less.
    static int PanelRowToSkillId(int row) { return row <= 0 ? NO_SKILL : row - 1; }
    static int SkillIdToPanelRow(int skillId) { return skillId + 1; }

    // Level, tier and costs.
    int32_t SystemLevel() const { return _systemLevel; }
    /// Taken as it stands.
    void SetSystemLevel(int32_t level) { _systemLevel = level; }
    SkillTier CurrentTier() const;
    /// "E" to "SSS".
    std::string TierName() const;
    /// The tier's bonus fraction, plus the late bonus above level 100.
    float TierBonusPercent() const;
    /// The panel's bonus text: "No bonus", or the four stat lines (with the SSS suffix above level 100).
    std::string TierBonusDisplay() const;
    /// Fragments and books of the next level-up.
    int32_t GetFragmentCost() const;
    int32_t GetBookCost() const;
    bool NextLevelNeedsBreakthrough() const { return GetBookCost() > 0; }
    static bool IsBreakthroughLevel(int32_t level);
    bool IsAtBreakthrough() const { return IsBreakthroughLevel(_systemLevel); }
    /// The first breakthrough above the level, -1 from the last one on.
    int32_t NextBreakthroughLevel() const;
    static int32_t LastBreakthrough() { return BREAKTHROUGH_LEVELS.back(); }
    /// Index of the first late band whose top is at or above the level; the last band when none.
    static int LateBandFor(int32_t level);
    /// Below the top level, with the fragments and books the next level costs.
    bool CanUpgradeSystem() const;
    /// Spends the cost (books first; a refused fragment spend gives the books back), raises the level and gives
    /// every pool below `MAX_SKILL_POINTS` a point. False, changing nothing, when it cannot.
    bool UpgradeSystem();

    // Points.
    int32_t SwordSkillPoints() const { return _weaponSkillPoints[0]; }
    int32_t StaffSkillPoints() const { return _weaponSkillPoints[1]; }
    int32_t ScytheSkillPoints() const { return _weaponSkillPoints[2]; }
    void SetSwordSkillPoints(int32_t points) { _weaponSkillPoints[0] = points; }
    void SetStaffSkillPoints(int32_t points) { _weaponSkillPoints[1] = points; }
    void SetScytheSkillPoints(int32_t points) { _weaponSkillPoints[2] = points; }
    /// All three pools.
    int32_t SkillPoints() const;
    /// 0 for a bad weapon.
    int32_t GetSkillPoints(int weaponIndex) const;
    /// min(level - 1, 100): what the backfill counts as granted to each weapon.
    int32_t TotalPointsGranted() const;
    /// One point of the weapon's pool; false for a bad weapon or an empty pool.
    bool SpendSkillPoint(int weaponIndex);
    /// Repairs a pool holding fewer points than the weapon is owed (granted less spent on levels and ranks), up to
    /// `MAX_SKILL_POINTS`; never takes points away. The points added.
    int32_t BackfillSkillPoints(int weaponIndex);
    int32_t BackfillAllWeapons();

    // Fragments and books.
    /// The item stock's quantity when there is a stock, else the mirror.
    int32_t SkillFragments() const;
    int32_t BreakthroughBooks() const;
    /// Set the mirrors; the item stock calls these after every change of the two items.
    void SetSkillFragments(int32_t count);
    void SetBreakthroughBooks(int32_t count);

    // Skill levels.
    /// The weapon has a point and the row exists below its maximum level.
    bool CanUpgradeSkill(int weaponIndex, int row) const;
    /// One point for one level of the row (row 0 included).
    bool UpgradeSkill(int weaponIndex, int row);
    /// Every row of the weapon back to level 0, the levels refunded to its pool (past the cap).
    void ResetSkills(int weaponIndex);
    /// The weapon's three passive branches back to rank 0, refunded likewise; the points refunded (0 without a tree).
    int32_t ResetPassives(int weaponIndex);
    /// One level a row, in row order; empty for a bad weapon.
    std::vector<int32_t> GetSkillLevels(int weaponIndex) const;
    /// The first rows take the saved levels (above the top level as they stand, a negative one as 0 with an error);
    /// further rows keep theirs.
    void SetSkillLevels(int weaponIndex, const std::vector<int32_t>& levels);

    // Equip slots.
    /// The skill id in the slot; `NO_SKILL` for a bad index.
    int GetEquippedSkillId(int weaponIndex, int slot);
    /// The slot holding the skill; `NO_SKILL` when none or for a bad weapon.
    int GetSlotOfSkill(int weaponIndex, int skillId);
    bool IsSkillEquipped(int weaponIndex, int skillId) { return GetSlotOfSkill(weaponIndex, skillId) >= 0; }
    /// A copy of the weapon's slots; `DefaultEquip()` for a bad weapon.
    std::array<int, EQUIP_SLOTS> GetEquippedSkills(int weaponIndex);
    /// Puts a skill not yet equipped on that weapon into the slot, unequipping what was there. False for a bad
    /// index and for a skill already in any slot of the weapon.
    bool EquipSkill(int weaponIndex, int slot, int skillId);
    /// A saved weapon's slots: four distinct ids 0 to 5 are taken; an absent array or one not of four entries
    /// becomes the default quietly, four bad entries with a warning.
    void SetEquippedSkills(int weaponIndex, const std::optional<std::vector<int32_t>>& slots);
    /// Gives each weapon whose slots are missing the default ones.
    void EnsureEquipInit();
    /// {0, 1, 2, 3}.
    static std::array<int, EQUIP_SLOTS> DefaultEquip() { return {0, 1, 2, 3}; }

    // Save form.
    SkillSystemSaveData ToSaveData();
    /// Loads levels, pools, mirrors and slots; an older single pool fills the sword and staff pools when both are
    /// empty. A corrupt count (a system level outside 1 to 300, a negative pool or level) is read as the nearest
    /// sound one, with an error. Raises `OnEquipChanged` at the end. None does nothing.
    void FromSaveData(const std::optional<SkillSystemSaveData>& data);

private:
    void OnCreate() override;
    void OnDestroy() override;

    /// Builds the catalogue when empty, else completes older sword and staff sets.
    void CompleteWeaponSets();
    static bool IsWeapon(int weaponIndex) { return weaponIndex >= 0 && weaponIndex < WEAPON_COUNT; }

    int32_t _systemLevel = 1;
    std::array<int32_t, WEAPON_COUNT> _weaponSkillPoints{};
    int32_t _skillFragments = 0;
    int32_t _breakthroughBooks = 0;
    /// Absent until first used (or loaded).
    std::array<std::optional<std::array<int, EQUIP_SLOTS>>, WEAPON_COUNT> _equipped;
};

} // namespace ostras
