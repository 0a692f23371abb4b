/*
 * Builds scratch folders for tests, fills one with links to the assets plus one copied level, and
 * reads files back as text.
 */
#include "TestFolder.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace ropeshot::test {

TestFolder::TestFolder(std::string_view kind) {
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    // A parameterized test's name holds a slash, as in EndsAsTheTableSays/DropsIntoTheLanding,
    // which would otherwise nest a second folder.
    std::replace(name.begin(), name.end(), '/', '-');
    path_ = std::filesystem::path(testing::TempDir()) / fmt::format("{}-{}-{}", kind, getpid(), name);
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TestFolder::~TestFolder() {
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing out of the destructor. Links
    // are removed without following them, so linked assets stay.
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path AssetsWithTestLevel(const std::filesystem::path& folder, const std::filesystem::path& assets,
                                          const std::filesystem::path& level) {
    std::filesystem::create_directories(folder / "test-levels");
    for (const auto& entry : std::filesystem::directory_iterator(assets)) {
        // A relative target would resolve against the link's own folder, hence the absolute path.
        std::filesystem::create_directory_symlink(std::filesystem::absolute(entry.path()),
                                                  folder / entry.path().filename());
    }
    const auto copy = std::filesystem::path("test-levels") / level.filename();
    std::filesystem::copy_file(level, folder / copy);
    return copy;
}

std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace ropeshot::test
