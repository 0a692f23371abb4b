#pragma once

#include <glm/vec2.hpp>

namespace engine {

struct DrawList;

// What draws a built frame: the OpenGL renderer in a window, the null renderer headless. The render system
// calls NewFrame then Render once per frame, from the frame's Render phase.
class RendererBackend {
public:
    virtual ~RendererBackend() = default;
    // False when the backend cannot draw (the reason is logged).
    virtual bool Init() = 0;
    virtual void Shutdown() = 0;
    virtual void NewFrame(glm::ivec2 drawableSize) = 0;
    virtual void Render(const DrawList& frame) = 0;
    // Whether this backend needs the frame's draw list; when not, the render system builds nothing.
    virtual bool WantsDrawList() const { return true; }
};

}  // namespace engine
