#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ropeshot {

enum class WindowMode { Default, Fullscreen, Windowed };

// Everything the command line can ask of one run. See README.md ("Automation") for the meaning of each.
struct RunOptions {
    bool headless = false;
    std::optional<std::filesystem::path> dataDir;
    std::optional<uint64_t> seed;
    int fps = 50;
    // --fps was given: a run in a window (or a page) steps fixed frames of 1/fps s too, so a script there
    // repeats exactly however long drawing takes.
    bool fixedFrames = false;
    std::optional<std::filesystem::path> level;
    std::optional<std::filesystem::path> script;
    std::optional<double> seconds;
    std::optional<std::filesystem::path> report;
    // Write what the run is given to this file, as a script that replays the run.
    std::optional<std::filesystem::path> record;
    std::optional<std::filesystem::path> screenshot;
    // Game seconds at which the screenshot is taken; without it, at the end of the run.
    std::optional<double> screenshotAt;
    bool checkAssets = false;
    WindowMode windowMode = WindowMode::Default;
};

// The command line read: either options to run with, or an exit code with the text to print (help and
// version on standard output, a bad flag's message on standard error).
struct CommandLine {
    RunOptions options;
    std::optional<int> exitCode;
    std::string out;
    std::string err;
};

inline constexpr int kExitBadFlags = 2;

CommandLine ParseCommandLine(int argc, const char* const* argv);
// The same, with the arguments after the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// "ropeshot <version>"
std::string VersionText();

}  // namespace ropeshot
