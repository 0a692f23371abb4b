#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/Input.h"
#include "engine/services/AdAnswer.h"

namespace ropeshot {

// How the ad stand-in answers its next request.
using engine::AdAnswer;
using engine::AdAnswerName;

// One timed entry of an input script. Canvas points are pixels of the 1080 x 1920 reference canvas with
// the origin at the top left; drag points are world points on the aiming plane z = 0.
struct ScriptEvent {
    enum class Kind { Down, Move, Up, Drag, Tap, Ad, Key };

    double t = 0;
    Kind kind = Kind::Up;
    glm::vec2 canvas{0.0f};  // Down, Move
    glm::vec2 from{0.0f};    // Drag
    glm::vec2 to{0.0f};      // Drag
    double hold = 0;         // Drag
    std::string element;     // Tap
    AdAnswer ad = AdAnswer::Watch;
    engine::Key key = engine::Key::Escape;

    bool IsPointer() const { return kind != Kind::Ad && kind != Kind::Key; }
};

// A timed input script: {"events": [{"t": seconds, <one event>}, ...]}, in time order. Every fault of a
// file is reported at once as "file: /json/path: what is wrong".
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

    const std::vector<ScriptEvent>& Events() const { return events_; }

private:
    std::vector<ScriptEvent> events_;
};

}  // namespace ropeshot
