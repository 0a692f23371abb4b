#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "TestFolder.h"

namespace ropeshot {
namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

Picture Read(const std::filesystem::path& file) {
    Picture p;
    int channels = 0;
    unsigned char* pixels = stbi_load(file.string().c_str(), &p.width, &p.height, &channels, 3);
    if (pixels) p.rgb.assign(pixels, pixels + static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 3);
    stbi_image_free(pixels);
    return p;
}

// The mean difference of two pictures of one size over rows [from, to) of the picture, 0 to 255.
double MeanDifference(const Picture& a, const Picture& b, int from, int to) {
    double sum = 0;
    size_t count = 0;
    for (int y = from; y < to; ++y) {
        for (int x = 0; x < a.width * 3; ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(a.width) * 3 + static_cast<size_t>(x);
            sum += std::abs(static_cast<int>(a.rgb[i]) - static_cast<int>(b.rgb[i]));
            ++count;
        }
    }
    return count ? sum / static_cast<double>(count) : 0.0;
}

class WindowedBootTest : public testing::Test {
protected:
    void SetUp() override {
        if (std::string(ROPESHOT_XVFB_RUN).empty()) GTEST_SKIP() << "xvfb-run is not installed";
    }
    // A fresh install's picture `at` seconds into a windowed run of a 1080 x 1920 screen.
    Picture ShotAt(const std::string& name, double at) {
        const auto data = dir_ / name;
        const auto png = dir_ / (name + ".png");
        // Leak checking is off for the game in a window: Mesa's driver and libdbus keep a few allocations for
        // the life of the process.
        const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + std::string(ROPESHOT_XVFB_RUN) + " -a -n 170 -s '-screen 0 1080x1920x24' '" +
                                    ROPESHOT_EXECUTABLE + "' --fullscreen --seed 2 --data-dir '" + data.string() +
                                    "' --screenshot '" + png.string() + "' --at " + std::to_string(at) +
                                    " --seconds " + std::to_string(at + 0.2) + " >'" + (dir_ / (name + ".txt")).string() +
                                    "' 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        return Read(png);
    }
    const test::TestFolder folder_{"e2e-windowed-boot"};
    const std::filesystem::path& dir_ = folder_.Path();
};

// The first frames of a run draw the scene before its objects have started: every screen stacked on the
// complete screen's dim, then a level without skins or ropes. The first picture the window shows is the
// start screen as it stands a second later (the top half: the tutorial's hand moves below it).
TEST_F(WindowedBootTest, TheFirstPictureIsTheFinishedStartScreen) {
    const Picture first = ShotAt("first", 0.0);
    const Picture later = ShotAt("later", 1.0);
    ASSERT_EQ(first.width, 1080);
    ASSERT_EQ(first.height, 1920);
    ASSERT_EQ(later.width, first.width);
    ASSERT_EQ(later.height, first.height);
    EXPECT_LT(MeanDifference(first, later, 0, first.height / 2), 2.0);
}

}  // namespace
}  // namespace ropeshot
