/*
 * Turns the JSON text of a script into a list of events in time order and a header, or into error
 * messages. Script::Load reads the file and hands its text to Script::Parse, which runs one Reader
 * over the root: the header first, then the events one by one. The Reader goes on after many kinds
 * of mistake, so that one pass can report several, and Parse gives a script only when the error
 * list has not grown. The screen size is state carried along the way: the header and later screen
 * events set it, and it decides which canvas points are accepted from there on.
 */
#include "app/Script.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/ScreenMapping.h"
#include "engine/assets/AssetFile.h"

namespace ropeshot {
namespace {

using nlohmann::json;

// The keys an event entry may hold besides "t". Reader::Body needs a branch for a name added here,
// because a name it does not test for is read as an ad answer.
constexpr std::array<std::string_view, 9> kEventNames{"down", "move", "up", "cancel", "drag",
                                                      "tap",  "ad",   "key", "screen"};
constexpr std::string_view kEventList = "down, move, up, cancel, drag, tap, ad, key or screen";
// Parse reports a root key outside this list as an error, so a key that Header learns to read has
// to be added here as well.
constexpr std::array<std::string_view, 9> kRootKeys{"events", "seed",    "fps",    "screen", "level",
                                                    "store",  "seconds", "player", "hashes"};
constexpr int kMaxFps = 1000;
// Window sizes a screen can have, in pixels.
constexpr float kMaxScreenPixels = 65536;

// Holds what the parsing steps share. The methods that read a value add a message to errors when
// they refuse it and return nullopt or false, so a caller can skip the value and carry on. file is
// a view and errors a reference, so both must outlive the Reader.
struct Reader {
    std::string_view file;
    std::vector<std::string>& errors;
    // The screen the points are made on: the reference canvas, unless a recording names its screen.
    std::optional<glm::vec2> screen;

    // The path walks down the JSON, as in "/events/3/t", so that a message points at the exact
    // value; an empty one is shown as "/", the root.
    void Error(std::string_view path, std::string_view message) {
        errors.push_back(fmt::format("{}: {}: {}", file, path.empty() ? "/" : path, message));
    }

    std::optional<glm::vec2> Point(const json& value, const std::string& path, std::string_view what) {
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
            Error(path, fmt::format("expected [x, y] in {}", what));
            return std::nullopt;
        }
        // A double beyond float's range would turn into infinity, and the pointer would go nowhere.
        constexpr auto kFloatMax = static_cast<double>(std::numeric_limits<float>::max());
        // 1e39, for instance, fits a double but not a float, whose largest value is about 3.4e38.
        for (size_t i = 0; i < 2; ++i) {
            if (std::abs(value[i].get<double>()) > kFloatMax) {
                Error(fmt::format("{}/{}", path, i), fmt::format("{} is out of range", value[i].dump()));
                return std::nullopt;
            }
        }
        return glm::vec2(value[0].get<float>(), value[1].get<float>());
    }

    std::optional<double> Seconds(const json& value, const std::string& path) {
        if (!value.is_number()) {
            Error(path, "expected a number of seconds");
            return std::nullopt;
        }
        const double s = value.get<double>();
        // Zero passes: an event may fall at the very start of the run, and a drag may have a hold
        // of 0.
        if (s < 0) {
            Error(path, fmt::format("{} is negative; expected seconds from 0 up", s));
            return std::nullopt;
        }
        return s;
    }

    // Writes out only on success. The limits include their edges, and which limits apply depends
    // on whether a screen is known at this point of the script.
    bool CanvasPoint(const json& value, const std::string& path, glm::dvec2& out) {
        // The float check first (range, shape); the point is kept in double, as a recording wrote it.
        if (!Point(value, path, "canvas pixels")) return false;
        const glm::dvec2 p(value[0].get<double>(), value[1].get<double>());
        constexpr auto kWidth = static_cast<double>(Script::kCanvasWidth);
        constexpr auto kHeight = static_cast<double>(Script::kCanvasHeight);
        if (!screen) {
            if (p.x < 0 || p.x > kWidth || p.y < 0 || p.y > kHeight) {
                Error(path, fmt::format("({}, {}) is outside the {} x {} canvas", p.x, p.y, kWidth, kHeight));
                return false;
            }
        } else {
            // A pointer held while it leaves the window goes on reporting where it is.
            const glm::dvec2 extent = CanvasExtent(*screen);
            // One extent of slack on each side: with an extent of 1080 x 1920, x may run from
            // -1080 to 2160 and y from -1920 to 3840.
            if (p.x < -extent.x || p.x > 2 * extent.x || p.y < -extent.y || p.y > 2 * extent.y) {
                Error(path, fmt::format("({}, {}) is further than a canvas size off the {} x {} canvas of the {} x {} "
                                        "screen",
                                        p.x, p.y, extent.x, extent.y, screen->x, screen->y));
                return false;
            }
        }
        out = p;
        return true;
    }

    std::optional<glm::vec2> ScreenSize(const json& value, const std::string& path) {
        auto p = Point(value, path, "screen pixels");
        if (!p) return std::nullopt;
        // The lower limit keeps zero and negative sizes away from CanvasExtent, which divides by a
        // scale derived from the size. Fractions such as 1080.5 are accepted.
        if (!(p->x >= 1 && p->x <= kMaxScreenPixels && p->y >= 1 && p->y <= kMaxScreenPixels)) {
            Error(path, fmt::format("{} x {} is no screen size (1 to {} pixels each way)", p->x, p->y, kMaxScreenPixels));
            return std::nullopt;
        }
        return p;
    }

    // An integer in [min, max]; `what` names it in the message.
    template <typename T>
    std::optional<T> Whole(const json& value, const std::string& path, T min, T max, std::string_view what) {
        bool ok = false;
        T out{};
        // nlohmann::json keeps unsigned and signed integers apart, and the unsigned branch lets a
        // seed above INT64_MAX through without loss. A number written as 1.0 is floating point,
        // matches neither branch and is refused.
        if (value.is_number_unsigned()) {
            const uint64_t v = value.get<uint64_t>();
            // A negative min must not be cast: INT32_MIN as uint64_t is close to 2^64 and would
            // refuse a stored value of 5. An unsigned value is above such a min anyway, so the
            // test is skipped for it.
            ok = v <= static_cast<uint64_t>(max) && (min <= 0 || v >= static_cast<uint64_t>(min));
            out = static_cast<T>(v);
        } else if (value.is_number_integer()) {
            const int64_t v = value.get<int64_t>();
            // The upper limit is compared as unsigned because UINT64_MAX cast to int64_t would be
            // -1. Negative values need only the check against min.
            ok = v >= static_cast<int64_t>(min) && (v < 0 || static_cast<uint64_t>(v) <= static_cast<uint64_t>(max));
            out = static_cast<T>(v);
        }
        if (!ok) {
            Error(path, fmt::format("expected {}, a whole number from {} to {}", what, min, max));
            return std::nullopt;
        }
        return out;
    }

    std::optional<TimedHash> Hash(const json& value, const std::string& path) {
        // With the three keys known to be there, a size of 3 rules out a further one.
        if (!value.is_object() || !value.contains("t") || !value.contains("frame") || !value.contains("hash") ||
            value.size() != 3) {
            Error(path, R"(expected {"t": seconds, "frame": number, "hash": "16 hexadecimal digits"})");
            return std::nullopt;
        }
        const auto t = Seconds(value["t"], path + "/t");
        const auto frame = Whole<uint64_t>(value["frame"], path + "/frame", 0, UINT64_MAX, "a frame number");
        const json& text = value["hash"];
        uint64_t hash = 0;
        // Sixteen hexadecimal digits are exactly 64 bits, so the std::stoull below can neither
        // overflow nor meet a character it cannot read. Upper-case digits are refused.
        const bool hex = text.is_string() && text.get<std::string>().size() == 16 &&
                         text.get<std::string>().find_first_not_of("0123456789abcdef") == std::string::npos;
        if (!hex) Error(path + "/hash", "expected 16 hexadecimal digits (0-9, a-f)");
        else hash = std::stoull(text.get<std::string>(), nullptr, 16);
        // Tested only after all three fields were read, so that each bad one gets its own message.
        if (!t || !frame || !hex) return std::nullopt;
        return TimedHash{*t, *frame, hash};
    }

    // The recording's header: every key of the root but "events".
    void Header(const json& root, ScriptHeader& h) {
        if (root.contains("seed")) {
            h.seed = Whole<uint64_t>(root["seed"], "/seed", 0, UINT64_MAX, "a seed");
        }
        if (root.contains("fps")) h.fps = Whole<int>(root["fps"], "/fps", 1, kMaxFps, "frames per second");
        if (root.contains("screen")) {
            // Header has to run before the events, since their points are judged against this
            // screen. A refused size leaves it empty, and the points are then held to the
            // reference canvas.
            h.screen = ScreenSize(root["screen"], "/screen");
            screen = h.screen;
        }
        if (root.contains("level")) {
            if (root["level"].is_string() && !root["level"].get<std::string>().empty()) {
                h.level = root["level"].get<std::string>();
            } else {
                Error("/level", "expected the level's file inside the asset folder");
            }
        }
        if (root.contains("store")) {
            if (!root["store"].is_object()) {
                Error("/store", "expected an object of keys and whole numbers");
            } else {
                std::map<std::string, int32_t> store;
                for (const auto& [key, value] : root["store"].items()) {
                    // A refused value is left out and the loop goes on, so each bad entry is named
                    // by its key.
                    if (auto v = Whole<int32_t>(value, "/store/" + key, INT32_MIN, INT32_MAX, "a stored value")) {
                        store[key] = *v;
                    }
                }
                h.store = std::move(store);
            }
        }
        if (root.contains("seconds")) {
            const json& v = root["seconds"];
            // Stricter than Seconds(): a length of 0 is refused here.
            if (!v.is_number() || !(v.get<double>() > 0)) Error("/seconds", "expected a number of seconds above 0");
            else h.seconds = v.get<double>();
        }
        if (root.contains("player")) {
            if (root["player"].is_boolean()) h.player = root["player"].get<bool>();
            else Error("/player", "expected true or false");
        }
        if (root.contains("hashes")) {
            if (!root["hashes"].is_array()) {
                Error("/hashes", "expected an array of hashes");
            } else {
                for (size_t i = 0; i < root["hashes"].size(); ++i) {
                    // A bad entry is skipped while the rest are still checked; its message makes
                    // Parse drop the whole script, so no shortened list gets out.
                    if (auto hash = Hash(root["hashes"][i], fmt::format("/hashes/{}", i))) h.hashes.push_back(*hash);
                }
            }
        }
    }

    bool Drag(const json& value, const std::string& path, ScriptEvent& e) {
        if (!value.is_object()) {
            Error(path, R"(expected {"from": [x, y], "to": [x, y], "hold": seconds})");
            return false;
        }
        // Key mistakes are gathered before any value is read. A misspelt "form" gives two
        // messages: an unknown key "form" and a missing "from".
        bool ok = true;
        for (const auto& [key, item] : value.items()) {
            if (key != "from" && key != "to" && key != "hold") {
                Error(path + "/" + key, "unknown key (expected from, to or hold)");
                ok = false;
            }
        }
        for (std::string_view key : {"from", "to", "hold"}) {
            if (!value.contains(key)) {
                Error(path, fmt::format("missing \"{}\"", key));
                ok = false;
            }
        }
        // The reads below rely on this return: operator[] on a const json object has undefined
        // behaviour when the key is absent.
        if (!ok) return false;
        // These are world points, so float's range is their only limit, with no canvas check. All
        // three values are read before the test, so that each can report its own mistake.
        auto from = Point(value["from"], path + "/from", "world units");
        auto to = Point(value["to"], path + "/to", "world units");
        auto hold = Seconds(value["hold"], path + "/hold");
        if (!from || !to || !hold) return false;
        e.from = *from;
        e.to = *to;
        e.hold = *hold;
        return true;
    }

    // Reads the value of an entry's one event key into e and sets its kind. Event passes only
    // names found in kEventNames, which the fall-through at the end depends on. When it returns
    // false a message has been added, and e may be half filled and must not be used.
    bool Body(std::string_view kind, const json& value, const std::string& path, ScriptEvent& e) {
        if (kind == "down" || kind == "move") {
            e.kind = kind == "down" ? ScriptEvent::Kind::Down : ScriptEvent::Kind::Move;
            return CanvasPoint(value, path, e.canvas);
        }
        if (kind == "up") {
            e.kind = ScriptEvent::Kind::Up;
            if (value.is_array()) {
                // Marks that e.canvas holds a point of its own; for a plain true the flag and the
                // point keep their defaults.
                e.released = true;
                return CanvasPoint(value, path, e.canvas);
            }
            // Only the JSON literal true passes, as json values of different types do not compare
            // equal here: 1 and "true" are both refused.
            if (value != json(true)) {
                Error(path, "expected true (where the pointer is) or [x, y]");
                return false;
            }
            return true;
        }
        if (kind == "cancel") {
            e.kind = ScriptEvent::Kind::Cancel;
            if (value != json(true)) {
                Error(path, "expected true");
                return false;
            }
            return true;
        }
        if (kind == "screen") {
            e.kind = ScriptEvent::Kind::Screen;
            const auto size = ScreenSize(value, path);
            // A refused size leaves the earlier screen in force for the points that follow.
            if (!size) return false;
            e.screen = *size;
            // The points after it are made on the screen of this size.
            screen = size;
            return true;
        }
        if (kind == "drag") {
            e.kind = ScriptEvent::Kind::Drag;
            return Drag(value, path, e);
        }
        if (kind == "tap") {
            e.kind = ScriptEvent::Kind::Tap;
            if (!value.is_string() || value.get<std::string>().empty()) {
                Error(path, "expected the name of an interface element");
                return false;
            }
            e.element = value.get<std::string>();
            return true;
        }
        if (kind == "key") {
            e.kind = ScriptEvent::Kind::Key;
            const auto key = value.is_string() ? engine::KeyNamed(value.get<std::string>()) : std::nullopt;
            if (!key) {
                Error(path, "expected a key: Escape, Back, Up, Down, Left, Right, Enter, Space, Tab or BackTab");
                return false;
            }
            e.key = *key;
            return true;
        }
        // The one name left when none of the branches above has returned is "ad".
        e.kind = ScriptEvent::Kind::Ad;
        const std::string answer = value.is_string() ? value.get<std::string>() : std::string();
        if (answer == "watch") e.ad = AdAnswer::Watch;
        else if (answer == "skip") e.ad = AdAnswer::Skip;
        else if (answer == "fail") e.ad = AdAnswer::Fail;
        else {
            Error(path, R"(expected "watch", "skip" or "fail")");
            return false;
        }
        return true;
    }

    std::optional<ScriptEvent> Event(const json& value, const std::string& path) {
        if (!value.is_object()) {
            Error(path, R"(expected an object {"t": seconds, <event>: ...})");
            return std::nullopt;
        }
        // Set to false by a mistake that does not stop the reading, so that the time, the keys and
        // the body of one entry can all be reported together.
        bool ok = true;
        std::vector<std::string> kinds;
        for (const auto& [key, item] : value.items()) {
            if (key == "t") continue;
            if (std::find(kEventNames.begin(), kEventNames.end(), key) != kEventNames.end()) {
                kinds.push_back(key);
            } else {
                Error(path + "/" + key, fmt::format("unknown event \"{}\" (expected {})", key, kEventList));
                ok = false;
            }
        }
        ScriptEvent e;
        if (!value.contains("t")) {
            Error(path, "missing \"t\" (seconds of game time)");
            ok = false;
        } else if (auto t = Seconds(value["t"], path + "/t")) {
            e.t = *t;
        } else {
            ok = false;
        }
        // The test of ok avoids a second message for the same mistake: {"t": 1, "tpa": "x"} has
        // already been reported as an unknown event.
        if (kinds.empty() && ok) {
            Error(path, fmt::format("no event (expected one of {})", kEventList));
            return std::nullopt;
        }
        // nlohmann::json iterates an object's keys in sorted order, not as written, so two events
        // in one entry would have no order to be played in.
        if (kinds.size() > 1) {
            Error(path, fmt::format("more than one event ({}); give each its own entry", fmt::join(kinds, ", ")));
            return std::nullopt;
        }
        // Runs even when the time was bad, so that mistakes in the body are reported too and a
        // screen event still changes the screen for later points.
        if (kinds.size() == 1 && !Body(kinds[0], value[kinds[0]], path + "/" + kinds[0], e)) ok = false;
        if (!ok) return std::nullopt;
        return e;
    }
};

}  // namespace

std::optional<Script> Script::Parse(std::string_view text, std::string_view fileName,
                                    std::vector<std::string>& errors) {
    Reader r{fileName, errors, std::nullopt};
    // The caller's list may already hold messages, so success is judged by growth and not by
    // emptiness. Taken before the JSON is parsed, so that messages from that step count as well.
    const size_t errorsBefore = errors.size();
    const std::optional<json> parsed = engine::ParseAssetJson(text, fileName, errors);
    if (!parsed) return std::nullopt;
    const json& root = *parsed;
    if (!root.is_object()) {
        r.Error("/", R"(expected an object {"events": [...]})");
        return std::nullopt;
    }
    for (const auto& [key, item] : root.items()) {
        if (std::find(kRootKeys.begin(), kRootKeys.end(), key) == kRootKeys.end()) {
            r.Error("/" + key, "unknown key (a script holds \"events\", and a recording seed, fps, screen, level, "
                               "store, seconds, player and hashes)");
        }
    }
    // Without a list of events there is nothing to walk, so this ends the parse before the header
    // is looked at; an unknown root key above does not.
    if (!root.contains("events")) {
        r.Error("/", "missing \"events\"");
        return std::nullopt;
    }
    const json& list = root["events"];
    if (!list.is_array()) {
        r.Error("/events", "expected an array of events");
        return std::nullopt;
    }

    Script script;
    r.Header(root, script.header_);
    double lastT = 0;
    // The pointer is the drag's until the frame after it reaches its end point.
    double heldUntil = -1;
    std::string heldBy;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string path = fmt::format("/events/{}", i);
        auto e = r.Event(list[i], path);
        // A refused entry takes no part in the checks of order and of the held pointer, so it
        // causes no further messages there.
        if (!e) continue;
        // Equal times are fine, and such events keep their order in the file.
        if (e->t < lastT) {
            r.Error(path + "/t", fmt::format("{} is earlier than the event before it ({}); events go in time order",
                                             e->t, lastT));
        }
        // The end itself still counts as held: after a drag at 1 with a hold of 0.5, a pointer
        // event at 1.5 is refused and one at 1.6 is accepted.
        if (e->IsPointer() && e->t <= heldUntil) {
            r.Error(path, fmt::format("starts at {} while the drag of {} holds the pointer until {}", e->t, heldBy,
                                      heldUntil));
        }
        if (e->kind == ScriptEvent::Kind::Drag) {
            heldUntil = e->t + e->hold;
            heldBy = path;
        }
        // The latest time so far is kept, even past an event out of order: with times 1, 3, 2 and
        // 2.5, both 2 and 2.5 are reported against 3.
        lastT = std::max(lastT, e->t);
        script.events_.push_back(std::move(*e));
    }
    // Events with a wrong time or a held pointer were still added to the script, so this is what
    // keeps them from reaching the caller.
    if (errors.size() != errorsBefore) return std::nullopt;
    return script;
}

// A file that cannot be read, or that is over kMaxFileBytes, ends as one message in errors.
// Otherwise the path given here is also the name that begins the messages of the Reader.
std::optional<Script> Script::Load(const std::filesystem::path& file, std::vector<std::string>& errors) {
    std::string problem;
    const std::optional<std::string> text = engine::ReadFileText(file, kMaxFileBytes, problem);
    if (!text) {
        errors.push_back(fmt::format("{}: cannot be read: {}", file.string(), problem));
        return std::nullopt;
    }
    return Parse(*text, file.string(), errors);
}

}  // namespace ropeshot
