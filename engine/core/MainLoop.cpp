#include "engine/core/MainLoop.h"

#include <chrono>
#include <thread>

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// While paused the loop only waits for the window to come back.
constexpr auto kPausedPoll = std::chrono::milliseconds(50);

// Sleeps to the next frame's start; a loop that fell behind by more than a frame starts afresh from now
// instead of rushing frames to catch up.
class FramePacer {
public:
    void Wait(int framesPerSecond) {
        const Clock::time_point now = Clock::now();
        if (framesPerSecond <= 0) {
            next_ = now;
            return;
        }
        const auto period =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
        next_ += period;
        if (next_ < now - period || next_ > now + period) next_ = now;
        std::this_thread::sleep_until(next_);
    }
    void Reset() { next_ = Clock::now(); }

private:
    Clock::time_point next_ = Clock::now();
};

}  // namespace

void MainLoop::Run(std::function<Turn()> turn, std::function<void()> done, std::function<void(bool)>) {
    FramePacer pacer;
    for (;;) {
        const Turn t = turn();
        if (t.kind == Turn::Done) break;
        if (t.kind == Turn::Withheld) continue;
        if (t.kind == Turn::Paused) {
            std::this_thread::sleep_for(kPausedPoll);
            pacer.Reset();
            continue;
        }
        pacer.Wait(t.framesPerSecond);
    }
    if (done) done();
}

}  // namespace engine
