#include "app/Script.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetFile.h"

namespace ropeshot {
namespace {

using nlohmann::json;

constexpr std::array<std::string_view, 7> kEventNames{"down", "move", "up", "drag", "tap", "ad", "key"};
constexpr std::string_view kEventList = "down, move, up, drag, tap, ad or key";

struct Reader {
    std::string_view file;
    std::vector<std::string>& errors;

    void Error(std::string_view path, std::string_view message) {
        errors.push_back(fmt::format("{}: {}: {}", file, path.empty() ? "/" : path, message));
    }

    std::optional<glm::vec2> Point(const json& value, const std::string& path, std::string_view what) {
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
            Error(path, fmt::format("expected [x, y] in {}", what));
            return std::nullopt;
        }
        // A double beyond float's range would turn into infinity, and the pointer would go nowhere.
        constexpr double kFloatMax = std::numeric_limits<float>::max();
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
        if (s < 0) {
            Error(path, fmt::format("{} is negative; expected seconds from 0 up", s));
            return std::nullopt;
        }
        return s;
    }

    bool CanvasPoint(const json& value, const std::string& path, glm::vec2& out) {
        auto p = Point(value, path, "canvas pixels");
        if (!p) return false;
        if (p->x < 0 || p->x > Script::kCanvasWidth || p->y < 0 || p->y > Script::kCanvasHeight) {
            Error(path, fmt::format("({}, {}) is outside the {} x {} canvas", p->x, p->y, Script::kCanvasWidth,
                                    Script::kCanvasHeight));
            return false;
        }
        out = *p;
        return true;
    }

    bool Drag(const json& value, const std::string& path, ScriptEvent& e) {
        if (!value.is_object()) {
            Error(path, R"(expected {"from": [x, y], "to": [x, y], "hold": seconds})");
            return false;
        }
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
        if (!ok) return false;
        auto from = Point(value["from"], path + "/from", "world units");
        auto to = Point(value["to"], path + "/to", "world units");
        auto hold = Seconds(value["hold"], path + "/hold");
        if (!from || !to || !hold) return false;
        e.from = *from;
        e.to = *to;
        e.hold = *hold;
        return true;
    }

    bool Body(std::string_view kind, const json& value, const std::string& path, ScriptEvent& e) {
        if (kind == "down" || kind == "move") {
            e.kind = kind == "down" ? ScriptEvent::Kind::Down : ScriptEvent::Kind::Move;
            return CanvasPoint(value, path, e.canvas);
        }
        if (kind == "up") {
            e.kind = ScriptEvent::Kind::Up;
            if (value != json(true)) {
                Error(path, "expected true");
                return false;
            }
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
        if (kinds.empty() && ok) {
            Error(path, fmt::format("no event (expected one of {})", kEventList));
            return std::nullopt;
        }
        if (kinds.size() > 1) {
            Error(path, fmt::format("more than one event ({}); give each its own entry", fmt::join(kinds, ", ")));
            return std::nullopt;
        }
        if (kinds.size() == 1 && !Body(kinds[0], value[kinds[0]], path + "/" + kinds[0], e)) ok = false;
        if (!ok) return std::nullopt;
        return e;
    }
};

}  // namespace

std::optional<Script> Script::Parse(std::string_view text, std::string_view fileName,
                                    std::vector<std::string>& errors) {
    Reader r{fileName, errors};
    const size_t errorsBefore = errors.size();
    const std::optional<json> parsed = engine::ParseAssetJson(text, fileName, errors);
    if (!parsed) return std::nullopt;
    const json& root = *parsed;
    if (!root.is_object()) {
        r.Error("/", R"(expected an object {"events": [...]})");
        return std::nullopt;
    }
    for (const auto& [key, item] : root.items()) {
        if (key != "events") r.Error("/" + key, "unknown key (a script holds only \"events\")");
    }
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
    double lastT = 0;
    // The pointer is the drag's until the frame after it reaches its end point.
    double heldUntil = -1;
    std::string heldBy;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string path = fmt::format("/events/{}", i);
        auto e = r.Event(list[i], path);
        if (!e) continue;
        if (e->t < lastT) {
            r.Error(path + "/t", fmt::format("{} is earlier than the event before it ({}); events go in time order",
                                             e->t, lastT));
        }
        if (e->IsPointer() && e->t <= heldUntil) {
            r.Error(path, fmt::format("starts at {} while the drag of {} holds the pointer until {}", e->t, heldBy,
                                      heldUntil));
        }
        if (e->kind == ScriptEvent::Kind::Drag) {
            heldUntil = e->t + e->hold;
            heldBy = path;
        }
        lastT = std::max(lastT, e->t);
        script.events_.push_back(std::move(*e));
    }
    if (errors.size() != errorsBefore) return std::nullopt;
    return script;
}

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
