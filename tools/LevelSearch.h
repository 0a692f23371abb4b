#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "tools/LevelTrial.h"

namespace ropeshot::tools {

// A drag pressed at `from` at time t and held `hold` seconds that launches towards `angleDegrees` (0 = right,
// 90 = up) with a drag of `length` units: the projectile flies opposite to the drag.
Shot DragShot(glm::vec2 from, double hold, double t, double angleDegrees, double length);

// How a level is searched for a win, throw by throw, from the level file alone.
struct SearchOptions {
    glm::vec2 from{0.0f, 0.0f};
    double hold = 0.5;
    int maxShots = 3;
    // The coarse grid of each throw: launch directions angleFrom..angleTo every angleStep degrees (a throw
    // that starts downwards hits the floor), and these drag lengths.
    double angleFrom = 0;
    double angleTo = 180;
    double angleStep = 5;
    std::vector<double> lengths{1.0, 1.5, 2.0, 2.5, 3.0};
    // Game seconds of the first press, and between a release and the next press: the first of each is tried
    // on every throw that made progress before a later one is tried anywhere (a level whose parts move may
    // need a later moment).
    std::vector<double> starts{1.0, 2.0, 3.0, 1.5, 2.5};
    std::vector<double> gaps{1.5, 0.5, 3.0};
    // Rounds of ever finer neighbours (half the step each round) around the refineTop trials of a throw's
    // grid that came closest to the goal.
    int refineRounds = 3;
    int refineTop = 6;
    // Throws that made progress kept after each grid, as prefixes for the next throw.
    int keep = 3;
    // The bound: trials played before the search gives up.
    int maxTrials = 6000;
    int workers = 1;
    bool lose = false;  // look for a lost hostage instead of a win
};

struct SearchResult {
    std::optional<std::vector<Shot>> shots;  // the winning script (its win played once more from scratch)
    Outcome outcome;                         // of that replay
    int trials = 0;
    int expansions = 0;  // grids played after a prefix
    bool levelFailed = false;  // every trial failed: the level cannot be played
};

// Best-first search over throws: a prefix of throws that freed a hostage (or cut a rope) without losing one is
// extended by a grid of next throws at each waiting time in turn; around the trials of each grid that came
// closest (a cut that lost the hostage, a projectile that passed near a rope) a finer grid is played. Every
// trial is a fresh run of the level from the start. Progress lines go to `log` when it is given.
class LevelSearch {
public:
    LevelSearch(TrialSetup setup, SearchOptions options) : setup_(std::move(setup)), options_(std::move(options)) {}

    SearchResult Run(std::ostream* log = nullptr);

private:
    struct Candidate {
        std::vector<Shot> shots;
        double angle = 0;   // of the last shot
        double length = 0;  // of the last shot
        int prefixCuts = 0;
        int prefixScore = 0;
        Outcome outcome;
    };
    struct Node {
        Candidate at;
        size_t nextWait = 0;
    };

    void Play(std::vector<Candidate>& batch);
    // How close a trial came to the goal: the goal itself above all, then progress made by its last throw, then
    // a cut that cost a hostage, then how near its projectile passed to a rope.
    double Closeness(const Candidate& c) const;
    bool Progress(const Candidate& c) const;
    std::vector<Candidate> Grid(const Candidate& prefix, double t) const;
    std::vector<Candidate> Neighbours(const Candidate& seed, int round) const;
    // The next throws after `prefix`, pressed at `t`, refined; the throws that made progress join `open`. A
    // winning candidate, when one is found.
    std::optional<Candidate> Expand(const Candidate& prefix, double t, std::vector<Node>& open, std::ostream* log);

    TrialSetup setup_;
    SearchOptions options_;
    int trials_ = 0;
    int failed_ = 0;
};

}  // namespace ropeshot::tools
