/*
 * Holds the progress of the weapon skills: a shared system level, a pool of points per weapon, the
 * level of each skill row and the equipped slots. Raising the system level costs fragments and
 * books and gives each weapon a point, which an upgrade turns into a skill level and a reset hands
 * back. While an `ItemManager` exists, it owns the fragment and book counts, and the fields here
 * only stand in without one. Rows must exist before a save is read, because saved levels are
 * written into them by position.
 */
#include "game/skills/SkillSystem.h"

#include <algorithm>

#include "base/Format.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "game/items/ItemManager.h"
#include "game/skills/PassiveSkillTree.h"

namespace ostras {
namespace {

/// One row of the built-in catalogue.
struct CatalogueRowText {
    const char* name;
    const char* description;
    const char* icon;
    int32_t maxLevel;
    float basePercent;
    float percentPerLevel;
    float cooldown;
    float cooldownPerLevel;
};

// A weapon's place in the catalogue is its weapon index, and a row's place is its row index. Saves
// store levels by these positions, so moving a row would hand its saved level to another skill.
struct CatalogueWeaponText {
    const char* name;
    const char* icon;
    std::array<CatalogueRowText, 7> rows;
};

constexpr std::array<CatalogueWeaponText, SkillSystem::WEAPON_COUNT> BUILT_IN_CATALOGUE{{
    {"Sword",
     "broadsword",
     {{
         {"Sword Master", "Increases damage of all basic attacks (Attack 1, 2, 3).", "broadsword", 15, 100, 5, 0, 0},
         {"Phantom Slash", "Dash forward through enemies, dealing damage to all in the path.", "shadow-follower", 15,
          150, 8, 6, 0.1f},
         {"Flash Strike", "A long-range forward slash. Deals bonus damage to a single target.", "lightning-slashes", 15,
          200, 10, 10, 0.15f},
         {"Whirlwind Slash", "Spin and slash all enemies in a 360° radius.", "whirlwind", 15, 180, 8, 12, 0.2f},
         {"Myriad Blades", "Unleash a storm of blades: dash, cross-slash, and slam from above.", "spinning-sword", 15,
          600, 15, 20, 0.3f},
         {"Blade Fervor", "Sharpen your instincts: +5% critical chance per level for 5 seconds.", "sparkling-sabre", 6,
          0, 5, 10, 0},
         {"Blade Tempest", "A storm of steel follows you for 6 seconds, striking everything within 3m once per second.",
          "tornado", 10, 100, 10, 25, 0},
     }}},
    {"Staff",
     "wizard-staff",
     {{
         {"Arcane Bolts", "Fire a 3-hit staff combo. Each bolt explodes on impact, dealing small AOE magic damage.",
          "wizard-staff", 15, 100, 5, 0, 0},
         {"Mana Lance", "Fire an energy beam 10m forward, piercing all targets. 1.5× damage on single target.",
          "sinusoidal-beam", 15, 300, 12, 10, 0.2f},
         {"Arcane Detonation", "Summon energy at target (max 6m). After 0.6s, explodes for AOE damage.",
          "bright-explosion", 15, 300, 10, 10, 0.2f},
         {"Arcane Nova", "Slam staff into ground, creating a 360° explosion with knockback.", "explosion-rays", 15, 350,
          10, 12, 0.2f},
         {"Astral Barrage", "Summon 6 chaotic bursts around a target. Enemies hit are slowed 50%.", "falling-star", 15,
          150, 8, 15, 0.25f},
         {"Astral Well", "Open a rift at the target: 4m radius, one pulse per second for 5 seconds.", "vortex", 6, 100,
          30, 18, 0},
         {"Mana Bulwark",
          "A shield worth 100% of your damage for 6 seconds. When it breaks or expires it detonates for the same value "
          "within 3m.",
          "energy-shield", 10, 100, 30, 20, 0},
     }}},
    {"Scythe",
     "scythe",
     {{
         {"Reaper's Discipline", "Increases damage of all basic attacks (Attack 1, 2, 3).", "scythe", 15, 100, 5, 0, 0},
         {"Reaping Charge", "Charge forward, cutting everything in the path. Instantly reaps targets below 5% HP.",
          "reaper-scythe", 10, 200, 30, 6, 0.1f},
         {"Crescent Rend", "A sweeping circular cut that damages everything around you.", "claw-slashes", 10, 300, 30,
          7, 0.1f},
         {"Grave Sweep", "A heavier ground-clearing swing, wider than Crescent Rend.", "death-zone", 10, 400, 30, 9,
          0.1f},
         {"Soul Harvest", "Drain up to 6 enemies within 5m for 3 seconds, healing for 30% of the damage dealt.",
          "spectre", 10, 600, 100, 25, 0.5f},
         {"Death's Grasp", "Haul up to 8 enemies from a frontal cone to your feet and cut them down.", "grasping-claws",
          6, 100, 30, 10, 0.2f},
         {"Blood Reckoning", "Detonate every Bleed stack within 6m for its full remaining damage.", "bleeding-wound",
          10, 100, 30, 10, 0.2f},
     }}},
}};

/// Blade Fervor's stat is its critical-chance bonus, not damage.
constexpr int BLADE_FERVOR_ROW = 5;

// Builds a row at level 0. `index` and `weapon` matter only for the settings that the table has no
// column for.
SkillSlotData CatalogueRow(const CatalogueRowText& row, int index, int weapon) {
    SkillSlotData slot;
    slot.skillName = row.name;
    slot.description = row.description;
    slot.icon = row.icon;
    slot.isBasicAttack = index == 0;
    slot.maxLevel = row.maxLevel;
    slot.baseDamagePercent = row.basePercent;
    slot.damagePerLevel = row.percentPerLevel;
    slot.baseCooldown = row.cooldown;
    slot.cooldownReductionPerLevel = row.cooldownPerLevel;
    // The weapon is checked too, because row 5 of the staff and the scythe are ordinary damage
    // skills. Blade Fervor at its maximum level 6 gives 0 + 5 x 6 = 30 percent critical chance.
    if (weapon == 0 && index == BLADE_FERVOR_ROW) {
        slot.statLabel = "Crit Chance";
        slot.noDamageTags = true;
    }
    return slot;
}

/// A count from a save, raised to the lowest it can be: a corrupt save's negative level or pool would otherwise make
/// the backfill and the resets pay out points that were never earned.
int32_t CheckedSavedSkillCount(int32_t value, int32_t lowest, std::string_view what) {
    if (value >= lowest) return value;
    log::Error("[Skill] Saved {} was {} — read as {}.", what, value, lowest);
    return lowest;
}

std::string JoinedSlotIds(const std::vector<int32_t>& values) {
    std::string text;
    for (int32_t value : values) {
        if (!text.empty()) text += ",";
        text += std::to_string(value);
    }
    return text;
}

} // namespace

std::vector<WeaponSkillSet> SkillSystem::BuiltInWeaponSets() {
    std::vector<WeaponSkillSet> sets;
    for (int weapon = 0; weapon < WEAPON_COUNT; ++weapon) {
        const CatalogueWeaponText& built = BUILT_IN_CATALOGUE[static_cast<size_t>(weapon)];
        // The reference stays valid while the rows are filled, since the outer vector grows only
        // on the next pass.
        WeaponSkillSet& set = sets.emplace_back();
        set.weaponName = built.name;
        set.weaponIcon = built.icon;
        for (size_t row = 0; row < built.rows.size(); ++row)
            set.skills.push_back(CatalogueRow(built.rows[row], static_cast<int>(row), weapon));
    }
    return sets;
}

void SkillSystem::OnCreate() {
    Instance = this;
    CompleteWeaponSets();
}

void SkillSystem::OnDestroy() {
    // A system created later may have taken over `Instance`, and destroying this one must not
    // clear that.
    if (Instance.Get() == this) Instance.Reset();
}

void SkillSystem::CompleteWeaponSets() {
    // Authored sets win over the built-in catalogue, which is used whole only when there are none.
    if (weaponSets.empty()) {
        weaponSets = BuiltInWeaponSets();
        return;
    }
    // Older authored sets lack the two skills added last: the sword's and the staff's rows 5 and 6.
    for (int weapon = 0; weapon < 2 && weapon < static_cast<int>(weaponSets.size()); ++weapon) {
        std::vector<SkillSlotData>& rows = weaponSets[static_cast<size_t>(weapon)].skills;
        const CatalogueWeaponText& built = BUILT_IN_CATALOGUE[static_cast<size_t>(weapon)];
        // The order of the two checks matters: a list of 5 rows grows to 6 here and then passes
        // the next check as well. Lists of any other length are left alone, because a row appended
        // to them would not land at its own index.
        if (rows.size() == 5) rows.push_back(CatalogueRow(built.rows[5], 5, weapon));
        if (rows.size() == 6) rows.push_back(CatalogueRow(built.rows[6], 6, weapon));
    }
}

// Rows

SkillSlotData* SkillSystem::GetSkill(int weaponIndex, int row) {
    // Shares the lookup and the null result of the const version. The cast is sound because this
    // object is not const here. The pointer leads into the set's vector, so it must not be kept
    // across a change to the list of rows.
    return const_cast<SkillSlotData*>(std::as_const(*this).GetSkill(weaponIndex, row));
}

const SkillSlotData* SkillSystem::GetSkill(int weaponIndex, int row) const {
    const WeaponSkillSet* set = GetWeaponSet(weaponIndex);
    if (!set || row < 0 || row >= static_cast<int>(set->skills.size())) return nullptr;
    return &set->skills[static_cast<size_t>(row)];
}

const WeaponSkillSet* SkillSystem::GetWeaponSet(int weaponIndex) const {
    if (weaponIndex < 0 || weaponIndex >= static_cast<int>(weaponSets.size())) return nullptr;
    return &weaponSets[static_cast<size_t>(weaponIndex)];
}

// Level, tier and costs

SkillTier SkillSystem::CurrentTier() const {
    // The number of breakthrough levels already reached is the index into the tiers, so the first
    // tier holds until the first breakthrough. A count past the end of the list reads as SSS.
    size_t reached = 0;
    for (int32_t level : BREAKTHROUGH_LEVELS)
        if (level <= _systemLevel) ++reached;
    return reached < TIER_PROGRESSION.size() ? TIER_PROGRESSION[reached] : SkillTier::SSS;
}

std::string SkillSystem::TierName() const {
    return std::string(EnumName(CurrentTier()));
}

// Returns a fraction in spite of its name: 0.5 is shown as 50%.
float SkillSystem::TierBonusPercent() const {
    const auto tier = static_cast<size_t>(CurrentTier());
    float bonus = tier < TIER_BONUS_PERCENT.size() ? TIER_BONUS_PERCENT[tier] : 0.0f;
    // Once the last breakthrough is passed the tier can't rise any more, so each further level
    // adds a fixed amount instead.
    if (CurrentTier() == SkillTier::SSS && _systemLevel > LastBreakthrough())
        bonus += static_cast<float>(_systemLevel - LastBreakthrough()) * LATE_BONUS_PER_LEVEL;
    return bonus;
}

std::string SkillSystem::TierBonusDisplay() const {
    const float percent = TierBonusPercent() * 100.0f;
    if (percent <= 0.0f) return "No bonus";
    std::string late;
    // The late part is worked out from literal numbers: level 110 shows 2 x 110 - 200 = 20. It
    // does not follow `LATE_BONUS_PER_LEVEL` or `LastBreakthrough`, so a change to either needs
    // one here too. The percentages below already include this part.
    if (CurrentTier() == SkillTier::SSS && _systemLevel > LastBreakthrough())
        late = format::Fill("\n(SSS +{0}%)", {2 * _systemLevel - 200});
    return format::Fill("HP: +{0:F0}%\nAttack: +{1:F0}%\nDefense: +{2:F0}%\nMagic Resist: +{3:F0}%{4}",
                        {percent, percent, percent, percent, late});
}

// Picks the first band whose upper bound is at least `level`, so the bounds are inclusive and must
// be in ascending order. A level beyond the last bound stays in the last band.
int SkillSystem::LateBandFor(int32_t level) {
    for (size_t band = 0; band < LATE_BAND_MAX.size(); ++band)
        if (LATE_BAND_MAX[band] >= level) return static_cast<int>(band);
    return static_cast<int>(LATE_BAND_MAX.size()) - 1;
}

// Prices the step to the next level, not the level already held. Up to the last breakthrough the
// price belongs to the first breakthrough at or above that step, so the step that lands on a
// breakthrough still pays the price of the stretch it closes.
int32_t SkillSystem::GetFragmentCost() const {
    const int32_t next = _systemLevel + 1;
    if (next > LastBreakthrough()) return LATE_FRAGMENT_COST[static_cast<size_t>(LateBandFor(next))];
    for (size_t i = 0; i < BREAKTHROUGH_LEVELS.size(); ++i)
        if (BREAKTHROUGH_LEVELS[i] >= next) return TIER_FRAGMENT_COST[i];
    return TIER_FRAGMENT_COST.back();
}

// Up to the last breakthrough, books are asked only for the step that lands exactly on a
// breakthrough level, and other steps cost 0. Beyond it, the price comes from the late band.
int32_t SkillSystem::GetBookCost() const {
    const int32_t next = _systemLevel + 1;
    if (next > LastBreakthrough()) return LATE_BOOK_COST[static_cast<size_t>(LateBandFor(next))];
    for (size_t i = 0; i < BREAKTHROUGH_LEVELS.size(); ++i)
        if (BREAKTHROUGH_LEVELS[i] == next) return BREAKTHROUGH_BOOK_COST[i];
    return 0;
}

bool SkillSystem::IsBreakthroughLevel(int32_t level) {
    return std::ranges::find(BREAKTHROUGH_LEVELS, level) != BREAKTHROUGH_LEVELS.end();
}

int32_t SkillSystem::NextBreakthroughLevel() const {
    for (int32_t level : BREAKTHROUGH_LEVELS)
        if (level > _systemLevel) return level;
    // No breakthrough lies ahead, so callers must test for -1 before showing it as a level.
    return -1;
}

bool SkillSystem::CanUpgradeSystem() const {
    return _systemLevel < MAX_SYSTEM_LEVEL && SkillFragments() >= GetFragmentCost() &&
           BreakthroughBooks() >= GetBookCost();
}

bool SkillSystem::UpgradeSystem() {
    if (!CanUpgradeSystem()) return false;
    // Both costs depend on `_systemLevel`, so they are taken before it is raised.
    const int32_t fragments = GetFragmentCost();
    const int32_t books = GetBookCost();
    if (auto items = ItemManager::Instance) {
        const std::string bookId(BOOK_ITEM_ID);
        const std::string fragmentId(FRAGMENT_ITEM_ID);
        // The two payments are separate, so the books go first and are given back if the fragments
        // can't be spent. A failed upgrade then costs nothing.
        if (books > 0 && !items->SpendItem(bookId, books)) return false;
        if (fragments > 0 && !items->SpendItem(fragmentId, fragments)) {
            if (books > 0) items->AddItem(bookId, books);
            return false;
        }
        // Copies what is left into the fields, so they hold a recent count if the manager is gone
        // later.
        _skillFragments = SaturateCast<int32_t>(items->GetQuantity(FRAGMENT_ITEM_ID));
        _breakthroughBooks = SaturateCast<int32_t>(items->GetQuantity(BOOK_ITEM_ID));
    } else {
        if (_skillFragments < fragments || _breakthroughBooks < books) return false;
        _skillFragments -= fragments;
        _breakthroughBooks -= books;
    }
    ++_systemLevel;
    // Each weapon gets a point of its own from the same level. A pool already at the maximum gains
    // nothing.
    for (int32_t& pool : _weaponSkillPoints)
        if (pool < MAX_SKILL_POINTS) ++pool;
    // Raised after the level and the pools are final, so listeners read the new state.
    OnSystemUpgraded.Raise();
    OnResourceChanged.Raise();
    return true;
}

// Points

int32_t SkillSystem::SkillPoints() const {
    // Refunds and saves can leave a pool far above `MAX_SKILL_POINTS`, so the sum saturates
    // instead of overflowing.
    return SaturatingAdd(SaturatingAdd(_weaponSkillPoints[0], _weaponSkillPoints[1]), _weaponSkillPoints[2]);
}

int32_t SkillSystem::GetSkillPoints(int weaponIndex) const {
    // An index that is no weapon reads as 0 points, which also makes `CanUpgradeSkill` refuse it.
    return IsWeapon(weaponIndex) ? _weaponSkillPoints[static_cast<size_t>(weaponIndex)] : 0;
}

int32_t SkillSystem::TotalPointsGranted() const {
    // Points granted to each weapon, not to all together. Level 1 has granted none, and level 21
    // has granted 20 unless the cap is lower.
    return std::min(_systemLevel - 1, MAX_SKILL_POINTS);
}

bool SkillSystem::SpendSkillPoint(int weaponIndex) {
    if (!IsWeapon(weaponIndex)) return false;
    int32_t& pool = _weaponSkillPoints[static_cast<size_t>(weaponIndex)];
    if (pool <= 0) return false;
    --pool;
    OnResourceChanged.Raise();
    return true;
}

// Tops up a pool that holds fewer points than the system level has granted, and returns how many
// were added. At system level 21, with 12 points in skills, 3 in passives and 2 in the pool, the
// shortfall is 20 - 15 - 2 = 3 and the pool becomes 5. It never takes points away. Skill levels,
// pools and passive ranks must be loaded first, or points already spent count as missing and are
// paid again.
int32_t SkillSystem::BackfillSkillPoints(int weaponIndex) {
    const WeaponSkillSet* set = IsWeapon(weaponIndex) ? GetWeaponSet(weaponIndex) : nullptr;
    if (!set) return 0;
    int64_t spent = 0;
    for (const SkillSlotData& row : set->skills) spent += row.currentLevel;
    // A weapon's branches lie side by side in the tree, starting at its index times
    // `BRANCHES_PER_WEAPON`. Without a tree, no passive points count as spent.
    if (auto tree = PassiveSkillTree::Instance) {
        for (int branch = weaponIndex * PassiveSkillTree::BRANCHES_PER_WEAPON;
             branch < (weaponIndex + 1) * PassiveSkillTree::BRANCHES_PER_WEAPON; ++branch)
            for (int node = 0; node < PassiveSkillTree::NODES_PER_BRANCH; ++node) spent += tree->GetRank(branch, node);
    }
    int32_t& pool = _weaponSkillPoints[static_cast<size_t>(weaponIndex)];
    const int64_t shortfall = (TotalPointsGranted() - spent) - pool;
    if (shortfall <= 0) return 0;
    // The room left can be zero or negative when a loaded pool is already at or over the maximum,
    // hence the second check.
    const int64_t add = std::min<int64_t>(shortfall, MAX_SKILL_POINTS - static_cast<int64_t>(pool));
    if (add <= 0) return 0;
    pool += static_cast<int32_t>(add);
    OnResourceChanged.Raise();
    return static_cast<int32_t>(add);
}

int32_t SkillSystem::BackfillAllWeapons() {
    int32_t total = 0;
    for (int weapon = 0; weapon < WEAPON_COUNT; ++weapon) total += BackfillSkillPoints(weapon);
    if (total > 0) log::Info("[SkillSystem] Backfilled {} skill point(s) across weapon branches.", total);
    return total;
}

// Fragments and books

int32_t SkillSystem::SkillFragments() const {
    // The item count is clamped to 32 bits, so a huge stack can't turn into a negative number.
    if (auto items = ItemManager::Instance) return SaturateCast<int32_t>(items->GetQuantity(FRAGMENT_ITEM_ID));
    return _skillFragments;
}

int32_t SkillSystem::BreakthroughBooks() const {
    if (auto items = ItemManager::Instance) return SaturateCast<int32_t>(items->GetQuantity(BOOK_ITEM_ID));
    return _breakthroughBooks;
}

void SkillSystem::SetSkillFragments(int32_t count) {
    _skillFragments = count;
}

void SkillSystem::SetBreakthroughBooks(int32_t count) {
    _breakthroughBooks = count;
}

// Skill levels

bool SkillSystem::CanUpgradeSkill(int weaponIndex, int row) const {
    if (GetSkillPoints(weaponIndex) <= 0) return false;
    const SkillSlotData* slot = GetSkill(weaponIndex, row);
    // A loaded level above `maxLevel` is simply refused further upgrades and is not cut back.
    return slot && slot->currentLevel < slot->maxLevel;
}

bool SkillSystem::UpgradeSkill(int weaponIndex, int row) {
    // The row is checked before the point is spent, so a full or missing row costs nothing. The
    // check also guarantees that the lookup below is not null.
    if (!CanUpgradeSkill(weaponIndex, row) || !SpendSkillPoint(weaponIndex)) return false;
    SkillSlotData& slot = *GetSkill(weaponIndex, row);
    ++slot.currentLevel;
    OnSkillUpgraded.Raise(weaponIndex, slot);
    // `SpendSkillPoint` has already raised this once, but before the level went up. The second
    // call lets listeners see the pool and the level together.
    OnResourceChanged.Raise();
    return true;
}

void SkillSystem::ResetSkills(int weaponIndex) {
    // Checked against the sets rather than the weapons, so a set beyond the known weapons is still
    // cleared, only without a pool to refund to.
    if (weaponIndex < 0 || weaponIndex >= static_cast<int>(weaponSets.size())) return;
    int64_t refund = 0;
    for (SkillSlotData& row : weaponSets[static_cast<size_t>(weaponIndex)].skills) {
        refund += row.currentLevel;
        row.currentLevel = 0;
    }
    if (IsWeapon(weaponIndex)) {
        int32_t& pool = _weaponSkillPoints[static_cast<size_t>(weaponIndex)];
        // Levels 3 and 5 with 2 points in the pool give 10. The refund may lift the pool above
        // `MAX_SKILL_POINTS`, so no spent points are lost to the cap.
        pool = SaturateCast<int32_t>(pool + refund);
    }
    OnResourceChanged.Raise();
}

// Passive ranks are paid back into the same pool as skill levels. Returns the points refunded, or
// 0 without a tree or for an index that is no weapon.
int32_t SkillSystem::ResetPassives(int weaponIndex) {
    auto tree = PassiveSkillTree::Instance;
    if (!tree || !IsWeapon(weaponIndex)) return 0;
    int64_t refund = 0;
    for (int branch = weaponIndex * PassiveSkillTree::BRANCHES_PER_WEAPON;
         branch < (weaponIndex + 1) * PassiveSkillTree::BRANCHES_PER_WEAPON &&
         branch < static_cast<int>(tree->branches.size());
         ++branch)
        for (int32_t& rank : tree->branches[static_cast<size_t>(branch)].ranks) {
            // `rank` refers to the tree's own entry, so clearing it resets the node itself.
            refund += rank;
            rank = 0;
        }
    int32_t& pool = _weaponSkillPoints[static_cast<size_t>(weaponIndex)];
    pool = SaturateCast<int32_t>(pool + refund);
    // The ranks were written directly into the tree, so it has to be told. This comes after the
    // refund, so listeners see the full pool.
    tree->NotifyPassiveChanged();
    OnResourceChanged.Raise();
    return SaturateCast<int32_t>(refund);
}

std::vector<int32_t> SkillSystem::GetSkillLevels(int weaponIndex) const {
    std::vector<int32_t> levels;
    if (const WeaponSkillSet* set = GetWeaponSet(weaponIndex))
        for (const SkillSlotData& row : set->skills) levels.push_back(row.currentLevel);
    return levels;
}

// Copies levels by row position and leaves the points alone. Extra entries are ignored, and rows
// beyond a shorter list keep the level they have. Negative entries become 0, and high ones are
// kept.
void SkillSystem::SetSkillLevels(int weaponIndex, const std::vector<int32_t>& levels) {
    if (weaponIndex < 0 || weaponIndex >= static_cast<int>(weaponSets.size())) return;
    std::vector<SkillSlotData>& rows = weaponSets[static_cast<size_t>(weaponIndex)].skills;
    for (size_t row = 0; row < std::min(levels.size(), rows.size()); ++row)
        rows[row].currentLevel =
            CheckedSavedSkillCount(levels[row], 0, fmt::format("level of weapon {} row {}", weaponIndex, row));
}

// Equip slots

void SkillSystem::EnsureEquipInit() {
    for (auto& slots : _equipped)
        if (!slots) slots = DefaultEquip();
}

int SkillSystem::GetEquippedSkillId(int weaponIndex, int slot) {
    EnsureEquipInit();
    if (!IsWeapon(weaponIndex) || slot < 0 || slot >= EQUIP_SLOTS) return NO_SKILL;
    // The value is a skill id, which is one less than the row: id 0 is row 1.
    return (*_equipped[static_cast<size_t>(weaponIndex)])[static_cast<size_t>(slot)];
}

// Gives `NO_SKILL` both for a skill that isn't equipped and for an index that is no weapon.
int SkillSystem::GetSlotOfSkill(int weaponIndex, int skillId) {
    EnsureEquipInit();
    if (!IsWeapon(weaponIndex)) return NO_SKILL;
    const auto& slots = *_equipped[static_cast<size_t>(weaponIndex)];
    for (int slot = 0; slot < EQUIP_SLOTS; ++slot)
        if (slots[static_cast<size_t>(slot)] == skillId) return slot;
    return NO_SKILL;
}

std::array<int, SkillSystem::EQUIP_SLOTS> SkillSystem::GetEquippedSkills(int weaponIndex) {
    EnsureEquipInit();
    if (!IsWeapon(weaponIndex)) return DefaultEquip();
    return *_equipped[static_cast<size_t>(weaponIndex)];
}

bool SkillSystem::EquipSkill(int weaponIndex, int slot, int skillId) {
    EnsureEquipInit();
    if (skillId < 0 || skillId >= SKILLS_PER_WEAPON || slot < 0 || slot >= EQUIP_SLOTS || !IsWeapon(weaponIndex))
        return false;
    // A skill may sit in only one slot, and the request is refused rather than swapped. With slots
    // 0, 1, 2, 3, putting skill 4 in slot 0 gives 4, 1, 2, 3, and putting it in slot 1 as well
    // then fails.
    if (GetSlotOfSkill(weaponIndex, skillId) >= 0) return false;
    (*_equipped[static_cast<size_t>(weaponIndex)])[static_cast<size_t>(slot)] = skillId;
    OnEquipChanged.Raise();
    return true;
}

// Takes all slots or none: one bad entry brings back the default for the whole weapon. It raises
// no event, which is left to the caller.
void SkillSystem::SetEquippedSkills(int weaponIndex, const std::optional<std::vector<int32_t>>& slots) {
    if (!IsWeapon(weaponIndex)) return;
    auto& equipped = _equipped[static_cast<size_t>(weaponIndex)];
    // A missing list or one of another length falls back without a warning, unlike a full list
    // with bad ids.
    if (!slots || slots->size() != EQUIP_SLOTS) {
        equipped = DefaultEquip();
        return;
    }
    std::array<int, EQUIP_SLOTS> taken{};
    bool valid = true;
    for (size_t slot = 0; slot < taken.size(); ++slot) {
        const int32_t id = (*slots)[slot];
        // Only the slots filled so far are searched, because the untouched ones hold 0 and would
        // make skill 0 look like a duplicate. In 0, 1, 1, 3 the second 1 is found at slot 2 and
        // the list is rejected.
        if (id < 0 || id >= SKILLS_PER_WEAPON ||
            std::find(taken.begin(), taken.begin() + slot, id) != taken.begin() + slot)
            valid = false;
        taken[slot] = id;
    }
    if (valid) {
        equipped = taken;
        return;
    }
    equipped = DefaultEquip();
    log::Warning("[Skill] Equipped slots for weapon {} were invalid ({}) — reset to the first four.", weaponIndex,
                 JoinedSlotIds(*slots));
}

// Save form

SkillSystemSaveData SkillSystem::ToSaveData() {
    // The slots are dereferenced below, and a weapon whose slots were never asked for or loaded
    // would still have none.
    EnsureEquipInit();
    SkillSystemSaveData data;
    data.systemLevel = _systemLevel;
    // The old single pool must stay 0. Otherwise, loading a save whose sword and staff pools are
    // both spent would fill them from it.
    data.skillPoints = 0;
    data.swordSkillPoints = _weaponSkillPoints[0];
    data.staffSkillPoints = _weaponSkillPoints[1];
    data.scytheSkillPoints = _weaponSkillPoints[2];
    // Read through the getters, so the item counts are saved while an `ItemManager` exists.
    data.skillFragments = SkillFragments();
    data.breakthroughBooks = BreakthroughBooks();
    const auto slotsOf = [this](size_t weapon) {
        const auto& slots = *_equipped[weapon];
        return std::vector<int32_t>(slots.begin(), slots.end());
    };
    data.swordEquippedSkills = slotsOf(0);
    data.staffEquippedSkills = slotsOf(1);
    data.scytheEquippedSkills = slotsOf(2);
    // The levels stay unset for a weapon without a set, and `FromSaveData` then leaves that
    // weapon's rows as they are.
    if (GetWeaponSet(0)) data.swordSkillLevels = GetSkillLevels(0);
    if (GetWeaponSet(1)) data.weapon2SkillLevels = GetSkillLevels(1);
    if (GetWeaponSet(2)) data.weapon3SkillLevels = GetSkillLevels(2);
    return data;
}

// Without data the current state stays untouched. Points are not recomputed here, so a shortfall
// in a loaded pool remains until a backfill runs.
void SkillSystem::FromSaveData(const std::optional<SkillSystemSaveData>& data) {
    if (!data) return;
    _systemLevel = CheckedSavedSkillCount(data->systemLevel, 1, "skill system level");
    // The cap comes after the lower bound, which leaves the level between 1 and
    // `MAX_SYSTEM_LEVEL`. The pools below get only a lower bound.
    if (_systemLevel > MAX_SYSTEM_LEVEL) {
        log::Error("[Skill] Saved skill system level was {} — read as {}.", _systemLevel, MAX_SYSTEM_LEVEL);
        _systemLevel = MAX_SYSTEM_LEVEL;
    }
    _weaponSkillPoints = {CheckedSavedSkillCount(data->swordSkillPoints, 0, "sword skill points"),
                          CheckedSavedSkillCount(data->staffSkillPoints, 0, "staff skill points"),
                          CheckedSavedSkillCount(data->scytheSkillPoints, 0, "scythe skill points")};
    // The single pool of older saves goes to the two weapons there were then.
    if (data->skillPoints > 0 && data->swordSkillPoints == 0 && data->staffSkillPoints == 0) {
        _weaponSkillPoints[0] = data->skillPoints;
        _weaponSkillPoints[1] = data->skillPoints;
    }
    _skillFragments = data->skillFragments;
    _breakthroughBooks = data->breakthroughBooks;
    if (data->swordSkillLevels) SetSkillLevels(0, *data->swordSkillLevels);
    if (data->weapon2SkillLevels) SetSkillLevels(1, *data->weapon2SkillLevels);
    if (data->weapon3SkillLevels) SetSkillLevels(2, *data->weapon3SkillLevels);
    // Called even when the save has no slots, so that such a weapon returns to the default rather
    // than keeping its slots from before the load.
    SetEquippedSkills(0, data->swordEquippedSkills);
    SetEquippedSkills(1, data->staffEquippedSkills);
    SetEquippedSkills(2, data->scytheEquippedSkills);
    // Raised once, when all three weapons are set, so listeners never see a half-loaded choice.
    // The points and fragments loaded above raise no event of their own.
    OnEquipChanged.Raise();
}

} // namespace ostras
