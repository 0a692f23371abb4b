/*
 * Loads the player's settings from a JSON file, pushes them to the audio and window services, and
 * writes changes back. Construction loads first, applies second and subscribes to window changes
 * last. The setters apply a value and mark it dirty, and Save then writes through a temporary
 * file. One flag, set while loading, blocks Save for the whole run when the file has errors, so
 * its contents survive.
 */
#include "game/app/GameSettings.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <exception>
#include <fstream>

#include "engine/assets/AssetFile.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/WindowMode.h"
#include "engine/store/FileSync.h"
#include "engine/store/Persistence.h"
#include "game/app/AppContainer.h"

namespace game {
namespace {

constexpr const char* kSoundKey = "sound_volume";
constexpr const char* kMusicKey = "music_volume";
constexpr const char* kFullscreenKey = "fullscreen";

}  // namespace

GameSettings::GameSettings(engine::World& world, std::filesystem::path file) : world_(world), file_(std::move(file)) {
    Load();
    engine::Audio& audio = engine::Audio::Of(world_);
    audio.SetSoundVolume(soundVolume_);
    audio.SetMusicVolume(musicVolume_);
    engine::WindowMode& window = engine::WindowMode::Of(world_);
    // A mode already chosen for this run wins over the file. It is copied without setting the
    // dirty flag, so the choice alone causes no write.
    if (window.ChosenForTheRun()) {
        fullscreen_ = window.Fullscreen();
    } else if (window.Fullscreen() != fullscreen_) {
        window.SetFullscreen(fullscreen_);
    }
    // The handler captures this, so the destructor has to remove it under the same key.
    window.OnChanged.Add(engine::HandlerKey::Of(this, 0), [this](bool f) { WindowMode_OnChanged(f); });
}

GameSettings::~GameSettings() {
    // The lookup can give null, and then there is no handler left to remove.
    if (auto* window = world_.FindService<engine::WindowMode>()) window->OnChanged.Remove(engine::HandlerKey::Of(this, 0));
}

GameSettings* GameSettings::Current() {
    AppContainer* app = AppContainer::Instance();
    if (!app) return nullptr;
    try {
        // Component throws when the type is bound nowhere in the chain; callers of Current get
        // nullptr for that instead.
        return &app->Component<GameSettings>();
    } catch (const std::exception&) {
        return nullptr;
    }
}

void GameSettings::Load() {
    const std::string label = file_.string();
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) {
        // Marked before writing, so that if this write fails the next Save tries again; a
        // successful Write clears it.
        dirty_ = true;
        // Nobody chose these yet: a power cut that loses the new name only brings the defaults back.
        if (!Write(false)) engine::Log::Warning("{}: cannot write the settings; they last for this run", label);
        return;
    }
    std::vector<std::string> errors;
    const auto document = engine::ReadAssetJson(file_, label, errors, engine::kMaxSettingsFileBytes);
    if (document && !document->is_object()) errors.push_back(engine::ErrorLine(label, "", "expected an object of settings"));
    if (document && document->is_object()) {
        // The whole object is kept, not just the three known values. Write changes only its own
        // keys in it, which is how unknown ones survive.
        document_ = *document;
        auto volume = [&](const char* key, float& out) {
            // An absent key is no error: the default stays, and the next write adds the key.
            if (!document_.contains(key)) return;
            const nlohmann::json& v = document_[key];
            if (!v.is_number()) {
                errors.push_back(engine::ErrorLine(label, std::string("/") + key, "expected a number from 0 to 1"));
                return;
            }
            const double read = v.get<double>();
            const double clamped = std::clamp(read, 0.0, 1.0);
            // A stored 1.5 becomes 1 with a warning. This marks the settings neither broken nor
            // dirty, so the file keeps 1.5 until something else causes a write.
            if (clamped != read) {
                engine::Log::Warning("{}: /{}: {} is outside 0..1; {} is used", label, key, read, clamped);
            }
            out = static_cast<float>(clamped);
        };
        volume(kSoundKey, soundVolume_);
        volume(kMusicKey, musicVolume_);
        if (document_.contains(kFullscreenKey)) {
            if (document_[kFullscreenKey].is_boolean()) {
                fullscreen_ = document_[kFullscreenKey].get<bool>();
            } else {
                errors.push_back(engine::ErrorLine(label, "/fullscreen", "expected true or false"));
            }
        }
    }
    // One bad value marks the whole file. With a sound volume of 0.4 and a music volume of "loud",
    // sound plays at 0.4, music stays at 0.6, and nothing is written during the run.
    broken_ = !errors.empty();
    for (const std::string& e : errors) engine::Log::Error("{}", e);
    if (broken_) engine::Log::Error("{}: left as it is; what is broken keeps its default", label);
}

void GameSettings::SetSoundVolume(float volume) {
    soundVolume_ = std::clamp(volume, 0.0f, 1.0f);
    engine::Audio::Of(world_).SetSoundVolume(soundVolume_);
    // Only marked here; the new level reaches the file when Save is called.
    dirty_ = true;
}

void GameSettings::SetMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    engine::Audio::Of(world_).SetMusicVolume(musicVolume_);
    dirty_ = true;
}

void GameSettings::SetFullscreen(bool fullscreen) {
    // The window announces the change, which records it.
    engine::WindowMode::Of(world_).SetFullscreen(fullscreen);
    // Recorded here as well, so the value is kept even when the window has nothing to announce.
    fullscreen_ = fullscreen;
    dirty_ = true;
}

void GameSettings::WindowMode_OnChanged(bool fullscreen) {
    // An announcement of the value already held ends here, without a write.
    if (fullscreen == fullscreen_) return;
    fullscreen_ = fullscreen;
    dirty_ = true;
    Save();
}

bool GameSettings::Save() {
    // With nothing to write, the result still tells whether the file is usable: false for a broken
    // one.
    if (!dirty_) return !broken_;
    if (broken_) {
        // The warning is given once per instance; later calls just return false.
        if (!toldBroken_) {
            engine::Log::Warning("{}: the file is broken (see above) and kept as it is; changes last for this run",
                                 file_.string());
        }
        toldBroken_ = true;
        return false;
    }
    return Write(true);
}

bool GameSettings::Write(bool durable) {
    // Two decimals: what a slider shows, and a file that reads cleanly.
    document_[kSoundKey] = std::round(static_cast<double>(soundVolume_) * 100.0) / 100.0;
    // A float 0.6 widens to about 0.600000024; times 100 and rounded it is 60, and divided by 100
    // it is stored as 0.6.
    document_[kMusicKey] = std::round(static_cast<double>(musicVolume_) * 100.0) / 100.0;
    document_[kFullscreenKey] = fullscreen_;
    std::error_code ec;
    // The error code is not examined here: if the folder is missing, opening the temporary file
    // fails and is reported below.
    std::filesystem::create_directories(file_.parent_path(), ec);
    // Written beside, synced and renamed over, so that a run killed or a power cut while writing leaves the
    // old file or the new one, whole; the folder's sync makes the new name itself last.
    std::filesystem::path temporary = file_;
    // Gives settings.json.new in the same folder, so the rename stays within one file system.
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << document_.dump(2) << '\n';
        // Closed before the check, since buffered text may fail only when flushed, and the sync
        // needs it handed to the system.
        out.close();
        if (!out || !engine::FileSync::Sync(temporary)) {
            // Saved first, because removing the temporary file may change errno.
            const int error = errno;
            std::filesystem::remove(temporary, ec);
            engine::Log::Error("{}: cannot write the settings: {}", file_.string(), std::strerror(error));
            return false;
        }
    }
    std::filesystem::rename(temporary, file_, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        engine::Log::Error("{}: cannot write the settings: {}", file_.string(), ec.message());
        return false;
    }
    // By now the new file is in place, but a failure here leaves the dirty flag set, so the next
    // Save writes again.
    if (durable && !engine::FileSync::SyncFolderOf(file_)) {
        engine::Log::Error("{}: cannot write the settings: {}", file_.string(), std::strerror(errno));
        return false;
    }
    dirty_ = false;
    // The browser keeps the file only once it is written out to its storage.
    engine::Persistence::Flush();
    return true;
}

}  // namespace game
