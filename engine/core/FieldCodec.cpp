/*
 * Turns JSON values into floats, colours, rotations and layer masks, and tracks where in the
 * document the reading stands. The readers check a value's shape first, report a fault through the
 * FieldReader at the current path, and then return with the caller's value untouched, ReadFloats
 * excepted. Each Push needs its Pop, or later errors name the wrong place.
 */
#include "engine/core/FieldCodec.h"

#include <cctype>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

namespace engine {

void FieldReader::Push(std::string_view key) {
    // JSON pointer escaping: "~" as "~0" and "/" as "~1"; field names have neither, nearly always.
    if (key.find_first_of("~/") == std::string_view::npos) {
        path_.emplace_back(key);
        return;
    }
    // Push("a/b") then Push(2) gives the path "/a~1b/2"; unescaped, the slash would look like
    // another level.
    std::string escaped;
    for (char c : key) {
        if (c == '~') escaped += "~0";
        else if (c == '/') escaped += "~1";
        else escaped += c;
    }
    path_.push_back(std::move(escaped));
}

void FieldReader::Push(size_t index) { path_.push_back(std::to_string(index)); }

std::string FieldReader::Path() const {
    std::string p;
    for (const std::string& part : path_) {
        p += '/';
        p += part;
    }
    return p;
}

glm::quat QuatFromEulerDegrees(const glm::vec3& degrees) {
    // Applied z first, then x, then y: yaw (y) outermost.
    const glm::vec3 r = glm::radians(degrees);
    // Since z acts first, the matrix product is Y * X * Z, which is why the angles go in as y, x,
    // z.
    return glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z));
}

glm::vec3 EulerDegreesFromQuat(const glm::quat& rotation) {
    float y = 0, x = 0, z = 0;
    // The x angle comes out within -90..90, so the numbers may differ from those written though
    // the rotation is the same: [100, 0, 0] returns as about [80, 180, 180].
    glm::extractEulerAngleYXZ(glm::mat4_cast(rotation), y, x, z);
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        // Negative angles move up one turn: -90 becomes 270.
        if (d[i] < 0) d[i] += 360.0f;
    }
    return d;
}

namespace detail {

const char* JsonTypeName(const nlohmann::json& value) { return value.type_name(); }

void ReportWrongType(FieldReader& reader, const char* expected, const nlohmann::json& value) {
    reader.Error(fmt::format("expected {}, found {}", expected, value.type_name()));
}

bool ReadFloat(const nlohmann::json& value, float& out, FieldReader& reader) {
    if (!value.is_number()) {
        ReportWrongType(reader, "a number", value);
        return false;
    }
    const double d = value.get<double>();
    if (std::abs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        reader.Error(fmt::format("number {} is out of range", value.dump()));
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool ReadFloats(const nlohmann::json& value, float* out, size_t minCount, size_t maxCount, FieldReader& reader,
                const char* expected) {
    if (!value.is_array() || value.size() < minCount || value.size() > maxCount) {
        if (value.is_array()) {
            reader.Error(fmt::format("expected {} of {} values, found {}", expected,
                                     minCount == maxCount ? std::to_string(minCount)
                                                          : fmt::format("{} to {}", minCount, maxCount),
                                     value.size()));
        } else {
            ReportWrongType(reader, expected, value);
        }
        return false;
    }
    // Values go straight into out, so a fault at index 2 leaves out[0] and out[1] already
    // overwritten; callers pass a scratch array. Slots past value.size() keep what the caller put
    // there.
    for (size_t i = 0; i < value.size(); ++i) {
        reader.Push(i);
        const bool read = ReadFloat(value[i], out[i], reader);
        reader.Pop();
        if (!read) return false;
    }
    return true;
}

bool ReadColor(const nlohmann::json& value, Color& out, FieldReader& reader) {
    if (value.is_string()) {
        const std::string s = value.get<std::string>();
        const bool shapeOk = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        bool hexOk = shapeOk;
        // Each character is checked because stoul alone would accept a prefix such as "0x" and
        // stop quietly at the first bad digit.
        for (size_t i = 1; hexOk && i < s.size(); ++i) hexOk = std::isxdigit(static_cast<unsigned char>(s[i])) != 0;
        if (!hexOk) {
            reader.Error(fmt::format("colour \"{}\" is not #RRGGBB or #RRGGBBAA", s));
            return false;
        }
        unsigned v = static_cast<unsigned>(std::stoul(s.substr(1), nullptr, 16));
        // Six digits get an opaque alpha byte: "#336699" becomes 0x336699ff.
        if (s.size() == 7) v = (v << 8) | 0xffu;
        out = Color::FromRgba8(v);
        return true;
    }
    // A three-value array leaves c[3] at 1, so it is opaque too.
    float c[4] = {1, 1, 1, 1};
    if (!ReadFloats(value, c, 3, 4, reader, "a colour (\"#RRGGBB\" or [r, g, b, a])")) return false;
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

}  // namespace detail

void FieldCodec<LayerMask>::Read(const nlohmann::json& v, LayerMask& out, FieldReader& r) {
    // Values built in code are signed even when non-negative; files parse them as unsigned.
    if (v.is_number_integer() && !(v.is_number_unsigned() ? v.get<uint64_t>() > 0xffffffffu
                                                          : v.get<int64_t>() < 0 || v.get<int64_t>() > 0xffffffff)) {
        out.bits = static_cast<uint32_t>(v.get<uint64_t>());
        return;
    }
    if (!v.is_array()) {
        detail::ReportWrongType(r, "a list of layer numbers or a non-negative bit mask", v);
        return;
    }
    // Gathered in a local so that a bad entry leaves the caller's mask whole.
    LayerMask m;
    for (size_t i = 0; i < v.size(); ++i) {
        // Unsigned values of 2^63 and up turn negative as int64_t and so fail the check too.
        if (!v[i].is_number_integer() || v[i].get<int64_t>() < 0 || v[i].get<int64_t>() >= kLayerCount) {
            r.Push(i);
            r.Error(fmt::format("layer must be an integer 0..{}, found {}", kLayerCount - 1, v[i].dump()));
            r.Pop();
            return;
        }
        m = m.With(static_cast<int>(v[i].get<int64_t>()));
    }
    out = m;
}

}  // namespace engine
