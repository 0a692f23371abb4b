#include "tools/LevelTable.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/Runner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/gameplay/Rope.h"
#include "game/meta/Key.h"
#include "game/ui/TutorialViewer.h"

namespace ropeshot::tools {
namespace {

nlohmann::json ShotsJson(const std::vector<Shot>& shots) { return ScriptJson(shots)["events"]; }

std::vector<Shot> ShotsOf(const nlohmann::json& events) {
    std::vector<Shot> shots;
    for (const auto& e : events) {
        const auto& d = e.at("drag");
        shots.push_back({e.at("t").get<double>(),
                         {d.at("from").at(0).get<float>(), d.at("from").at(1).get<float>()},
                         {d.at("to").at(0).get<float>(), d.at("to").at(1).get<float>()},
                         d.at("hold").get<double>()});
    }
    return shots;
}

std::string FirstError(const engine::LogCapture& log) {
    for (const engine::LogLine& line : log.Lines()) {
        if (line.level == engine::LogLevel::Error) return line.text;
    }
    return "the run did not start";
}

// The ranges of the table's grid: launch directions 0 to 180 degrees, drag lengths 0.5 to 3 units.
constexpr double kDirections = 180.0;
constexpr double kLengths = 2.5;

double Bits(const AimWindow& w) { return std::log2(kDirections / w.degrees) + std::log2(kLengths / w.length); }

// Of winning single drags, the one with the most others near it (5 degrees, 0.3 units): the middle of the widest
// patch of wins, or near it.
Shot DensestWin(const std::vector<Shot>& wins) {
    size_t best = 0;
    int bestNear = -1;
    for (size_t i = 0; i < wins.size(); ++i) {
        int near = 0;
        for (const Shot& other : wins) {
            if (std::abs(LaunchDegrees(other) - LaunchDegrees(wins[i])) <= 5.0 &&
                std::abs(DragLength(other) - DragLength(wins[i])) <= 0.3) {
                ++near;
            }
        }
        if (near > bestNear) {
            best = i;
            bestNear = near;
        }
    }
    return wins[best];
}

std::string Verdict(const Outcome& o) {
    if (o.failed) return "the run failed";
    if (o.lost) return "a hostage was lost";
    return "the level was still undecided after " + std::to_string(static_cast<int>(std::lround(o.seconds))) + " s";
}

}  // namespace

double LevelRow::AimBits() const {
    double bits = 0;
    for (const AimWindow& w : aims) bits += Bits(w);
    return bits;
}

const AimWindow* LevelRow::NarrowestAim() const {
    const AimWindow* narrowest = nullptr;
    for (const AimWindow& w : aims) {
        if (!narrowest || Bits(w) > Bits(*narrowest)) narrowest = &w;
    }
    return narrowest;
}

std::vector<Shot> ReadScript(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw LevelError(file.string() + ": cannot read the script");
    std::vector<Shot> shots;
    try {
        shots = ShotsOf(nlohmann::json::parse(in).at("events"));
    } catch (const nlohmann::json::exception& e) {
        throw LevelError(file.string() + ": " + e.what());
    }
    return shots;
}

LevelSize MeasureLevel(const TrialSetup& setup) {
    RunOptions options;
    options.headless = true;
    const auto dataDir = setup.scratch / "measure" / "data";
    options.dataDir = dataDir;
    options.seed = setup.seed;
    options.level = setup.level;
    options.seconds = 5.0;
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    std::filesystem::create_directories(dataDir, ec);

    LevelSize size;
    engine::LogCapture log;
    Runner runner(options);
    if (!runner.Init()) throw LevelError(setup.level.string() + ": cannot be built: " + FirstError(log));
    // The level is built a few frames into the run, once the game scene has started.
    const game::Level* level = nullptr;
    while (!level && !runner.Finished()) {
        runner.Frame(1.0f / 50);
        const game::LevelManager* levels = game::LevelManager::Instance();
        level = levels ? levels->CurrentLevelContainer() : nullptr;
    }
    if (!level) {
        runner.Shutdown();
        throw LevelError(setup.level.string() + ": cannot be built: no level in play after " +
                         std::to_string(static_cast<int>(options.seconds.value_or(0))) + " s");
    }
    for (const game::Rope* rope : level->gameObject().GetComponentsInChildren<game::Rope>()) {
        ++size.ropes;
        size.links += static_cast<int>(rope->RopeCollisionHandlers().size());
    }
    size.bodies = static_cast<int>(level->gameObject().GetComponentsInChildren<engine::Rigidbody>().size());
    // A key or a tutorial may be switched off by what the player has already done: count them all.
    size.keys = static_cast<int>(level->gameObject().GetComponentsInChildren<game::Key>(true).size());
    size.tutorial = !level->gameObject().GetComponentsInChildren<game::TutorialViewer>(true).empty();
    runner.Shutdown();
    return size;
}

LevelRow MeasureRow(TrialSetup setup, const std::filesystem::path& script, const std::vector<Shot>& grid, int workers,
                    const AimOffsets& offsets) {
    LevelRow row;
    row.level = setup.level.string();
    row.size = MeasureLevel(setup);

    const std::vector<Shot> shots = ReadScript(script);
    setup.judgeThrow = false;
    const Outcome played = RunTrial(setup, shots);
    if (!played.won || played.lost) {
        throw LevelError(row.level + ": the script " + script.string() + " no longer wins: " + Verdict(played));
    }
    row.scriptShots = static_cast<int>(shots.size());
    row.scriptSeconds = played.seconds;

    setup.judgeThrow = true;
    std::vector<std::vector<Shot>> throws;
    for (const Shot& s : grid) throws.push_back({s});
    const auto outcomes = RunTrials(setup, throws, {}, workers);
    row.grid = static_cast<int>(outcomes.size());
    std::vector<Shot> wins;
    for (size_t i = 0; i < outcomes.size(); ++i) {
        const Outcome& o = outcomes[i];
        if (o.failed) throw LevelError(row.level + ": a single throw of the grid could not be played");
        if (o.Stuck()) row.stuckThrows.push_back({grid[i]});
        if (o.won && !o.lost) wins.push_back(grid[i]);
        if (o.lost) ++row.gridLosses;
    }
    row.gridWins = static_cast<int>(wins.size());

    // The script's own aims may sit on the edge of what wins; a level won by one throw is also measured around
    // the winning drag of the grid with the most winning neighbours, and each throw keeps its wider window.
    std::vector<std::vector<Shot>> centres{shots};
    if (shots.size() == 1 && !wins.empty()) {
        const Shot densest = DensestWin(wins);
        if (densest.to != shots[0].to || densest.from != shots[0].from) centres.push_back({densest});
    }
    for (const auto& centre : centres) {
        AimWindows aims = MeasureAimWindows(setup, centre, offsets, workers);
        if (aims.failed > 0) throw LevelError(row.level + ": a throw aimed off a winning one could not be played");
        for (auto& stuck : aims.stuck) row.stuckThrows.push_back(std::move(stuck));
        if (row.aims.empty()) {
            row.aims = aims.throws;
            continue;
        }
        for (size_t i = 0; i < row.aims.size(); ++i) {
            if (Bits(aims.throws[i]) < Bits(row.aims[i])) row.aims[i] = aims.throws[i];
        }
    }
    return row;
}

nlohmann::json RowsJson(const std::vector<LevelRow>& rows, const std::string& gridText) {
    nlohmann::json out = {{"grid", gridText}, {"levels", nlohmann::json::array()}};
    for (const LevelRow& r : rows) {
        nlohmann::json aims = nlohmann::json::array();
        for (const AimWindow& w : r.aims) aims.push_back({{"degrees", w.degrees}, {"length", w.length}, {"open", w.open}});
        nlohmann::json stuck = nlohmann::json::array();
        for (const auto& shots : r.stuckThrows) stuck.push_back(ShotsJson(shots));
        out["levels"].push_back({{"level", r.level},
                                 {"grid", r.grid},
                                 {"gridWins", r.gridWins},
                                 {"gridLosses", r.gridLosses},
                                 {"scriptShots", r.scriptShots},
                                 {"scriptSeconds", r.scriptSeconds},
                                 {"ropes", r.size.ropes},
                                 {"links", r.size.links},
                                 {"bodies", r.size.bodies},
                                 {"keys", r.size.keys},
                                 {"tutorial", r.size.tutorial},
                                 {"aims", aims},
                                 {"stuck", stuck}});
    }
    return out;
}

std::map<std::string, LevelRow> ReadRows(const std::filesystem::path& file, const std::string& gridText) {
    std::ifstream in(file);
    if (!in) throw LevelError(file.string() + ": cannot read the measured rows");
    std::map<std::string, LevelRow> rows;
    try {
        const auto json = nlohmann::json::parse(in);
        if (json.at("grid").get<std::string>() != gridText) {
            throw LevelError(file.string() + ": measured on another grid (" + json.at("grid").get<std::string>() + ")");
        }
        for (const auto& j : json.at("levels")) {
            LevelRow r;
            r.level = j.at("level").get<std::string>();
            r.grid = j.at("grid").get<int>();
            r.gridWins = j.at("gridWins").get<int>();
            r.gridLosses = j.at("gridLosses").get<int>();
            r.scriptShots = j.at("scriptShots").get<int>();
            r.scriptSeconds = j.at("scriptSeconds").get<double>();
            r.size = {j.at("ropes").get<int>(), j.at("links").get<int>(), j.at("bodies").get<int>(),
                      j.at("keys").get<int>(), j.at("tutorial").get<bool>()};
            for (const auto& w : j.at("aims")) {
                r.aims.push_back({w.at("degrees").get<double>(), w.at("length").get<double>(), w.at("open").get<bool>()});
            }
            for (const auto& shots : j.at("stuck")) r.stuckThrows.push_back(ShotsOf(shots));
            rows[r.level] = std::move(r);
        }
    } catch (const nlohmann::json::exception& e) {
        throw LevelError(file.string() + ": " + e.what());
    }
    return rows;
}

std::string TableMarkdown(const std::vector<LevelRow>& rows, const std::string& gridText) {
    std::string text =
        "# Levels\n\n"
        "Written by `scripts/levels-table.sh`; do not edit by hand. One row per level in the game's order (`levels` "
        "in `assets/scenes/game.json`). For each level: the shares of " + gridText +
        " that win it and that lose a hostage as the only throw; the throws of its committed winning script "
        "(`tests/e2e/levels/`) and the game seconds that script plays; the aim window of the script's narrowest "
        "throw (the span of launch directions at its drag length, and of drag lengths in its direction, around its "
        "own aim that still win with the script's other throws as they are; + where the span reaches the end of "
        "the offsets tried, 20 degrees or 1.5 units a side) and the level's aim bits (for each throw the halvings "
        "from 180 degrees down to its direction window and from 2.5 units down to its length window, summed: the "
        "higher, the more precisely a player must aim; the difficulty curve); the soft-locks among all these "
        "throws (a throw that frees a hostage and leaves the level neither won nor lost at the end of the settle "
        "time; there must be none); and what the level builds (ropes, rope links, rigid bodies with the links "
        "included). T marks a tutorial, K a key.\n\n"
        "The game's order is `ORDER` in `tools/assetgen/levels.py`, which numbers the level files by it; "
        "`tools/level_curve.py` gives it from this table by one rule: the tutorials first; the peaks (levels of 20 "
        "aim bits and more: two or three precise throws) rising among themselves, the first at place 7 and each at "
        "least four places after the one before, and each followed by an easier level, a rest; the other levels "
        "climbing by aim bits, the easiest first; the levels with a key on every third place, the only places "
        "where a key shows, so a key stays with its level.\n\n"
        "| # | Level | | Single drags that win | that lose | Script throws | Script seconds | Narrowest aim | "
        "Aim bits | Soft-locks | Ropes | Rope links | Bodies |\n"
        "|---:|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    int position = 0;
    for (const LevelRow& r : rows) {
        const std::string marks = std::string(r.size.tutorial ? "T" : "") + (r.size.keys > 0 ? "K" : "");
        char aim[64] = "-";
        if (const AimWindow* w = r.NarrowestAim()) {
            std::snprintf(aim, sizeof aim, "%.2f deg x %.2f%s", w->degrees, w->length, w->open ? " +" : "");
        }
        char line[512];
        std::snprintf(line, sizeof line,
                      "| %d | %s | %s | %d (%.1f %%) | %d (%.1f %%) | %d | %.1f | %s | %.1f | %d | %d | %d | %d |\n",
                      ++position, r.level.c_str(), marks.c_str(), r.gridWins, 100.0 * r.WinShare(), r.gridLosses,
                      100.0 * r.LossShare(), r.scriptShots, r.scriptSeconds, aim, r.AimBits(),
                      static_cast<int>(r.stuckThrows.size()), r.size.ropes, r.size.links, r.size.bodies);
        text += line;
    }
    return text;
}

}  // namespace ropeshot::tools
