/*
 * Takes an exclusive flock without waiting and ties it to the object's life: moving hands the
 * descriptor on, and closing it ends the lock.
 */
#include "server/store/FolderLock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

namespace ostras::server {

Result<FolderLock> FolderLock::Take(const std::filesystem::path& file, std::string_view holder) {
    // O_CLOEXEC keeps a program started by this process from inheriting the descriptor, which
    // would hold the lock on after the server ends.
    int descriptor = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) return Failure{fmt::format("cannot open {}: {}", file.string(), std::strerror(errno))};
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may overwrite errno.
        int why = errno;
        close(descriptor);
        if (why == EWOULDBLOCK)
            return Failure{fmt::format("another {} is already using {}", holder, file.parent_path().string())};
        return Failure{fmt::format("cannot lock {}: {}", file.string(), std::strerror(why))};
    }
    return FolderLock(descriptor);
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (_descriptor >= 0) close(_descriptor);
        _descriptor = std::exchange(other._descriptor, -1);
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (_descriptor >= 0) close(_descriptor);
}

} // namespace ostras::server
