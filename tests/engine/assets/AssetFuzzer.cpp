// libFuzzer entry point (built with clang only; see CMakeLists.txt). An input is one file of the fixture set
// in tests/data/assets/fuzz: its first line names the file ("templates/pair.json"), the rest is its text;
// the other files stay as they are, so references into and out of the damaged file are exercised.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/assets/LoadHarness.h"
#include "engine/assets/TestTypes.h"
#include "engine/core/Log.h"

namespace {

const std::vector<asset_test::FixtureFile>& Fixtures() {
    static const std::vector<asset_test::FixtureFile> fixtures = asset_test::ReadFuzzFixtures();
    return fixtures;
}

const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = [] {
        const std::filesystem::path shm = "/dev/shm";
        std::error_code ec;
        const auto base = std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
        return base / ("ropeshot-asset-fuzz-" + std::to_string(getpid()));
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    asset_test::RegisterTestTypes();
    engine::Log::SetEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t newline = input.find('\n');
    const std::string_view name = input.substr(0, newline);
    const std::string_view text = newline == std::string_view::npos ? std::string_view{} : input.substr(newline + 1);

    const auto& fixtures = Fixtures();
    size_t victim = name.size() % fixtures.size();
    for (size_t i = 0; i < fixtures.size(); ++i) {
        if (fixtures[i].path == name) victim = i;
    }
    std::filesystem::remove_all(ScratchDir());
    for (size_t i = 0; i < fixtures.size(); ++i) {
        const std::filesystem::path file = ScratchDir() / fixtures[i].path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        if (i == victim) out << text;
        else out << fixtures[i].text;
    }
    const std::vector<std::string> broken = asset_test::LoadEverything(ScratchDir(), false);
    for (const std::string& problem : broken) std::fprintf(stderr, "broken promise: %s\n", problem.c_str());
    if (!broken.empty()) std::abort();
    engine::Log::ClearLines();
    return 0;
}
