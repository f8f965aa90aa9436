/*
 * Turns the weapon attack steps from content into the records the hero and the weapon skill
 * manager fight with. Steps read by Load are checked and kept in one slot until the engine shuts
 * down; Shipped hands out copies of them or reads the content afresh. GiveAttackSteps is the way
 * in for a hero being built: it takes what Shipped returns, builds each weapon's records and
 * shares them out.
 */
#include "scenes/actors/AttackSteps.h"

#include <algorithm>
#include <optional>

#include "base/Log.h"
#include "engine/audio/Sounds.h"
#include "engine/content/Content.h"
#include "engine/scene/Engine.h"
#include "game/hero/PlayerController.h"
#include "game/skills/WeaponSkillManager.h"

namespace ostras {
namespace {

// The error text in Check spells this number out, so the two change together.
constexpr size_t STEPS = 3;

struct ShippedSteps {
    std::optional<WeaponAttackSteps> steps;
    bool resetAtShutdown = false;
};

// The first use in an engine run registers the clean-up. The hook clears the flag as well as the
// steps, so that a use after shutdown registers it again for the next run.
ShippedSteps& TheShipped() {
    static ShippedSteps slot;
    if (!slot.resetAtShutdown) {
        slot.resetAtShutdown = true;
        Engine::AtShutdown([] {
            slot.steps.reset();
            slot.resetAtShutdown = false;
        });
    }
    return slot;
}

std::shared_ptr<const AudioClip> SwingSound(const std::string& name) {
    if (name.empty()) return nullptr;
    // Only a known sound: a scene built before the sounds are read swings in silence rather than erring.
    const std::vector<std::string> known = Sounds::Names();
    if (std::ranges::find(known, name) == known.end()) return nullptr;
    return Sounds::Find(name);
}

} // namespace

Result<int> WeaponAttackSteps::Load(const std::filesystem::path& content) {
    Result<WeaponAttackSteps> read = Content::ReadJson<WeaponAttackSteps>(content, FILE);
    if (!read) return Failure{std::move(read.error)};
    Result<WeaponAttackSteps> checked = Check(*std::move(read));
    if (!checked) return Failure{std::move(checked.error)};
    const std::vector<std::string> known = Sounds::Names();
    for (const auto* steps : {&checked->sword, &checked->staff, &checked->scythe})
        for (const AttackStepContent& step : *steps)
            if (!step.attackSFX.empty() && std::ranges::find(known, step.attackSFX) == known.end())
                return Failure{std::string(FILE) + ": no sound \"" + step.attackSFX + "\""};
    // Stored only once every check has passed, so a failed Load leaves the steps kept before it in
    // place.
    TheShipped().steps = *std::move(checked);
    return 3;
}

Result<WeaponAttackSteps> WeaponAttackSteps::Shipped() {
    if (const std::optional<WeaponAttackSteps>& shipped = TheShipped().steps) return *shipped;
    // This read is not stored, so each call repeats it until Load has succeeded. It does not check
    // sound names either; SwingSound turns an unknown one into silence.
    Result<WeaponAttackSteps> read = Content::ReadJson<WeaponAttackSteps>(Content::Root(), FILE);
    if (!read) return read;
    return Check(*std::move(read));
}

Result<WeaponAttackSteps> WeaponAttackSteps::Check(WeaponAttackSteps steps) {
    for (const auto& [name, list] :
         {std::pair{"sword", &steps.sword}, {"staff", &steps.staff}, {"scythe", &steps.scythe}}) {
        if (list->size() != STEPS)
            return Failure{std::string(FILE) + ": " + name + ": expected 3 steps, got " + std::to_string(list->size())};
        // A share of 0 with one blow passes, while a hitCount of 0 or a share of -0.1 fails. The
        // index in the message counts from 0, so sword[1] is the second step.
        for (size_t i = 0; i < list->size(); ++i)
            if ((*list)[i].hitCount < 1 || (*list)[i].damageMultiplier < 0.0f)
                return Failure{std::string(FILE) + ": " + name + "[" + std::to_string(i) +
                               "]: a step deals a share of 0 or more in at least one blow"};
    }
    return steps;
}

// Every call makes new records, so two heroes never share one. The values are taken as they are,
// without the checks of Check.
std::vector<std::shared_ptr<AttackStepConfig>> WeaponAttackSteps::Build(const std::vector<AttackStepContent>& steps) {
    std::vector<std::shared_ptr<AttackStepConfig>> built;
    for (const AttackStepContent& step : steps) {
        auto config = std::make_shared<AttackStepConfig>();
        config->damageMultiplier = step.damageMultiplier;
        config->hitCount = step.hitCount;
        config->attackAngle = step.attackAngle;
        config->hitAngles = step.hitAngles;
        config->attackSFX = SwingSound(step.attackSFX);
        config->sfxVolume = step.sfxVolume;
        built.push_back(std::move(config));
    }
    return built;
}

void GiveAttackSteps(PlayerController& hero, WeaponSkillManager& skills) {
    const Result<WeaponAttackSteps> steps = WeaponAttackSteps::Shipped();
    // Leaves before anything is handed out, so either all three weapons get their steps or none
    // does.
    if (!steps) {
        log::Error("[WeaponSkillManager] {}", steps.error);
        return;
    }
    hero.SetAttackConfigs(WeaponAttackSteps::Build(steps->sword));
    skills.staffAttackConfigs = WeaponAttackSteps::Build(steps->staff);
    skills.scytheAttackConfigs = WeaponAttackSteps::Build(steps->scythe);
}

} // namespace ostras
