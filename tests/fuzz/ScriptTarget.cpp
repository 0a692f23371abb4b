/*
 * Feeds one text to the script parser and checks its answer from both sides. A refused script must
 * come with lines that name the file; an accepted one must come with none, and its events are then
 * walked in order for finite values, time order and points within bounds. Broken promises gather
 * in one list, except that an exception is returned at once and alone. ScriptVocabulary supplies
 * words and values for mutating such texts.
 */
#include <cmath>

#include <fmt/format.h>

#include "app/ScreenMapping.h"
#include "app/Script.h"
#include "fuzz/FuzzTargets.h"

namespace fuzz {

JsonVocabulary ScriptVocabulary() {
    JsonVocabulary v;
    v.tokens = {"\"events\"", "\"t\"", "\"down\"", "\"move\"", "\"up\"", "\"drag\"", "\"from\"", "\"to\"",
                "\"hold\"", "\"tap\"", "\"ad\"", "\"key\"", "\"watch\"", "\"Escape\"", "\"PlayButton\"", "3.4028235e38", "1080.0000001"};
    v.keys = {"events", "t", "down", "move", "up", "drag", "from", "to", "hold", "tap", "ad", "key", "other", ""};
    // The largest float is about 3.4028e38, so 3.4e38 fits and 3.5e38 does not. A brace list such
    // as {540, 960} becomes an array, while pairs that each start with a string become an object.
    v.values = {0,
                1080,
                1920,
                3.4e38,
                3.5e38,
                -3.5e38,
                1e308,
                "PlayButton",
                "watch",
                "Back",
                {540, 960},
                {1e39, 0},
                {{"from", {0, 0}}, {"to", {1, -1}}, {"hold", 0.5}},
                {{"t", 1}, {"up", true}}};
    return v;
}

std::vector<std::string> CheckScript(std::string_view text) {
    std::vector<std::string> broken;
    std::vector<std::string> errors;
    std::optional<ropeshot::Script> script;
    try {
        script = ropeshot::Script::Parse(text, "s.json", errors);
    } catch (const std::exception& e) {
        return {fmt::format("the reader threw: {}", e.what())};
    }
    CheckReportable(errors, broken);
    if (!script) {
        if (errors.empty()) broken.push_back("a script refused without a line");
        for (const std::string& line : errors) {
            if (!line.starts_with("s.json: ")) broken.push_back("a line that does not name the file: " + line);
        }
        return broken;
    }
    if (!errors.empty()) broken.push_back("a script accepted with faults: " + errors.front());
    // Starting at zero makes a negative first time count as out of order; equal times are
    // accepted.
    double last = 0;
    // A recording names its screen; its points may lie off the canvas by up to a canvas size.
    std::optional<glm::vec2> screen = script->Header().screen;
    for (const ropeshot::ScriptEvent& e : script->Events()) {
        // Holds for the events after this one too, until the next screen event.
        if (e.kind == ropeshot::ScriptEvent::Kind::Screen) screen = e.screen;
        const bool finite = std::isfinite(e.t) && std::isfinite(e.hold) && std::isfinite(e.canvas.x) &&
                            std::isfinite(e.canvas.y) && std::isfinite(e.from.x) && std::isfinite(e.from.y) &&
                            std::isfinite(e.to.x) && std::isfinite(e.to.y);
        // A NaN is caught only here, since the comparisons below are false for it.
        if (!finite) broken.push_back("an event with a value that is not finite");
        if (e.t < last) broken.push_back("events out of time order");
        if (e.hold < 0) broken.push_back("a negative hold");
        const bool point = e.kind == ropeshot::ScriptEvent::Kind::Down || e.kind == ropeshot::ScriptEvent::Kind::Move ||
                           (e.kind == ropeshot::ScriptEvent::Kind::Up && e.released);
        if (point) {
            const glm::dvec2 extent = screen ? glm::dvec2(ropeshot::CanvasExtent(*screen))
                                             : glm::dvec2(ropeshot::Script::kCanvasWidth, ropeshot::Script::kCanvasHeight);
            // With a screen whose extent is 1000 wide, x may run from -1000 to 2000; without a
            // screen only 0 to the canvas width passes, both ends included.
            const glm::dvec2 low = screen ? -extent : glm::dvec2(0.0);
            const glm::dvec2 high = screen ? 2.0 * extent : extent;
            if (e.canvas.x < low.x || e.canvas.x > high.x || e.canvas.y < low.y || e.canvas.y > high.y) {
                broken.push_back("a point off the canvas");
            }
        }
        last = e.t;
    }
    return broken;
}

}  // namespace fuzz
