/*
 * Turns calls on a handle into changes to a record that TweenSystem owns. The record is looked up
 * again by slot and generation, so a handle whose record was released finds nothing and the call
 * falls through. Killing marks the record and asks for compaction, which waits while steps or
 * callbacks are running. Sequence calls work out a start time and pass it to AddToSequence, except
 * for the intervals, which change the record directly.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

bool Tween::IsActive() const {
    // A killed record can still be found until compaction releases it, so the flag counts too.
    const TweenSystem::Record* r = system_ ? system_->Find(id_) : nullptr;
    return r && !r->killed;
}

bool Tween::IsPlaying() const {
    const TweenSystem::Record* r = system_ ? system_->Find(id_) : nullptr;
    return r && !r->killed && !r->paused;
}

// Defined here because the header only forward-declares TweenSystem and cannot see Record.
template <typename Change>
Tween& Tween::Edit(Change&& change) {
    if (TweenSystem::Record* r = system_ ? system_->Find(id_) : nullptr) change(*r);
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    return Edit([&](auto& r) { r.ease = ease; });
}
Tween& Tween::SetDelay(float seconds) {
    return Edit([&](auto& r) { r.delay = std::max(seconds, 0.0f); });
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    return Edit([&](auto& r) {
        // Negative counts become -1 and 0 becomes 1, so the last loop's index, loops - 1, is never
        // negative for a finite tween.
        r.loops = loops < 0 ? -1 : std::max(loops, 1);
        r.loopType = type;
    });
}
Tween& Tween::SetUnscaled(bool unscaled) {
    return Edit([&](auto& r) { r.unscaled = unscaled; });
}
Tween& Tween::SetTarget(const void* target) {
    return Edit([&](auto& r) { r.target = target; });
}
Tween& Tween::SetLink(const Object& object) {
    // Keeps the id, so the system can ask whether the object lives without touching it.
    return Edit([&](auto& r) { r.link = object.Id(); });
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    return Edit([&](auto& r) { r.onComplete = std::move(callback); });
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
    return Edit([&](auto& r) { r.onUpdate = std::move(callback); });
}

Tween& Tween::SetRelative(bool relative) {
    TweenDriver* driver = Driver();
    // A sequence has no driver and passes here without a warning.
    if (driver && !driver->SetRelative(relative))
        Log::Warning("Tween: SetRelative applies to value tweens only; ignored");
    return *this;
}

Tween& Tween::From() {
    TweenDriver* driver = Driver();
    // SetRelative must come first to count here: with a current value of 5 and an end of 3, a
    // relative tween runs from 8 to 5, a plain one from 3 to 5.
    if (driver && !driver->ReverseFrom()) ReportWrongFrom();
    return *this;
}

void Tween::Pause() {
    if (auto* r = system_ ? system_->Find(id_) : nullptr) r->paused = true;
}

void Tween::Play() {
    if (auto* r = system_ ? system_->Find(id_) : nullptr) r->paused = false;
}

void Tween::Kill(bool complete) {
    TweenSystem::Record* r = system_ ? system_->Find(id_) : nullptr;
    if (!r || r->killed) return;
    // A busy tween is inside its own step, and completing it here would re-enter Goto, so it is
    // only marked.
    if (complete && !r->busy && !r->nested && r->loops >= 0) system_->CompleteRecord(*r, true);
    r->killed = true;
    system_->Compact();
}

void Tween::Complete(bool withCallbacks) {
    TweenSystem::Record* r = system_ ? system_->Find(id_) : nullptr;
    // Unlike Kill(), this leaves nested and endless tweens running.
    if (!r || r->killed || r->nested || r->loops < 0) return;
    if (!r->busy) system_->CompleteRecord(*r, withCallbacks);
    r->killed = true;
    system_->Compact();
}

float Tween::Duration(bool includeLoops) const {
    const TweenSystem::Record* r = system_ ? system_->Find(id_) : nullptr;
    if (!r) return 0.0f;
    if (!includeLoops) return r->duration;
    // A 1 s delay and three 2 s loops give 7.
    return r->loops < 0 ? -1.0f : static_cast<float>(system_->FullDuration(*r));
}

float Tween::Elapsed() const {
    const TweenSystem::Record* r = system_ ? system_->Find(id_) : nullptr;
    return r ? static_cast<float>(r->elapsed) : 0.0f;
}

TweenDriver* Tween::Driver() const {
    TweenSystem::Record* r = system_ ? system_->Find(id_) : nullptr;
    return r ? r->driver.get() : nullptr;
}

void Tween::ReportWrongFrom() const {
    Log::Warning("Tween: From() was given a value of another type than the tween's; ignored");
}

Sequence& Sequence::Append(Tween tween) {
    if (auto* r = system_ ? system_->Find(id_) : nullptr)
        system_->AddToSequence(id_, r->duration, tween.Id(), {});
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (auto* r = system_ ? system_->Find(id_) : nullptr) {
        // After a 0.5 s and then a 1 s tween are appended, lastItemStart is 0.5, so the joined
        // tween starts with the second.
        system_->AddToSequence(id_, r->lastItemStart, tween.Id(), {});
    }
    return *this;
}

Sequence& Sequence::Insert(float time, Tween tween) {
    if (system_) system_->AddToSequence(id_, time, tween.Id(), {});
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // No item is stored; the next Append() simply starts later.
    if (auto* r = system_ ? system_->Building(id_) : nullptr) r->duration += std::max(seconds, 0.0f);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* r = system_ ? system_->Building(id_) : nullptr) {
        const float shift = std::max(seconds, 0.0f);
        for (auto& item : r->items) item.at += shift;
        // The mark moves along so that a later Join() still meets the same item.
        r->lastItemStart += shift;
        r->duration += shift;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto* r = system_ ? system_->Find(id_) : nullptr) {
        system_->AddToSequence(id_, r->duration, {}, std::move(callback));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    if (system_) system_->AddToSequence(id_, time, {}, std::move(callback));
    return *this;
}

}  // namespace engine
