#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/ext/vector_double2.hpp>

#include "app/StateHash.h"
#include "engine/input/Input.h"
#include "engine/services/AdAnswer.h"

namespace ropeshot {

// How the ad stand-in answers its next request.
using engine::AdAnswer;
using engine::AdAnswerName;

// One timed entry of an input script. Canvas points are pixels of the 1080 x 1920 reference canvas with
// the origin at the top left; drag points are world points on the aiming plane z = 0.
struct ScriptEvent {
    enum class Kind { Down, Move, Up, Cancel, Drag, Tap, Ad, Key, Screen };

    double t = 0;
    Kind kind = Kind::Up;
    // Down, Move; Up when `released` holds. Double: a recorded point must come back to its very pixel.
    glm::dvec2 canvas{0.0};
    bool released = false;   // Up: let go at `canvas` rather than where the pointer is
    glm::vec2 from{0.0f};    // Drag
    glm::vec2 to{0.0f};      // Drag
    double hold = 0;         // Drag
    std::string element;     // Tap
    AdAnswer ad = AdAnswer::Watch;
    engine::Key key = engine::Key::Escape;
    glm::vec2 screen{0.0f};  // Screen: the screen's new size in pixels

    bool IsPointer() const { return kind != Kind::Ad && kind != Kind::Key && kind != Kind::Screen; }
};

// What a recording (--record) says of the run it was made in, so that a replay starts where that run
// started and can tell whether it stays with it. A script written by hand leaves all of it out.
struct ScriptHeader {
    std::optional<uint64_t> seed;
    std::optional<int> fps;             // the run stepped frames of 1/fps s
    std::optional<glm::vec2> screen;    // the screen's size in pixels at the start
    std::optional<std::string> level;   // --level, as a path inside the asset folder
    std::optional<std::map<std::string, int32_t>> store;  // the progress the run started from
    std::optional<double> seconds;      // how long the run lasted
    bool player = false;                // a player answered the ads by pressing on the panel
    std::vector<TimedHash> hashes;      // the run's report "hashes"
};

// A timed input script: {"events": [{"t": seconds, <one event>}, ...]}, in time order, and a recording's
// header beside "events" (README.md, "Recording and replay"). Every fault of a file is reported at once as
// "file: /json/path: what is wrong".
class Script {
public:
    static constexpr float kCanvasWidth = 1080.0f;
    static constexpr float kCanvasHeight = 1920.0f;
    // The longest script read, some 50,000 events; a winning script holds a few.
    static constexpr size_t kMaxFileBytes = size_t{4} << 20;

    // Empty optional when the file is broken; `errors` then holds every fault. Only a regular file of at most
    // kMaxFileBytes is read.
    static std::optional<Script> Load(const std::filesystem::path& file, std::vector<std::string>& errors);
    static std::optional<Script> Parse(std::string_view text, std::string_view fileName,
                                       std::vector<std::string>& errors);

    const ScriptHeader& Header() const { return header_; }
    const std::vector<ScriptEvent>& Events() const { return events_; }

private:
    ScriptHeader header_;
    std::vector<ScriptEvent> events_;
};

}  // namespace ropeshot
