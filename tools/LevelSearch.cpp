/*
 * Searches for a script of throws that wins a level, or loses it when options_.lose is set. Run
 * keeps a list of open prefixes, takes one with its next waiting time and hands both to Expand,
 * which plays a grid of aims, refines around the closest and either returns a win or adds the best
 * throws as new prefixes. Closeness ranks throws for refining, Progress decides which may become
 * prefixes. Play adds to trials_ and failed_, and trials_ is the budget that ends the search. Run
 * does not reset them, so a second call counts on from the first.
 */
#include "tools/LevelSearch.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <tuple>

#include "game/gameplay/InputHandler.h"
#include "tools/AimWindow.h"
#include "tools/LevelTable.h"

namespace ropeshot::tools {
namespace {

// Trials the goal outranks, whatever else they did.
constexpr double kGoal = 1e12;
// A trial that could not be played ranks below every other.
constexpr double kUnplayable = -1e15;
// Shots never start sooner than this after the previous release (or the start of the run).
constexpr double kSoonestPress = 0.1;
constexpr double kShortestDrag = 0.25;

using ShotKey = std::tuple<long, long, long>;

// A throw's identity in thousandths, the precision to which DragShot rounds. Press point and hold
// are left out because every throw of a search shares them, and keys are compared only among
// throws after the same prefix.
ShotKey KeyOf(const Shot& s) {
    const auto mm = [](double v) { return std::lround(v * 1000.0); };
    return {mm(s.t), mm(static_cast<double>(s.to.x)), mm(static_cast<double>(s.to.y))};
}

}  // namespace

// The press point must be set before Aimed, which works out the end of the drag from it.
Shot DragShot(glm::vec2 from, double hold, double t, double angleDegrees, double length) {
    Shot s;
    s.t = Round3(t);
    s.hold = hold;
    s.from = from;
    return Aimed(s, angleDegrees, length);
}

// Plays the batch and fills in the outcomes. A batch larger than the remaining budget is cut in
// the caller's vector: with 990 of 1000 trials used, 40 candidates shrink to the first 10.
void LevelSearch::Play(std::vector<Candidate>& batch) {
    const size_t room = static_cast<size_t>(std::max(0, options_.maxTrials - trials_));
    if (batch.size() > room) batch.resize(room);
    if (batch.empty()) return;
    std::vector<std::vector<Shot>> shots;
    std::vector<int> cutsBefore;
    for (const Candidate& c : batch) {
        shots.push_back(c.shots);
        cutsBefore.push_back(c.prefixCuts);
    }
    const auto outcomes = RunTrials(setup_, shots, cutsBefore, options_.workers);
    for (size_t i = 0; i < batch.size(); ++i) {
        batch[i].outcome = outcomes[i];
        failed_ += outcomes[i].failed ? 1 : 0;
    }
    trials_ += static_cast<int>(batch.size());
}

// Higher is better: a goal, then the score of a throw that made progress, while a throw without
// progress gets minus its nearest distance. The distance is capped at kFar, so a throw that came
// near nothing lands at -kFar or below, which is where Expand stops refining.
double LevelSearch::Closeness(const Candidate& c) const {
    const Outcome& o = c.outcome;
    if (o.failed) return kUnplayable;
    if (o.Reached(options_.lose)) return kGoal;
    if (Progress(c)) return o.Score(options_.lose);
    // A cut that cost the hostage: a little off the aim or the moment may have saved it.
    if (!options_.lose && o.lost && o.cuts > c.prefixCuts) return o.saves * 100 + o.cuts * 10 - 5;
    const double lostPenalty = o.lost || (options_.lose && o.won) ? 1000.0 : 0.0;
    return -std::min(o.nearest, Outcome::kFar) - lostPenalty;
}

// The run must be undecided and its score strictly above the prefix's. A throw that changes
// nothing is no progress, and so the search does not queue it as a longer prefix.
bool LevelSearch::Progress(const Candidate& c) const {
    const Outcome& o = c.outcome;
    if (o.failed || o.lost || o.won) return false;
    return o.Score(options_.lose) > c.prefixScore;
}

std::vector<LevelSearch::Candidate> LevelSearch::Grid(const Candidate& prefix, double t) const {
    std::vector<Candidate> out;
    // The 1e-6 saves the last angle from rounding: 0.3 / 0.1 comes out just under 3, and floor
    // would drop the angle at 0.3.
    const int steps = static_cast<int>(std::floor((options_.angleTo - options_.angleFrom) / options_.angleStep + 1e-6));
    for (int i = 0; i <= steps; ++i) {
        const double angle = options_.angleFrom + i * options_.angleStep;
        for (const double length : options_.lengths) {
            Candidate c;
            c.shots = prefix.shots;
            c.prefixCuts = prefix.outcome.cuts;
            c.prefixScore = prefix.shots.empty() ? 0 : prefix.outcome.Score(options_.lose);
            c.shots.push_back(DragShot(options_.from, options_.hold, t, angle, length));
            // Kept beside the shot so that Neighbours steps from the exact aim and not from the
            // rounded end point.
            c.angle = angle;
            c.length = length;
            out.push_back(std::move(c));
        }
    }
    return out;
}

std::vector<LevelSearch::Candidate> LevelSearch::Neighbours(const Candidate& seed, int round) const {
    // The steps halve with each round. An angle step of 10 degrees becomes 5 in round 1 and 2.5 in
    // round 2, and the time step 0.25 s and then 0.125 s.
    const double scale = std::ldexp(1.0, -round);
    const double lengthStep = options_.lengths.size() > 1 ? std::abs(options_.lengths[1] - options_.lengths[0]) : 0.5;
    const double da = options_.angleStep * scale, dl = lengthStep * scale, dt = 0.5 * scale;
    // The throw being moved is the last one, so the limit comes from the end of the one before it,
    // or from the start of the run.
    const double earliest = (seed.shots.size() > 1 ? seed.shots[seed.shots.size() - 2].End() : 0.0) + kSoonestPress;
    const double t = seed.shots.back().t;
    struct Step {
        double angle, length, time;
    };
    const Step steps[] = {{-da, 0, 0}, {da, 0, 0},  {0, -dl, 0},  {0, dl, 0},  {-da, -dl, 0},
                          {-da, dl, 0}, {da, -dl, 0}, {da, dl, 0}, {0, 0, -dt}, {0, 0, dt}};
    std::vector<Candidate> out;
    for (const Step& s : steps) {
        Candidate c = seed;
        c.angle = seed.angle + s.angle;
        // Clamping here, and of the time below, can give back a throw that was already tried.
        // Expand drops those by their key.
        c.length = std::clamp(seed.length + s.length, kShortestDrag,
                              static_cast<double>(game::InputHandler::kMaxDragDistance));
        const double at = std::max(earliest, t + s.time);
        c.shots.back() = DragShot(options_.from, options_.hold, at, c.angle, c.length);
        // The copy still holds the seed's outcome, which does not belong to the moved throw.
        c.outcome = {};
        out.push_back(std::move(c));
    }
    return out;
}

std::optional<LevelSearch::Candidate> LevelSearch::Expand(const Candidate& prefix, double t, std::vector<Node>& open,
                                                          std::ostream* log) {
    const auto firstWin = [&](const std::vector<Candidate>& all) -> std::optional<Candidate> {
        for (const Candidate& c : all) {
            if (c.outcome.Reached(options_.lose)) return c;
        }
        return std::nullopt;
    };
    std::vector<Candidate> all = Grid(prefix, t);
    std::set<ShotKey> played;
    for (const Candidate& c : all) played.insert(KeyOf(c.shots.back()));
    Play(all);
    if (auto win = firstWin(all)) return win;

    // Each throw is a seed at most once. One passed over in an early round can still be chosen
    // later, with finer steps.
    std::set<ShotKey> seeded;
    for (int round = 1; round <= options_.refineRounds && trials_ < options_.maxTrials; ++round) {
        // These pointers lead into all, so all may grow only after the last use of order, at the
        // end of the round.
        std::vector<const Candidate*> order;
        for (const Candidate& c : all) {
            if (!seeded.contains(KeyOf(c.shots.back())) && Closeness(c) > kUnplayable) order.push_back(&c);
        }
        std::stable_sort(order.begin(), order.end(),
                         [&](const Candidate* a, const Candidate* b) { return Closeness(*a) > Closeness(*b); });
        // Nothing came near a rope: finer steps around nothing find nothing.
        while (!order.empty() && Closeness(*order.back()) <= -Outcome::kFar) order.pop_back();
        if (order.size() > static_cast<size_t>(options_.refineTop)) order.resize(static_cast<size_t>(options_.refineTop));
        std::vector<Candidate> finer;
        for (const Candidate* seed : order) {
            seeded.insert(KeyOf(seed->shots.back()));
            for (Candidate& c : Neighbours(*seed, round)) {
                if (played.insert(KeyOf(c.shots.back())).second) finer.push_back(std::move(c));
            }
        }
        if (finer.empty()) break;
        Play(finer);
        if (auto win = firstWin(finer)) return win;
        all.insert(all.end(), std::make_move_iterator(finer.begin()), std::make_move_iterator(finer.end()));
    }

    // The best throws that made progress, one of each outcome first so that the prefixes kept differ.
    std::vector<const Candidate*> progress;
    for (const Candidate& c : all) {
        if (Progress(c)) progress.push_back(&c);
    }
    std::stable_sort(progress.begin(), progress.end(), [&](const Candidate* a, const Candidate* b) {
        return a->outcome.Score(options_.lose) > b->outcome.Score(options_.lose);
    });
    std::vector<const Candidate*> kept;
    std::set<std::pair<int, int>> outcomes;
    // The first pass takes one throw per pair of saves and cuts, the second fills the places left
    // by score. With room for 3 and the pairs (1,2), (1,2) and (0,3), the first and third are
    // kept, then the second.
    for (const Candidate* c : progress) {
        if (kept.size() < static_cast<size_t>(options_.keep) && outcomes.insert({c->outcome.saves, c->outcome.cuts}).second) {
            kept.push_back(c);
        }
    }
    for (const Candidate* c : progress) {
        if (kept.size() < static_cast<size_t>(options_.keep) && std::find(kept.begin(), kept.end(), c) == kept.end()) {
            kept.push_back(c);
        }
    }
    // A prefix is queued only if another throw may follow. With maxShots at 3, a script that
    // already has 3 throws is not.
    if (static_cast<int>(prefix.shots.size()) + 1 < options_.maxShots) {
        for (const Candidate* c : kept) open.push_back({*c, 0});
    }
    if (log) {
        const double best = all.empty() ? kUnplayable : Closeness(*std::max_element(all.begin(), all.end(),
            [&](const Candidate& a, const Candidate& b) { return Closeness(a) < Closeness(b); }));
        *log << "throw " << prefix.shots.size() + 1 << " at " << Round3(t) << " s: " << all.size() << " trials ("
             << trials_ << " in all), " << progress.size() << " made progress, best " << Round3(best) << std::endl;
    }
    return std::nullopt;
}

SearchResult LevelSearch::Run(std::ostream* log) {
    SearchResult result;
    // A level that cannot be built stops the search at once, with its file and the reason.
    MeasureLevel(setup_);
    // Closeness needs the nearest distance for throws that hit nothing.
    setup_.measureNearest = true;
    std::vector<Node> open{Node{}};
    std::optional<Candidate> win;
    while (!win && trials_ < options_.maxTrials) {
        // The first waiting time of every prefix before a later one of any; among those, the most progress.
        std::erase_if(open, [&](const Node& n) {
            const auto& waits = n.at.shots.empty() ? options_.starts : options_.gaps;
            return n.nextWait >= waits.size();
        });
        if (open.empty()) break;
        const auto next = std::min_element(open.begin(), open.end(), [&](const Node& a, const Node& b) {
            if (a.nextWait != b.nextWait) return a.nextWait < b.nextWait;
            return a.at.outcome.Score(options_.lose) > b.at.outcome.Score(options_.lose);
        });
        // A copy, because Expand appends to open, which can move the nodes. For the same reason
        // nextWait is advanced before that call. The node stays in the list and comes up again
        // with its next waiting time.
        const Candidate prefix = next->at;
        const auto& waits = prefix.shots.empty() ? options_.starts : options_.gaps;
        const double wait = waits[next->nextWait++];
        const double t = prefix.shots.empty() ? wait : prefix.shots.back().End() + wait;
        win = Expand(prefix, t, open, log);
        ++result.expansions;
        // One playable trial is enough to keep this from ever firing, since both counts run over
        // the whole search.
        if (trials_ > 0 && failed_ == trials_) {
            throw LevelError(setup_.level.string() + ": none of " + std::to_string(trials_) +
                             " trials could be played");
        }
    }
    result.trials = trials_;
    // Without a win only the counts are filled in, and the script stays empty.
    if (!win) return result;
    // The winner is played once more without the distance measurement, and the outcome reported is
    // that of this replay. It does not count towards the trials.
    TrialSetup replay = setup_;
    replay.measureNearest = false;
    result.outcome = RunTrial(replay, win->shots);
    result.shots = win->shots;
    return result;
}

}  // namespace ropeshot::tools
