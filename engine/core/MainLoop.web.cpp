#include "engine/core/MainLoop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

namespace engine {
namespace {

struct Loop {
    std::function<MainLoop::Turn()> turn;
    std::function<void()> done;
    std::function<void(bool)> hidden;
    bool drewFrame = false;
};

void RunTurn(void* data) {
    auto* loop = static_cast<Loop*>(data);
    MainLoop::Turn t = loop->turn();
    // The browser shows what the last turn of an animation frame drew.
    while (t.kind == MainLoop::Turn::Withheld) t = loop->turn();
    if (t.kind == MainLoop::Turn::Done) {
        emscripten_cancel_main_loop();
        emscripten_set_visibilitychange_callback(nullptr, false, nullptr);
        if (loop->done) loop->done();
        delete loop;
        return;
    }
    if (t.kind == MainLoop::Turn::Frame && !loop->drewFrame) {
        loop->drewFrame = true;
        // The page takes its loading screen away (web/page.js).
        EM_ASM({
            if (Module['onFirstFrame']) Module['onFirstFrame']();
        });
    }
}

EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
    auto* loop = static_cast<Loop*>(data);
    if (loop->hidden) loop->hidden(event->hidden != 0);
    return false;
}

}  // namespace

void MainLoop::Run(std::function<Turn()> turn, std::function<void()> done, std::function<void(bool)> hidden) {
    auto* loop = new Loop{std::move(turn), std::move(done), std::move(hidden)};
    emscripten_set_visibilitychange_callback(loop, false, VisibilityChanged);
    // The browser's animation frames pace the turns; the call returns at once.
    emscripten_set_main_loop_arg(RunTurn, loop, 0, false);
}

}  // namespace engine
