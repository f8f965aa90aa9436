#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/ContentJson.h"
#include "base/Json.h"
#include "base/Result.h"

/// The designer data under content/: where it is, and how a file of it is read. The programs live in
/// build/<preset>/bin and find the content in ../share/content beside them, so that the game starts the same from
/// any working directory. A file that cannot be read, does not fit its record or has a key the record lacks fails
/// with its path under content/ and the fault, "figures/goblin.json: parts.club.size: expected a list of 3 numbers,
/// got a string", and that line is what start-up stops with.
namespace ostras {

class Content {
public:
    /// share/content beside the folder of the running program.
    static const std::filesystem::path& Root();

    /// The .json files below `folder` of `root` and its sub-folders, as paths relative to `root`, in name order;
    /// none when the folder is missing.
    static std::vector<std::filesystem::path> JsonFiles(const std::filesystem::path& root,
                                                        const std::filesystem::path& folder);

    /// The text of `relative` under `root`.
    static Result<std::string> ReadText(const std::filesystem::path& root, const std::filesystem::path& relative);

    /// A record read strictly from the JSON file `relative` under `root`, as json::ReadContent reads it.
    template <class T>
    static Result<T> ReadJson(const std::filesystem::path& root, const std::filesystem::path& relative) {
        Result<std::string> text = ReadText(root, relative);
        if (!text) return Failure{std::move(text.error)};
        Result<T> record = json::ReadContent<T>(*text);
        if (!record) return Failure{Name(relative) + ": " + record.error};
        return record;
    }

    /// Every .json file below `folder` of `root` (as JsonFiles finds them) read as a `T` whose `id` is the file's
    /// name without its extension; fails on the first that cannot be read or that `problem` (a fault or none)
    /// refuses, with the file's name and the fault.
    template <class T, class Check>
    static Result<std::vector<std::pair<std::filesystem::path, T>>> ReadEach(const std::filesystem::path& root,
                                                                             const std::filesystem::path& folder,
                                                                             Check problem) {
        std::vector<std::pair<std::filesystem::path, T>> read;
        for (const std::filesystem::path& file : JsonFiles(root, folder)) {
            Result<T> record = ReadJson<T>(root, file);
            if (!record) return Failure{std::move(record.error)};
            record->id = file.stem().string();
            if (auto fault = problem(*record)) return Failure{Name(file) + ": " + *fault};
            read.emplace_back(file, std::move(*record));
        }
        return read;
    }

    /// How a file is named in messages: its path under content/, with forward slashes.
    static std::string Name(const std::filesystem::path& relative) { return relative.generic_string(); }
};

} // namespace ostras
