// ropeshot_solve: finds drags that win a level and writes them as an input script.
//
//   ropeshot_solve --level levels/level-03.json --out tests/e2e/levels/level-03.script.json
//
// With --table it measures each level given (its committed script in --scripts, named after the level, the aim
// window of each of its throws, and every single drag of the --angles/--lengths grid) and writes the difficulty
// table:
//
//   cd assets && ropeshot_solve --table ../docs/levels.md --scripts ../tests/e2e/levels --level levels/*.json
//
// With --sweep it plays every single drag of a grid over each level given instead and reports the throws
// after which a freed hostage was neither saved nor lost within --settle seconds (soft-locks):
//
//   ropeshot_solve --sweep --settle 10 --level $(cd assets && ls levels/*.json)
//
// Each trial is a fresh headless install playing the level (--level) with a script of drags. The search
// (tools/LevelSearch.h) goes throw by throw: a coarse grid of launch directions and drag lengths, finer
// grids around the trials that came closest, and further throws after the few that freed a hostage or cut a
// rope without losing one; later first presses and other gaps between throws are tried when the first
// ones do not do it. It stops at --max-trials. The winning script is played once more before it is written.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <numbers>
#include <numeric>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "tools/LevelSearch.h"
#include "tools/LevelTable.h"
#include "tools/LevelTrial.h"

namespace {

using ropeshot::tools::Outcome;
using ropeshot::tools::Shot;

using ropeshot::tools::SearchOptions;

using ropeshot::tools::Round3;

Shot MakeShot(const SearchOptions& o, double t, double angleDegrees, double length) {
    return ropeshot::tools::DragShot(o.from, o.hold, t, angleDegrees, length);
}

struct Candidate {
    std::vector<Shot> shots;
    double angle = 0;   // of the last shot
    double length = 0;  // of the last shot
    Outcome outcome;
};

struct Search {
    ropeshot::tools::TrialSetup setup;
    SearchOptions options;

    void Play(std::vector<Candidate>& batch) {
        std::vector<std::vector<Shot>> shots;
        for (const Candidate& c : batch) shots.push_back(c.shots);
        const auto outcomes =
            ropeshot::tools::RunTrials(setup, shots, std::vector<int>(batch.size(), 0), options.workers);
        for (size_t i = 0; i < batch.size(); ++i) batch[i].outcome = outcomes[i];
    }
};

// "1,1.5,2" or ranges "from:to:step" (both ends included), mixed: "1:3:0.2,3.5".
std::vector<double> ParseList(const std::string& text) {
    std::vector<double> values;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        std::vector<double> range;
        std::stringstream parts(item);
        std::string part;
        while (std::getline(parts, part, ':')) range.push_back(std::stod(part));
        if (range.size() == 1) {
            values.push_back(range[0]);
        } else if (range.size() == 3 && range[2] > 0 && range[1] >= range[0]) {
            const int steps = static_cast<int>(std::floor((range[1] - range[0]) / range[2] + 1e-6));
            for (int i = 0; i <= steps; ++i) values.push_back(Round3(range[0] + i * range[2]));
        } else {
            throw std::invalid_argument(item + " is neither a number nor from:to:step");
        }
    }
    return values;
}

// Every single drag of the grid on each level; a throw that frees a hostage must end the level within
// `settle` seconds of its release. Returns the exit code: 1 when any throw soft-locks a level.
int Sweep(Search& search, const std::vector<std::string>& levels, const std::vector<double>& angles, double at,
          bool listAll) {
    const SearchOptions& o = search.options;
    search.setup.judgeThrow = true;
    bool anyStuck = false;
    for (const std::string& level : levels) {
        search.setup.level = level;
        std::vector<Candidate> throws;
        for (const double angle : angles) {
            for (const double length : o.lengths) {
                Candidate c;
                c.shots.push_back(MakeShot(o, at, angle, length));
                c.angle = angle;
                c.length = length;
                throws.push_back(std::move(c));
            }
        }
        search.Play(throws);
        int won = 0, lost = 0, stranded = 0, waiting = 0, failed = 0;
        std::vector<const Candidate*> stuck;
        for (const Candidate& c : throws) {
            const Outcome& r = c.outcome;
            const char* verdict = "waiting";
            if (r.failed) ++failed, verdict = "failed";
            else if (r.Stuck()) stuck.push_back(&c), verdict = "stuck";
            else if (r.won && !r.lost) ++won, verdict = "won";
            else if (r.lost) ++lost, stranded += r.stranded > 0, verdict = r.stranded > 0 ? "lost, stranded" : "lost";
            else ++waiting;
            if (listAll) {
                std::cout << "  angle " << c.angle << ", length " << c.length << ": " << verdict << " after "
                          << r.seconds << " s, " << r.cuts << " cuts" << std::endl;
            }
        }
        std::cout << level << ": " << throws.size() << " throws: " << won << " won, " << lost << " lost (" << stranded
                  << " of them stranded), " << waiting << " left the level waiting for another throw, " << stuck.size()
                  << " stuck, " << failed << " failed" << std::endl;
        for (const Candidate* c : stuck) {
            const Shot& s = c->shots.front();
            std::cout << "  stuck: angle " << c->angle << ", length " << c->length << ", " << c->outcome.freed
                      << " freed hostage(s) in play after " << c->outcome.seconds << " s: "
                      << ropeshot::tools::ScriptJson({s})["events"][0].dump() << std::endl;
        }
        anyStuck = anyStuck || !stuck.empty() || failed > 0;
    }
    return anyStuck ? 1 : 0;
}

// The difficulty table of `levels` written to `tableFile`, and every figure of it to `rowsFile`; the first level
// that cannot be measured stops it with a message naming the file and what went wrong (exit code 1), and leaves
// both as they were. With `only` just those levels are measured and the others keep their rows of `rowsFile`.
// A level with soft-locks is written into the table, its soft-locking throws are printed, and the exit code is 1.
int Table(Search& search, const std::vector<std::string>& levels, const std::vector<std::string>& only,
          const std::vector<double>& angles, double at, const std::filesystem::path& scripts,
          const std::filesystem::path& tableFile, const std::filesystem::path& rowsFile, const std::string& gridText) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<Shot> grid;
    for (const double angle : angles) {
        for (const double length : search.options.lengths) grid.push_back(MakeShot(search.options, at, angle, length));
    }
    std::map<std::string, ropeshot::tools::LevelRow> kept;
    if (!only.empty()) {
        try {
            kept = ropeshot::tools::ReadRows(rowsFile, gridText);
        } catch (const ropeshot::tools::LevelError& e) {
            std::cerr << e.what() << std::endl;
            return 1;
        }
    }
    std::vector<ropeshot::tools::LevelRow> rows;
    bool softLocks = false;
    int measured = 0;
    for (const std::string& level : levels) {
        const auto keptRow = kept.find(level);
        const bool measure = only.empty() || std::find(only.begin(), only.end(), level) != only.end();
        if (!measure && keptRow != kept.end()) {
            rows.push_back(keptRow->second);
        } else {
            if (!measure) std::cout << level << ": no row kept, measured" << std::endl;
            search.setup.level = level;
            const auto script = scripts / (std::filesystem::path(level).stem().string() + ".script.json");
            try {
                rows.push_back(ropeshot::tools::MeasureRow(search.setup, script, grid, search.options.workers));
            } catch (const ropeshot::tools::LevelError& e) {
                std::cerr << e.what() << std::endl;
                return 1;
            }
            ++measured;
            const auto& r = rows.back();
            std::cout << level << ": " << r.gridWins << " of " << r.grid << " single drags win, " << r.gridLosses
                      << " lose, " << r.stuckThrows.size() << " soft-lock(s), script of " << r.scriptShots
                      << " throw(s), " << r.AimBits() << " aim bits, " << r.size.links << " rope links, "
                      << r.size.bodies << " bodies" << std::endl;
        }
        for (const auto& shots : rows.back().stuckThrows) {
            std::cerr << level << ": soft-lock: " << ropeshot::tools::ScriptJson(shots).dump() << std::endl;
        }
        softLocks = softLocks || !rows.back().stuckThrows.empty();
    }
    std::ofstream file(tableFile, std::ios::trunc);
    file << ropeshot::tools::TableMarkdown(rows, gridText);
    std::ofstream rowsOut(rowsFile, std::ios::trunc);
    rowsOut << ropeshot::tools::RowsJson(rows, gridText).dump(1) << "\n";
    if (!file || !rowsOut) {
        std::cerr << (file ? rowsFile : tableFile).string() << ": cannot write the table\n";
        return 1;
    }
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << measured << " of " << rows.size() << " levels measured in " << static_cast<int>(std::lround(seconds))
              << " s with " << search.options.workers << " worker(s)" << std::endl;
    return softLocks ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Finds drags that win a Ropeshot level and writes them as an input script"};
    Search search;
    SearchOptions& o = search.options;
    std::vector<std::string> levels;
    std::string table, rowsFile, scripts = "../tests/e2e/levels";
    std::vector<std::string> only;
    std::string out, verify, from = "0,0", starts = "1,2,3,1.5,2.5", gaps = "1.5,0.5,3", lengths = "1,1.5,2,2.5,3";
    std::string angles = "0:356:4";
    bool sweep = false, listAll = false;
    std::vector<double> sweepAngles;
    std::string scratch = "/tmp/ropeshot-solve-" + std::to_string(getpid());
    app.add_option("--level", levels, "Level template, as ropeshot --level takes it (several with --sweep)")
        ->required();
    app.add_option("--out", out, "Where the winning script is written");
    app.add_option("--verify", verify, "Only play this script and print its outcome");
    app.add_option("--from", from, "Press point of every drag on the aiming plane, x,y");
    app.add_option("--starts", starts, "Game seconds of the first press, tried in turn (--sweep and --table: the "
                                       "first)");
    app.add_option("--gaps", gaps, "Seconds between a release and the next press, tried in turn");
    app.add_option("--hold", o.hold, "Seconds each drag is held");
    app.add_option("--shots", o.maxShots, "Most shots to try");
    app.add_option("--angle-step", o.angleStep, "Degrees between launch directions of the coarse grid");
    app.add_option("--angle-from", o.angleFrom, "First launch direction of the coarse grid (degrees, 0 = right)");
    app.add_option("--angle-to", o.angleTo, "Last launch direction of the coarse grid (degrees, 90 = up)");
    app.add_option("--refine", o.refineRounds, "Rounds of finer throws around the closest of each grid");
    app.add_option("--max-trials", o.maxTrials, "The bound: trials played before the search gives up");
    app.add_option("--lengths", lengths, "Drag lengths of the coarse grid (at most 3 units count); a:b:step is a range");
    app.add_flag("--sweep", sweep, "Play every single drag of the grid (--angles, --lengths) and report soft-locks");
    app.add_option("--table", table, "Measure each level (script, single-drag grid, size) and write the table here");
    app.add_option("--rows", rowsFile, "With --table: where every figure of the table is kept (default: the table's "
                                       "name with .json)");
    app.add_option("--only", only, "With --table: measure only these levels, the others keep their rows of --rows");
    app.add_option("--scripts", scripts, "With --table: folder of the winning scripts, <level name>.script.json");
    app.add_option("--angles", angles, "With --sweep or --table: launch directions in degrees, a list or from:to:step");
    app.add_flag("--list", listAll, "With --sweep: print the verdict of every throw");
    app.add_option("--beam", o.keep, "Throws that made progress kept after each grid, as prefixes of the next");
    app.add_option("--seed", search.setup.seed, "Seed of every trial");
    app.add_option("--settle", search.setup.settle, "Game seconds after the last release before giving up");
    app.add_option("--workers", o.workers, "Trial processes side by side")->default_val(
        std::max(1, static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)) - 2));
    app.add_flag("--lose", o.lose, "Look for drags that lose a hostage instead (for tests of the losing path)");
    app.add_option("--scratch", scratch, "Folder for the trials' data");
    CLI11_PARSE(app, argc, argv);

    try {
        const auto xy = ParseList(from);
        if (xy.size() != 2) throw std::invalid_argument("--from takes x,y");
        o.from = {static_cast<float>(xy[0]), static_cast<float>(xy[1])};
        o.starts = ParseList(starts);
        o.gaps = ParseList(gaps);
        o.lengths = ParseList(lengths);
        sweepAngles = ParseList(angles);
    } catch (const std::exception& e) {
        std::cerr << "bad list: " << e.what() << "\n";
        return 2;
    }
    search.setup.scratch = scratch;
    if (!table.empty()) {
        const std::string gridText = std::to_string(sweepAngles.size() * o.lengths.size()) +
                                     " single drags (launch directions " + angles + " degrees, drag lengths " +
                                     lengths + ", pressed at " + nlohmann::json(o.starts.front()).dump() + " s and held " +
                                     nlohmann::json(o.hold).dump() + " s, settle " +
                                     nlohmann::json(search.setup.settle).dump() + " s)";
        if (rowsFile.empty()) rowsFile = std::filesystem::path(table).replace_extension(".json").string();
        const int code =
            Table(search, levels, only, sweepAngles, o.starts.front(), scripts, table, rowsFile, gridText);
        std::filesystem::remove_all(scratch);
        return code;
    }
    if (sweep) {
        const int code = Sweep(search, levels, sweepAngles, o.starts.front(), listAll);
        std::filesystem::remove_all(scratch);
        return code;
    }
    if (levels.size() != 1 && !sweep) {
        std::cerr << "--level: one level to solve or verify (several only with --sweep)\n";
        return 2;
    }
    const std::string level = levels.front();
    search.setup.level = level;

    if (!verify.empty()) {
        std::vector<Shot> shots;
        try {
            shots = ropeshot::tools::ReadScript(verify);
        } catch (const ropeshot::tools::LevelError& e) {
            std::cerr << e.what() << "\n";
            return 1;
        }
        const Outcome r = ropeshot::tools::RunTrial(search.setup, shots);
        std::cout << (r.won ? "won" : r.lost ? "lost" : r.failed ? "failed" : "undecided") << ", " << r.cuts
                  << " cuts, " << r.saves << " saved, " << r.seconds << " s\n";
        std::filesystem::remove_all(scratch);
        return r.won ? 0 : 1;
    }

    const auto began = std::chrono::steady_clock::now();
    ropeshot::tools::SearchResult solved;
    try {
        solved = ropeshot::tools::LevelSearch(search.setup, o).Run(&std::cout);
    } catch (const ropeshot::tools::LevelError& e) {
        std::cerr << e.what() << "\n";
        std::filesystem::remove_all(scratch);
        return 1;
    }
    std::filesystem::remove_all(scratch);
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const std::string took = " trials in " + std::to_string(static_cast<int>(std::lround(seconds))) + " s with " +
                             std::to_string(o.workers) + " worker(s)";
    if (!solved.shots) {
        std::cerr << level << ": no winning script found in " << solved.trials << took << " (at most "
                  << o.maxShots << " throws)\n";
        return 1;
    }
    if (!solved.outcome.Reached(o.lose)) {
        std::cerr << level << ": the script found did not do it again (the level does not repeat): "
                  << ropeshot::tools::ScriptJson(*solved.shots).dump() << "\n";
        return 1;
    }
    const std::string text = ropeshot::tools::ScriptText(*solved.shots);
    if (out.empty()) {
        std::cout << text;
    } else {
        std::ofstream file(out, std::ios::trunc);
        file << text;
        if (!file) {
            std::cerr << out << ": cannot write the script\n";
            return 1;
        }
    }
    std::cout << level << (o.lose ? ": lost with " : ": won with ") << solved.shots->size() << " throw(s) after "
              << solved.trials << took << ", " << solved.outcome.seconds << " s of play\n";
    return 0;
}
