#pragma once

#include <filesystem>

namespace engine {

// Where the platform keeps a user's files when no override (--data-dir) is set: the XDG base directories on
// the desktop (UserFolders.cpp), the folder the page keeps in IndexedDB in the browser (UserFolders.web.cpp).
struct UserFolders {
    static std::filesystem::path Data();
    static std::filesystem::path Config();
    static std::filesystem::path State();
};

}  // namespace engine
