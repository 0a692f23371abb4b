/*
 * Plays lists of timed drags against a level in a headless game run and boils each run down to an
 * Outcome. RunTrial writes the drags to a script file, steps a Runner until the result is settled
 * or time is up, and has OutcomeOfReport read the events the run logged. RunTrials shares many
 * such runs among forked child processes, which hand their results back as text files in the
 * scratch directory. The helpers that inspect hostages, ropes and projectiles look at the level
 * currently in play, so RunTrial has to call them before it shuts the run down.
 */
#include "tools/LevelTrial.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/Runner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/base/Constants.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/gameplay/Hostage.h"
#include "game/gameplay/Rope.h"
#include "game/gameplay/RopeCollisionHandler.h"

namespace ropeshot::tools {
namespace {

// Game seconds per step. RunTrial also waits two of these after the last release before judging a
// throw: a release at 1.5 is judged from 1.54 on.
constexpr float kFrame = 1.0f / 50;

nlohmann::json Point(glm::vec2 p) {
    return nlohmann::json::array({Round3(static_cast<double>(p.x)), Round3(static_cast<double>(p.y))});
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::trunc);
    out << text;
}

// Null while no manager or level exists, as in the first frames of a run; the callers then report
// nothing found.
const engine::GameObject* LiveLevel() {
    const game::LevelManager* levels = game::LevelManager::Instance();
    const game::Level* level = levels ? levels->CurrentLevelContainer() : nullptr;
    return level ? &level->gameObject() : nullptr;
}

// Hostages whose every rope is cut and that are still in play (a saved one loses its Hostage at once).
int FreedHostages() {
    const engine::GameObject* level = LiveLevel();
    if (!level) return 0;
    int freed = 0;
    for (const game::Hostage* hostage : level->GetComponentsInChildren<game::Hostage>()) {
        if (hostage->UsedRopes().empty() && !hostage->Damaged()) ++freed;
    }
    return freed;
}

int StrandedHostages() {
    const engine::GameObject* level = LiveLevel();
    if (!level) return 0;
    int stranded = 0;
    for (const game::Hostage* hostage : level->GetComponentsInChildren<game::Hostage>()) {
        if (hostage->Stranded()) ++stranded;
    }
    return stranded;
}

// The layer alone decides, so a body moved to another layer would no longer count as a projectile.
bool IsProjectile(const engine::Rigidbody* body) {
    return body->gameObject().Layer() == game::Constants::GameConst::LAYER_AMMUNATION_ID;
}

bool ProjectileInFlight() {
    const engine::GameObject* level = LiveLevel();
    if (!level) return false;
    for (const engine::Rigidbody* body : level->GetComponentsInChildren<engine::Rigidbody>()) {
        if (IsProjectile(body)) return true;
    }
    return false;
}

// The distance on the aiming plane between the nearest projectile and the nearest link of a whole rope.
double NearestProjectileToRope() {
    // kFar stands for no measurement: no level, no projectile, or no whole rope with a link to
    // measure against.
    const engine::GameObject* level = LiveLevel();
    if (!level) return Outcome::kFar;
    std::vector<glm::vec2> projectiles;
    for (const engine::Rigidbody* body : level->GetComponentsInChildren<engine::Rigidbody>()) {
        if (IsProjectile(body)) projectiles.emplace_back(body->gameObject().transform().Position());
    }
    double nearest = Outcome::kFar;
    if (projectiles.empty()) return nearest;
    for (const game::Rope* rope : level->GetComponentsInChildren<game::Rope>()) {
        if (rope->IsTorn()) continue;
        for (const auto& link : rope->RopeCollisionHandlers()) {
            if (!link) continue;
            const glm::vec2 at(link->transform().Position());
            for (const glm::vec2 p : projectiles) {
                nearest = std::min(nearest, static_cast<double>(glm::length(p - at)));
            }
        }
    }
    return nearest;
}

// Names both a worker's directory and, with ".txt" added, its result file, so parent and child
// must both build it here.
std::string WorkerName(int worker) {
    std::string name = "w";
    name += std::to_string(worker);
    return name;
}

}  // namespace

// Three decimals: 1.23456 becomes 1235 / 1000 = 1.235.
double Round3(double v) { return std::round(v * 1000.0) / 1000.0; }

// A win outweighs saves, and a save is worth ten cuts: two saves and three cuts give 230, a win
// with one save and one cut 10110. A spoiled trial gets -1, below the 0 of one that did nothing.
// Towards a loss the roles swap: a win is spoiled, and a loss with two cuts gives 10020.
int Outcome::Score(bool towardsLoss) const {
    if (towardsLoss) return failed || won ? -1 : (lost ? 10000 : 0) + cuts * 10;
    if (failed || lost) return -1;
    return (won ? 10000 : 0) + saves * 100 + cuts * 10;
}

nlohmann::json ScriptJson(const std::vector<Shot>& shots) {
    nlohmann::json events = nlohmann::json::array();
    for (const Shot& s : shots) {
        events.push_back(
            {{"t", s.t}, {"drag", {{"from", Point(s.from)}, {"to", Point(s.to)}, {"hold", s.hold}}}});
    }
    return {{"events", events}};
}

// The same values as ScriptJson, with positions rounded and times left as they are, but laid out
// with one event per line.
std::string ScriptText(const std::vector<Shot>& shots) {
    const auto number = [](double v) { return nlohmann::json(v).dump(); };
    const auto point = [&](glm::vec2 p) {
        std::string text = "[";
        text += number(Round3(static_cast<double>(p.x)));
        text += ", ";
        text += number(Round3(static_cast<double>(p.y)));
        return text + "]";
    };
    std::string text = "{\"events\": [\n";
    for (size_t i = 0; i < shots.size(); ++i) {
        const Shot& s = shots[i];
        // The comma goes only between events, since JSON allows none after the last.
        text += "  {\"t\": " + number(s.t) + ", \"drag\": {\"from\": " + point(s.from) + ", \"to\": " + point(s.to) +
                ", \"hold\": " + number(s.hold) + "}}" + (i + 1 < shots.size() ? ",\n" : "\n");
    }
    return text + "]}\n";
}

Outcome OutcomeOfReport(const nlohmann::json& report, size_t shots) {
    Outcome o;
    int medium = 0;
    for (const auto& e : report.value("events", nlohmann::json::array())) {
        if (auto state = e.find("state"); state != e.end() && state->is_string()) {
            if (*state == "Complete") o.won = true;
            if (*state == "Losing") o.lost = true;
        }
        if (auto haptic = e.find("haptic"); haptic != e.end() && haptic->is_string()) {
            if (*haptic == "light_impact") ++o.cuts;
            if (*haptic == "medium_impact") ++medium;
        }
    }
    // One medium impact per shot is taken off and the rest count as saves: three impacts with two
    // shots make one save. The floor at 0 covers a run that logged fewer impacts than the script
    // has shots.
    o.saves = std::max(0, medium - static_cast<int>(shots));
    o.seconds = report.value("sim_seconds", 0.0);
    return o;
}

Outcome RunTrial(const TrialSetup& setup, const std::vector<Shot>& shots, int cutsBefore,
                 const std::string& workerName) {
    const auto dir = setup.scratch / workerName;
    std::error_code ec;
    // Whatever an earlier trial of this worker stored is cleared, so each trial starts from the
    // same state.
    std::filesystem::remove_all(dir / "data", ec);
    std::filesystem::create_directories(dir, ec);
    const auto scriptFile = dir / "script.json";
    WriteFile(scriptFile, ScriptJson(shots).dump());

    // Takes the last element as the last throw, so shots must be in time order.
    const double lastEnd = shots.empty() ? 0.0 : shots.back().End();
    RunOptions options;
    options.headless = true;
    options.dataDir = dir / "data";
    options.seed = setup.seed;
    options.level = setup.level;
    options.script = scriptFile;
    options.seconds = lastEnd + setup.settle;

    Outcome outcome;
    {
        // Declared before the runner so that it is destroyed after it and still captures what the
        // runner logs on its way out.
        engine::LogCapture quiet;
        Runner runner(options);
        if (!runner.Init()) {
            outcome.failed = true;
            return outcome;
        }
        // A negative cutsBefore switches the quiet check off by marking it as already done.
        bool checkedQuiet = cutsBefore < 0;
        int stranded = 0;
        double nearest = Outcome::kFar;
        while (!runner.Finished()) {
            runner.Frame(kFrame);
            if (setup.measureNearest && runner.Clock() > lastEnd) nearest = std::min(nearest, NearestProjectileToRope());
            const game::GameManager* manager = game::GameManager::Instance();
            const game::GameState state = manager ? manager->CurrentGameState() : game::GameState::Main;
            if (state == game::GameState::Complete || state == game::GameState::Losing) {
                // Counted at the moment of the decision, while the level is still there; a run
                // that ends in another way keeps 0.
                stranded = StrandedHostages();
                break;
            }
            // A frame after the release the projectile exists; from then on a throw that neither flies nor
            // freed anyone has done all it will.
            if (setup.judgeThrow && runner.Clock() >= lastEnd + 2.0 * static_cast<double>(kFrame) && !ProjectileInFlight() &&
                FreedHostages() == 0) {
                break;
            }
            // Made once, quietAfter seconds after the last release. With cutsBefore 2, a run still
            // at two cuts stops here, while one at three plays on.
            if (!checkedQuiet && runner.Clock() >= lastEnd + setup.quietAfter) {
                checkedQuiet = true;
                if (OutcomeOfReport(runner.Report(), shots.size()).cuts <= cutsBefore) break;
            }
        }
        // Must come before Shutdown, as it needs the live level.
        const int freed = setup.judgeThrow ? FreedHostages() : 0;
        const int code = runner.Shutdown();
        // Replaces the whole Outcome, so the fields the report does not carry are filled in
        // afterwards.
        outcome = OutcomeOfReport(runner.Report(), shots.size());
        outcome.failed = code != 0;
        outcome.freed = freed;
        outcome.stranded = stranded;
        outcome.nearest = nearest;
    }
    return outcome;
}

// Result i belongs to candidate i. cutsBefore is either empty, which turns the quiet check off, or
// holds one entry per candidate. Result files are named by worker only, so two calls running at
// once need different scratch directories.
std::vector<Outcome> RunTrials(const TrialSetup& setup, const std::vector<std::vector<Shot>>& candidates,
                               const std::vector<int>& cutsBefore, int workers) {
    const size_t count = candidates.size();
    std::vector<Outcome> outcomes(count);
    // No more workers than candidates, but at least one, which also keeps the stride below from
    // being zero.
    workers = std::max(1, std::min(workers, static_cast<int>(count)));
    std::vector<pid_t> children;
    for (int w = 0; w < workers; ++w) {
        std::error_code ec;
        std::filesystem::create_directories(setup.scratch, ec);
        // A result file left by an earlier call would otherwise be read as this call's if its
        // worker died before writing.
        std::filesystem::remove(setup.scratch / (WorkerName(w) + ".txt"), ec);
    }
    for (int w = 0; w < workers; ++w) {
        const pid_t pid = fork();
        // Workers already started keep their stride, so the shares of those not started stay
        // unplayed.
        if (pid < 0) break;
        if (pid > 0) {
            children.push_back(pid);
            continue;
        }
        // The child: every workers-th candidate, one result line each, then out without the parent's exit work.
        const std::string name = WorkerName(w);
        std::ostringstream lines;
        // With three workers, worker 1 plays candidates 1, 4, 7 and so on.
        for (size_t i = static_cast<size_t>(w); i < count; i += static_cast<size_t>(workers)) {
            const Outcome o = RunTrial(setup, candidates[i], cutsBefore.empty() ? -1 : cutsBefore[i], name);
            // The field order must match the read loop in the parent.
            lines << i << ' ' << o.won << ' ' << o.lost << ' ' << o.failed << ' ' << o.cuts << ' ' << o.saves << ' '
                  << o.seconds << ' '
                  << o.freed << ' ' << o.stranded << ' ' << o.nearest << '\n';
        }
        // Written in one go after the last trial, so a child that dies midway loses its whole
        // share.
        WriteFile(setup.scratch / (name + ".txt"), lines.str());
        _exit(0);
    }
    // Waiting for all children first means no result file is read while it is still being written.
    for (const pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
    }
    std::vector<bool> seen(count, false);
    // Children were started in worker order, so the index here is also the worker number.
    for (size_t w = 0; w < children.size(); ++w) {
        std::ifstream in(setup.scratch / (WorkerName(static_cast<int>(w)) + ".txt"));
        size_t i = 0;
        Outcome o;
        while (in >> i >> o.won >> o.lost >> o.failed >> o.cuts >> o.saves >> o.seconds >> o.freed >> o.stranded >> o.nearest) {
            if (i < count) {
                outcomes[i] = o;
                seen[i] = true;
            }
        }
    }
    // A worker that died (or never started) leaves its candidates failed rather than silently unplayed.
    for (size_t i = 0; i < count; ++i) {
        if (!seen[i]) outcomes[i].failed = true;
    }
    return outcomes;
}

}  // namespace ropeshot::tools
