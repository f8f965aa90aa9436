/*
 * Loads the ghost's skill tables from JSON and holds them for the rest of the run. Load reads the
 * file, then GhostTableProblem checks each weapon's table and GhostSkillProblem each record in it;
 * the first problem found travels back up as text, with its place added at each level. The held
 * library is replaced only after every check has passed, so a failed Load leaves the earlier one
 * in use. Current lends out the held library without giving up ownership.
 */
#include "game/arena/GhostSkillLibrary.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/Log.h"
#include "engine/content/Content.h"
#include "engine/scene/Engine.h"

namespace ostras {
namespace {

constexpr const char* GHOST_SKILLS_FILE = "arena/ghost_skills.json";

// The single owner of the loaded library. The first call registers its release at shutdown;
// `joined` is set beforehand, so the call made by the shutdown function does not register again.
std::unique_ptr<GhostSkillLibrary>& HeldGhostSkills() {
    static std::unique_ptr<GhostSkillLibrary> library;
    static bool joined = false;
    if (!joined) {
        joined = true;
        Engine::AtShutdown([] { HeldGhostSkills().reset(); });
    }
    return library;
}

/// What would go wrong in play with one slot's record: a cast no clip answers, or a length, time or share that
/// is not a number the routines can step through.
std::optional<std::string> GhostSkillProblem(const GhostSkillConfig& skill) {
    // The ghost's figure answers the six triggers of its skill clips, and no other.
    bool answered = false;
    // Each record is checked by itself: a slot may use any of the six triggers, and two slots may
    // share one.
    for (int slot = 1; slot <= GHOST_SKILL_SLOTS; ++slot)
        answered = answered || skill.animTrigger == fmt::format("Skill{}", slot);
    if (!answered)
        return fmt::format("animTrigger: \"{}\" is none of the ghost's skill clips Skill1..Skill6", skill.animTrigger);
    // The names are paired with the values so that the message can say which field is wrong. A new
    // number in the config is checked only once it is listed here.
    const std::pair<std::string_view, float> numbers[] = {
        {"baseDamagePercent", skill.baseDamagePercent},
        {"dmgPerLevel", skill.dmgPerLevel},
        {"baseCooldown", skill.baseCooldown},
        {"cdReductionPerLevel", skill.cdReductionPerLevel},
        {"dashDistance", skill.dashDistance},
        {"dashDuration", skill.dashDuration},
        {"hitWidth", skill.hitWidth},
        {"range", skill.range},
        {"attackAngle", skill.attackAngle},
        {"singleTargetMultiplier", skill.singleTargetMultiplier},
        {"executeThreshold", skill.executeThreshold},
        {"effectDuration", skill.effectDuration},
        {"tickInterval", skill.tickInterval},
        {"drainHealRatio", skill.drainHealRatio},
        {"pullToDistance", skill.pullToDistance},
        {"pullDuration", skill.pullDuration},
        {"castDamageReduction", skill.castDamageReduction},
        {"castDamageReductionDuration", skill.castDamageReductionDuration},
        {"forwardDashDist", skill.forwardDashDist},
        {"diagonalDashDist", skill.diagonalDashDist},
        {"dashSpeed", skill.dashSpeed},
        {"pauseBetweenDash", skill.pauseBetweenDash},
        {"jumpHeight", skill.jumpHeight},
        {"jumpDuration", skill.jumpDuration},
        {"slamDownDuration", skill.slamDownDuration},
        {"slamRadius", skill.slamRadius},
        {"aoeRadius", skill.aoeRadius},
        {"detonationDelay", skill.detonationDelay},
        {"knockbackDistance", skill.knockbackDistance},
        {"knockbackDuration", skill.knockbackDuration},
        {"beamRange", skill.beamRange},
        {"beamRadius", skill.beamRadius},
        {"burstInterval", skill.burstInterval},
        {"burstRadius", skill.burstRadius},
        {"scatterRadius", skill.scatterRadius},
        {"slowPercent", skill.slowPercent},
        {"slowDuration", skill.slowDuration}};
    // NaN is not below 0, so the finite test is needed beside the sign test. Zero passes.
    for (auto [field, value] : numbers)
        if (!std::isfinite(value) || value < 0.0f)
            return fmt::format("{}: {} is not a length, time or share (a number of 0 or more)", field, value);
    if (skill.burstCount < 0) return fmt::format("burstCount: {} is below 0", skill.burstCount);
    // CastsInstantly sets this flag to keep its warning to one; content that set it would silence
    // the warning from the start.
    if (skill.warnedInstantCast) return std::string("warnedInstantCast: is the ghost's own note, never content");
    return std::nullopt;
}

std::optional<std::string> GhostTableProblem(std::string_view weapon, const GhostSkillTable& table) {
    if (table.size() != GHOST_SKILL_SLOTS)
        return fmt::format("{}: {} records, where a weapon has {} skills", weapon, table.size(), GHOST_SKILL_SLOTS);
    // The message gives the slot counted from 0, as in "sword.2.baseCooldown: -1 is not a
    // length...", while the trigger names count from 1.
    for (size_t slot = 0; slot < table.size(); ++slot)
        if (auto problem = GhostSkillProblem(table[slot])) return fmt::format("{}.{}.{}", weapon, slot, *problem);
    return std::nullopt;
}

} // namespace

Result<const GhostSkillLibrary*> GhostSkillLibrary::Load(const std::filesystem::path& content) {
    Result<GhostSkillTables> read = Content::ReadJson<GhostSkillTables>(content, GHOST_SKILLS_FILE);
    if (!read) return Failure{std::move(read.error)};
    for (auto [weapon, table] : {std::pair<std::string_view, const GhostSkillTable*>{"sword", &read->sword},
                                 {"staff", &read->staff},
                                 {"scythe", &read->scythe}})
        if (auto problem = GhostTableProblem(weapon, *table))
            return Failure{fmt::format("{}: {}", GHOST_SKILLS_FILE, *problem)};
    auto library = std::make_unique<GhostSkillLibrary>();
    library->tables = std::move(*read);
    // The former library is destroyed here, so pointers handed out by an earlier Load or Current
    // no longer hold.
    HeldGhostSkills() = std::move(library);
    return Current();
}

const GhostSkillLibrary* GhostSkillLibrary::Current() {
    return HeldGhostSkills().get();
}

} // namespace ostras
