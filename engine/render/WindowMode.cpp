/*
 * Holds the fullscreen flag and raises OnChanged when it changes, switching the attached window if
 * there is one.
 */
#include "engine/render/WindowMode.h"

#include "engine/core/World.h"

namespace engine {

WindowMode::WindowMode(World&) {}

WindowMode& WindowMode::Of(World& world) { return world.Service<WindowMode>(); }

void WindowMode::SetFullscreen(bool fullscreen) {
    if (apply_) apply_(fullscreen);
    // If apply_ has already reported the change, this call finds the flag equal and raises
    // nothing.
    WindowChanged(fullscreen);
}

void WindowMode::Attach(std::function<void(bool)> apply, bool fullscreen, bool chosenForTheRun) {
    apply_ = std::move(apply);
    fullscreen_ = fullscreen;
    chosenForTheRun_ = chosenForTheRun;
}

void WindowMode::WindowChanged(bool fullscreen) {
    if (fullscreen == fullscreen_) return;
    fullscreen_ = fullscreen;
    OnChanged.Invoke(fullscreen);
}

}  // namespace engine
