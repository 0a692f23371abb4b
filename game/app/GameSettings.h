#pragma once

#include <filesystem>

#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace game {

// The player's settings other than vibration (which stays in the store as "vibro_enabled", see
// VibroSettings), kept readable in <config folder>/settings.json:
//
//   {"sound_volume": 1.0, "music_volume": 0.6, "fullscreen": false}
//
// Made by GameSettingsInstaller and bound in the application container. Creation reads the file and applies
// it: the levels to the audio, fullscreen to the window unless the command line chose how it opens. A file
// that is absent is written with the defaults. A broken file (not JSON, a value of the wrong type) is
// reported as "file: /pointer: what is wrong" and left as it is: defaults stand in for what is broken, and
// changes last for the run. A volume outside 0..1 is clamped with a log line. Keys the game does not know
// are kept when the file is written.
class GameSettings {
public:
    static constexpr const char* kFileName = "settings.json";
    static constexpr float kDefaultSoundVolume = 1.0f;
    static constexpr float kDefaultMusicVolume = 0.6f;

    GameSettings(engine::World& world, std::filesystem::path file);
    ~GameSettings();
    GameSettings(const GameSettings&) = delete;
    GameSettings& operator=(const GameSettings&) = delete;

    // The instance bound in the application container; nullptr without one.
    static GameSettings* Current();

    float SoundVolume() const { return soundVolume_; }
    float MusicVolume() const { return musicVolume_; }
    bool Fullscreen() const { return fullscreen_; }
    // Each applies at once; Save writes the file.
    void SetSoundVolume(float volume);
    void SetMusicVolume(float volume);
    void SetFullscreen(bool fullscreen);

    // Writes the settings when they changed since the last write; false when the file could not be written
    // or is broken (and so kept as it is).
    bool Save();
    bool Broken() const { return broken_; }
    const std::filesystem::path& File() const { return file_; }

private:
    void Load();
    void WindowMode_OnChanged(bool fullscreen);
    // Writes the document in place of the file; durable, only once the new name is on permanent storage too.
    bool Write(bool durable);

    engine::World& world_;
    std::filesystem::path file_;
    nlohmann::json document_ = nlohmann::json::object();
    float soundVolume_ = kDefaultSoundVolume;
    float musicVolume_ = kDefaultMusicVolume;
    bool fullscreen_ = false;
    bool broken_ = false;
    bool dirty_ = false;
    bool toldBroken_ = false;
};

}  // namespace game
