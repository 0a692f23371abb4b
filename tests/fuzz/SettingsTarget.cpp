/*
 * Writes one input to a settings file, lets the matching loader read it and checks what comes
 * back. The first line of the input picks the loader and the file name, and the rest becomes the
 * file's bytes. Complaints arrive by two ways, the list handed to a loader and the captured log,
 * and are joined before they are checked. The file is compared with the input last, once the
 * loader is done.
 */
#include <cmath>
#include <fstream>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/render/SdlWindow.h"
#include "engine/services/SdkSettings.h"
#include "fuzz/FuzzTargets.h"

namespace fuzz {
JsonVocabulary SettingsVocabulary() {
    JsonVocabulary v;
    v.tokens = {"\"social\"", "\"app_analytics\"", "\"dependency_status\"", "\"width\"", "\"height\"",
                "\"fullscreen\"", "\"available\"", "\"gravity\"", "\"substeps\"", "\"ignoredPairs\"",
                "\"Rope\"", "2147483648", "16385"};
    v.keys = {"social",    "app_id", "client_token", "init_succeeds", "app_analytics", "dependency_status",
              "game_analytics", "game_key", "secret_key", "attribution", "dev_key", "width", "height",
              "fullscreen", "ads", "load_seconds", "gravity", "substeps", "solverIterations", "sleepThreshold",
              "layers", "ignoredPairs", "other", ""};
    // 16384 and 16385 lie on either side of the largest window size CheckSettings accepts;
    // 2147483648 and -2147483649 are each one step outside a 32-bit int.
    v.values = {"available", "update_required", 7, 179, 180, 16384, 16385, 2147483648LL, -2147483649LL, 1e39,
                {{"app_id", 3}}};
    return v;
}

std::vector<std::string> CheckSettings(std::string_view input) {
    const size_t newline = input.find('\n');
    const std::string_view kind = input.substr(0, newline);
    // Without a newline the whole input is the kind and the text is empty. Unguarded, newline + 1
    // would wrap to 0 and pass the whole input off as the text.
    const std::string_view text = newline == std::string_view::npos ? std::string_view{} : input.substr(newline + 1);
    const bool window = kind == "window";
    const bool physics = kind == "physics";
    // Any kind other than window and physics, an empty one included, goes to the SDK settings, as
    // in the branches below.
    const std::filesystem::path file =
        ScratchDir() / "config" / (window ? "window.json" : physics ? "physics.json" : engine::SdkSettings::kFileName);
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the loader opens the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));

    std::vector<std::string> broken;
    std::vector<std::string> lines;
    try {
        engine::LogCapture log;
        if (physics) {
            if (const auto p = engine::PhysicsSettings::Load(file, lines)) {
                // Tested apart from the ranges because a NaN threshold would slip past the
                // comparison with 0.
                const bool finite = std::isfinite(p->gravity.x) && std::isfinite(p->gravity.y) &&
                                    std::isfinite(p->gravity.z) && std::isfinite(p->sleepThreshold);
                if (!finite || p->substeps < 1 || p->substeps > 16 || p->solverIterations < 1 ||
                    p->solverIterations > 255 || p->sleepThreshold < 0) {
                    broken.push_back("physics settings out of their ranges");
                }
            }
        } else if (window) {
            const engine::WindowSettings s = engine::WindowSettings::Load(file);
            const auto inRange = [](int v) { return v >= engine::WindowSettings::kMinimumSize && v <= 16384; };
            if (!inRange(s.width) || !inRange(s.height)) {
                broken.push_back(fmt::format("a window of {} x {}", s.width, s.height));
            }
        } else {
            engine::SdkSettings::Load(file, &lines);
        }
        // Info lines are left out, so they need not name the file; lines of other levels must.
        for (const engine::LogLine& line : log.Lines()) {
            if (line.level != engine::LogLevel::Info) lines.push_back(line.text);
        }
    } catch (const std::exception& e) {
        return {fmt::format("the reader threw: {}", e.what())};
    }
    CheckReportable(lines, broken);
    for (const std::string& line : lines) {
        if (!line.starts_with(file.string() + ": ")) broken.push_back("a line that does not name the file: " + line);
    }
    if (ReadBytes(file) != text) broken.push_back("the settings file was changed by reading it");
    return broken;
}

}  // namespace fuzz
