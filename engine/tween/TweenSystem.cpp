/*
 * Advances tweens in the world's tween phase and hands eased progress to their drivers or, for
 * sequences, to child tweens and callbacks. Records sit in slots reused through a free list, and
 * playing_ lists the slots to step. Update adds time to a record and Goto turns the total into a
 * loop and a progress; StepSequence brings children through the same Goto. Callbacks may kill or
 * create tweens at any depth, so records are first marked killed, and Compact releases them once
 * depth_ is back to zero.
 */
#include "engine/tween/TweenSystem.h"

#include <cassert>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Frame deltas summed in floating point fall a hair short of round durations: 25 frames of 0.02 s must
// finish a 0.5 s tween, not 26.
constexpr double kTimeSlack = 1e-5;
}  // namespace

TweenSystem::TweenSystem(World& world) : world_(world) {
    phaseKey_ = world_.AddPhaseHandler(FramePhase::Tweens, [this](float deltaTime) {
        Update(deltaTime, world_.GetTime().UnscaledDeltaTime());
    });
}

TweenSystem::~TweenSystem() {
    // The handler captured this, so it must not outlive the system.
    world_.RemovePhaseHandler(phaseKey_);
}

TweenSystem::Record* TweenSystem::Find(TweenId id) {
    if (id.index >= records_.size()) return nullptr;
    Record& r = records_[id.index];
    // A released slot has moved to a higher generation, so ids of its earlier tweens no longer
    // match.
    return r.inUse && r.generation == id.generation ? &r : nullptr;
}

const TweenSystem::Record* TweenSystem::Find(TweenId id) const {
    return const_cast<TweenSystem*>(this)->Find(id);
}

TweenId TweenSystem::Allocate() {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
    }
    Record& r = records_[index];
    // Carried across the reset; starting over would make old handles match again.
    const uint32_t generation = r.generation;
    r = Record{};
    r.generation = generation;
    r.inUse = true;
    r.madeInFrame = world_.GetTime().FrameCount();
    playing_.push_back(index);
    return {index, generation};
}

void TweenSystem::Release(uint32_t index) {
    Record& r = records_[index];
    if (!r.inUse) return;
    // Taken out before the reset wipes them, as the children's ids are needed below to release
    // their slots too.
    std::vector<SequenceItem> items = std::move(r.items);
    const uint32_t generation = r.generation + 1;
    r = Record{};
    r.generation = generation;
    free_.push_back(index);
    for (const SequenceItem& item : items) {
        if (Find(item.tween)) Release(item.tween.index);
    }
}

void TweenSystem::Compact() {
    // Callers further up the stack still hold record references and positions in playing_; the
    // outermost one compacts.
    if (depth_ > 0) return;
    size_t kept = 0;
    for (uint32_t index : playing_) {
        Record& r = records_[index];
        // Nested tweens leave the list but keep their slots until their sequence is released.
        if (!r.inUse || r.nested) continue;
        if (r.killed) {
            Release(index);
            continue;
        }
        playing_[kept++] = index;
    }
    playing_.resize(kept);
}

double TweenSystem::FullDuration(const Record& r) const {
    if (r.loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(r.delay) + static_cast<double>(r.duration) * r.loops;
}

bool TweenSystem::LinksAlive(const Record& r) const {
    // One dead link anywhere below a sequence makes the whole sequence count as dead.
    if (r.link && !ObjectTable::IsAlive(r.link)) return false;
    for (const SequenceItem& item : r.items) {
        const Record* child = Find(item.tween);
        if (child && !LinksAlive(*child)) return false;
    }
    return true;
}

void TweenSystem::Call(const std::function<void()>& callback) {
    if (muted_ > 0 || !callback) return;
    // A copy: the callback may kill its own tween, which drops the original.
    const std::function<void()> run = callback;
    // Keeps records in place while the callback runs, even if it kills tweens.
    ++depth_;
    run();
    --depth_;
}

bool TweenSystem::Goto(Record& r, double time) {
    const auto delay = static_cast<double>(r.delay);
    // During the delay the start value is not read and OnUpdate does not run.
    if (time + kTimeSlack < delay) return false;
    if (!r.started) {
        r.started = true;
        if (r.driver) r.driver->Begin();
    }
    const auto duration = static_cast<double>(r.duration);
    const double played = time - delay;
    bool done = false;
    int loop = 0;
    double fraction = 1.0;
    // Kept apart to avoid dividing by zero. The tween goes straight to its end; an endless one
    // stays there and is never done.
    if (duration <= 0.0) {
        done = r.loops >= 0;
        loop = r.loops > 0 ? r.loops - 1 : 0;
    } else if (r.loops >= 0 && played + kTimeSlack >= duration * r.loops) {
        // The index of the last loop, so a Yoyo tween of 2 loops ends on odd loop 1, at progress
        // 0, back where it began.
        done = true;
        loop = r.loops - 1;
    } else {
        // With a 0.2 s delay and 0.5 s loops, time 0.9 gives played 0.7, loop 1 and fraction 0.4,
        // which Yoyo turns into 0.6. The slack can round up into a loop a moment early, hence the
        // max with 0.
        loop = static_cast<int>(std::floor((played + kTimeSlack) / duration));
        fraction = std::max(played - loop * duration, 0.0) / duration;
    }
    float progress = static_cast<float>(fraction);
    if (r.loopType == LoopType::Yoyo && loop % 2 == 1) progress = 1.0f - progress;
    const float eased = EvaluateEase(r.ease, progress);

    if (r.driver) {
        r.driver->Apply(eased);
    } else {
        const double position = static_cast<double>(eased) * duration;
        // A 2 s Restart sequence stepping from 1.9 to 2.1 plays to 2.0, rewinds, then plays to
        // 0.1, so items near the end are not lost.
        if (loop != r.lastLoop) {
            // Finish the loop that was playing, then start the new one from the top.
            const bool wasBackwards = r.loopType == LoopType::Yoyo && r.lastLoop % 2 == 1;
            StepSequence(r, wasBackwards ? 0.0 : duration);
            if (r.loopType == LoopType::Restart) Rewind(r);
            r.lastLoop = loop;
        }
        StepSequence(r, position);
    }
    Call(r.onUpdate);
    return done;
}

void TweenSystem::StepSequence(Record& r, double position) {
    // By index: a callback may add items (to another sequence; the deque keeps this record in place).
    for (size_t i = 0; i < r.items.size(); ++i) {
        SequenceItem& item = r.items[i];
        const auto at = static_cast<double>(item.at);
        if (!Find(item.tween)) {
            if (item.callback && !item.fired && position + kTimeSlack >= at) {
                // Set before the call; only Rewind clears it, so the callback does not repeat at
                // each later step.
                item.fired = true;
                Call(item.callback);
            }
            continue;
        }
        Record& child = *Find(item.tween);
        if (child.killed) continue;
        const double local = position - at;
        if (local + kTimeSlack < 0.0) continue;
        const double full = FullDuration(child);
        // An ended child is not applied again, so it cannot overwrite another item now moving the
        // same value.
        if (child.completed && local >= full) continue;
        // The clamp makes a long frame land exactly on the child's end.
        const bool done = Goto(child, std::clamp(local, 0.0, full));
        if (done && !child.completed) {
            child.completed = true;
            Call(child.onComplete);
        } else if (!done) {
            // Being before the end again, as in a backwards loop, lets the child complete anew.
            child.completed = false;
        }
    }
}

void TweenSystem::Rewind(Record& r) {
    // Last first: where two children move the same value, the earlier one's start is written last
    // and stays.
    for (size_t i = r.items.size(); i-- > 0;) {
        SequenceItem& item = r.items[i];
        item.fired = false;
        Record* child = Find(item.tween);
        if (!child) continue;
        if (child->isSequence) {
            Rewind(*child);
            // Otherwise the next step would take the jump back for a change of loop.
            child->lastLoop = 0;
        } else if (child->started && child->driver) {
            // Uses the start read the first time; Begin is not run again.
            child->driver->Apply(0.0f);
        }
        child->completed = false;
    }
}

void TweenSystem::CompleteRecord(Record& r, bool withCallbacks) {
    // Its setters would write through pointers to a destroyed object (or to a new one at the same address).
    if (!LinksAlive(r)) {
        r.killed = true;
        return;
    }
    // A counter, since a muted completion can contain another. It silences OnUpdate and the
    // children's callbacks as well as OnComplete.
    if (!withCallbacks) ++muted_;
    ++depth_;
    r.busy = true;
    // Callers keep endless tweens out, as their full duration is infinite and gives no loop index.
    Goto(r, FullDuration(r));
    r.busy = false;
    // Marked first, so the handle already reads as inactive inside OnComplete.
    r.killed = true;
    Call(r.onComplete);
    --depth_;
    if (!withCallbacks) --muted_;
}

void TweenSystem::Update(float deltaTime, float unscaledDeltaTime) {
    const uint64_t frame = world_.GetTime().FrameCount();
    ++depth_;
    // By index with the size read each time, because callbacks may append tweens.
    for (size_t i = 0; i < playing_.size(); ++i) {
        Record& r = records_[playing_[i]];
        if (!r.inUse || r.killed || r.nested || r.paused) continue;
        if (!LinksAlive(r)) {
            r.killed = true;
            continue;
        }
        // A tween made during this frame's Update starts at this frame's game time: no step yet.
        const float step = r.madeInFrame == frame ? 0.0f : (r.unscaled ? unscaledDeltaTime : deltaTime);
        r.elapsed += static_cast<double>(step);
        r.busy = true;
        const bool done = Goto(r, r.elapsed);
        r.busy = false;
        // OnUpdate may have killed the tween during this step; OnComplete is then left out.
        if (done && !r.killed) {
            r.killed = true;
            Call(r.onComplete);
        }
    }
    --depth_;
    Compact();
}

Tween TweenSystem::Add(std::unique_ptr<TweenDriver> driver, float duration) {
    const TweenId id = Allocate();
    Record& r = records_[id.index];
    r.driver = std::move(driver);
    r.duration = std::max(duration, 0.0f);
    return {this, id};
}

Sequence TweenSystem::NewSequence() {
    const TweenId id = Allocate();
    Record& r = records_[id.index];
    r.isSequence = true;
    // Linear keeps items at their own seconds; another ease would bend the sequence's time.
    r.ease = Ease::Linear;
    return {this, id};
}

TweenSystem::Record* TweenSystem::Building(TweenId sequence) {
    Record* seq = Find(sequence);
    // Adding to a finished or killed one does nothing, as every call on an old handle.
    assert((!seq || seq->killed || seq->completed || seq->madeInFrame == world_.GetTime().FrameCount()) &&
           "sequence added to after its first frame: add all in the frame it is made, or make a new one");
    return seq;
}

void TweenSystem::AddToSequence(TweenId sequence, float at, TweenId tween, std::function<void()> callback) {
    Record* seq = Building(sequence);
    if (!seq || !seq->isSequence || seq->killed) return;
    SequenceItem item;
    item.at = std::max(at, 0.0f);
    if (callback) {
        item.callback = std::move(callback);
        seq->items.push_back(std::move(item));
        seq->duration = std::max(seq->duration, at);
        return;
    }
    Record* child = Find(tween);
    if (!child || child == seq || child->nested || child->killed) {
        Log::Warning("Tween sequence: only a live tween that is in no sequence can be added; ignored");
        return;
    }
    if (child->loops < 0) {
        Log::Warning("Tween sequence: a tween that loops for ever cannot be placed in a sequence; ignored");
        return;
    }
    // From here only the sequence steps it. Its slot may stay in playing_ until the next Compact,
    // so loops over that list test this flag.
    child->nested = true;
    child->elapsed = 0;
    item.tween = tween;
    seq->items.push_back(std::move(item));
    seq->lastItemStart = item.at;
    // Read once, so the child's delay and loops must be set before it is added. Placed at 0.5 with
    // a 0.2 s delay and two 1 s loops, it ends at 2.7.
    seq->duration =
        std::max(seq->duration, static_cast<float>(static_cast<double>(item.at) + FullDuration(*child)));
}

int TweenSystem::Kill(const void* target, bool complete) {
    int count = 0;
    // Stops callbacks run by CompleteRecord from compacting playing_ under this loop.
    ++depth_;
    for (size_t i = 0; i < playing_.size(); ++i) {
        Record& r = records_[playing_[i]];
        if (!r.inUse || r.killed || r.nested || r.target != target) continue;
        if (complete && !r.busy && r.loops >= 0) CompleteRecord(r, true);
        r.killed = true;
        ++count;
    }
    --depth_;
    Compact();
    return count;
}

int TweenSystem::Complete(const void* target, bool withCallbacks) {
    int count = 0;
    ++depth_;
    for (size_t i = 0; i < playing_.size(); ++i) {
        Record& r = records_[playing_[i]];
        // Endless tweens have no end to jump to, so they are neither stopped nor counted.
        if (!r.inUse || r.killed || r.nested || r.target != target || r.loops < 0) continue;
        if (!r.busy) CompleteRecord(r, withCallbacks);
        r.killed = true;
        ++count;
    }
    --depth_;
    Compact();
    return count;
}

void TweenSystem::KillAll() {
    // No tween is completed and no callback runs; called from inside a callback, the release
    // waits.
    for (uint32_t index : playing_) records_[index].killed = true;
    Compact();
}

bool TweenSystem::IsTweening(const void* target) const {
    for (uint32_t index : playing_) {
        const Record& r = records_[index];
        // A tween with a dead link stays listed until the next Update, and its target's address
        // may by then belong to a new object.
        if (r.inUse && !r.killed && !r.nested && r.target == target && LinksAlive(r)) return true;
    }
    return false;
}

size_t TweenSystem::ActiveCount() const {
    size_t count = 0;
    for (uint32_t index : playing_) {
        const Record& r = records_[index];
        // A sequence counts as one, whatever it holds.
        if (r.inUse && !r.killed && !r.nested) ++count;
    }
    return count;
}

}  // namespace engine
