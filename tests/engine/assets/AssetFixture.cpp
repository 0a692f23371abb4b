/*
 * Gives a test a scratch folder on disk and a fresh engine world whose asset database reads from
 * it. SetUp builds both and TearDown drops them, while Write fills the folder in between.
 */
#include "engine/assets/AssetFixture.h"

#include <fstream>

#include <unistd.h>

namespace asset_test {

void AssetFixture::SetUp() {
    RegisterTestTypes();
    AwakeLog().clear();
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A parameterised test's name holds a slash, which would split the folder name in two:
    // "Loads/SceneFirst" becomes "Loads_SceneFirst".
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    dir_ = std::filesystem::temp_directory_path() / ("ropeshot-assets-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    capture_ = std::make_unique<engine::LogCapture>();
    world_ = std::make_unique<engine::World>();
    world_->MakeCurrent();
    Assets().SetAssetDir(dir_);
}

void AssetFixture::TearDown() {
    // The world goes first, so whatever its destruction logs is still captured.
    world_.reset();
    capture_.reset();
    // With an error code, failed cleanup does not throw.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void AssetFixture::Write(std::string_view relativePath, std::string_view text) {
    const std::filesystem::path file = dir_ / relativePath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::vector<std::string> AssetFixture::RootNames() const {
    std::vector<std::string> names;
    for (const engine::GameObject* go : world_->RootObjects()) names.push_back(go->Name());
    return names;
}

}  // namespace asset_test
