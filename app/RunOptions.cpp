/*
 * Reads the command line into RunOptions with CLI11. Numeric flags are taken as text, checked by
 * validators built on WholeNumber and SecondsValue, and converted by the same two functions once
 * the parse has succeeded, so a value that passed the check cannot fail the conversion. Help,
 * version and bad flags leave the parse as exceptions and come back as an exit code with text; the
 * caller has to look at exitCode before it uses the options.
 */
#include "app/RunOptions.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

namespace ropeshot {
namespace {

// CLI11 reads numbers loosely: hexadecimal, a sign, "nan", and values past the type's range clamped to its
// end. A flag takes decimal digits only, and a value it cannot hold is a bad flag.
std::optional<uint64_t> WholeNumber(std::string_view text, uint64_t max) {
    // An empty text is refused here, as all_of would accept it.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // With a max of 1000, "1001" parses but is refused by the last test; "18446744073709551616" is
    // one past the 64-bit range and is refused through the error code.
    if (ec != std::errc() || end != text.data() + text.size() || value > max) return std::nullopt;
    return value;
}

// A finite decimal number of seconds; nan and inf would make a run without an end. Read with strtod, as the
// browser build's standard library has no from_chars for floating point; the characters are checked first,
// so hexadecimal, "inf" and "nan" are refused, and the program never leaves the C locale.
std::optional<double> SecondsValue(std::string_view text, bool zeroAllowed) {
    // A leading sign is refused here, since the character set below has to let signs through for
    // exponents such as "1e-3".
    if (text.empty() || !(text[0] == '.' || (text[0] >= '0' && text[0] <= '9'))) return std::nullopt;
    if (text.find_first_not_of("0123456789.eE+-") != std::string_view::npos) return std::nullopt;
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(copy.c_str(), &end);
    // The end test refuses text that strtod reads only in part: "1-2" has allowed characters, but
    // reading stops after the 1. ERANGE refuses "1e999", and can refuse values too small to hold
    // as well.
    if (errno == ERANGE || end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
    if (value < 0 || (value == 0 && !zeroAllowed)) return std::nullopt;
    return value;
}

// CLI11 takes an empty string from a validator as acceptance and other text as the error message.
// The upper bound is tested inside WholeNumber, the lower one here.
CLI::Validator Whole(uint64_t min, uint64_t max) {
    return CLI::Validator(
        [min, max](const std::string& v) -> std::string {
            const auto n = WholeNumber(v, max);
            if (n && *n >= min) return {};
            return fmt::format("expected a whole number from {} to {}, found \"{}\"", min, max, v);
        },
        "", "whole");
}

CLI::Validator Seconds(bool zeroAllowed) {
    return CLI::Validator(
        [zeroAllowed](const std::string& v) -> std::string {
            if (SecondsValue(v, zeroAllowed)) return {};
            return fmt::format("{}, found \"{}\"",
                               zeroAllowed ? "expected seconds from 0 up" : "expected a number of seconds above 0", v);
        },
        "", "seconds");
}

}  // namespace

std::string VersionText() { return std::string("ropeshot ") + ROPESHOT_VERSION; }

// Declares the flags, parses, and then copies what was given into the options. Flags that were not
// given keep the defaults of RunOptions.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine result;
    RunOptions& o = result.options;

    CLI::App app{"Ropeshot: cut the ropes, save the hostages.", "ropeshot"};
    app.set_version_flag("--version", VersionText(), "Print the version and exit");

    // CLI11 keeps references to these variables and fills them during the parse, so they have to
    // outlive it. The numbers are strings to keep CLI11's own number reading out of the way.
    std::string dataDir, level, script, report, record, screenshot, seedText, fpsText, secondsText, atText;
    bool fullscreen = false, windowed = false;
    constexpr uint64_t kMaxFps = 1000;

    auto* headless = app.add_flag("--headless", o.headless,
                                  "No window, no drawing, no sound; time advances 1/fps s per frame");
    app.add_option("--data-dir", dataDir, "Keep save data, settings and logs in DIR")->type_name("DIR");
    auto* seed = app.add_option("--seed", seedText, "Seed the random source, so a run repeats exactly")
                     ->type_name("N")
                     ->check(Whole(0, std::numeric_limits<uint64_t>::max()));
    auto* fps = app.add_option("--fps", fpsText, "Frames per game second of a headless run (default 50)")
                    ->type_name("N")
                    ->check(Whole(1, kMaxFps));
    app.add_option("--level", level, "Play this level template instead of the level list")
        ->type_name("FILE")
        ->check(CLI::Validator(CLI::ExistingFile).description(""));
    app.add_option("--script", script, "Play this timed input script (JSON)")
        ->type_name("FILE")
        ->check(CLI::Validator(CLI::ExistingFile).description(""));
    auto* secondsOpt = app.add_option("--seconds", secondsText, "Stop after S seconds of game time")
                           ->type_name("S")
                           ->check(Seconds(false));
    app.add_option("--report", report, "Write a JSON report of the run to FILE at exit")->type_name("FILE");
    app.add_option("--record", record, "Write what the run is given to FILE, as a script that replays it")
        ->type_name("FILE");
    // The option pointers carry the rules between flags: a screenshot and the window modes exclude
    // --headless, and --at needs --screenshot. A broken rule ends as a parse error like any other
    // bad flag.
    auto* screenshotOpt =
        app.add_option("--screenshot", screenshot, "Save a picture of the window to FILE (PNG)")
            ->type_name("FILE")
            ->excludes(headless);
    app.add_option("--at", atText, "Game seconds at which --screenshot is taken (default: at exit)")
        ->type_name("S")
        ->check(Seconds(true))
        ->needs(screenshotOpt);
    app.add_flag("--check-assets", o.checkAssets, "Check every scene, template and level file, then exit");
    auto* fullscreenOpt = app.add_flag("--fullscreen", fullscreen, "Start in full screen")->excludes(headless);
    app.add_flag("--windowed", windowed, "Start in a window")->excludes(headless)->excludes(fullscreenOpt);

    // The vector form of CLI11's parse takes the arguments last first and consumes them from the
    // back, so it gets a reversed copy.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports help and version as exceptions with a success code. They become exit code
        // 0, and all other CLI11 codes become the single bad-flags code. The two streams catch the
        // text so that the caller decides where it is printed.
        std::ostringstream out, err;
        const int code = app.exit(e, out, err);
        result.out = out.str();
        result.err = err.str();
        result.exitCode = code == static_cast<int>(CLI::ExitCodes::Success) ? 0 : kExitBadFlags;
        return result;
    }

    // An empty text, as in --data-dir "", counts as not given; the same goes for the level,
    // script, report and record files.
    if (!dataDir.empty()) o.dataDir = dataDir;
    // The validators have accepted these, so they convert.
    if (seed->count() > 0) o.seed = WholeNumber(seedText, std::numeric_limits<uint64_t>::max());
    // Giving --fps, even with the default value of 50, also switches on fixed frames; without the
    // flag fps is 50 and fixedFrames stays false.
    if (fps->count() > 0) {
        o.fps = static_cast<int>(*WholeNumber(fpsText, kMaxFps));
        o.fixedFrames = true;
    }
    if (!level.empty()) o.level = level;
    if (!script.empty()) o.script = script;
    if (secondsOpt->count() > 0) o.seconds = SecondsValue(secondsText, false);
    if (!report.empty()) o.report = report;
    if (!record.empty()) o.record = record;
    if (screenshotOpt->count() > 0) o.screenshot = screenshot;
    if (app.count("--at") > 0) o.screenshotAt = SecondsValue(atText, true);
    // The parse has refused --fullscreen together with --windowed, so at most one of these two
    // applies.
    if (fullscreen) o.windowMode = WindowMode::Fullscreen;
    if (windowed) o.windowMode = WindowMode::Windowed;
    return result;
}

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // The first argument is the program name and is left out.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return ParseCommandLine(args);
}

}  // namespace ropeshot
