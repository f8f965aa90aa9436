#pragma once

#include <filesystem>
#include <string_view>
#include <utility>

#include "base/Result.h"

namespace ostras::server {

/// Holds a lock file in the data folder for as long as it lives, so that a second server on the same folder hears
/// of the first and stops before it touches anything. The lock is the system's (flock), so it ends with the
/// process however the process ends; a lock file left behind by a killed server locks nothing. The game holds one
/// on its own data folder the same way.
class FolderLock {
public:
    /// `holder` is what takes the lock, for the refusal: "another server is already using FOLDER".
    static Result<FolderLock> Take(const std::filesystem::path& file, std::string_view holder = "server");

    FolderLock(FolderLock&& other) noexcept : _descriptor(std::exchange(other._descriptor, -1)) {}
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

private:
    explicit FolderLock(int descriptor) : _descriptor(descriptor) {}

    int _descriptor = -1;
};

} // namespace ostras::server
