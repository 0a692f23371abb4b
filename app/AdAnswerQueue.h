#pragma once

#include <deque>
#include <functional>
#include <optional>

#include "app/Script.h"

namespace ropeshot {

// The answers the script has lined up for the ad stand-in, oldest first; each show request takes one. With
// the queue empty the player answers in a window, and the stand-in's "unanswered" setting headless.
class AdAnswerQueue {
public:
    void Push(AdAnswer answer) {
        answers_.push_back(answer);
        if (listener_) listener_(answer);
    }
    // Hears every answer pushed (a recording of the run).
    void SetListener(std::function<void(AdAnswer)> listener) { listener_ = std::move(listener); }
    std::optional<AdAnswer> Take() {
        if (answers_.empty()) return std::nullopt;
        const AdAnswer a = answers_.front();
        answers_.pop_front();
        return a;
    }
    size_t Size() const { return answers_.size(); }

private:
    std::deque<AdAnswer> answers_;
    std::function<void(AdAnswer)> listener_;
};

}  // namespace ropeshot
