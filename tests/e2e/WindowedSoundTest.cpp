#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ropeshot {
namespace {

// The game in a window under a virtual X server, heard through SDL's "disk" audio driver, which writes
// what the speakers would get (16-bit stereo at 44.1 kHz) to a file as the run goes.
TEST(WindowedSoundTest, AThrowIsHeard) {
    if (std::string(ROPESHOT_XVFB_RUN).empty()) GTEST_SKIP() << "xvfb-run is not installed";
    const auto dir = std::filesystem::path(testing::TempDir()) / ("e2e-windowed-sound-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    // Music off, so what is heard is the game's sounds alone: nothing before the throw at 1.5 s.
    std::ofstream(dir / "data" / "settings.json") << R"({"sound_volume": 1, "music_volume": 0})";
    std::ofstream(dir / "script.json")
        << R"({"events": [{"t": 1.0, "drag": {"from": [0, 0], "to": [-0.789, -1.618], "hold": 0.5}}]})";
    const auto raw = dir / "heard.raw";
    // Leak checking is off for the game in a window, as for the screenshot tests: Mesa's driver and libdbus
    // keep a few allocations for the life of the process.
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + raw.string() +
                                "' " + ROPESHOT_XVFB_RUN +
                                " -a -n 160 -s '-screen 0 1080x1920x24' '" + ROPESHOT_EXECUTABLE +
                                "' --windowed --seed 1 --seconds 3 --level '" + std::string(ROPESHOT_ASSET_DIR) + "/levels/level-01.json' --data-dir '" +
                                (dir / "data").string() + "' --script '" + (dir / "script.json").string() + "' >'" +
                                (dir / "out.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

    std::ifstream in(raw, std::ios::binary);
    std::vector<int16_t> left;
    int16_t frame[2];
    while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) left.push_back(frame[0]);
    constexpr size_t kRate = 44100;
    ASSERT_GT(left.size(), 2 * kRate) << "the device ran for the whole run";
    // Game time never runs ahead of the device's clock, so the throw is heard at 1.5 s of audio or later.
    size_t firstHeard = left.size();
    int loudest = 0;
    for (size_t i = 0; i < left.size(); ++i) {
        const int level = std::abs(static_cast<int>(left[i]));
        if (level > 300 && firstHeard == left.size()) firstHeard = i;
        loudest = std::max(loudest, level);
    }
    EXPECT_GE(firstHeard, kRate * 14 / 10) << "silent until the throw";
    EXPECT_LT(firstHeard, left.size()) << "the throw is heard";
    EXPECT_GT(loudest, 3000);
}

}  // namespace
}  // namespace ropeshot
