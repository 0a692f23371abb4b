#pragma once

#include <filesystem>

namespace engine {

// Puts a file's bytes, or a folder's list of names, on permanent storage before returning: the two steps of
// replacing a file durably (write a copy, Sync it, rename it over, SyncFolderOf the file).
class FileSync {
public:
    static bool Sync(const std::filesystem::path& path);
    static bool SyncFolderOf(const std::filesystem::path& file);
};

}  // namespace engine
