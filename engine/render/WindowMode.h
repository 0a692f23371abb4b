#pragma once

#include <functional>

#include "engine/core/Event.h"

namespace engine {

class World;

// The game's window as game code sees it; a world service (WindowMode::Of(world)). Whether it fills the
// screen (a settings switch): the windowed loop attaches its window, headless the flag is only kept, and
// OnChanged is raised after every change, whoever made it: game code, or the player's F11 on the window. And
// the game's own way out (Quit in a menu): the run ends after the frame, in a window or headless.
class WindowMode {
public:
    explicit WindowMode(World& world);

    static WindowMode& Of(World& world);

    bool Fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool fullscreen);
    // A window follows the flag; without one it changes nothing on screen.
    bool HasWindow() const { return static_cast<bool>(apply_); }

    // The run was told how to open (--fullscreen, --windowed, a screenshot): a saved setting leaves the
    // window as it opened, though a switch may still change it.
    bool ChosenForTheRun() const { return chosenForTheRun_; }

    // The loop's side: what switches the window, and the window's state now.
    void Attach(std::function<void(bool)> apply, bool fullscreen, bool chosenForTheRun);
    void Detach() { apply_ = nullptr; }
    // The window changed by itself (F11); raises OnChanged when that is news.
    void WindowChanged(bool fullscreen);

    Event<bool> OnChanged;

    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

private:
    std::function<void(bool)> apply_;
    bool fullscreen_ = false;
    bool chosenForTheRun_ = false;
    bool quitRequested_ = false;
};

}  // namespace engine
