#include "engine/core/Paths.h"

#include <cstdlib>
#include <optional>

#include "engine/core/AssetFolder.h"

namespace engine {
namespace {

std::optional<std::filesystem::path>& Override() {
    static std::optional<std::filesystem::path> dir;
    return dir;
}

std::optional<std::filesystem::path>& AssetOverride() {
    static std::optional<std::filesystem::path> dir;
    return dir;
}

std::filesystem::path Xdg(const char* variable, const char* fallbackUnderHome) {
    if (Override()) return *Override();
    if (const char* v = std::getenv(variable); v && *v && std::filesystem::path(v).is_absolute()) {
        return std::filesystem::path(v) / "ropeshot";
    }
    const char* home = std::getenv("HOME");
    std::filesystem::path base = home && *home ? std::filesystem::path(home) : std::filesystem::temp_directory_path();
    return base / fallbackUnderHome / "ropeshot";
}

}  // namespace

std::filesystem::path Paths::DataDir() { return Xdg("XDG_DATA_HOME", ".local/share"); }
std::filesystem::path Paths::ConfigDir() { return Xdg("XDG_CONFIG_HOME", ".config"); }
std::filesystem::path Paths::StateDir() { return Xdg("XDG_STATE_HOME", ".local/state"); }
void Paths::SetOverride(const std::filesystem::path& dir) { Override() = dir; }
void Paths::ClearOverride() { Override().reset(); }

std::filesystem::path Paths::AssetDir() {
    if (AssetOverride()) return *AssetOverride();
    return AssetFolder::Find(AssetFolder::ForThisProgram()).folder;
}

void Paths::SetAssetDir(const std::filesystem::path& dir) { AssetOverride() = dir; }

}  // namespace engine
