#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Json.h"
#include "base/Result.h"
#include "game/hero/AttackStepConfig.h"

/// The three basic-attack steps of each weapon, as content/weapons/attack_steps.json writes them: how much of a hit
/// each step deals and in how many blows, how wide it sweeps, and its swing sound. Their slash effects come from the
/// weapon effect sets. The sword's steps are the hero's own; the weapon skill manager swaps in the staff's and the
/// scythe's.
namespace ostras {

class PlayerController;
class WeaponSkillManager;

struct AttackStepContent {
    float damageMultiplier = 1.0f;
    int hitCount = 1;
    float attackAngle = 120.0f;
    std::vector<float> hitAngles;
    /// A sound of content/sounds; empty for none.
    std::string attackSFX;
    float sfxVolume = 0.8f;
    JSON_FIELDS(damageMultiplier, hitCount, attackAngle, hitAngles, attackSFX, sfxVolume)
};

struct WeaponAttackSteps {
    std::vector<AttackStepContent> sword;
    std::vector<AttackStepContent> staff;
    std::vector<AttackStepContent> scythe;
    JSON_FIELDS(sword, staff, scythe)

    static constexpr const char* FILE = "weapons/attack_steps.json";
    /// Reads the file and checks it: three steps a weapon, each of at least one blow, every sound it names known
    /// (sounds load first). Shipped from then on.
    static Result<int> Load(const std::filesystem::path& content);
    /// What Load read, else the game's content read now; the engine forgets it at shutdown.
    static Result<WeaponAttackSteps> Shipped();
    static Result<WeaponAttackSteps> Check(WeaponAttackSteps steps);
    /// Shared records, one a step.
    static std::vector<std::shared_ptr<AttackStepConfig>> Build(const std::vector<AttackStepContent>& steps);
};

/// Gives the hero the sword's steps and the manager the staff's and the scythe's; a broken file is logged and the
/// hero keeps plain steps.
void GiveAttackSteps(PlayerController& hero, WeaponSkillManager& skills);

} // namespace ostras
