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

std::string FirstError(const engine::LogCapture& log) {
    for (const engine::LogLine& line : log.Lines()) {
        if (line.level == engine::LogLevel::Error) return line.text;
    }
    return "the run did not start";
}

std::string Verdict(const Outcome& o) {
    if (o.failed) return "the run failed";
    if (o.lost) return "a hostage was lost";
    return "the level was still undecided after " + std::to_string(static_cast<int>(std::lround(o.seconds))) + " s";
}

}  // namespace

std::vector<Shot> ReadScript(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw LevelError(file.string() + ": cannot read the script");
    std::vector<Shot> shots;
    try {
        const auto script = nlohmann::json::parse(in);
        for (const auto& e : script.at("events")) {
            const auto& d = e.at("drag");
            shots.push_back({e.at("t").get<double>(),
                             {d.at("from").at(0).get<float>(), d.at("from").at(1).get<float>()},
                             {d.at("to").at(0).get<float>(), d.at("to").at(1).get<float>()},
                             d.at("hold").get<double>()});
        }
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

LevelRow MeasureRow(TrialSetup setup, const std::filesystem::path& script, const std::vector<Shot>& grid, int workers) {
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
    for (size_t i = 0; i < outcomes.size(); ++i) {
        const Outcome& o = outcomes[i];
        if (o.failed) throw LevelError(row.level + ": a single throw of the grid could not be played");
        if (o.Stuck()) row.stuckThrows.push_back(grid[i]);
        if (o.won && !o.lost) ++row.gridWins;
        if (o.lost) ++row.gridLosses;
    }
    return row;
}

std::string TableMarkdown(const std::vector<LevelRow>& rows, const std::string& gridText) {
    std::string text =
        "# Levels\n\n"
        "Written by `scripts/levels-table.sh`; do not edit by hand. One row per level in the game's order (`levels` "
        "in `assets/scenes/game.json`). For each level: the shares of " + gridText +
        " that win it and that lose a hostage as the only throw, the soft-locks among them (throws that free a "
        "hostage and leave the level neither won nor lost at the end of the settle time; there must be none), the "
        "throws of its committed winning script (`tests/e2e/levels/`) and the game seconds that script plays, and "
        "what the level builds (ropes, rope links, rigid bodies with the links included). T marks a tutorial, K a "
        "key.\n\n"
        "| # | Level | | Single drags that win | that lose | Soft-locks | Script throws | Script seconds | Ropes | "
        "Rope links | Bodies |\n"
        "|---:|---|---|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    int position = 0;
    for (const LevelRow& r : rows) {
        const std::string marks = std::string(r.size.tutorial ? "T" : "") + (r.size.keys > 0 ? "K" : "");
        char line[512];
        std::snprintf(line, sizeof line, "| %d | %s | %s | %d (%.1f %%) | %d (%.1f %%) | %d | %d | %.1f | %d | %d | %d |\n",
                      ++position, r.level.c_str(), marks.c_str(), r.gridWins, 100.0 * r.WinShare(), r.gridLosses,
                      100.0 * r.LossShare(), static_cast<int>(r.stuckThrows.size()), r.scriptShots, r.scriptSeconds, r.size.ropes, r.size.links,
                      r.size.bodies);
        text += line;
    }
    return text;
}

}  // namespace ropeshot::tools
