/*
 * Flushes a path through a read-only descriptor, which a folder allows too.
 */
#include "engine/store/FileSync.h"

#include <fcntl.h>
#include <unistd.h>

namespace engine {

bool FileSync::Sync(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool FileSync::SyncFolderOf(const std::filesystem::path& file) {
    // A bare name like "a.db" has an empty parent, which open would reject.
    return Sync(file.has_parent_path() ? file.parent_path() : std::filesystem::path("."));
}

}  // namespace engine
