#pragma once

#include <cstdint>

#include "engine/render/RendererBackend.h"

namespace engine {

// Draws nothing. By default it also asks for nothing, so a headless frame spends no time on drawing;
// with recording on, the render system builds every frame's full draw list (all the CPU work of drawing
// without the GPU calls), which tests inspect and benchmarks time.
class NullRenderer final : public RendererBackend {
public:
    explicit NullRenderer(bool recording = false) : recording_(recording) {}

    bool Init() override { return true; }
    void Shutdown() override {}
    void NewFrame(glm::ivec2) override {}
    void Render(const DrawList&) override { ++framesRendered_; }
    bool WantsDrawList() const override { return recording_; }

    void SetRecording(bool recording) { recording_ = recording; }
    uint64_t FramesRendered() const { return framesRendered_; }

private:
    bool recording_;
    uint64_t framesRendered_ = 0;
};

}  // namespace engine
