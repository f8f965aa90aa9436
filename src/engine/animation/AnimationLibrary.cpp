/*
 * Reads the content folder into figures, clips and controllers, in the order their references
 * require. Figures are built first, since a clip is built against the figure its folder names;
 * controllers are read during the walk over the clips but built after it, since their states look
 * clips up. A last pass checks each figure's controller against that figure. Any fault ends the
 * load at once with a Failure, and the partly filled library is discarded.
 */
#include "engine/animation/AnimationLibrary.h"

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include <fmt/format.h>

#include "engine/content/Content.h"

namespace ostras {
namespace {

constexpr std::string_view FIGURES = "figures";
constexpr std::string_view CLIPS = "clips";
constexpr std::string_view CONTROLLERS = "controllers";

template <class Written>
struct FileSpec {
    // Starts with the folder it was listed from, such as "figures"; it serves both to derive the
    // name and to report faults.
    std::filesystem::path file;
    std::string name;
    Written written;
};

/// The name of a file under its folder, without the extension: "clips/humanoid/run.json" under "clips" is
/// "humanoid/run".
std::string NameUnder(const std::filesystem::path& file, const std::filesystem::path& folder) {
    std::filesystem::path name = file.lexically_relative(folder);
    name.replace_extension();
    return name.generic_string();
}

bool IsUnder(const std::filesystem::path& file, const std::filesystem::path& folder) {
    // Compares whole path components, not characters: "clips/controllers/a.json" is under
    // "clips/controllers", but "clips/controllers2/a.json" is not. The folder itself is not under
    // itself, since something must be left of the file's path.
    auto [inFolder, inFile] = std::ranges::mismatch(folder, file);
    return inFolder == folder.end() && inFile != file.end();
}

Failure InFile(const std::filesystem::path& file, std::string_view fault) {
    return Failure{fmt::format("{}: {}", Content::Name(file), fault)};
}

/// Builds specs that may name a base among themselves, each after its base, refusing a circle.
template <class Written, class Built, class BuildOne>
std::optional<Failure> BuildInOrder(std::vector<FileSpec<Written>>& reads,
                                    std::map<std::string, std::unique_ptr<Built>, std::less<>>& built,
                                    std::string_view kind, const BuildOne& buildOne) {
    // Holds pointers into `reads`, which must not grow or be reordered while this runs.
    std::map<std::string, const FileSpec<Written>*, std::less<>> byName;
    for (const auto& read : reads) byName[read.name] = &read;
    std::set<std::string, std::less<>> visiting;
    // A std::function because the lambda has to call itself to build a base first.
    std::function<std::optional<Failure>(const FileSpec<Written>&)> build =
        [&](const FileSpec<Written>& read) -> std::optional<Failure> {
        // A spec may already have been built as the base of an earlier one, so the outer loop can
        // meet it again and must not build it twice.
        if (built.contains(read.name)) return std::nullopt;
        const Built* base = nullptr;
        if (read.written.base) {
            auto found = byName.find(*read.written.base);
            if (found == byName.end())
                return InFile(read.file, fmt::format("base: no {} \"{}\"", kind, *read.written.base));
            // Meeting a name whose base is still being built means a circle. With A on B and B on
            // A, building A enters A, then B, then comes back to A and stops here. Names are never
            // taken out of `visiting`, which does no harm: a finished spec has already returned at
            // the check of `built`.
            if (visiting.contains(read.name))
                return InFile(read.file,
                              fmt::format("base: \"{}\" leads back to \"{}\"", *read.written.base, read.name));
            visiting.insert(read.name);
            // Passed on unchanged, since the failure already names the file in which it arose.
            if (auto failure = build(*found->second)) return failure;
            // This entry must exist, because the call above either built it or returned a failure.
            // The pointer stays good while more are added, as each object has its own allocation.
            base = built.at(*read.written.base).get();
        }
        Result<Built> made = buildOne(read, base);
        if (!made) return InFile(read.file, made.error);
        built.emplace(read.name, std::make_unique<Built>(std::move(*made)));
        return std::nullopt;
    };
    for (const auto& read : reads)
        if (auto failure = build(read)) return failure;
    return std::nullopt;
}

} // namespace

Result<AnimationLibrary> AnimationLibrary::Load(const std::filesystem::path& content) {
    AnimationLibrary library;
    const std::filesystem::path controllerFolder = std::filesystem::path(CLIPS) / CONTROLLERS;

    std::vector<FileSpec<FigureSpec>> figures;
    for (const auto& file : Content::JsonFiles(content, FIGURES)) {
        Result<FigureSpec> written = Content::ReadJson<FigureSpec>(content, file);
        if (!written) return Failure{std::move(written.error)};
        figures.push_back({.file = file, .name = NameUnder(file, FIGURES), .written = std::move(*written)});
    }
    if (auto failure = BuildInOrder(figures, library._figures, "figure",
                                    [](const FileSpec<FigureSpec>& read, const FigureModel* base) {
                                        return FigureModel::Build(read.name, read.written, base);
                                    }))
        return std::move(*failure);

    std::vector<FileSpec<ControllerSpec>> controllers;
    for (const auto& file : Content::JsonFiles(content, CLIPS)) {
        // Controllers lie inside the clips folder, so the same listing brings both; without this
        // test a controller would be read as a ClipSpec.
        if (IsUnder(file, controllerFolder)) {
            Result<ControllerSpec> written = Content::ReadJson<ControllerSpec>(content, file);
            if (!written) return Failure{std::move(written.error)};
            controllers.push_back(
                {.file = file, .name = NameUnder(file, controllerFolder), .written = std::move(*written)});
            continue;
        }
        Result<ClipSpec> written = Content::ReadJson<ClipSpec>(content, file);
        if (!written) return Failure{std::move(written.error)};
        const std::string name = NameUnder(file, CLIPS);
        // The part before the first slash: "humanoid/run" gives "humanoid". A clip lying directly
        // in the clips folder has no slash, so `skeleton` equals the whole name and is refused
        // below.
        const std::string skeleton = name.substr(0, name.find('/'));
        const FigureModel* figure = library.FindFigure(skeleton);
        if (skeleton == name || !figure)
            return InFile(file, fmt::format("a clip lies in clips/FIGURE/, and there is no figure \"{}\"",
                                            skeleton == name ? std::string() : skeleton));
        Result<Clip> clip = Clip::Build(name, *written, figure);
        if (!clip) return InFile(file, clip.error);
        // Each clip has its own allocation, so the pointers that controller states keep to it stay
        // valid when the library is moved to the caller.
        library._clips.emplace(name, std::make_unique<Clip>(std::move(*clip)));
    }

    auto findClip = [&library](std::string_view clip) { return library.FindClip(clip); };
    // Runs after the loop over the files, when every clip is present; a state could otherwise miss
    // a clip that is merely listed later.
    if (auto failure = BuildInOrder(controllers, library._controllers, "controller",
                                    [&](const FileSpec<ControllerSpec>& read, const AnimatorController* base) {
                                        return AnimatorController::Build(read.name, read.written, findClip, base);
                                    }))
        return std::move(*failure);

    // A controller knows nothing of the figures that use it, so whether its clips fit is checked
    // here, once for each figure that names one.
    for (const auto& read : figures) {
        const FigureModel& figure = *library.FindFigure(read.name);
        if (figure.controller.empty()) continue;
        const AnimatorController* controller = library.FindController(figure.controller);
        if (!controller) return InFile(read.file, fmt::format("controller: no controller \"{}\"", figure.controller));
        for (const AnimatorState& state : controller->States()) {
            // A state may have no clip, and then there is nothing to fit.
            if (!state.clip) continue;
            const std::string& clip = state.clip->Name();
            const std::string skeleton = clip.substr(0, clip.find('/'));
            // A clip of "humanoid" may be played by a figure that descends from "humanoid"; on an
            // unrelated figure its joints would not belong.
            if (!figure.DescendsFrom(skeleton))
                return InFile(read.file,
                              fmt::format("controller: \"{}\" plays clip \"{}\" in state \"{}\", which moves "
                                          "\"{}\", and \"{}\" is not built on it",
                                          controller->Name(), clip, state.name, skeleton, figure.name));
        }
    }
    return library;
}

const FigureModel* AnimationLibrary::FindFigure(std::string_view name) const {
    // The maps compare with std::less<>, so a string_view is looked up without making a string.
    // The object found belongs to the library and lives no longer than it does.
    auto found = _figures.find(name);
    return found == _figures.end() ? nullptr : found->second.get();
}

const Clip* AnimationLibrary::FindClip(std::string_view name) const {
    auto found = _clips.find(name);
    return found == _clips.end() ? nullptr : found->second.get();
}

const AnimatorController* AnimationLibrary::FindController(std::string_view name) const {
    auto found = _controllers.find(name);
    return found == _controllers.end() ? nullptr : found->second.get();
}

} // namespace ostras
