#pragma once

#include <functional>

namespace engine {

// The loop that drives a game with a window, one turn per displayed frame.
//
// On the desktop (MainLoop.cpp) Run loops inside the call: it paces frames to the rate each turn asks for and
// sleeps while the game is paused, and returns after `done`. In the browser (MainLoop.web.cpp) a page cannot
// block: Run returns at once, main returns with it, and the turns run in the page's animation frames; so the
// functions must own everything they use. A hidden page runs no frames, so its visibility changes reach
// `hidden` at once, outside any turn (never on the desktop).
class MainLoop {
public:
    struct Turn {
        // Withheld: the frame drawn is not to be shown (what it draws is not ready), and the next turn follows
        // at once, within the same displayed frame.
        enum Kind { Frame, Withheld, Paused, Done } kind = Frame;
        // Frame: the rate to pace the loop at; 0 leaves it to the display's vsync.
        int framesPerSecond = 0;
    };
    static void Run(std::function<Turn()> turn, std::function<void()> done,
                    std::function<void(bool hidden)> hidden = {});
};

}  // namespace engine
