/*
 * Resolves folders at each call, so a changed override takes effect at the next one. The data
 * override and the asset override are independent: setting or clearing the first leaves AssetDir
 * as it was.
 */
#include "engine/core/Paths.h"

#include <cstdlib>
#include <optional>

#include "engine/core/AssetFolder.h"
#include "engine/core/UserFolders.h"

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

}  // namespace

std::filesystem::path Paths::DataDir() { return Override() ? *Override() : UserFolders::Data(); }
std::filesystem::path Paths::ConfigDir() { return Override() ? *Override() : UserFolders::Config(); }
std::filesystem::path Paths::StateDir() { return Override() ? *Override() : UserFolders::State(); }
// Even an empty path counts as set here; only ClearOverride brings the user folders back.
void Paths::SetOverride(const std::filesystem::path& dir) { Override() = dir; }
void Paths::ClearOverride() { Override().reset(); }

std::filesystem::path Paths::AssetDir() {
    if (AssetOverride()) return *AssetOverride();
    // The search result is not kept here, so each call without an override searches again.
    return AssetFolder::Find(AssetFolder::ForThisProgram()).folder;
}

void Paths::SetAssetDir(const std::filesystem::path& dir) { AssetOverride() = dir; }

}  // namespace engine
