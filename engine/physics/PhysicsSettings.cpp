/*
 * Reads JSON into a PhysicsSettings and answers which layers touch from one bit mask per layer.
 * Load passes the file's text to Parse, which fills a local object: layer names first, then the
 * other keys, so that pairs can refer to names. Settings that are absent keep their defaults,
 * while a bad value adds an error line and reading goes on, so one call can report several. The
 * object is returned only if no line was added. The masks stay symmetric, because both the
 * constructor and SetLayersCollide treat the two layers of a pair alike.
 */
#include "engine/physics/PhysicsSettings.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetFile.h"
#include "engine/core/Paths.h"

namespace engine {
namespace {

// Writes straight into the caller's list, which may already hold lines: start_ keeps its size at
// construction, so with 2 earlier lines Any() turns true at the third. The label and the list are
// held by reference and must outlive this object.
class Problems {
public:
    Problems(const std::string& file, std::vector<std::string>& out) : file_(file), out_(out), start_(out.size()) {}
    void Add(const std::string& pointer, const std::string& what) { out_.push_back(fmt::format("{}: {}: {}", file_, pointer, what)); }
    bool Any() const { return out_.size() > start_; }

private:
    const std::string& file_;
    std::vector<std::string>& out_;
    size_t start_;
};

// Bounds are inclusive, and `out` is written only on success, so a refused value leaves the
// caller's default in place. A number written as 2.0 is refused too, since JSON parsing stores it
// as floating point.
bool ReadInt(const nlohmann::json& v, int lo, int hi, const std::string& pointer, Problems& problems, int& out) {
    if (!v.is_number_integer()) {
        problems.Add(pointer, fmt::format("expected an integer, found {}", v.type_name()));
        return false;
    }
    // Past int64's range an unsigned value would read as a negative one.
    const bool huge = v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX);
    const auto value = v.get<int64_t>();
    if (huge || value < lo || value > hi) {
        // Prints the JSON value itself, as `value` may have wrapped to a negative number.
        problems.Add(pointer, fmt::format("{} is outside {}..{}", v.dump(), lo, hi));
        return false;
    }
    // The range was checked on 64 bits, so this narrowing keeps the value: 4294967297 is refused
    // above instead of becoming 1.
    out = static_cast<int>(value);
    return true;
}

// Returns -1 once a problem is recorded. Names are looked up in `settings`, so its layerNames must
// be filled beforehand; a quoted "16" is taken as a name, not as layer 16.
int ReadLayer(const nlohmann::json& v, const PhysicsSettings& settings, const std::string& pointer, Problems& problems) {
    if (v.is_string()) {
        const int layer = settings.LayerNamed(v.get<std::string>());
        if (layer < 0) problems.Add(pointer, fmt::format("unknown layer name \"{}\"", v.get<std::string>()));
        return layer;
    }
    int layer = -1;
    if (!ReadInt(v, 0, kLayerCount - 1, pointer, problems, layer)) return -1;
    return layer;
}

// A number a float holds; past its range the conversion would give infinity, or be undefined.
bool IsFloat(const nlohmann::json& v) {
    return v.is_number() && std::abs(v.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
}

}  // namespace

// All bits set: each layer starts out colliding with every layer, itself included.
PhysicsSettings::PhysicsSettings() { masks_.fill(0xffffffffu); }

bool PhysicsSettings::LayersCollide(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (masks_[static_cast<size_t>(a)] & LayerMask::Bit(b)) != 0;
}

// Updates both rows to keep the table symmetric, which lets LayersCollide read only row `a`.
// Ignoring 13 and 16 clears bit 16 in row 13 and bit 13 in row 16; with a == b both references
// name the same row and the second write changes nothing.
void PhysicsSettings::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    auto& ma = masks_[static_cast<size_t>(a)];
    auto& mb = masks_[static_cast<size_t>(b)];
    if (collide) {
        ma |= LayerMask::Bit(b);
        mb |= LayerMask::Bit(a);
    } else {
        ma &= ~LayerMask::Bit(b);
        mb &= ~LayerMask::Bit(a);
    }
}

LayerMask PhysicsSettings::CollisionMask(int layer) const {
    if (layer < 0 || layer >= kLayerCount) return LayerMask::None();
    return {masks_[static_cast<size_t>(layer)]};
}

// The first entry wins if a name occurs twice; the match is exact, including case.
int PhysicsSettings::LayerNamed(std::string_view name) const {
    for (const auto& [n, layer] : layerNames) {
        if (n == name) return layer;
    }
    return -1;
}

std::optional<PhysicsSettings> PhysicsSettings::Parse(std::string_view text, const std::string& fileLabel,
                                                      std::vector<std::string>& errors) {
    Problems problems(fileLabel, errors);
    const std::optional<nlohmann::json> parsed = ParseAssetJson(text, fileLabel, errors);
    if (!parsed) return std::nullopt;
    const nlohmann::json& doc = *parsed;
    if (!doc.is_object()) {
        problems.Add("", fmt::format("expected an object, found {}", doc.type_name()));
        return std::nullopt;
    }
    PhysicsSettings s;
    // Needs its own pass: nlohmann::json iterates objects in key order, so the loop below meets
    // "ignoredPairs" before "layers".
    if (auto it = doc.find("layers"); it != doc.end()) {
        if (!it->is_object()) {
            problems.Add("/layers", fmt::format("expected an object of layer numbers, found {}", it->type_name()));
        } else {
            for (auto& [name, value] : it->items()) {
                int layer = -1;
                if (ReadInt(value, 0, kLayerCount - 1, "/layers/" + name, problems, layer)) {
                    s.layerNames.emplace_back(name, layer);
                }
            }
        }
    }
    for (auto& [key, value] : doc.items()) {
        const std::string pointer = "/" + key;
        if (key == "gravity") {
            // The size is tested before indexing, because reading past the end of a const JSON
            // array is undefined.
            if (!value.is_array() || value.size() != 3 || !IsFloat(value[0]) || !IsFloat(value[1]) ||
                !IsFloat(value[2])) {
                problems.Add(pointer, "expected [x, y, z] numbers");
            } else {
                s.gravity = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
            }
        } else if (key == "substeps") {
            ReadInt(value, 1, 16, pointer, problems, s.substeps);
        } else if (key == "solverIterations") {
            ReadInt(value, 1, 255, pointer, problems, s.solverIterations);
        } else if (key == "sleepThreshold") {
            // IsFloat must come first, as get<float>() throws on a value that is not a number.
            if (!IsFloat(value) || value.get<float>() < 0) problems.Add(pointer, "expected a number of at least 0");
            else s.sleepThreshold = value.get<float>();
        } else if (key == "ignoredPairs") {
            if (!value.is_array()) {
                problems.Add(pointer, fmt::format("expected an array of layer pairs, found {}", value.type_name()));
                continue;
            }
            for (size_t i = 0; i < value.size(); ++i) {
                const std::string at = fmt::format("{}/{}", pointer, i);
                const auto& pair = value[i];
                if (!pair.is_array() || pair.size() != 2) {
                    problems.Add(at, "expected a pair [layer, layer]");
                    continue;
                }
                const int a = ReadLayer(pair[0], s, at + "/0", problems);
                const int b = ReadLayer(pair[1], s, at + "/1", problems);
                // Both members are read before this test, so a pair with two bad layers gets two
                // error lines.
                if (a >= 0 && b >= 0) s.SetLayersCollide(a, b, false);
            }
        } else if (key != "layers") {
            problems.Add(pointer, "unknown setting");
        }
    }
    // One bad value discards the whole result, so callers don't get half-read settings.
    if (problems.Any()) return std::nullopt;
    return s;
}

std::optional<PhysicsSettings> PhysicsSettings::Load(const std::filesystem::path& file,
                                                     std::vector<std::string>& errors) {
    std::string problem;
    const std::optional<std::string> text = ReadFileText(file, kMaxAssetFileBytes, problem);
    if (!text) {
        // A file that yields no text is an error, not a reason to fall back on the defaults.
        errors.push_back(ErrorLine(file.string(), "", problem));
        return std::nullopt;
    }
    return Parse(*text, file.string(), errors);
}

std::filesystem::path PhysicsSettings::DefaultFile() { return Paths::AssetDir() / "physics.json"; }

}  // namespace engine
