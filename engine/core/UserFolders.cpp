/*
 * Works out the per-user data, config and state folders from the environment on each call, without
 * creating them.
 */
#include "engine/core/UserFolders.h"

#include <cstdlib>

namespace engine {
namespace {

// An unset, empty or relative variable is passed over: with HOME=/home/u and no XDG_DATA_HOME,
// Data() is /home/u/.local/share/ropeshot.
std::filesystem::path Xdg(const char* variable, const char* fallbackUnderHome) {
    if (const char* v = std::getenv(variable); v && *v && std::filesystem::path(v).is_absolute()) {
        return std::filesystem::path(v) / "ropeshot";
    }
    const char* home = std::getenv("HOME");
    std::filesystem::path base = home && *home ? std::filesystem::path(home) : std::filesystem::temp_directory_path();
    return base / fallbackUnderHome / "ropeshot";
}

}  // namespace

std::filesystem::path UserFolders::Data() { return Xdg("XDG_DATA_HOME", ".local/share"); }
std::filesystem::path UserFolders::Config() { return Xdg("XDG_CONFIG_HOME", ".config"); }
std::filesystem::path UserFolders::State() { return Xdg("XDG_STATE_HOME", ".local/state"); }

}  // namespace engine
