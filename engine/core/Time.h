#pragma once

#include <cstdint>

namespace engine {

// The clock of one world. Values read inside FixedUpdate (and the physics step) are those of the fixed
// step: DeltaTime is then the fixed step and TimeSeconds the fixed-step time.
class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
    // Game time is a sum of float frame deltas, so deadlines ("after 0.5 s") compare with this much slack:
    // 25 frames of 0.02f add up to 0.49999999 s, which must count as 0.5 s. Far below any frame's length.
    static constexpr double kDeadlineSlack = 1e-5;

    float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    float FixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds > 0 ? seconds : kFixedDeltaTime; }
    // Scaled game time since the world began, in seconds.
    double TimeSeconds() const { return inFixedStep_ ? fixedTime_ : time_; }
    double UnscaledTime() const { return unscaledTime_; }
    double FixedTime() const { return fixedTime_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    uint64_t FrameCount() const { return frameCount_; }
    bool InFixedStep() const { return inFixedStep_; }
    // Frames per second the windowed loop paces itself to; -1 leaves it to vsync.
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

private:
    friend class World;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float fixedDeltaTime_ = kFixedDeltaTime;
    double time_ = 0;
    double unscaledTime_ = 0;
    double fixedTime_ = 0;
    double fixedAccumulator_ = 0;
    float timeScale_ = 1;
    uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
    int targetFrameRate_ = -1;
};

}  // namespace engine
