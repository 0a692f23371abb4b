#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "app/Script.h"
#include "app/StateHash.h"

namespace engine {
class Input;
}

namespace ropeshot {

// Writes down what a run is given (--record) as a script that plays the run again: every pointer event and
// key as its source queued it (the window, or a script being played), in canvas pixels of the screen it was
// made on, every ad answer a script lines up, and every change of the screen's size, each at the time of
// the frame it reached the game in. The header says where the run started and how it went (README.md,
// "Recording and replay").
class Recorder {
public:
    // `header`: seed, frame rate, screen, level, store and player of the run, as it starts.
    Recorder(engine::Input& input, ScriptHeader header);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void AdAnswered(AdAnswer answer);
    // Before each frame: what was queued since the last one reaches the game in the frame that ends at
    // `frameTime` (seconds of the run's clock), as a replay's script player hands it on.
    void Stamp(double frameTime);

    // The script, with the run's length and hashes in its header.
    nlohmann::json Script(double seconds, const std::vector<TimedHash>& hashes) const;
    // False, with `problem` set, when the file cannot be written.
    bool Write(const std::filesystem::path& file, double seconds, const std::vector<TimedHash>& hashes,
               std::string& problem) const;

private:
    struct Pending {
        bool isAd = false;
        engine::QueuedInput input;
        AdAnswer ad = AdAnswer::Watch;
    };

    nlohmann::json Point(glm::vec2 screen) const;

    engine::Input& input_;
    ScriptHeader header_;
    glm::vec2 screen_;  // the size the last stamped events were made on
    std::vector<Pending> pending_;
    nlohmann::json events_ = nlohmann::json::array();
};

}  // namespace ropeshot
