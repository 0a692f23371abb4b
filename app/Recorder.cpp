/*
 * Turns input and ad answers into timed script events. The input listener and AdAnswered only
 * append to one pending list, which keeps their order; Stamp, called by Runner::Frame before the
 * tick, gives all of it that frame's time and moves it to the event list. Script and Write read
 * only the event list, so what is queued after the last Stamp is not recorded.
 */
#include "app/Recorder.h"

#include <fstream>

#include <glm/common.hpp>

#include "app/ScreenMapping.h"
#include "engine/input/Input.h"

namespace ropeshot {

using nlohmann::json;

Recorder::Recorder(engine::Input& input, ScriptHeader header)
    : input_(input), header_(std::move(header)), screen_(header_.screen.value_or(input.ScreenSize())) {
    // Without a screen in the header, the input's current size becomes the starting screen, so a
    // replay can set up the same one.
    header_.screen = screen_;
    input_.SetQueueListener([this](const engine::QueuedInput& e) { pending_.push_back({false, e}); });
}

// The listener captures this recorder, so it must go before the recorder does; the input has to be
// alive still.
Recorder::~Recorder() { input_.SetQueueListener(nullptr); }

void Recorder::AdAnswered(AdAnswer answer) { pending_.push_back({true, {}, answer}); }

json Recorder::Point(glm::vec2 screen) const {
    // As far off the canvas as a script may go (a pointer held outside the window).
    const glm::dvec2 extent = CanvasExtent(screen_);
    // On an axis 100 pixels long, a position of 250 is recorded as 200 and one of -150 as -100.
    const glm::dvec2 canvas = glm::clamp(ScreenToCanvas(screen, screen_), -extent, 2.0 * extent);
    return json::array({canvas.x, canvas.y});
}

void Recorder::Stamp(double frameTime) {
    // The size change is written ahead of the pending events, because their positions are
    // converted with the new size.
    if (input_.ScreenSize() != screen_) {
        screen_ = input_.ScreenSize();
        events_.push_back({{"t", frameTime}, {"screen", {screen_.x, screen_.y}}});
    }
    for (const Pending& p : pending_) {
        json e = {{"t", frameTime}};
        if (p.isAd) {
            e["ad"] = AdAnswerName(p.ad);
            events_.push_back(std::move(e));
            continue;
        }
        const engine::QueuedInput& in = p.input;
        switch (in.kind) {
            case engine::QueuedInput::Kind::Down: e["down"] = Point(*in.position); break;
            case engine::QueuedInput::Kind::Move: e["move"] = Point(*in.position); break;
            // A release queued without a position is written as true instead of a point.
            case engine::QueuedInput::Kind::Up: e["up"] = in.position ? Point(*in.position) : json(true); break;
            case engine::QueuedInput::Kind::Cancel: e["cancel"] = true; break;
            case engine::QueuedInput::Kind::Key: e["key"] = std::string(engine::KeyName(in.key)); break;
        }
        events_.push_back(std::move(e));
    }
    pending_.clear();
}

json Recorder::Script(double seconds, const std::vector<TimedHash>& hashes) const {
    json script = json::object();
    if (header_.seed) script["seed"] = *header_.seed;
    if (header_.fps) script["fps"] = *header_.fps;
    if (header_.screen) script["screen"] = {header_.screen->x, header_.screen->y};
    if (header_.level) script["level"] = *header_.level;
    if (header_.store) script["store"] = *header_.store;
    script["seconds"] = seconds;
    script["player"] = header_.player;
    json list = json::array();
    for (const TimedHash& h : hashes) list.push_back({{"t", h.t}, {"frame", h.frame}, {"hash", HashText(h.hash)}});
    script["hashes"] = std::move(list);
    script["events"] = events_;
    return script;
}

bool Recorder::Write(const std::filesystem::path& file, double seconds, const std::vector<TimedHash>& hashes,
                     std::string& problem) const {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // One event a line, so a recording reads (and compares) line by line.
    const json script = Script(seconds, hashes);
    std::ofstream out(file, std::ios::trunc);
    out << "{";
    bool first = true;
    for (const auto& [key, value] : script.items()) {
        if (key == "events") continue;
        out << (first ? "" : ",\n ") << json(key).dump() << ": " << value.dump();
        first = false;
    }
    out << ",\n \"events\": [";
    for (size_t i = 0; i < script["events"].size(); ++i) out << (i ? ",\n  " : "\n  ") << script["events"][i].dump();
    out << "\n]}\n";
    // Closing flushes the last bytes, so the check below also catches a failure there, or an open
    // that failed for want of a folder.
    out.close();
    if (!out) {
        problem = "cannot be written";
        return false;
    }
    return true;
}

}  // namespace ropeshot
