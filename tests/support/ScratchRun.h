#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/store/KeyValueStore.h"

namespace game::test {

// One simulated install of the game: a scratch folder as data and config folder, a real store file in it
// bound to engine::Prefs, and the journal's events collected. Launch() and Quit() mark process
// boundaries: Quit saves and closes the store as the runner does at exit, Launch opens the same file again.
class ScratchRun {
public:
    ScratchRun();
    ~ScratchRun();
    ScratchRun(const ScratchRun&) = delete;
    ScratchRun& operator=(const ScratchRun&) = delete;

    void Launch();
    void Quit();

    const std::filesystem::path& Dir() const { return dir_; }
    engine::KeyValueStore& Store() { return *store_; }
    void WriteSettings(const nlohmann::json& settings) const;

    // Journal values of one kind ("haptic", "analytics") in order.
    std::vector<nlohmann::json> Journal(std::string_view kind) const;
    // "sdk.call" of each analytics event, e.g. "social.log_app_event".
    std::vector<std::string> SdkCalls() const;
    void ClearJournal() { events_.clear(); }

private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::KeyValueStore> store_;
    std::vector<std::pair<std::string, nlohmann::json>> events_;
};

}  // namespace game::test
