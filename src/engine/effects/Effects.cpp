/*
 * Reads effect templates from JSON, checks them, keeps them by name for the whole process and
 * builds the objects that play them. Load passes each file's text to Parse, which runs FindProblem
 * on each template, and hands the results to Add only once every file has passed. Spawning by name
 * goes through Find to the second Spawn, which builds the object tree. The library and the effects
 * in play share ownership of a template, so replacing or forgetting one leaves a running effect
 * with the template it started with.
 */
#include "engine/effects/Effects.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "base/ContentJson.h"
#include "base/Log.h"
#include "engine/effects/Effect.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

namespace ostras {
namespace {

// `std::less<>` lets Find look up a string_view without building a std::string for it.
struct EffectLibrary {
    std::map<std::string, std::shared_ptr<const EffectTemplate>, std::less<>> templates;
    bool resetRegistered = false;
};

// The first use registers the reset. The reset assigns a fresh library, which also clears
// `resetRegistered`, so a use after shutdown registers it again for the next one.
EffectLibrary& Library() {
    static EffectLibrary library;
    if (!library.resetRegistered) {
        library.resetRegistered = true;
        Engine::AtShutdown([] { Library() = {}; });
    }
    return library;
}

// Gives nothing only when the file cannot be opened; an empty file comes back as an empty text and
// is left to the parser. Binary mode keeps the bytes as they are on every platform.
std::optional<std::string> ReadEffectFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return std::move(text).str();
}

/// Collects the first problem of a template, with its place.
class Problems {
public:
    // Later problems are dropped once one is held, so the order of the checks decides which one is
    // reported.
    void Require(bool fine, std::string_view place, std::string_view what) {
        if (!fine && !first) first = fmt::format("{}: {}", place, what);
    }
    std::optional<std::string> first;
};

// The conditions state what must hold, so a NaN, which fails every comparison, is reported as
// well.
void CheckTimes(Problems& problems, const std::string& place, float delay, float duration) {
    problems.Require(delay >= 0.0f, place + ".delay", "cannot be negative");
    problems.Require(duration > 0.0f, place + ".duration", "must be above 0");
}

void CheckParticles(Problems& problems, const std::string& place, const ParticleSettings& settings) {
    problems.Require(settings.duration > 0.0f, place + ".duration", "must be above 0");
    problems.Require(settings.startDelay >= 0.0f, place + ".startDelay", "cannot be negative");
    problems.Require(settings.rate >= 0.0f, place + ".rate", "cannot be negative");
    // Lowest is asked because a range may be written either way round: [2, 0] has to fail just as
    // [0, 2] does.
    problems.Require(settings.lifetime.Lowest() > 0.0f, place + ".lifetime", "must be above 0");
    problems.Require(settings.size.Lowest() >= 0.0f, place + ".size", "cannot be negative");
    problems.Require(settings.drag >= 0.0f, place + ".drag", "cannot be negative");
    problems.Require(settings.maxParticles >= 0, place + ".maxParticles", "cannot be negative");
    problems.Require(settings.emitter.radius >= 0.0f, place + ".emitter.radius", "cannot be negative");
    problems.Require(settings.emitter.thickness >= 0.0f && settings.emitter.thickness <= 1.0f,
                     place + ".emitter.thickness", "must lie in 0..1");
    for (size_t index = 0; index < settings.bursts.size(); ++index) {
        const ParticleBurst& burst = settings.bursts[index];
        const std::string at = fmt::format("{}.bursts[{}]", place, index);
        // The end of the cycle is excluded because emission stops just before it: with a duration
        // of 1, a burst at 1.0 would never come out. Only the first time is checked here; repeats
        // that run past the cycle are cut off when emitting.
        problems.Require(burst.time >= 0.0f && burst.time < settings.duration, at + ".time",
                         "must lie within the cycle's duration");
        problems.Require(burst.count >= 0, at + ".count", "cannot be negative");
        problems.Require(burst.cycles >= 1, at + ".cycles", "must be at least 1");
        problems.Require(burst.interval >= 0.0f, at + ".interval", "cannot be negative");
    }
}

} // namespace

// The order of the two ends is not checked: [7, 3] is kept as min 7 and max 3, which At, Lowest
// and Highest all handle.
bool Decode(const json::Reader& at, FloatRange& out) {
    if (at.value.IsArray()) {
        if (at.value.Size() != 2) return at.Expected("a number or [min, max]");
        return json::Decode(at.Element(at.value[0], 0), out.min) && json::Decode(at.Element(at.value[1], 1), out.max);
    }
    float both = 0.0f;
    if (!json::Decode(at, both)) return false;
    out = FloatRange(both);
    return true;
}

// Checks particles, then shapes, then the light, and returns the first problem in that order. A
// template with none of the three is a problem too.
std::optional<std::string> Effects::FindProblem(const EffectTemplate& look) {
    Problems problems;
    for (size_t index = 0; index < look.particles.size(); ++index)
        CheckParticles(problems, fmt::format("particles[{}]", index), look.particles[index]);
    for (size_t index = 0; index < look.shapes.size(); ++index) {
        const EffectShape& shape = look.shapes[index];
        const std::string place = fmt::format("shapes[{}]", index);
        CheckTimes(problems, place, shape.delay, shape.duration);
        problems.Require(shape.radius >= 0.0f && shape.height >= 0.0f, place, "a radius or height cannot be negative");
        problems.Require(shape.width > 0.0f && shape.width <= 1.0f, place + ".width", "must lie in 0..1, above 0");
    }
    if (look.light) CheckTimes(problems, "light", look.light->delay, look.light->duration);
    if (look.particles.empty() && look.shapes.empty() && !look.light)
        problems.Require(false, "particles", "an effect needs particles, shapes or a light");
    return problems.first;
}

Result<std::map<std::string, EffectTemplate>> Effects::Parse(std::string_view text) {
    auto looks = json::ReadContent<std::map<std::string, EffectTemplate>>(text);
    if (!looks) return looks;
    // One bad template fails the whole text. The name goes in front of the place, as in
    // "hit_sparks.shapes[0].width: must lie in 0..1, above 0".
    for (const auto& [name, look] : *looks)
        if (auto problem = FindProblem(look)) return Failure{fmt::format("{}.{}", name, *problem)};
    return looks;
}

Result<int> Effects::Load(const std::filesystem::path& content) {
    const std::filesystem::path folder = content / "effects";
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception; the check after the loop turns it into a failure.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    if (error) return Failure{fmt::format("effects/: {}", error.message())};
    // Directory order is unspecified. Sorting makes the same file get the blame for a duplicate
    // name on every machine.
    std::ranges::sort(files);

    // `foundIn` remembers which file each name came from, and `all` holds the templates back until
    // every file is good, so a failed load leaves the library as it was.
    std::map<std::string, std::string> foundIn;
    std::map<std::string, EffectTemplate> all;
    for (const auto& path : files) {
        const std::string file = "effects/" + path.filename().string();
        auto text = ReadEffectFile(path);
        if (!text) return Failure{fmt::format("{}: cannot be read", file)};
        auto looks = Parse(*text);
        if (!looks) return Failure{fmt::format("{}: {}", file, looks.error)};
        for (auto& [name, look] : *looks) {
            // emplace leaves an existing entry alone and points to it, so `earlier` still names
            // the first file: with a name in both a.json and b.json, the failure is placed in
            // b.json and mentions a.json.
            if (auto [earlier, added] = foundIn.emplace(name, file); !added)
                return Failure{fmt::format("{}: \"{}\" is already an effect of {}", file, name, earlier->second)};
            all.emplace(name, std::move(look));
        }
    }
    // Only the templates are moved out, not the entries, so the size returned below still counts
    // them. Names already in the library that no file mentions stay there.
    for (auto& [name, look] : all) Add(name, std::move(look));
    return static_cast<int>(all.size());
}

// Runs no checks: a template built in code can be passed to FindProblem first. An existing name
// gets a new pointer rather than a changed template, since running effects may hold the old one.
void Effects::Add(std::string name, EffectTemplate look) {
    Library().templates.insert_or_assign(std::move(name), std::make_shared<const EffectTemplate>(std::move(look)));
}

std::shared_ptr<const EffectTemplate> Effects::Find(std::string_view name) {
    const auto& templates = Library().templates;
    auto found = templates.find(name);
    return found == templates.end() ? nullptr : found->second;
}

// The names come in the map's sorted order.
std::vector<std::string> Effects::Names() {
    std::vector<std::string> names;
    for (const auto& [name, look] : Library().templates) names.push_back(name);
    return names;
}

Object* Effects::Spawn(std::string_view name, Vec3 position, Quat rotation, Object* parent) {
    auto look = Find(name);
    if (!look) {
        log::Error("[Effects] There is no effect \"{}\"", name);
        return nullptr;
    }
    return &Spawn(std::move(look), std::string(name), position, rotation, parent);
}

// `look` must not be null; the variant that takes a name rules that out before it calls this one.
Object& Effects::Spawn(std::shared_ptr<const EffectTemplate> look, std::string name, Vec3 position, Quat rotation,
                       Object* parent) {
    // Built inactive, so that every part starts in the same instant when it is switched on.
    Object& root = Object::Create(std::move(name), parent);
    root.SetActive(false);
    root.SetPosition(position);
    root.SetRotation(rotation);
    std::vector<Ref<ParticleSystem>> systems;
    for (const ParticleSettings& settings : look->particles) {
        // Each system gets a child object of its own, named by its settings, so it moves with the
        // root and goes with it.
        Object& holder = Object::Create(settings.name, &root);
        systems.emplace_back(&holder.Add<ParticleSystem>(settings));
    }
    // `look` is moved only here because the loop above reads its settings through it. The effect
    // is added after the systems because it takes the references to them.
    root.Add<Effect>(std::move(look), std::move(systems));
    root.SetActive(true);
    return root;
}

} // namespace ostras
