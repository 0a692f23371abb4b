#pragma once

#include <vector>

#include "tools/LevelTrial.h"

namespace ropeshot::tools {

// How far one throw of a winning script can be off and still win, with the script's other throws as they are:
// the span of launch directions (degrees, at the throw's own drag length) and of drag lengths (units, at its own
// direction) around the throw's own that all win. Each edge lies halfway between the last offset that wins and
// the first that does not; a span that reaches the end of the offsets tried is given as that far (`open`).
struct AimWindow {
    double degrees = 0;
    double length = 0;
    bool open = false;
};

// A drag's launch direction (degrees, 0 = right, 90 = up: opposite to the drag) and its length.
double LaunchDegrees(const Shot& s);
double DragLength(const Shot& s);
// The same drag pressed at the same point and time, launching towards `degrees` with a drag of `length`.
Shot Aimed(const Shot& s, double degrees, double length);

// Offsets tried around a throw's own aim, nearest first on each side: fine close to it, coarser further out.
std::vector<double> AngleOffsets();
std::vector<double> LengthOffsets();

// The offsets tried on each side of a throw's own aim, nearest first.
struct AimOffsets {
    std::vector<double> degrees = AngleOffsets();
    std::vector<double> lengths = LengthOffsets();
};

struct AimWindows {
    std::vector<AimWindow> throws;             // one per throw of the script
    std::vector<std::vector<Shot>> stuck;      // the variants that soft-locked the level
    int failed = 0;                            // variants that could not be played
};

// The window of each throw of `shots` (a script that wins), measured by playing every offset aim with the other
// throws as scripted.
AimWindows MeasureAimWindows(const TrialSetup& setup, const std::vector<Shot>& shots, const AimOffsets& offsets,
                             int workers);

// The distance from a throw's own aim to the window's edge on one side, from the verdicts of that side's offsets
// (wins[i] for offsets[i]). `bound` is the distance to the end of what a drag can be when the offsets stop there
// (a drag beyond it plays as one at it, so a window that reaches it ends there), or negative.
double WindowEdge(const std::vector<double>& offsets, const std::vector<bool>& wins, double bound);

}  // namespace ropeshot::tools
