#include "app/AssetCheck.h"

#include <algorithm>
#include <ostream>

#include "app/Registration.h"
#include "engine/assets/AssetCheck.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoundFiles.h"
#include "engine/physics/PhysicsSettings.h"
#include "game/base/SoundCue.h"

namespace ropeshot {
namespace {

std::vector<std::filesystem::path> FilesUnder(const std::filesystem::path& dir, std::string_view extension) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == extension) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The sounds and music: each file must be one the game can play, and each the game plays must be there.
std::vector<std::string> CheckSounds(const std::filesystem::path& assetDir, size_t& count) {
    std::vector<std::string> errors;
    std::vector<std::string_view> played{game::sounds::kMusic};
    for (const game::SoundCue& cue : game::sounds::kAll) played.push_back(cue.name);
    for (std::string_view name : played) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(assetDir / engine::Audio::FileOf(name), ec)) {
            errors.push_back(engine::Audio::FileOf(name).generic_string() + ": the game plays it, but there is no such file");
        }
    }
    const auto files = FilesUnder(assetDir / engine::Audio::kFolder, engine::SoundFiles::Extension());
    count = files.size();
    for (const auto& file : files) {
        std::string error;
        if (!engine::SoundFiles::Inspect(file, error)) {
            errors.push_back(file.lexically_relative(assetDir).generic_string() + ": " + error);
        }
    }
    return errors;
}

// The physics settings, value by value, as a run reads them; the asset check gave the file a syntax check
// only, and a run with a broken one does not start. A syntax error is not reported twice.
void CheckPhysicsSettings(const std::filesystem::path& assetDir, std::vector<std::string>& errors) {
    const auto file = assetDir / "physics.json";
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return;
    const bool reported = std::any_of(errors.begin(), errors.end(),
                                      [](const std::string& e) { return e.starts_with("physics.json: "); });
    if (reported) return;
    std::vector<std::string> problems;
    if (engine::PhysicsSettings::Load(file, problems)) return;
    // Named as the other lines name their files, relative to the asset folder.
    const std::string prefix = file.string();
    for (std::string& p : problems) errors.push_back(p.starts_with(prefix) ? "physics.json" + p.substr(prefix.size()) : p);
}

}  // namespace

int CheckAssetFolder(const std::filesystem::path& assetDir, std::ostream& out, std::ostream& err) {
    RegisterAllTypes();
    std::vector<std::string> errors = engine::CheckAssets(assetDir);
    CheckPhysicsSettings(assetDir, errors);
    size_t sounds = 0;
    for (auto& e : CheckSounds(assetDir, sounds)) errors.push_back(std::move(e));
    for (const auto& e : errors) err << e << '\n';
    if (!errors.empty()) return 1;
    out << "assets OK (" << FilesUnder(assetDir, ".json").size() + sounds << " files)\n";
    return 0;
}

}  // namespace ropeshot
