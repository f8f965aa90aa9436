/*
 * Turns the passive skill content into a checked, shared node tree, keeps one tree's ranks, and
 * answers combat code with the value of each effect at its present rank. Load parses the text and
 * stores it as the shipped tree; a component copies from there when it is created, so Load has to
 * run first or the missing branches come without nodes. Ranks change through Upgrade, which pays
 * with a point from SkillSystem, or through SetAllRanks. The effect getters go through
 * GetPassiveValue and mostly divide by 100, while hits and one-shot bonuses leave short-lived
 * state that Tick runs down each frame.
 */
#include "game/skills/PassiveSkillTree.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/ContentJson.h"
#include "base/Log.h"
#include "engine/content/Content.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "game/skills/SkillSystem.h"
#include "game/skills/WeaponSkillManager.h"

namespace ostras {
namespace {

/// A node as a designer writes it, its type by name.
struct PassiveFileNode {
    std::string skillName;
    std::string description;
    std::string icon;
    // Kept as text, so that PassiveNodeProblem can report an unknown name together with the place
    // where it was written.
    std::string passiveType;
    int32_t maxRank = 15;
    std::vector<float> rankValues;
    std::string valueSuffix = "%";

    JSON_FIELDS(skillName, description, icon, passiveType, maxRank, rankValues, valueSuffix)
};

struct PassiveFileBranch {
    std::string branchName;
    std::vector<PassiveFileNode> nodes;

    JSON_FIELDS(branchName, nodes)
};

struct PassiveFile {
    std::vector<PassiveFileBranch> branches;

    JSON_FIELDS(branches)
};

// The tree that Load read, held once for the process and apart from any component, so that trees
// created later can copy from it.
struct ShippedPassiveTree {
    std::vector<PassiveBranch> branches;
    bool resetAtShutdown = false;
};

ShippedPassiveTree& TheShippedPassiveTree() {
    static ShippedPassiveTree tree;
    // The flag lets the shutdown hook be registered once however often the tree is asked for. The
    // hook lowers it again, so a use after a shutdown registers a new hook.
    if (!tree.resetAtShutdown) {
        tree.resetAtShutdown = true;
        Engine::AtShutdown([] {
            tree.branches.clear();
            tree.resetAtShutdown = false;
        });
    }
    return tree;
}

/// Why a node cannot stand where it is written, or nothing.
std::optional<std::string> PassiveNodeProblem(const PassiveFileNode& node, size_t branch, size_t index,
                                              PassiveType& type) {
    // The place is built first because every message below starts with it, for example
    // "branches[3].nodes[1].maxRank: 0 is below 1".
    const std::string at = fmt::format("branches[{}].nodes[{}]", branch, index);
    const std::optional<PassiveType> named = EnumFromName<PassiveType>(node.passiveType);
    if (!named) return fmt::format("{}.passiveType: \"{}\" is no passive type", at, node.passiveType);
    // Other players' ranks are read by position, so a node's type is fixed by its place.
    const auto expected = static_cast<PassiveType>(branch * PassiveSkillTree::NODES_PER_BRANCH + index);
    // Node 1 of branch 3 has to be 3 x 4 + 1 = 13, MysticGuard; any other name there is refused,
    // even a valid one. For a node in a tenth branch the position would be 36 or more, which no
    // listed type has, so it is refused as well.
    if (*named != expected)
        return fmt::format("{}.passiveType: \"{}\" stands where \"{}\" belongs", at, node.passiveType,
                           EnumName(expected));
    if (node.maxRank < 1) return fmt::format("{}.maxRank: {} is below 1", at, node.maxRank);
    if (node.rankValues.empty()) return fmt::format("{}.rankValues: a node needs a value for its ranks", at);
    // Written only when every check has passed; on a failure the caller's value stays as it was.
    type = *named;
    return std::nullopt;
}

} // namespace

float PassiveSkillSO::GetValue(int rank) const {
    // Both tests protect the subtraction below: rank 0 or an empty list would wrap the unsigned
    // index round, and a negative rank would turn into a huge one and read the last value.
    if (rank <= 0 || rankValues.empty()) return 0.0f;
    // With the values 2, 4, 6, 8, 10, rank 2 gives index min(2, 5) - 1 = 1 and so 4; rank 7 gives
    // min(7, 5) - 1 = 4 and so 10.
    const size_t index = std::min(static_cast<size_t>(rank), rankValues.size()) - 1;
    return rankValues[index];
}

// Content

Result<std::vector<PassiveBranch>> PassiveSkillTree::Parse(std::string_view text) {
    Result<PassiveFile> file = json::ReadContent<PassiveFile>(text);
    if (!file) return Failure{std::move(file.error)};
    std::vector<PassiveBranch> read;
    for (size_t b = 0; b < file->branches.size(); ++b) {
        PassiveFileBranch& written = file->branches[b];
        // Has to come before the nodes are stored, since they go into a fixed array of four. Fewer
        // nodes are accepted, and the places at the end of the branch stay null.
        if (written.nodes.size() > NODES_PER_BRANCH)
            return Failure{fmt::format("branches[{}].nodes: {} nodes, a branch holds {}", b, written.nodes.size(),
                                       NODES_PER_BRANCH)};
        PassiveBranch& branch = read.emplace_back();
        branch.branchName = std::move(written.branchName);
        for (size_t n = 0; n < written.nodes.size(); ++n) {
            PassiveFileNode& entry = written.nodes[n];
            PassiveType type{};
            // One bad node fails the whole text, so no half-read tree gets out. The check reads
            // the entry before its strings are moved away below.
            if (std::optional<std::string> problem = PassiveNodeProblem(entry, b, n, type)) return Failure{*problem};
            // The node is immutable and held by a shared pointer: copies of a branch share the
            // same node objects, while each copy has ranks of its own.
            branch.nodes[n] = std::make_shared<const PassiveSkillSO>(PassiveSkillSO{
                .skillName = std::move(entry.skillName),
                .description = std::move(entry.description),
                .icon = std::move(entry.icon),
                .passiveType = type,
                .maxRank = entry.maxRank,
                .rankValues = std::move(entry.rankValues),
                .valueSuffix = std::move(entry.valueSuffix),
                .branchIndex = static_cast<int32_t>(b),
                .nodeIndex = static_cast<int32_t>(n),
            });
        }
    }
    return read;
}

Result<int> PassiveSkillTree::Load(const std::filesystem::path& content) {
    Result<std::string> text = Content::ReadText(content, CONTENT_FILE);
    if (!text) return Failure{std::move(text.error)};
    Result<std::vector<PassiveBranch>> read = Parse(*text);
    // Returning here leaves the shipped tree of an earlier Load in place; it is replaced only
    // after the whole text has been read.
    if (!read) return Failure{std::string(CONTENT_FILE) + ": " + read.error};
    // Counted before the move below empties the list. Null places are skipped, so a branch with
    // three nodes adds 3.
    int count = 0;
    for (const PassiveBranch& branch : *read)
        count +=
            static_cast<int>(std::ranges::count_if(branch.nodes, [](const auto& node) { return node != nullptr; }));
    TheShippedPassiveTree().branches = std::move(*read);
    return count;
}

// The reference shows the live shipped tree: a later Load replaces what it holds, and the shutdown
// hook empties it. Components have their own copies of the branches.
const std::vector<PassiveBranch>& PassiveSkillTree::ShippedBranches() {
    return TheShippedPassiveTree().branches;
}

// Life

void PassiveSkillTree::OnCreate() {
    Instance = this;
    CompleteBranches();
}

void PassiveSkillTree::OnDestroy() {
    // Only the registered tree takes itself out, so destroying an older one does not unregister a
    // tree that was created after it.
    if (Instance.Get() == this) Instance.Reset();
}

void PassiveSkillTree::Update() {
    Tick(Time::Delta());
}

void PassiveSkillTree::CompleteBranches() {
    // Branches already present are kept with their nodes and ranks, and only the places after them
    // are filled: with two present, shipped branches 2 to 8 are added.
    if (branches.size() < BRANCH_COUNT) {
        const std::vector<PassiveBranch>& shipped = ShippedBranches();
        for (size_t b = branches.size(); b < BRANCH_COUNT; ++b) {
            PassiveBranch branch = b < shipped.size() ? shipped[b] : PassiveBranch{};
            // Every added branch starts unlearned, whatever ranks the copied one carried.
            branch.ranks = {};
            branches.push_back(std::move(branch));
        }
    }
    // Indexing up to nine is valid because the step above has brought the list to at least that
    // length. A name given by the content or set beforehand wins over the default one.
    for (size_t b = 0; b < BRANCH_COUNT; ++b)
        if (branches[b].branchName.empty()) branches[b].branchName = BRANCH_NAMES[b];
}

// Ranks

int32_t PassiveSkillTree::GetRank(int branch, int node) const {
    // The branch is checked against the actual list rather than against nine, because the list can
    // be shorter before OnCreate has completed it.
    if (branch < 0 || branch >= static_cast<int>(branches.size()) || node < 0 || node >= NODES_PER_BRANCH) return 0;
    return branches[static_cast<size_t>(branch)].ranks[static_cast<size_t>(node)];
}

const PassiveSkillSO* PassiveSkillTree::GetNode(int branch, int node) const {
    if (branch < 0 || branch >= static_cast<int>(branches.size()) || node < 0 || node >= NODES_PER_BRANCH)
        return nullptr;
    return branches[static_cast<size_t>(branch)].nodes[static_cast<size_t>(node)].get();
}

bool PassiveSkillTree::IsUnlocked(int branch, int node) const {
    // Answers true without looking at the branch, so a bad branch index passes here; CanUpgrade
    // checks the range before it asks.
    if (node == 0) return true;
    const PassiveSkillSO* previous = GetNode(branch, node - 1);
    // A node left out blocks the one after it: with node 1 missing, node 2 does not open, although
    // IsMaxRank answers true for node 1.
    return previous && GetRank(branch, node - 1) >= previous->maxRank;
}

bool PassiveSkillTree::IsMaxRank(int branch, int node) const {
    const PassiveSkillSO* asset = GetNode(branch, node);
    // A missing node counts as full so that CanUpgrade refuses it. Upgrade relies on this when it
    // reads the node's name without a null check.
    return !asset || GetRank(branch, node) >= asset->maxRank;
}

bool PassiveSkillTree::CanUpgrade(int branch, int node) const {
    if (branch < 0 || branch >= static_cast<int>(branches.size()) || node < 0 || node >= NODES_PER_BRANCH) return false;
    const SkillSystem* skills = SkillSystem::Instance.Get();
    // The integer division finds the weapon that pays: branch 7 gives 7 / 3 = 2, the scythe.
    // Without a skill system nothing can be upgraded.
    return IsUnlocked(branch, node) && !IsMaxRank(branch, node) && skills &&
           skills->GetSkillPoints(branch / BRANCHES_PER_WEAPON) > 0;
}

bool PassiveSkillTree::Upgrade(int branch, int node) {
    if (!CanUpgrade(branch, node)) return false;
    SkillSystem* skills = SkillSystem::Instance.Get();
    // The point is spent before the rank rises, so a refused payment leaves the rank unchanged.
    if (!skills->SpendSkillPoint(branch / BRANCHES_PER_WEAPON)) return false;
    int32_t& rank = branches[static_cast<size_t>(branch)].ranks[static_cast<size_t>(node)];
    ++rank;
    // Both events come after the point is gone and the rank is raised, so listeners that read
    // either one see the finished state.
    OnPassiveChanged.Raise();
    skills->OnResourceChanged.Raise();
    log::Info("[Passive] {} → Rank {}", GetNode(branch, node)->skillName, rank);
    return true;
}

// Searches by type instead of computing the position, so branches set on the component directly,
// which Parse has not checked, may hold their nodes in any order. The first match decides, even if
// its rank is 0.
float PassiveSkillTree::GetPassiveValue(PassiveType type) const {
    for (const PassiveBranch& branch : branches)
        for (size_t node = 0; node < branch.nodes.size(); ++node)
            if (branch.nodes[node] && branch.nodes[node]->passiveType == type)
                return branch.nodes[node]->GetValue(branch.ranks[node]);
    return 0.0f;
}

// Shared mechanics

float PassiveSkillTree::PerEnemyStacks(std::map<uint64_t, std::vector<float>>& stacks, uint64_t enemyID, float value,
                                       float duration, int maxStacks, bool add) {
    // An unlearned node leaves here before touching the map, so its hits record no marks.
    if (value <= 0.0f) return 0.0f;
    auto found = stacks.find(enemyID);
    if (found == stacks.end()) {
        // A mere question about an unmarked enemy must not create an entry for it.
        if (!add) return 0.0f;
        found = stacks.emplace(enemyID, std::vector<float>{}).first;
    }
    std::vector<float>& times = found->second;
    const float now = Time::Now();
    // Expired marks go before the cap is tested, so they do not take up room a new hit could use.
    // This also happens when only counting, which is why the reduction getters are not const. A
    // mark exactly `duration` seconds old is already gone.
    std::erase_if(times, [now, duration](float time) { return now - time >= duration; });
    if (add) {
        // With the list full its first entry is overwritten, which is the oldest hit only the first time.
        if (static_cast<int>(times.size()) < maxStacks)
            times.push_back(now);
        else
            times.front() = now;
    }
    // Marks store only their time, so the strength follows the present rank: value 4 with three
    // live marks gives 4 x 3 / 100 = 0.12, and a rank gained meanwhile strengthens marks already
    // placed.
    return value * static_cast<float>(times.size()) / 100.0f;
}

bool PassiveSkillTree::WieldsWeapon(int weaponIndex) {
    const WeaponSkillManager* weapons = WeaponSkillManager::Instance.Get();
    return weapons && weapons->ActiveWeaponIndex() == weaponIndex;
}

namespace {

/// One more stack up to the cap, and the timer starts again.
void BuildPassiveMomentum(float value, int& stacks, float& timer, int maxStacks, float duration) {
    if (value <= 0.0f) return;
    // A hit at the cap adds no stack but still restarts the timer below, so steady hits hold the
    // full bonus.
    stacks = std::min(stacks + 1, maxStacks);
    timer = duration;
}

void DecayPassiveMomentum(int& stacks, float& timer, float deltaTime) {
    if (stacks <= 0) return;
    timer -= deltaTime;
    // All stacks are lost together, not one at a time. The timer may be left at or below zero,
    // which does no harm because the next hit sets it again.
    if (timer <= 0.0f) stacks = 0;
}

/// Forgets the enemies whose every mark has run out, so that a long stage does not keep one list per enemy it killed.
/// A list with no live mark counts as none, so nothing a getter answers changes.
void ForgetExpiredPassiveMarks(std::map<uint64_t, std::vector<float>>& stacks, float duration) {
    const float now = Time::Now();
    std::erase_if(stacks, [now, duration](const auto& entry) {
        // The expiry test has to match the one in PerEnemyStacks; a looser one here would drop
        // marks that still count.
        return std::ranges::all_of(entry.second, [now, duration](float time) { return now - time >= duration; });
    });
}

} // namespace

// Sword

void PassiveSkillTree::OnBasicAttackHit() {
    BuildPassiveMomentum(GetPassiveValue(PassiveType::BladeStrike), bladeMomentumStacks, bladeMomentumTimer,
                         BLADE_MOMENTUM_MAX_STACKS, BLADE_MOMENTUM_DURATION);
}

float PassiveSkillTree::GetBladeMomentumBonus() const {
    // Value 10 with 3 stacks gives 10 x 3 / 100 = 0.30. The value is read now and not at the hit,
    // so a new rank applies to stacks already built.
    return GetPassiveValue(PassiveType::BladeStrike) * static_cast<float>(bladeMomentumStacks) / 100.0f;
}

float PassiveSkillTree::GetSwordTrainingBonus() const {
    return GetPassiveValue(PassiveType::SwordTraining) / 100.0f;
}

// The answer already includes the hit just recorded; GetArmorBreakerReduction reads the same marks
// without adding one.
float PassiveSkillTree::ApplyArmorBreaker(uint64_t enemyID) {
    return PerEnemyStacks(_armorBreakerStacks, enemyID, GetPassiveValue(PassiveType::ArmorBreaker),
                          ARMOR_BREAKER_DURATION, ARMOR_BREAKER_MAX_STACKS, true);
}

float PassiveSkillTree::GetArmorBreakerReduction(uint64_t enemyID) {
    return PerEnemyStacks(_armorBreakerStacks, enemyID, GetPassiveValue(PassiveType::ArmorBreaker),
                          ARMOR_BREAKER_DURATION, ARMOR_BREAKER_MAX_STACKS, false);
}

float PassiveSkillTree::GetSwordFocusBonus() const {
    return GetPassiveValue(PassiveType::SwordFocus) / 100.0f;
}

float PassiveSkillTree::GetPhantomSlashCDR() const {
    return GetPassiveValue(PassiveType::PhantomStep) / 100.0f;
}

float PassiveSkillTree::GetGlobalCDR() const {
    return GetPassiveValue(PassiveType::QuickRecovery) / 100.0f;
}

float PassiveSkillTree::GetShadowDashRefund() const {
    return GetPassiveValue(PassiveType::ShadowDash) / 100.0f;
}

void PassiveSkillTree::ActivatePhantomAssassin() {
    // Arms only when the node is learned. Arming twice before a hit still gives a single bonus.
    if (GetPassiveValue(PassiveType::PhantomAssassin) > 0.0f) phantomAssassinReady = true;
}

// Asking uses the bonus up: a second call before the next activation answers 0, so this must not
// serve as a mere query for display.
float PassiveSkillTree::ConsumePhantomAssassin() {
    if (!phantomAssassinReady) return 0.0f;
    phantomAssassinReady = false;
    return GetPassiveValue(PassiveType::PhantomAssassin) / 100.0f;
}

float PassiveSkillTree::GetVitalForceBonus() const {
    return GetPassiveValue(PassiveType::VitalForce) / 100.0f;
}

float PassiveSkillTree::GetSwordArmorReduction() const {
    return GetPassiveValue(PassiveType::SwordArmor) / 100.0f;
}

float PassiveSkillTree::GetLifeStealBonus() const {
    return GetPassiveValue(PassiveType::LifeStealPassive) / 100.0f;
}

bool PassiveSkillTree::TryImmortalBlade() {
    // This node's value is a time in seconds, so it is not divided by 100.
    const float cooldown = GetPassiveValue(PassiveType::ImmortalBlade);
    if (cooldown <= 0.0f || immortalBladeCooldown > 0.0f || !WieldsWeapon(0)) return false;
    // The cooldown starts only once nothing has refused, so a try with another weapon or during
    // the cooldown costs nothing.
    immortalBladeCooldown = cooldown;
    return true;
}

// Staff

float PassiveSkillTree::GetArcaneVitalityHP() const {
    return GetPassiveValue(PassiveType::ArcaneVitality) / 100.0f;
}

float PassiveSkillTree::GetMysticGuardReduction() const {
    return GetPassiveValue(PassiveType::MysticGuard) / 100.0f;
}

float PassiveSkillTree::GetManaRenewalRegen() const {
    return GetPassiveValue(PassiveType::ManaRenewal) / 100.0f;
}

float PassiveSkillTree::GetCrisisNovaThreshold() const {
    // A value of 30 becomes the HP fraction 0.3; an unlearned node gives 0.
    return GetPassiveValue(PassiveType::CrisisNova) / 100.0f;
}

bool PassiveSkillTree::TryCrisisNova() {
    // The node's value is the HP threshold, so here it only shows whether the node is learned. HP
    // itself is not tested; the caller compares it with GetCrisisNovaThreshold.
    if (GetPassiveValue(PassiveType::CrisisNova) <= 0.0f || _crisisNovaCooldown > 0.0f || !WieldsWeapon(1))
        return false;
    // The same wait at every rank, unlike Immortal Blade, whose wait is its node's value.
    _crisisNovaCooldown = CRISIS_NOVA_COOLDOWN;
    return true;
}

void PassiveSkillTree::OnStaffBasicHit() {
    BuildPassiveMomentum(GetPassiveValue(PassiveType::ArcaneMomentum), arcaneMomentumStacks, _arcaneMomentumTimer,
                         ARCANE_MOMENTUM_MAX, ARCANE_MOMENTUM_DURATION);
}

float PassiveSkillTree::GetArcaneMomentumBonus() const {
    if (arcaneMomentumStacks <= 0) return 0.0f;
    return GetPassiveValue(PassiveType::ArcaneMomentum) * static_cast<float>(arcaneMomentumStacks) / 100.0f;
}

float PassiveSkillTree::GetMysticPowerATK() const {
    return GetPassiveValue(PassiveType::MysticPower) / 100.0f;
}

// Works like ApplyArmorBreaker but with a map of its own, so the marks of the two effects on one
// enemy are counted apart.
float PassiveSkillTree::ApplyManaFracture(uint64_t enemyID) {
    return PerEnemyStacks(_manaFractureStacks, enemyID, GetPassiveValue(PassiveType::ManaFracture),
                          MANA_FRACTURE_DURATION, MANA_FRACTURE_MAX_STACKS, true);
}

float PassiveSkillTree::GetManaFractureReduction(uint64_t enemyID) {
    return PerEnemyStacks(_manaFractureStacks, enemyID, GetPassiveValue(PassiveType::ManaFracture),
                          MANA_FRACTURE_DURATION, MANA_FRACTURE_MAX_STACKS, false);
}

float PassiveSkillTree::GetFocusedBlastBonus() const {
    return GetPassiveValue(PassiveType::FocusedBlast) / 100.0f;
}

float PassiveSkillTree::GetBlinkMasteryReduction() const {
    return GetPassiveValue(PassiveType::BlinkMastery) / 100.0f;
}

float PassiveSkillTree::GetArcaneFlowReduction() const {
    return GetPassiveValue(PassiveType::ArcaneFlow) / 100.0f;
}

// The flag is public and is armed from outside these methods, so it can be up while the node is
// unlearned; the call then lowers it and answers 0.
float PassiveSkillTree::ConsumeRiftEmpowerment() {
    if (!riftEmpowermentReady) return 0.0f;
    riftEmpowermentReady = false;
    return GetPassiveValue(PassiveType::RiftEmpowerment) / 100.0f;
}

bool PassiveSkillTree::HasGravityRift() const {
    // Only tells whether the node is learned; its value is in seconds and is read undivided
    // through GetPassiveValue.
    return GetPassiveValue(PassiveType::GravityRift) > 0.0f;
}

// Scythe

void PassiveSkillTree::OnScytheBasicAttackHit() {
    BuildPassiveMomentum(GetPassiveValue(PassiveType::ReaperMomentum), reaperMomentumStacks, reaperMomentumTimer,
                         REAPER_MOMENTUM_MAX_STACKS, REAPER_MOMENTUM_DURATION);
}

float PassiveSkillTree::GetReaperMomentumBonus() const {
    // Needs no test for zero stacks, since the product is then 0 anyway.
    return GetPassiveValue(PassiveType::ReaperMomentum) * static_cast<float>(reaperMomentumStacks) / 100.0f;
}

float PassiveSkillTree::GetReaperTrainingBonus() const {
    return GetPassiveValue(PassiveType::ReaperTraining) / 100.0f;
}

// Records the hit first and then answers, so the returned reduction counts this hit too.
float PassiveSkillTree::ApplySoulRend(uint64_t enemyID) {
    return PerEnemyStacks(_soulRendStacks, enemyID, GetPassiveValue(PassiveType::SoulRend), SOUL_REND_DURATION,
                          SOUL_REND_MAX_STACKS, true);
}

float PassiveSkillTree::GetSoulRendReduction(uint64_t enemyID) {
    return PerEnemyStacks(_soulRendStacks, enemyID, GetPassiveValue(PassiveType::SoulRend), SOUL_REND_DURATION,
                          SOUL_REND_MAX_STACKS, false);
}

float PassiveSkillTree::GetReaperFocusBonus() const {
    return GetPassiveValue(PassiveType::ReaperFocus) / 100.0f;
}

float PassiveSkillTree::GetReapingChargeCDR() const {
    return GetPassiveValue(PassiveType::GraveHaste) / 100.0f;
}

float PassiveSkillTree::GetScytheGlobalCDR() const {
    return GetPassiveValue(PassiveType::DeathlyRecovery) / 100.0f;
}

float PassiveSkillTree::GetExecuteThresholdBonus() const {
    return GetPassiveValue(PassiveType::ReapersInsight) / 100.0f;
}

float PassiveSkillTree::GetSoulTitheRatio() const {
    return GetPassiveValue(PassiveType::SoulTithe) / 100.0f;
}

float PassiveSkillTree::GetBloodVitalityHP() const {
    return GetPassiveValue(PassiveType::BloodVitality) / 100.0f;
}

float PassiveSkillTree::GetBoneArmorReduction() const {
    return GetPassiveValue(PassiveType::BoneArmor) / 100.0f;
}

float PassiveSkillTree::GetDyingBreathBonus(float hpFraction) const {
    const float value = GetPassiveValue(PassiveType::DyingBreath);
    if (value <= 0.0f) return 0.0f;
    // In single precision, as the tenths have always been counted: 80 % HP counts one tenth, not two.
    const float missing = 1.0f - std::min(hpFraction, 1.0f);
    // At 45 % HP, 0.55 is missing, which makes 5 full tenths, so a value of 2 gives 2 x 5 / 100 =
    // 0.10. HP above the maximum counts as nothing missing, and a negative fraction is held at ten
    // tenths.
    const int steps = std::clamp(static_cast<int>(std::floor(missing / 0.1f)), 0, 10);
    return value * static_cast<float>(steps) / 100.0f;
}

float PassiveSkillTree::GetBloodFeastRatio() const {
    return GetPassiveValue(PassiveType::BloodFeast) / 100.0f;
}

// Combat state

void PassiveSkillTree::ResetCooldowns() {
    immortalBladeCooldown = 0.0f;
}

// Ranks and Immortal Blade's cooldown survive this call. The momentum timers need no reset,
// because they are not read while their stacks are 0.
void PassiveSkillTree::ResetStageState() {
    _armorBreakerStacks.clear();
    _manaFractureStacks.clear();
    _soulRendStacks.clear();
    bladeMomentumStacks = 0;
    arcaneMomentumStacks = 0;
    reaperMomentumStacks = 0;
    phantomAssassinReady = false;
    riftEmpowermentReady = false;
    _crisisNovaCooldown = 0.0f;
}

// Momentum and cooldowns run on the given delta, but marks expire by Time::Now(), so calling this
// with a larger delta does not age the marks.
void PassiveSkillTree::Tick(float deltaTime) {
    DecayPassiveMomentum(bladeMomentumStacks, bladeMomentumTimer, deltaTime);
    DecayPassiveMomentum(arcaneMomentumStacks, _arcaneMomentumTimer, deltaTime);
    DecayPassiveMomentum(reaperMomentumStacks, reaperMomentumTimer, deltaTime);
    // The last step can end slightly below zero, so a finished cooldown has to be tested with ">
    // 0" and not compared with exactly 0.
    if (immortalBladeCooldown > 0.0f) immortalBladeCooldown -= deltaTime;
    if (_crisisNovaCooldown > 0.0f) _crisisNovaCooldown -= deltaTime;
    ForgetExpiredPassiveMarks(_armorBreakerStacks, ARMOR_BREAKER_DURATION);
    ForgetExpiredPassiveMarks(_manaFractureStacks, MANA_FRACTURE_DURATION);
    ForgetExpiredPassiveMarks(_soulRendStacks, SOUL_REND_DURATION);
}

// Save form

std::vector<int32_t> PassiveSkillTree::GetAllRanks() const {
    std::vector<int32_t> ranks;
    // Places without a node are written too, which keeps the positions fixed: node 2 of branch 5
    // is always entry 5 x 4 + 2 = 22.
    for (const PassiveBranch& branch : branches) ranks.insert(ranks.end(), branch.ranks.begin(), branch.ranks.end());
    return ranks;
}

void PassiveSkillTree::SetAllRanks(const std::vector<int32_t>& ranks) {
    // Stops at the shorter of the two lists: 10 entries fill branches 0 and 1 and the first two
    // nodes of branch 2, and the other ranks stay as they were. Entries beyond the present
    // branches are dropped, so the tree should be completed first.
    for (size_t b = 0; b * NODES_PER_BRANCH < ranks.size() && b < branches.size(); ++b)
        for (size_t n = 0; n < NODES_PER_BRANCH && b * NODES_PER_BRANCH + n < ranks.size(); ++n) {
            const int32_t rank = ranks[b * NODES_PER_BRANCH + n];
            // A corrupt save's negative rank would be refunded by a reset and counted by the backfill as points
            // never spent.
            if (rank < 0) log::Error("[Passive] Saved rank of branch {} node {} was {} — read as 0.", b, n, rank);
            // There is no upper limit: a rank above the node's maxRank is kept, counts as full in
            // IsMaxRank, and reads the last value once it is past the list. Listeners hear of the
            // new ranks only when the caller uses NotifyPassiveChanged.
            branches[b].ranks[n] = std::max(rank, 0);
        }
}

} // namespace ostras
