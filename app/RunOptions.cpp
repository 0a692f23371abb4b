#include "app/RunOptions.h"

#include <sstream>

#include <CLI/CLI.hpp>

namespace ropeshot {
namespace {

// CLI11's own number checks print the whole range of a double; this one says what is wanted.
CLI::Validator Seconds(bool zeroAllowed) {
    return CLI::Validator(
        [zeroAllowed](const std::string& v) -> std::string {
            double s = 0;
            if (!CLI::detail::lexical_cast(v, s) || s < 0 || (s == 0 && !zeroAllowed)) {
                return zeroAllowed ? "expected seconds from 0 up" : "expected a number of seconds above 0";
            }
            return {};
        },
        "", "seconds");
}

}  // namespace

std::string VersionText() { return std::string("ropeshot ") + ROPESHOT_VERSION; }

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine result;
    RunOptions& o = result.options;

    CLI::App app{"Ropeshot: cut the ropes, save the hostages.", "ropeshot"};
    app.set_version_flag("--version", VersionText(), "Print the version and exit");

    std::string dataDir, level, script, report, screenshot;
    uint64_t seedValue = 0;
    double seconds = 0, at = 0;
    bool fullscreen = false, windowed = false;

    auto* headless = app.add_flag("--headless", o.headless,
                                  "No window, no drawing, no sound; time advances 1/fps s per frame");
    app.add_option("--data-dir", dataDir, "Keep save data, settings and logs in DIR")->type_name("DIR");
    auto* seed = app.add_option("--seed", seedValue, "Seed the random source, so a run repeats exactly")
                     ->type_name("N")
                     ->check(CLI::Validator(
                         [](const std::string& v) {
                             return v.find('-') == std::string::npos ? std::string()
                                                                     : "expected a whole number from 0 up";
                         },
                         "", "unsigned"));
    app.add_option("--fps", o.fps, "Frames per game second of a headless run (default 50)")
        ->type_name("N")
        ->check(CLI::Range(1, 1000).description(""));
    app.add_option("--level", level, "Play this level template instead of the level list")
        ->type_name("FILE")
        ->check(CLI::Validator(CLI::ExistingFile).description(""));
    app.add_option("--script", script, "Play this timed input script (JSON)")
        ->type_name("FILE")
        ->check(CLI::Validator(CLI::ExistingFile).description(""));
    auto* secondsOpt = app.add_option("--seconds", seconds, "Stop after S seconds of game time")
                           ->type_name("S")
                           ->check(Seconds(false));
    app.add_option("--report", report, "Write a JSON report of the run to FILE at exit")->type_name("FILE");
    auto* screenshotOpt =
        app.add_option("--screenshot", screenshot, "Save a picture of the window to FILE (PNG)")
            ->type_name("FILE")
            ->excludes(headless);
    app.add_option("--at", at, "Game seconds at which --screenshot is taken (default: at exit)")
        ->type_name("S")
        ->check(Seconds(true))
        ->needs(screenshotOpt);
    app.add_flag("--check-assets", o.checkAssets, "Check every scene, template and level file, then exit");
    auto* fullscreenOpt = app.add_flag("--fullscreen", fullscreen, "Start in full screen")->excludes(headless);
    app.add_flag("--windowed", windowed, "Start in a window")->excludes(headless)->excludes(fullscreenOpt);

    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        std::ostringstream out, err;
        const int code = app.exit(e, out, err);
        result.out = out.str();
        result.err = err.str();
        result.exitCode = code == static_cast<int>(CLI::ExitCodes::Success) ? 0 : kExitBadFlags;
        return result;
    }

    if (!dataDir.empty()) o.dataDir = dataDir;
    if (seed->count() > 0) o.seed = seedValue;
    if (!level.empty()) o.level = level;
    if (!script.empty()) o.script = script;
    if (secondsOpt->count() > 0) o.seconds = seconds;
    if (!report.empty()) o.report = report;
    if (screenshotOpt->count() > 0) o.screenshot = screenshot;
    if (app.count("--at") > 0) o.screenshotAt = at;
    if (fullscreen) o.windowMode = WindowMode::Fullscreen;
    if (windowed) o.windowMode = WindowMode::Windowed;
    return result;
}

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return ParseCommandLine(args);
}

}  // namespace ropeshot
