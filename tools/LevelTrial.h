#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json_fwd.hpp>

namespace ropeshot::tools {

// To a thousandth: millimetres are plenty for a drag, and keep the committed scripts readable.
double Round3(double v);

// One drag of an input script: pressed at `from` on the aiming plane at time t, released at `to` after
// `hold` seconds.
struct Shot {
    double t = 0;
    glm::vec2 from{0.0f};
    glm::vec2 to{0.0f};
    double hold = 0.5;

    double End() const { return t + hold; }
};

// How a level is played for one trial: always a fresh install, so every trial of the same shots repeats.
struct TrialSetup {
    std::filesystem::path level;    // as --level takes it
    std::filesystem::path scratch;  // data folders and scripts of the trials go below it
    uint64_t seed = 1;
    // Game seconds played after the last release before a trial that neither won nor lost is given up.
    double settle = 4.0;
    // A trial whose last shot has cut nothing this long after its release is given up early.
    double quietAfter = 2.0;
    // Judging single throws (the sweep): the trial also stops as soon as nothing can happen any more (no
    // projectile in flight and every hostage still on a rope), and counts the freed hostages still in play
    // when it ends undecided.
    bool judgeThrow = false;
    // Also measure how near the projectiles came to a rope that is still whole (Outcome::nearest); a search
    // refines around the throws that came closest.
    bool measureNearest = false;
};

struct Outcome {
    bool won = false;   // a "state": "Complete" event
    bool lost = false;  // a "state": "Losing" event
    bool failed = false;  // the run could not start or the script could not be played
    int cuts = 0;       // rope cuts (light-impact haptics)
    int saves = 0;      // hostages saved (medium-impact haptics beyond one per shot)
    double seconds = 0;  // game time the trial ran
    int freed = 0;      // hostages off every rope and still in play when the trial ended (judgeThrow)
    int stranded = 0;   // of the hostages lost, those lost without a hazard (judgeThrow)
    // The closest a projectile came to a link of a rope not yet torn, in units of the aiming plane
    // (measureNearest; kFar when none flew near one).
    double nearest = kFar;

    static constexpr double kFar = 1e9;

    // A throw that freed a hostage and left the level neither won nor lost: only a restart gets out.
    bool Stuck() const { return !failed && !won && !lost && freed > 0; }

    // Higher is closer to the goal: a win (lost and failed trials rank below everything), or with
    // `towardsLoss` a lost hostage (failed and won trials rank below everything).
    int Score(bool towardsLoss = false) const;
    bool Reached(bool towardsLoss = false) const { return !failed && (towardsLoss ? lost : won && !lost); }
};

// {"events": [{"t": .., "drag": {"from": [x, y], "to": [x, y], "hold": s}}, ...]}
nlohmann::json ScriptJson(const std::vector<Shot>& shots);

// The same as text, one event a line.
std::string ScriptText(const std::vector<Shot>& shots);

// Reads the outcome of a run from its report.
Outcome OutcomeOfReport(const nlohmann::json& report, size_t shots);

// Plays the level with these shots in-process. `cutsBefore` is what the shots before the last one are known
// to cut: a last shot that adds none gives the trial up at quietAfter.
Outcome RunTrial(const TrialSetup& setup, const std::vector<Shot>& shots, int cutsBefore = -1,
                 const std::string& workerName = "main");

// The same for many candidates, spread over `workers` child processes (a runner is process-wide, so trials
// run side by side only in processes of their own). Outcomes in the order of the candidates.
std::vector<Outcome> RunTrials(const TrialSetup& setup, const std::vector<std::vector<Shot>>& candidates,
                               const std::vector<int>& cutsBefore, int workers);

}  // namespace ropeshot::tools
