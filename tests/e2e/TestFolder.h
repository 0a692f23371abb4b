#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ropeshot::test {

// A scratch folder of the running test's own, empty when made and removed with its contents when the test
// ends: "<temp>/<kind>-<process id>-<test name>". The process id is in the name because other checkouts on
// the machine run the same tests at the same time, and ctest runs each test in a process of its own.
class TestFolder {
public:
    explicit TestFolder(std::string_view kind);
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// `folder` made an asset folder that links to every entry of `assets` (--level takes only files of the asset
// folder), with the test level `level` copied in as test-levels/<its name>. Returns the copy's path inside it.
std::filesystem::path AssetsWithTestLevel(const std::filesystem::path& folder, const std::filesystem::path& assets,
                                          const std::filesystem::path& level);

// The whole file as text; empty when it cannot be read.
std::string Slurp(const std::filesystem::path& file);

}  // namespace ropeshot::test
