/*
 * Measures how much each throw of a winning script can be off in direction and in length. Every
 * offset on every side of every throw becomes a full copy of the script with that one throw
 * changed, and all copies go to RunTrials in a single batch. Each side remembers where its trials
 * start, so its verdicts can be picked out of the results and turned into an edge by WindowEdge.
 */
#include "tools/AimWindow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/gameplay/InputHandler.h"

namespace ropeshot::tools {
namespace {

// Shorter drags are taps; longer ones pull no harder.
constexpr double kMinLength = static_cast<double>(game::InputHandler::kStartDistance);
constexpr double kMaxLength = static_cast<double>(game::InputHandler::kMaxDragDistance);

// Multiples of fine up to fineUpTo, then steps of coarse up to upTo. The angle offsets are 0.25 to
// 5 and then 6 to 20, 35 in all. The 1e-9 keeps rounding in the running sum from losing the last
// step.
std::vector<double> Steps(double fine, double fineUpTo, double coarse, double upTo) {
    std::vector<double> out;
    for (double d = fine; d <= fineUpTo + 1e-9; d += fine) out.push_back(Round3(d));
    for (double d = fineUpTo + coarse; d <= upTo + 1e-9; d += coarse) out.push_back(Round3(d));
    return out;
}

}  // namespace

double LaunchDegrees(const Shot& s) {
    const glm::vec2 launch = s.from - s.to;
    return std::atan2(static_cast<double>(launch.y), static_cast<double>(launch.x)) * 180.0 / std::numbers::pi;
}

double DragLength(const Shot& s) {
    const glm::vec2 drag = s.to - s.from;
    return std::hypot(static_cast<double>(drag.x), static_cast<double>(drag.y));
}

Shot Aimed(const Shot& s, double degrees, double length) {
    const double a = degrees * std::numbers::pi / 180.0;
    Shot out = s;
    // The drag ends opposite to the launch, hence the minus: a launch at 90 degrees with length 1
    // from (0, 0) ends at (0, -1).
    out.to = {static_cast<float>(Round3(static_cast<double>(s.from.x) - length * std::cos(a))),
              static_cast<float>(Round3(static_cast<double>(s.from.y) - length * std::sin(a)))};
    return out;
}

std::vector<double> AngleOffsets() { return Steps(0.25, 5.0, 1.0, 20.0); }
std::vector<double> LengthOffsets() { return Steps(0.02, 0.2, 0.1, 1.5); }

// Stops at the first loss, so wins beyond a gap do not count. With offsets 0.25, 0.5 and 0.75 and
// a loss at the last, the edge is 0.625.
double WindowEdge(const std::vector<double>& offsets, const std::vector<bool>& wins, double bound) {
    double lastWin = 0;
    for (size_t i = 0; i < offsets.size(); ++i) {
        if (!wins[i]) return (lastWin + offsets[i]) / 2.0;
        lastWin = offsets[i];
    }
    return bound >= 0 ? bound : lastWin;
}

AimWindows MeasureAimWindows(const TrialSetup& setup, const std::vector<Shot>& shots, const AimOffsets& offsets,
                             int workers) {
    // Per throw four sides (angle below and above, length below and above), each a run of trials in `trials`.
    struct Side {
        size_t shot;
        bool angle;
        std::vector<double> offsets;
        double bound = -1;
        size_t first = 0;  // of its trials
    };
    std::vector<Side> sides;
    std::vector<std::vector<Shot>> trials;
    for (size_t i = 0; i < shots.size(); ++i) {
        const double degrees = LaunchDegrees(shots[i]);
        const double length = DragLength(shots[i]);
        for (const bool angle : {true, false}) {
            for (const double sign : {-1.0, 1.0}) {
                Side side{i, angle, {}, -1, trials.size()};
                // How far the length can move before it leaves the range of a drag. With 0.25
                // left, the offsets up to 0.2 are tried, 0.3 is not, and bound becomes 0.25.
                const double room = sign < 0 ? length - kMinLength : kMaxLength - length;
                for (const double d : angle ? offsets.degrees : offsets.lengths) {
                    if (!angle && d > room) {
                        side.bound = std::max(0.0, room);
                        break;
                    }
                    std::vector<Shot> variant = shots;
                    variant[i] = angle ? Aimed(shots[i], degrees + sign * d, length)
                                       : Aimed(shots[i], degrees, length + sign * d);
                    side.offsets.push_back(d);
                    trials.push_back(std::move(variant));
                }
                sides.push_back(std::move(side));
            }
        }
    }
    TrialSetup judged = setup;
    judged.judgeThrow = true;
    const std::vector<Outcome> outcomes = RunTrials(judged, trials, {}, workers);

    AimWindows result;
    result.throws.resize(shots.size());
    for (const Side& side : sides) {
        std::vector<bool> wins;
        for (size_t k = 0; k < side.offsets.size(); ++k) {
            const Outcome& o = outcomes[side.first + k];
            if (o.failed) ++result.failed;
            if (o.Stuck()) result.stuck.push_back(trials[side.first + k]);
            wins.push_back(o.Reached());
        }
        // The two sides of an angle or a length add up in the same field, which makes it the whole
        // span.
        AimWindow& w = result.throws[side.shot];
        (side.angle ? w.degrees : w.length) += WindowEdge(side.offsets, wins, side.bound);
        // A side that ends at the limit of a drag has a real edge and does not count as open.
        if (side.bound < 0 && std::find(wins.begin(), wins.end(), false) == wins.end()) w.open = true;
    }
    return result;
}

}  // namespace ropeshot::tools
