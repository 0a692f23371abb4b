#pragma once

#include <cstdint>
#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenDriver.h"

namespace engine {

class Object;
class TweenSystem;

// Restart: every loop plays from the start again. Yoyo: odd loops play backwards.
enum class LoopType { Restart, Yoyo };

// A slot index plus the generation it had; a finished tween's slot moves on, so old handles read as gone.
struct TweenId {
    uint32_t index = 0;
    uint32_t generation = 0;
    friend bool operator==(TweenId, TweenId) = default;
};

// A handle to one running tween (or sequence) of a TweenSystem. Cheap to copy; every call on a handle
// whose tween has finished or been killed does nothing, so keeping one is always safe (but not beyond the
// life of its world). Setters return the handle for chaining and are meant for the frame the tween is
// made in: a tween starts counting at the game time it was made and takes its first step in the next
// frame's tween phase.
//
// Timing: nothing happens during the delay; then the tween reads its start value and runs for `duration`
// seconds per loop, `loops` times (-1: for ever). Completed tweens run OnComplete once and are gone.
class Tween {
public:
    Tween() = default;
    Tween(TweenSystem* system, TweenId id) : system_(system), id_(id) {}

    TweenId Id() const { return id_; }
    // Made and neither finished nor killed.
    bool IsActive() const;
    bool IsPlaying() const;
    explicit operator bool() const { return IsActive(); }

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // loops: how many times to play (1 = once, -1 = for ever).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Runs in real time, ignoring the world's time scale.
    Tween& SetUnscaled(bool unscaled = true);
    // What Kill(target) and Complete(target) match; the typed helpers set it to what they animate.
    Tween& SetTarget(const void* target);
    // Stops silently (no callbacks) once this object is destroyed; the typed helpers link the animated
    // object. Only one link: setting another replaces it.
    Tween& SetLink(const Object& object);
    // The end value is an offset added to the start value (value tweens only).
    Tween& SetRelative(bool relative = true);
    // Start from `value` (applied at once) rather than from the value found when the tween starts.
    // The value type must be the tween's own (a float sets all axes of a vector tween).
    template <typename T>
    Tween& From(const T& value);
    // Play from the given end value back to the current value (applied at once).
    Tween& From();
    Tween& OnComplete(std::function<void()> callback);
    // After every step, the value already set.
    Tween& OnUpdate(std::function<void()> callback);

    void Pause();
    void Play();
    // Stop where it is; with complete, jump to the end first, OnComplete included.
    void Kill(bool complete = false);
    // Jump to the end and stop. Tweens that loop for ever are not affected.
    void Complete(bool withCallbacks = false);

    // One loop's duration, or all loops' with the delay (-1 for ever).
    float Duration(bool includeLoops = false) const;
    // Seconds since the tween was made, in its own clock.
    float Elapsed() const;

protected:
    template <typename Change>
    Tween& Edit(Change&& change);
    TweenDriver* Driver() const;
    void ReportWrongFrom() const;

    TweenSystem* system_ = nullptr;
    TweenId id_;
};

// Tweens and callbacks laid out in time, played as one tween (with its own loops and OnComplete). Add
// to it in the frame it is made: a tween put into a sequence is taken out of independent play and is then
// steered by the sequence only; its own delay shifts it within its slot. A sequence stops silently as a
// whole when one of its tweens' linked objects is destroyed. On each restart of a looping sequence its
// tweens are put back to their start values, last first.
class Sequence : public Tween {
public:
    Sequence() = default;
    Sequence(TweenSystem* system, TweenId id) : Tween(system, id) {}

    // After everything so far.
    Sequence& Append(Tween tween);
    // At the same time as the last appended (or inserted) item.
    Sequence& Join(Tween tween);
    // At `time` seconds from the sequence's start.
    Sequence& Insert(float time, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);
};

template <typename T>
Tween& Tween::From(const T& value) {
    TweenDriver* driver = Driver();
    if (!driver) return *this;
    if (auto* typed = dynamic_cast<ValueDriver<T>*>(driver)) {
        typed->SetFrom(value);
        return *this;
    }
    if constexpr (std::is_convertible_v<T, float>) {
        const auto f = static_cast<float>(value);
        if (auto* v2 = dynamic_cast<ValueDriver<glm::vec2>*>(driver)) {
            v2->SetFrom(glm::vec2(f));
            return *this;
        }
        if (auto* v3 = dynamic_cast<ValueDriver<glm::vec3>*>(driver)) {
            v3->SetFrom(glm::vec3(f));
            return *this;
        }
    }
    ReportWrongFrom();
    return *this;
}

}  // namespace engine
