#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ObjectId.h"
#include "engine/tween/Tween.h"

namespace engine {

class World;

// The tweening facility of one world (world service: world.Service<TweenSystem>()). Steps every playing
// tween once per frame in FramePhase::Tweens (after Update and routines, before animation and LateUpdate)
// by the frame's scaled delta time, or the real one for unscaled tweens. Tweens step in the order they
// were made. Callbacks may make, kill and complete tweens freely; from inside its own callback a tween
// can only be killed where it is.
//
// The typed helpers in Tweens.h (transforms, materials) and ui/UiTweens.h (interface) are the usual way in.
class TweenSystem {
public:
    explicit TweenSystem(World& world);
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // A new tween over `duration` seconds with the default ease, driven by `driver`.
    Tween Add(std::unique_ptr<TweenDriver> driver, float duration);
    Sequence NewSequence();

    // The tweens and sequences playing on their own whose target is `target` (not those inside a
    // sequence). Kill stops them where they are, or, with complete, at their end with their OnComplete;
    // Complete puts them at their end and stops them, callbacks only when asked (tweens that loop for ever
    // are left alone). Both return how many they stopped.
    int Kill(const void* target, bool complete = false);
    int Complete(const void* target, bool withCallbacks = false);
    void KillAll();
    bool IsTweening(const void* target) const;
    // Tweens and sequences playing on their own.
    size_t ActiveCount() const;

    // One frame's step; the Tweens phase calls it.
    void Update(float deltaTime, float unscaledDeltaTime);

private:
    friend class Tween;
    friend class Sequence;

    struct SequenceItem {
        float at = 0;
        TweenId tween;  // or a callback
        std::function<void()> callback;
        bool fired = false;
    };
    struct Record {
        uint32_t generation = 1;
        bool inUse = false;
        bool killed = false;
        bool paused = false;
        bool started = false;
        bool completed = false;
        bool busy = false;  // inside its own step or callbacks
        bool nested = false;
        std::unique_ptr<TweenDriver> driver;  // null for sequences
        bool isSequence = false;
        float duration = 0;
        float delay = 0;
        int loops = 1;
        LoopType loopType = LoopType::Restart;
        Ease ease = kDefaultEase;
        bool unscaled = false;
        double elapsed = 0;
        uint64_t madeInFrame = 0;
        int lastLoop = 0;
        const void* target = nullptr;
        ObjectId link;
        std::function<void()> onComplete;
        std::function<void()> onUpdate;
        std::vector<SequenceItem> items;  // sequences, in the order added
        float lastItemStart = 0;
    };

    Record* Find(TweenId id);
    const Record* Find(TweenId id) const;
    TweenId Allocate();
    void Release(uint32_t index);
    double FullDuration(const Record& r) const;
    bool LinksAlive(const Record& r) const;
    // Puts the record at `time` on its own clock (delay included); true once it has completed.
    bool Goto(Record& r, double time);
    void StepSequence(Record& r, double position);
    void Rewind(Record& r);
    void Compact();
    void CompleteRecord(Record& r, bool withCallbacks);
    void Call(const std::function<void()>& callback);
    void AddToSequence(TweenId sequence, float at, TweenId tween, std::function<void()> callback);
    // The sequence to add to, or nullptr; debug builds assert that it is added to in the frame it was made.
    Record* Building(TweenId sequence);

    World& world_;
    int phaseKey_ = 0;
    std::deque<Record> records_;  // a deque: callbacks add records while references to others are held
    std::vector<uint32_t> free_;
    std::vector<uint32_t> playing_;  // top-level records in the order made
    int depth_ = 0;  // inside a step or a callback: finished records are released only at depth 0
    int muted_ = 0;  // callbacks are skipped while above zero
};

}  // namespace engine
