#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "rules/items/EnumText.h"

/// The hero's passive skills: nine branches of four nodes, three branches a weapon (branches 0-2 the sword's, 3-5
/// the staff's, 6-8 the scythe's: branch b belongs to weapon b / 3). Each node names one effect with a value per
/// rank; a rank costs one skill point of the branch's weapon, and a node opens when the one before it in its branch
/// is at its top rank. The hero's combat code asks one getter per effect, which answers 0 (or false) while the node
/// is unlearned; the tree also keeps the short-lived combat state of some effects — momentum stacks, stacks on each
/// enemy, two one-shot bonuses and two cooldowns — which is never saved and decays once a frame.
///
/// The nodes are designer data in content/skills/passives.json, read at start-up:
///
///     {"branches": [{"branchName": "Sword Mastery", "nodes": [
///         {"skillName": "Blade Strike", "description": "...", "icon": "sword-wound", "passiveType": "BladeStrike",
///          "maxRank": 5, "rankValues": [2, 4, 6, 8, 10]}, ...]}, ...]}
///
/// Values are percents unless the effect says otherwise (Immortal Blade's is a cooldown in seconds, Gravity Rift's a
/// duration in seconds, Crisis Nova's an HP percent). Enemies are told apart by their scene object's instance id.
/// A scene with a skill system carries the tree, or the skill system's point backfill would mint points that the
/// ranks already spent.
namespace ostras {

/// The effect of a node; node n of branch b carries 4 x b + n, a position other players' saved ranks are read by.
enum class PassiveType : int32_t {
    BladeStrike = 0,
    SwordTraining = 1,
    ArmorBreaker = 2,
    SwordFocus = 3,
    PhantomStep = 4,
    QuickRecovery = 5,
    ShadowDash = 6,
    PhantomAssassin = 7,
    VitalForce = 8,
    SwordArmor = 9,
    LifeStealPassive = 10,
    ImmortalBlade = 11,
    ArcaneVitality = 12,
    MysticGuard = 13,
    ManaRenewal = 14,
    CrisisNova = 15,
    ArcaneMomentum = 16,
    MysticPower = 17,
    ManaFracture = 18,
    FocusedBlast = 19,
    BlinkMastery = 20,
    ArcaneFlow = 21,
    RiftEmpowerment = 22,
    GravityRift = 23,
    ReaperMomentum = 24,
    ReaperTraining = 25,
    SoulRend = 26,
    ReaperFocus = 27,
    GraveHaste = 28,
    DeathlyRecovery = 29,
    ReapersInsight = 30,
    SoulTithe = 31,
    BloodVitality = 32,
    BoneArmor = 33,
    DyingBreath = 34,
    BloodFeast = 35,
};

template <>
struct EnumTexts<PassiveType> {
    static constexpr std::array<std::string_view, 36> NAMES{
        "BladeStrike",    "SwordTraining",   "ArmorBreaker",  "SwordFocus",  "PhantomStep",      "QuickRecovery",
        "ShadowDash",     "PhantomAssassin", "VitalForce",    "SwordArmor",  "LifeStealPassive", "ImmortalBlade",
        "ArcaneVitality", "MysticGuard",     "ManaRenewal",   "CrisisNova",  "ArcaneMomentum",   "MysticPower",
        "ManaFracture",   "FocusedBlast",    "BlinkMastery",  "ArcaneFlow",  "RiftEmpowerment",  "GravityRift",
        "ReaperMomentum", "ReaperTraining",  "SoulRend",      "ReaperFocus", "GraveHaste",       "DeathlyRecovery",
        "ReapersInsight", "SoulTithe",       "BloodVitality", "BoneArmor",   "DyingBreath",      "BloodFeast"};
};

/// One node as the designers write it.
struct PassiveSkillSO {
    std::string skillName;
    std::string description;
    /// A name of content/icons.txt.
    std::string icon;
    PassiveType passiveType = PassiveType::BladeStrike;
    int32_t maxRank = 15;
    /// The value at rank 1, 2, ... (entry r - 1 for rank r).
    std::vector<float> rankValues;
    /// Not read by the game: the panel picks the unit by type.
    std::string valueSuffix = "%";
    /// Not read by the game: the node's place in the tree decides.
    int32_t branchIndex = 0;
    int32_t nodeIndex = 0;

    /// 0 for rank 0 or less and for no values; a rank past the list reads its last value.
    float GetValue(int rank) const;
};

struct PassiveBranch {
    std::string branchName;
    /// None where the designers left a node out: it reads value 0 and counts as at its top rank.
    std::array<std::shared_ptr<const PassiveSkillSO>, 4> nodes{};
    std::array<int32_t, 4> ranks{};
};

class PassiveSkillTree : public Component {
public:
    static inline Ref<PassiveSkillTree> Instance;

    static constexpr int BRANCH_COUNT = 9;
    static constexpr int BRANCHES_PER_WEAPON = 3;
    static constexpr int NODES_PER_BRANCH = 4;
    static constexpr int BLADE_MOMENTUM_MAX_STACKS = 3;
    static constexpr int ARCANE_MOMENTUM_MAX = 3;
    static constexpr int REAPER_MOMENTUM_MAX_STACKS = 3;
    static constexpr float BLADE_MOMENTUM_DURATION = 3.0f;
    static constexpr float ARCANE_MOMENTUM_DURATION = 3.0f;
    static constexpr float REAPER_MOMENTUM_DURATION = 3.0f;
    static constexpr int ARMOR_BREAKER_MAX_STACKS = 3;
    static constexpr int MANA_FRACTURE_MAX_STACKS = 3;
    static constexpr int SOUL_REND_MAX_STACKS = 3;
    static constexpr float ARMOR_BREAKER_DURATION = 5.0f;
    static constexpr float MANA_FRACTURE_DURATION = 5.0f;
    static constexpr float SOUL_REND_DURATION = 5.0f;
    static constexpr float CRISIS_NOVA_COOLDOWN = 10.0f;
    /// Seconds of invincibility after Immortal Blade saves the hero.
    static constexpr float IMMORTAL_BLADE_DURATION = 2.0f;
    /// The Soul Tithe heal is capped at this many times the hero's attack.
    static constexpr float SOUL_TITHE_CAP_ATK_MULT = 10.0f;
    /// The branch names, filled into every branch left unnamed.
    static constexpr std::array<std::string_view, BRANCH_COUNT> BRANCH_NAMES{
        "Sword Mastery", "Phantom Technique", "Battle Instinct",  "Arcane Survival", "Staff Mastery",
        "Rift Control",  "Reaper's Edge",     "Death's Dominion", "Blood Harvest"};
    static constexpr std::string_view CONTENT_FILE = "skills/passives.json";

    /// Completed to nine at creation: a missing branch gets its name and the shipped nodes of its place.
    std::vector<PassiveBranch> branches;

    /// After a rank changes.
    Event<> OnPassiveChanged;

    /// Reads one file's text into branches in file order; a failure names the place in it.
    static Result<std::vector<PassiveBranch>> Parse(std::string_view text);
    /// Reads content/skills/passives.json as the shipped tree; a failure names the file and the place. The number
    /// of nodes read.
    static Result<int> Load(const std::filesystem::path& content);
    /// What Load read (empty before), every rank 0.
    static const std::vector<PassiveBranch>& ShippedBranches();

    // Ranks.
    /// 0 for a bad index.
    int32_t GetRank(int branch, int node) const;
    /// Null for a bad index or a node left out.
    const PassiveSkillSO* GetNode(int branch, int node) const;
    /// Node 0 always; else the node before it exists and is at its top rank.
    bool IsUnlocked(int branch, int node) const;
    /// True for a node left out.
    bool IsMaxRank(int branch, int node) const;
    /// Unlocked, below its top rank, and the branch's weapon has a point.
    bool CanUpgrade(int branch, int node) const;
    /// Spends a point of the branch's weapon for one rank.
    bool Upgrade(int branch, int node);
    /// The value at its rank of the first node carrying the type; 0 when none.
    float GetPassiveValue(PassiveType type) const;

    // Sword.
    void OnBasicAttackHit();
    float GetBladeMomentumBonus() const;
    float GetSwordTrainingBonus() const;
    float ApplyArmorBreaker(uint64_t enemyID);
    float GetArmorBreakerReduction(uint64_t enemyID);
    float GetSwordFocusBonus() const;
    float GetPhantomSlashCDR() const;
    float GetGlobalCDR() const;
    float GetShadowDashRefund() const;
    void ActivatePhantomAssassin();
    float ConsumePhantomAssassin();
    float GetVitalForceBonus() const;
    float GetSwordArmorReduction() const;
    float GetLifeStealBonus() const;
    /// A lethal hit with the sword: true when the hero lives on, which starts the node's cooldown.
    bool TryImmortalBlade();
    float GetImmortalBladeDuration() const { return IMMORTAL_BLADE_DURATION; }

    // Staff.
    float GetArcaneVitalityHP() const;
    float GetMysticGuardReduction() const;
    float GetManaRenewalRegen() const;
    /// The HP fraction at or below which the nova fires.
    float GetCrisisNovaThreshold() const;
    /// True when the staff's nova may fire now, which starts its cooldown.
    bool TryCrisisNova();
    void OnStaffBasicHit();
    float GetArcaneMomentumBonus() const;
    float GetMysticPowerATK() const;
    float ApplyManaFracture(uint64_t enemyID);
    float GetManaFractureReduction(uint64_t enemyID);
    float GetFocusedBlastBonus() const;
    float GetBlinkMasteryReduction() const;
    float GetArcaneFlowReduction() const;
    /// Armed by the hero after a cast of staff skill 0.
    bool riftEmpowermentReady = false;
    float ConsumeRiftEmpowerment();
    /// Gravity Rift's seconds are its `GetPassiveValue`.
    bool HasGravityRift() const;

    // Scythe.
    void OnScytheBasicAttackHit();
    float GetReaperMomentumBonus() const;
    float GetReaperTrainingBonus() const;
    float ApplySoulRend(uint64_t enemyID);
    float GetSoulRendReduction(uint64_t enemyID);
    float GetReaperFocusBonus() const;
    float GetReapingChargeCDR() const;
    float GetScytheGlobalCDR() const;
    float GetExecuteThresholdBonus() const;
    float GetSoulTitheRatio() const;
    float GetBloodVitalityHP() const;
    float GetBoneArmorReduction() const;
    /// Every full tenth of missing HP (current over max) adds the value once, up to ten times.
    float GetDyingBreathBonus(float hpFraction) const;
    float GetBloodFeastRatio() const;

    // Combat state, never saved: it starts empty in each scene.
    /// Momentum of the sword's basic hits: 0 to 3 stacks, and the seconds they have left.
    int bladeMomentumStacks = 0;
    float bladeMomentumTimer = 0.0f;
    /// Momentum of the staff's basic hits.
    int arcaneMomentumStacks = 0;
    /// Momentum of the scythe's basic hits.
    int reaperMomentumStacks = 0;
    float reaperMomentumTimer = 0.0f;
    /// Armed by a Phantom Slash; the next sword basic hit takes it.
    bool phantomAssassinReady = false;
    /// Seconds until Immortal Blade can save the hero again.
    float immortalBladeCooldown = 0.0f;
    float CrisisNovaCooldown() const { return _crisisNovaCooldown; }
    /// Immortal Blade's cooldown to 0.
    void ResetCooldowns();
    /// Clears the per-enemy stacks, momentum stacks, one-shot bonuses and Crisis Nova's cooldown (a respawn).
    void ResetStageState();
    /// One frame's decay of momentum and cooldowns; enemies whose marks have all run out are forgotten.
    void Tick(float deltaTime);

    // Save form.
    /// Four entries a branch, branch after branch: entry 4 x b + n is node n of branch b.
    std::vector<int32_t> GetAllRanks() const;
    /// Takes the entries of each branch the array reaches (a negative one as 0, with an error); raises nothing.
    void SetAllRanks(const std::vector<int32_t>& ranks);
    void NotifyPassiveChanged() { OnPassiveChanged.Raise(); }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Update() override;

    /// Fills the tree up to nine branches.
    void CompleteBranches();
    /// Adds a hit on the enemy (or only counts, with `add` false) and answers value x live hits / 100.
    static float PerEnemyStacks(std::map<uint64_t, std::vector<float>>& stacks, uint64_t enemyID, float value,
                                float duration, int maxStacks, bool add);
    /// Whether the weapon skill manager is there and the hero wields that weapon.
    static bool WieldsWeapon(int weaponIndex);

    float _arcaneMomentumTimer = 0.0f;
    std::map<uint64_t, std::vector<float>> _armorBreakerStacks;
    std::map<uint64_t, std::vector<float>> _manaFractureStacks;
    std::map<uint64_t, std::vector<float>> _soulRendStacks;
    float _crisisNovaCooldown = 0.0f;
};

} // namespace ostras
